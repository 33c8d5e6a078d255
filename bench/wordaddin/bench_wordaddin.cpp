// Converting every amount of a document should cost little more than opening and saving it
// (goal: Append All, load and save included, within 10x of load and save alone) and grow
// linearly with the amounts (goal: twice the amounts in at most 2.2x the time). The baseline
// runs in the same program on the same document.
#include <benchmark/benchmark.h>

#include "DocxTestFiles.h"
#include "wordaddin/NumiselWorkU.h"
#include "document/automation/ApplicationObject.h"
#include "sysutils/Exceptions.h"
#include "support/ScriptedUi.h"

#include <map>
#include <string>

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

void BM_Baseline_LoadSave(benchmark::State &state) {
  const std::string &bytes = Package(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    document::DocxFile file("bench.docx", bytes);
    document::Document doc(file.ReadStory());
    benchmark::DoNotOptimize(file.PackageWith(doc.GetStory()));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Baseline_LoadSave)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AppendAll(benchmark::State &state) {
  const std::string &bytes = Package(static_cast<int>(state.range(0)));
  TScriptedUi ui([](const std::string &) {}); // the end-of-document question answered No
  int converted = 0;
  for (auto _ : state) {
    document::DocxFile file("bench.docx", bytes);
    document::Document doc(file.ReadStory());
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
    converted = 0;
    work.OnWritten = [&](const std::string &) { ++converted; };
    work.Engine.BeginOperation();
    try {
      work.AppendAll();
    } catch (const EAbort &) {
    }
    work.Engine.EndOperation();
    benchmark::DoNotOptimize(file.PackageWith(doc.GetStory()));
  }
  if (converted != state.range(0))
    state.SkipWithError("not every amount was converted");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_AppendAll)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
