// The engine writes a result after every user action and reads every amount typed or found in
// a document. Each figure here comes with its baseline in the same run: snprintf("%.2f") for
// writing, strtod for reading, so the ratio holds on a noisy machine.
#include "sysutils/FloatFormat.h"
#include "shared/zelEuroConvert.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t SampleCount = 1024;

// Amounts as users convert them: cents to millions.
const std::vector<double> &Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> exponent(-2, 7);
    std::vector<double> v;
    for (std::size_t i = 0; i < SampleCount; ++i)
      v.push_back(std::pow(10.0, exponent(random)));
    return v;
  }();
  return values;
}

// The same amounts written plain ("1234567.89", which strtod reads) and grouped ("1,234,567.89").
std::vector<std::string> Texts(bool grouped) {
  std::vector<std::string> texts;
  for (double v : Values())
    texts.push_back(grouped ? FormatNumberForm(v, 2) : FloatToStrF(v, TFloatFormat::ffFixed, 15, 2));
  return texts;
}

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

void BM_FormatResult(benchmark::State &state) {
  const auto &values = Values();
  tZelEuroConvert engine;
  engine.SetDecimals(2);
  engine.SetStyle(static_cast<std::uint8_t>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(engine.FormatResult(values[i++ % SampleCount]));
}
BENCHMARK(BM_FormatResult)->ArgName("style")->Arg(1)->Arg(2)->Arg(3);

void BM_Baseline_strtod(benchmark::State &state) {
  const auto texts = Texts(false);
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(std::strtod(texts[i++ % SampleCount].c_str(), nullptr));
}
BENCHMARK(BM_Baseline_strtod);

void BM_ParseAmount(benchmark::State &state) {
  const auto texts = Texts(state.range(0) != 0);
  tZelEuroConvert engine;
  std::size_t i = 0;
  double value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.ParseAmount(texts[i++ % SampleCount], value));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ParseAmount)->ArgName("grouped")->Arg(0)->Arg(1);

} // namespace
