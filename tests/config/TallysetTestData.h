#pragma once
// Fixtures of the configuration program's tests: copies of the shared test packets, and small
// unit tables written by the project's own writer so that a test shows exactly the values it is
// about.
#include "config/dmuTallyset.h"

#include "../support/SharedPackets.h"
#include "../support/TempFolder.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace configtest {

namespace fs = std::filesystem;

// One unit as a test writes it; a Value without a number is blank.
struct TUnitRow {
  TUnitRow(std::string name, std::optional<double> value, std::string text = "x", bool textBased = true,
           std::string font = "")
      : Name(std::move(name)), Value(value), Text(std::move(text)), TextBased(textBased),
        Font(std::move(font)) {}
  std::string Name;
  std::optional<double> Value;
  std::string Text;
  bool TextBased;
  std::string Font;
};

inline void WriteUnits(const std::string &file, const std::vector<TUnitRow> &rows) {
  TClientDataSet table;
  config::TdmTallyset::DeclareUnitFields(table);
  table.CreateDataSet();
  for (const TUnitRow &row : rows) {
    table.Append();
    table.FieldByName("Name").SetAsString(row.Name);
    if (row.Value)
      table.FieldByName("Value").SetAsFloat(*row.Value);
    table.FieldByName("Text_Based").SetAsBoolean(row.TextBased);
    table.FieldByName("Text").SetAsString(row.Text);
    table.FieldByName("Font").SetAsString(row.Font);
    table.FieldByName("Preceding").SetAsBoolean(true);
    table.Post();
  }
  table.SaveToFile(file);
}

// The units' names and values in the table's current order.
struct TUnitValue {
  std::string Name;
  double Value;
  bool operator==(const TUnitValue &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const TUnitValue &unit) {
  return out << unit.Name << "=" << unit.Value;
}

inline std::vector<TUnitValue> UnitValues(TClientDataSet &units) {
  std::vector<TUnitValue> values;
  const int recNo = units.RecNo();
  for (units.First(); !units.Eof(); units.Next())
    values.push_back({units.FieldByName("Name").AsString(), units.FieldByName("Value").AsFloat()});
  if (recNo > 0)
    units.SetRecNo(recNo);
  return values;
}

} // namespace configtest
