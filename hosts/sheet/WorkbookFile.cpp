/*
 * Chooses the reader or writer by the file name: a case-insensitive ".csv" ending means text, and
 * anything else means an xlsx package. After a save, the workbook is brought in step with the file
 * just written.
 */
#include "sheet/WorkbookFile.h"

#include "sysutils/AtomicFile.h"
#include "sheet/Csv.h"
#include "sheet/XlsxReader.h"
#include "sheet/XlsxWriter.h"
#include "sysutils/TextUtils.h"

bool IsCsvFileName(const std::string &fileName) {
  return fileName.size() >= 4 && SameText(std::string_view(fileName).substr(fileName.size() - 4), ".csv");
}

std::unique_ptr<TWorkbook> LoadWorkbookBytes(const std::string &fileName, std::string bytes) {
  if (IsCsvFileName(fileName))
    return ReadCsv(fileName, bytes);
  return ReadXlsx(fileName, std::move(bytes));
}

std::unique_ptr<TWorkbook> LoadWorkbook(const std::string &fileName) {
  return LoadWorkbookBytes(fileName, ReadWholeFile(fileName));
}

std::string WorkbookBytes(TWorkbook &book, const std::string &fileName) {
  if (IsCsvFileName(fileName))
    return WriteCsv(book, book.ActiveSheet);
  // Cell formats made for this save are noted on the cells; keep the cells as they were, so
  // asking for the bytes changes nothing.
  std::vector<std::pair<TCell *, int>> styles;
  for (auto &sheet : book.Sheets)
    for (auto &[key, cell] : sheet->Cells)
      styles.emplace_back(&cell, cell.Style);
  std::string bytes = WriteXlsx(book, fileName);
  // Every cell's Style is put back as it was before the write, including cells the writer left
  // unchanged.
  for (auto &[cell, style] : styles)
    cell->Style = style;
  return bytes;
}

void SaveWorkbook(TWorkbook &book, const std::string &fileName) {
  const bool csv = IsCsvFileName(fileName);
  std::string bytes = csv ? WriteCsv(book, book.ActiveSheet) : WriteXlsx(book, fileName);
  WriteFileAtomically(fileName, bytes);
  // Only a package save replaces the workbook's package and clears the recorded layout changes. A
  // text save keeps both, so a later xlsx save still replays them on the old package.
  if (!csv) {
    auto package = std::make_shared<TXlsxPackage>(fileName, std::move(bytes));
    FindXlsxLayout(*package);
    book.Package = std::move(package);
    book.FormulaCellsMoved = false;
    book.StructureOps.clear();
    for (std::size_t i = 0; i < book.Sheets.size(); ++i)
      book.Sheets[i]->FilePart = int(i); // the package just written holds the sheets in order
  }
  // Both kinds of save clear every cell's change flags.
  for (auto &sheet : book.Sheets)
    for (auto &[key, cell] : sheet->Cells) {
      cell.ValueChanged = false;
      cell.FormatChanged = false;
    }
}
