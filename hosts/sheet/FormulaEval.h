#pragma once
// Evaluates a parsed formula: arithmetic, comparisons, text joining and the common functions
// (SUM, AVERAGE, MIN, MAX, COUNT, COUNTA, PRODUCT, ROUND, ROUNDUP, ROUNDDOWN, ABS, IF, AND, OR,
// NOT, IFERROR), with the spreadsheet's rules for texts, Booleans, empty cells and errors.
#include <functional>
#include <string>

#include "sheet/Formula.h"
#include "sheet/Workbook.h"

// How a formula reaches the workbook: cell values, sheets by name and defined names.
class TEvalSource {
public:
  virtual ~TEvalSource() = default;
  virtual TValue CellValue(int sheet, TCellAddr addr) const = 0;
  // Calls `visit` with every non-empty cell of an area, in row-major order.
  virtual void VisitArea(int sheet, const TAreaRef &area,
                         const std::function<void(const TValue &)> &visit) const = 0;
  virtual int SheetByName(const std::string &name) const = 0; // -1 when absent
  // The reference a defined name stands for, seen from `sheet`; false when it is none.
  virtual bool NameRef(const std::string &name, int sheet, TAreaRef &ref, int &refSheet) const = 0;
};

struct TEvalResult {
  TValue Value;
  bool Supported = true; // false: the formula uses something the host cannot compute
};

TEvalResult EvaluateFormula(const TFormula &formula, int sheet, const TEvalSource &source);

// The text of a number as a formula joins it with "&": up to 15 significant digits.
std::string NumberToText(double value);
// The plain text of a value: a number as above, a Boolean as TRUE or FALSE, a text or an error code
// as it is, nothing for an empty cell.
std::string ValueText(const TValue &value);
// The number a text stands for in arithmetic ("1.5", " 2 ", "1e3"); false when none.
bool TextToNumber(const std::string &text, double &value);
