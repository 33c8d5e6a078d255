// The sheet grid shows every visible cell through its number format after each change, so showing
// a value must stay cheap. Baseline in the same run: snprintf("%.2f") of the same values; the
// ratios are the figures that count. Reading a code is measured too: the host reads each code of
// a workbook once and keeps it.
#include "sheet/format/NumberFormatRender.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace sheetformat;

namespace {

constexpr std::size_t SampleCount = 1024;

// Amounts as sheets hold them: cents to millions, either sign.
const std::vector<double> &Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> exponent(-2, 7);
    std::vector<double> v;
    for (std::size_t i = 0; i < SampleCount; ++i)
      v.push_back((i % 3 == 0 ? -1 : 1) * std::pow(10.0, exponent(random)));
    return v;
  }();
  return values;
}

const char *const Codes[] = {"General", "#,##0.00", "#,##0.00;[Red]-#,##0.00", "[$EUR] #,##0.00", "0.00E+00",
                             "# ?/?", "yyyy-mm-dd hh:mm:ss", "0.00%"};

void BM_Baseline_snprintf(benchmark::State &state) {
  const auto &values = Values();
  char buffer[64];
  std::size_t i = 0;
  for (auto _ : state) {
    std::snprintf(buffer, sizeof buffer, "%.2f", values[i++ % SampleCount]);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_Baseline_snprintf);

void BM_ShowNumber(benchmark::State &state) {
  const char *code = Codes[state.range(0)];
  const TNumberFormat format = TNumberFormat::Parse(code);
  const auto &values = Values();
  std::size_t i = 0;
  for (auto _ : state) {
    const double v = values[i++ % SampleCount];
    benchmark::DoNotOptimize(FormatNumber(format, format.IsDateTime() ? std::fabs(v) : v));
  }
  state.SetLabel(code);
}
BENCHMARK(BM_ShowNumber)->DenseRange(0, std::size(Codes) - 1);

void BM_ReadCode(benchmark::State &state) {
  const char *code = Codes[state.range(0)];
  for (auto _ : state)
    benchmark::DoNotOptimize(TNumberFormat::Parse(code));
  state.SetLabel(code);
}
BENCHMARK(BM_ReadCode)->DenseRange(0, std::size(Codes) - 1);

} // namespace
