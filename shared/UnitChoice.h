#pragma once
// The unit of the unit table's current row, as the dialogs' labels and the conversion engines
// take it: the calculator's and the add-ins' dialogs read it alike.
#include <string>

class TdmEuro;

struct TUnitChoice {
  std::string Name;
  std::string Text; // the symbol
  double Value = 0;
  bool TextBased = true; // a symbol of letters; else a character of the symbol font Font
  std::string Font;

  // The font a label shows the symbol in: a symbol of letters in the dialogs' own font.
  std::string DisplayFont() const { return TextBased ? std::string("MS Sans Serif") : Font; }
  bool operator==(const TUnitChoice &) const = default;
};

// The unit table's current row; an empty table, or none loaded, gives no unit (no symbol and the
// value 0, so no result).
TUnitChoice CurrentUnit(const TdmEuro &dm);
