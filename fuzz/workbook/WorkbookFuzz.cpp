// Feeds one input to both workbook readers (.xlsx, then .csv). A workbook that loads is
// recalculated, saved in both forms and the saved package read back and checked, so the writers
// and the formula engine see whatever the readers accept. Refusals are EWorkbookError; anything
// else escapes and fails the run.
#include <cstdint>
#include <string>

#include "sheet/CalcEngine.h"
#include "sheet/WorkbookFile.h"

namespace {

// A package whose own relationships resolve must still resolve once saved.
bool WellFormed(const std::string &bytes) {
  try {
    VerifyPackage("fuzz.xlsx", bytes);
    return true;
  } catch (const EWorkbookError &) {
    return false;
  }
}

void Exercise(const std::string &bytes, const std::string &name) {
  std::unique_ptr<TWorkbook> book;
  try {
    book = LoadWorkbookBytes(name, bytes);
  } catch (const EWorkbookError &) {
    return;
  }
  book->RecalculateAll();
  if (!book->Sheets.empty() && !book->Sheet(0).Cells.empty()) {
    const TCellAddr first = TCellAddr::FromKey(book->Sheet(0).Cells.begin()->first);
    book->SetInput(0, first, "=SUM(A1:C3)+1");
  }
  const std::string xlsx = WorkbookBytes(*book, "copy.xlsx");
  if (!book->Package || WellFormed(bytes))
    VerifyPackage("copy.xlsx", xlsx);
  LoadWorkbookBytes("copy.xlsx", xlsx);
  LoadWorkbookBytes("copy.csv", WorkbookBytes(*book, "copy.csv"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  Exercise(bytes, "fuzz.xlsx");
  Exercise(bytes, "fuzz.csv");
  return 0;
}
