#pragma once
// The add-in's edits made on the document model directly: the document of a benchmark and the
// work done on it, shared by the model's benchmark and the automation benchmark's baseline.
#include "document/Document.h"
#include "document/PlainStory.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

// P paragraphs of four amounts each.
inline std::vector<std::u32string> AmountLines(int paragraphs) {
  return std::vector<std::u32string>(static_cast<std::size_t>(paragraphs),
                                     U"Sum IR£ 10 and IR£ 20 and IR£ 30 and IR£ 40. Next sentence.");
}

// Finds "IR£", inserts a conversion after it and raises one character of it, up to operations times;
// each is one add-in action, one undo step, as the host window groups them.
inline void FindInsertSuperscript(document::Document &d, int operations) {
  document::FindRequest find;
  find.FindText = "IR£";
  for (int i = 0; i < operations; ++i) {
    d.BeginAction();
    d.MoveRight(1, 1, 0);
    if (!d.Execute(find))
      break;
    d.MoveRight(1, 1, 0);
    d.InsertAfter(" (€ 1.5x10)");
    d.SetFontFlag(d.Character(10), document::FontFlag::Superscript, true);
    d.EndAction();
  }
}

// The benchmark of those edits: paragraphs and operations both grow with the factor in the
// argument; building the document is not timed.
inline void RunDirectEdits(benchmark::State &state) {
  const int scale = static_cast<int>(state.range(0));
  const int paragraphs = 2500 * scale, operations = 10000 * scale;
  const std::vector<std::u32string> lines = AmountLines(paragraphs);
  for (auto _ : state) {
    state.PauseTiming();
    document::Document d(document::PlainStory(lines));
    state.ResumeTiming();
    FindInsertSuperscript(d, operations);
    benchmark::DoNotOptimize(d.End());
  }
  state.counters["operations"] = operations;
}
