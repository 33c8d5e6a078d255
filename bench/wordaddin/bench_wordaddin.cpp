// Converting every amount of a document should cost little more than opening and saving it
// (goal: Append All, load and save included, within 10x of load and save alone) and grow
// linearly with the amounts (goal: twice the amounts in at most 2.2x the time). The baseline
// runs in the same program on the same document, also taken in turn with Append All; load and
// save alone are also measured at N and 2N amounts in turn, for their own growth (goal: at most
// 2.2x).
#include <benchmark/benchmark.h>

#include "DocxTestFiles.h"
#include "wordaddin/NumiselWorkU.h"
#include "document/automation/ApplicationObject.h"
#include "sysutils/Exceptions.h"
#include "support/ScriptedUi.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

// One paragraph of about 100 characters per amount, the amounts in several notations.
const std::string &Package(int amounts) {
  static std::map<int, std::string> packages;
  auto &bytes = packages[amounts];
  if (bytes.empty()) {
    static const char *const notations[] = {"IR£ 1,234.50", "250 IR£", "IR£12", "IR£ 2.5E6"};
    std::string body;
    for (int i = 0; i < amounts; ++i)
      body += "<w:p><w:r><w:t xml:space=\"preserve\">Line " + std::to_string(i) +
              " of the price list: the licence costs " + notations[i % 4] +
              " per seat and year, tax included.</w:t></w:r></w:p>";
    bytes = MakeDocx(body);
  }
  return bytes;
}

void LoadAndSave(const std::string &bytes) {
  document::DocxFile file("bench.docx", bytes);
  document::Document doc(file.TakeStory());
  benchmark::DoNotOptimize(file.PackageWith(doc.GetStory()));
}

void BM_Baseline_LoadSave(benchmark::State &state) {
  const std::string &bytes = Package(static_cast<int>(state.range(0)));
  for (auto _ : state)
    LoadAndSave(bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Baseline_LoadSave)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

void ReportGrowth(benchmark::State &state, const std::vector<double> &singleMs, const std::vector<double> &twiceMs) {
  if (singleMs.empty() || twiceMs.empty())
    return;
  state.counters["N_ms"] = Median(singleMs);
  state.counters["2N_ms"] = Median(twiceMs);
  state.counters["ratio"] = Median(twiceMs) / Median(singleMs);
}

// Load and save alone at N and at 2N amounts: rounds of a few runs at N then a few at 2N, the
// first of each discarded, so that each size is measured as it runs again and again (as the
// baseline above is) while the load of the machine weighs on both alike. Reports the median CPU
// time of each and their ratio (goal: at most 2.2).
void BM_LoadSave_Growth(benchmark::State &state) {
  const int amounts = static_cast<int>(state.range(0));
  const std::string *packages[] = {&Package(amounts), &Package(2 * amounts)};
  std::vector<double> times[2];
  for (auto _ : state)
    for (int round = 0; round < 5; ++round)
      for (int size = 0; size < 2; ++size)
        for (int run = 0; run < 6; ++run) {
          double start = ThreadCpuMilliseconds();
          LoadAndSave(*packages[size]);
          if (run > 0)
            times[size].push_back(ThreadCpuMilliseconds() - start);
        }
  ReportGrowth(state, times[0], times[1]);
}
BENCHMARK(BM_LoadSave_Growth)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same with N and 2N taken in turn on every run: each larger document then grows the heap
// again after the smaller one let the allocator hand memory back, as when a user opens documents
// of different sizes one after another.
void BM_LoadSave_GrowthAlternating(benchmark::State &state) {
  const int amounts = static_cast<int>(state.range(0));
  const std::string &single = Package(amounts), &twice = Package(2 * amounts);
  std::vector<double> singleMs, twiceMs;
  for (auto _ : state) {
    double start = ThreadCpuMilliseconds();
    LoadAndSave(single);
    double middle = ThreadCpuMilliseconds();
    LoadAndSave(twice);
    double end = ThreadCpuMilliseconds();
    singleMs.push_back(middle - start);
    twiceMs.push_back(end - middle);
  }
  ReportGrowth(state, singleMs, twiceMs);
}
BENCHMARK(BM_LoadSave_GrowthAlternating)->Arg(5000)->Unit(benchmark::kMillisecond);

// Opens the package, converts every amount as Append All does (the end-of-document question
// answered No), saves; returns how many amounts were converted.
int AppendAllOnce(const std::string &bytes) {
  TScriptedUi ui([](const std::string &) {});
  document::DocxFile file("bench.docx", bytes);
  document::Document doc(file.TakeStory());
  TOleObject app(document::NewApplicationObject(document::DocumentLink::Make(doc)));
  TNumiselWork work;
  TDMConfigRec settings;
  settings.Decimals = 2;
  settings.Parentheses = "()";
  settings.SymbolSearchMode = ssmBeforeAfter;
  work.ApplySettings(settings);
  work.ChooseFindUnit({"Irish Pound", "IR£", 0.787564, true, ""});
  work.ChooseReplaceUnit({"Euro", "€", 1, true, ""});
  work.PrepareEngines();
  work.SetUseSymbol(true);
  work.Engine.Connect(TVariant(app.Dispatch()));
  int converted = 0;
  work.OnWritten = [&](const std::string &) { ++converted; };
  work.Engine.BeginOperation();
  try {
    work.AppendAll();
  } catch (const EAbort &) {
  }
  work.Engine.EndOperation();
  benchmark::DoNotOptimize(file.PackageWith(doc.GetStory()));
  return converted;
}

void BM_AppendAll(benchmark::State &state) {
  const std::string &bytes = Package(static_cast<int>(state.range(0)));
  int converted = 0;
  for (auto _ : state)
    converted = AppendAllOnce(bytes);
  if (converted != state.range(0))
    state.SkipWithError("not every amount was converted");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_AppendAll)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Append All at N and at 2N amounts taken in turn, as the load and save growth above is measured:
// the machine's load weighs on both sizes alike, where separate runs of each size drift apart.
// Reports the median CPU time of each and their ratio (goal: at most 2.2).
void BM_AppendAll_Growth(benchmark::State &state) {
  const int amounts = static_cast<int>(state.range(0));
  const std::string *packages[] = {&Package(amounts), &Package(2 * amounts)};
  std::vector<double> times[2];
  for (auto _ : state)
    for (int round = 0; round < 6; ++round)
      for (int size = 0; size < 2; ++size) {
        double start = ThreadCpuMilliseconds();
        const int converted = AppendAllOnce(*packages[size]);
        if (round > 0) // the first round warms both sizes up
          times[size].push_back(ThreadCpuMilliseconds() - start);
        if (converted != (size + 1) * amounts)
          state.SkipWithError("not every amount was converted");
      }
  ReportGrowth(state, times[0], times[1]);
}
BENCHMARK(BM_AppendAll_Growth)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Append All against load and save alone, taken in turn on the same document: rounds of a few
// loads and saves then one Append All, the first round discarded. Separate benchmarks of each run
// seconds apart, and on a shared machine the load can shift between them by more than the margin
// of the goal; taken in turn, both meet the same load. Reports the median CPU time of each and
// their ratio (goal: at most 10).
void BM_AppendAll_AgainstLoadSave(benchmark::State &state) {
  const int amounts = static_cast<int>(state.range(0));
  const std::string &bytes = Package(amounts);
  std::vector<double> loadSaveMs, appendAllMs;
  for (auto _ : state)
    for (int round = 0; round < 8; ++round) {
      for (int run = 0; run < 3; ++run) {
        const double start = ThreadCpuMilliseconds();
        LoadAndSave(bytes);
        if (round > 0)
          loadSaveMs.push_back(ThreadCpuMilliseconds() - start);
      }
      const double start = ThreadCpuMilliseconds();
      if (AppendAllOnce(bytes) != amounts)
        state.SkipWithError("not every amount was converted");
      if (round > 0)
        appendAllMs.push_back(ThreadCpuMilliseconds() - start);
    }
  if (loadSaveMs.empty() || appendAllMs.empty())
    return;
  state.counters["LoadSave_ms"] = Median(loadSaveMs);
  state.counters["AppendAll_ms"] = Median(appendAllMs);
  state.counters["ratio"] = Median(appendAllMs) / Median(loadSaveMs);
}
BENCHMARK(BM_AppendAll_AgainstLoadSave)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
