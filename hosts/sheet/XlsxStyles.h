#pragma once
// The number formats and cell formats of a workbook's styles part: which format code a cell's
// format index stands for, and, when saving, the cell formats a changed code needs (a copy of the
// cell's own format with the new number format, so its font, fill and borders stay).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sheet/XmlPart.h"

class TXlsxStyles {
public:
  TXlsxStyles() = default;                     // a workbook without a styles part
  explicit TXlsxStyles(std::unique_ptr<TXmlPart> part);

  std::string CodeOf(int xfIndex) const;       // General for -1 or an unknown index
  // The cell format index for `code` based on the cell's format `xfIndex` (-1: the default one).
  int StyleFor(int xfIndex, const std::string &code);
  bool Changed() const { return FChanged; }
  TXmlPart *Part() { return FPart.get(); }

private:
  int NumFmtIdFor(const std::string &code);

  std::unique_ptr<TXmlPart> FPart;
  std::map<int, std::string> FCustom;          // numFmtId -> code
  std::vector<int> FXfNumFmt;                  // cellXfs index -> numFmtId
  std::map<std::pair<int, int>, int> FMade;    // (xf, numFmtId) -> xf made by this save
  bool FChanged = false;
};

// The styles part a new workbook starts with: one font, the two required fills, one border and
// the default cell format.
extern const char *const NewStylesXml;
