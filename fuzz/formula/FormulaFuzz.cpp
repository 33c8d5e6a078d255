// Feeds one input as a formula: parsed, evaluated in a small workbook, its references moved and
// rewritten. Refusals are EFormulaError; anything else escapes and fails the run.
#include <cstdint>
#include <string>

#include "sheet/CalcEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  try {
    ParseFormula(text);
    TranslateFormula(text, 3, -2);
  } catch (const EFormulaError &) {
    return 0;
  }
  TWorkbook book;
  book.AddSheet("Data");
  book.AddSheet("My Sheet");
  book.SetValue(0, {0, 0}, TValue::MakeNumber(2));
  book.SetValue(0, {1, 0}, TValue::MakeText("x"));
  book.SetFormula(0, {2, 1}, text);
  book.SetFormula(1, {0, 0}, "Data!B3*2");
  book.SetValue(0, {0, 0}, TValue::MakeNumber(3));
  return 0;
}
