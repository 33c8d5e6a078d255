// Opening and saving a workbook should cost little more than unpacking and packing its zip
// package (goal: within 5x), and recalculating a chain of formulas should grow linearly with its
// length (goal: twice the cells in at most 2.2x the time). Baselines run in the same program.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "sheet/CalcEngine.h"
#include "sheet/WorkbookFile.h"

namespace {

constexpr int Rows = 10000;
constexpr int Cols = 10; // 100,000 cells

// A workbook as users have them: numbers, texts, a formula per row, a few number formats.
const std::string &Package() {
  static const std::string bytes = [] {
    TWorkbook book;
    book.AddSheet("Data");
    for (int row = 0; row < Rows; ++row) {
      for (int col = 0; col < Cols - 2; ++col)
        book.Sheet(0).At({row, col}).Value = TValue::MakeNumber(row * 0.25 + col);
      book.Sheet(0).At({row, Cols - 2}).Value = TValue::MakeText("Item " + std::to_string(row));
      TCell &total = book.Sheet(0).At({row, Cols - 1});
      total.Formula = "SUM(A" + std::to_string(row + 1) + ":H" + std::to_string(row + 1) + ")";
      total.FormatCode = "#,##0.00";
    }
    for (auto &[key, cell] : book.Sheet(0).Cells)
      cell.ValueChanged = cell.FormatChanged = true;
    book.RecalculateAll();
    return WorkbookBytes(book, "bench.xlsx");
  }();
  return bytes;
}

void BM_Baseline_UnzipZip(benchmark::State &state) {
  const std::string &bytes = Package();
  for (auto _ : state) {
    const TXlsxPackage package("bench.xlsx", bytes);
    std::vector<std::pair<std::string, std::string>> parts;
    for (const std::string &name : package.PartNames())
      parts.emplace_back(name, package.Read(name));
    benchmark::DoNotOptimize(ZipParts(parts));
  }
}
BENCHMARK(BM_Baseline_UnzipZip)->Unit(benchmark::kMillisecond);

// Load, change one cell (so the sheet is written again), save.
void BM_LoadSave(benchmark::State &state) {
  const std::string &bytes = Package();
  for (auto _ : state) {
    auto book = LoadWorkbookBytes("bench.xlsx", bytes);
    book->SetValue(0, {0, 0}, TValue::MakeNumber(42));
    benchmark::DoNotOptimize(WorkbookBytes(*book, "bench.xlsx"));
  }
}
BENCHMARK(BM_LoadSave)->Unit(benchmark::kMillisecond);

// A1 = a number, A2 = A1+1, ... ; each iteration changes A1 and so recalculates the whole chain.
void BM_RecalcChain(benchmark::State &state) {
  const int length = int(state.range(0));
  TWorkbook book;
  book.AddSheet("Chain");
  book.Sheet(0).At({0, 0}).Value = TValue::MakeNumber(0);
  for (int row = 1; row < length; ++row)
    book.Sheet(0).At({row, 0}).Formula = "A" + std::to_string(row) + "+1";
  book.RecalculateAll();
  double head = 0;
  for (auto _ : state)
    book.SetValue(0, {0, 0}, TValue::MakeNumber(++head));
  state.SetComplexityN(length);
}
BENCHMARK(BM_RecalcChain)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
