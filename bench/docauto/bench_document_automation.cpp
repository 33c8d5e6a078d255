// The add-in's conversion of amounts made through the document host's automation objects, by name
// with named arguments as the add-in makes every call (Selection fetched anew each time):
//  - find "IR£", insert the conversion after it and raise one character of it, N times over a
//    document of P paragraphs, for (P, N) and (2P, 2N). Goal: linear, the second at most 2.2x.
//  - the same operations on the model directly, in the same run: what the calls by name cost.
#include "../document/DirectEdits.h"
#include "com/OleObject.h"
#include "document/PlainStory.h"
#include "document/automation/ApplicationObject.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_ByName(benchmark::State &state) {
  const int scale = static_cast<int>(state.range(0));
  const int paragraphs = 2500 * scale, operations = 10000 * scale;
  const std::vector<std::u32string> lines = AmountLines(paragraphs);
  const std::vector<TNamedArg> move = {
      {"Unit", std::int32_t(1)}, {"Count", std::int32_t(1)}, {"Extend", std::int32_t(0)}};
  const std::vector<TNamedArg> find = {
      {"FindText", "IR£"},       {"Forward", true},          {"Wrap", std::int32_t(0)},
      {"Format", false},         {"MatchCase", false},       {"MatchWholeWord", false},
      {"MatchWildcards", false}, {"MatchSoundsLike", false}, {"MatchAllWordForms", false}};
  const std::vector<TVariant> text = {" (€ 1.5x10)"};
  for (auto _ : state) {
    state.PauseTiming();
    document::Document d(document::PlainStory(lines));
    auto link = document::DocumentLink::Make(d);
    TOleObject app(document::NewApplicationObject(link));
    state.ResumeTiming();
    for (int i = 0; i < operations; ++i) {
      d.BeginAction();
      app.Object("Selection").Call("MoveRight", {}, move);
      app.Object("Selection").Object("Find").Call("ClearFormatting");
      if (!app.Object("Selection").Object("Find").Call("Execute", {}, find).AsBool())
        break;
      app.Object("Selection").Call("MoveRight", {}, move);
      app.Object("Selection").Call("InsertAfter", text);
      app.Object("Selection")
          .Object("Characters")
          .Object("Item", {std::int32_t(10)})
          .Object("Font")
          .Put("Superscript", true);
      d.EndAction();
    }
    benchmark::DoNotOptimize(d.End());
    link->Close();
  }
  state.counters["operations"] = operations;
}

void BM_Direct(benchmark::State &state) {
  RunDirectEdits(state);
}

} // namespace

BENCHMARK(BM_ByName)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
