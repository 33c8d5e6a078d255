// The number recognizer against PCRE2 with JIT, both listing every number of the same 16 MB
// texts: prose with a number about every 100 characters, and dense number tables. Throughput
// counts UTF-8 input bytes; the recognizer's figure includes reading the UTF-8 text. And both
// as the word-processor add-in calls the recognizer: one short sentence at a time, one number
// looked for from its start and one from its end, converted to a value.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "recognizer/AmtParserNumbersU.h"
#include "BenchTexts.h"
#include "sysutils/Encoding.h"

namespace {

constexpr std::size_t TextBytes = 16 * 1024 * 1024;

const std::string &Prose() {
  static const std::string text = MakeProseText(TextBytes);
  return text;
}

const std::string &Tables() {
  static const std::string text = MakeTableText(TextBytes);
  return text;
}

const std::vector<std::string> &Sentences() {
  static const std::vector<std::string> sentences = MakeSentences(100000);
  return sentences;
}

// The eleven notations as one pattern: sign, digits with optional groups and decimals or a
// leading decimal point, then an exponent letter or a multiplication by 10 and the exponent.
const char *const NumberPattern = "[+-]?(?:[0-9][0-9,]*(?:\\.[0-9]*)?|\\.[0-9]+)"
                                  "(?:[eE][+-]?[0-9]+| *[*xX] *10[+-]?[0-9]+)?";

// The same notations read from their end: the pattern above written backward, for a text reversed.
const char *const ReversedNumberPattern = "(?:[0-9]+[+-]?[eE]|[0-9]+[+-]?01 *[*xX] *)?"
                                          "(?:(?:[0-9]*\\.)?[0-9,]*[0-9]|[0-9]+\\.)[+-]?";

class TPcre2Scanner {
public:
  explicit TPcre2Scanner(const char *pattern = NumberPattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &error, &offset,
                          nullptr);
    if (!FCode || pcre2_jit_compile(FCode, PCRE2_JIT_COMPLETE) != 0)
      throw std::runtime_error("PCRE2 pattern or JIT failed");
    FMatch = pcre2_match_data_create_from_pattern(FCode, nullptr);
  }
  ~TPcre2Scanner() {
    pcre2_match_data_free(FMatch);
    pcre2_code_free(FCode);
  }
  std::size_t CountMatches(const std::string &text) {
    std::size_t count = 0;
    PCRE2_SIZE start = 0;
    const auto *subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    while (pcre2_jit_match(FCode, subject, text.size(), start, 0, FMatch, nullptr) > 0) {
      const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(FMatch);
      start = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
      ++count;
    }
    return count;
  }
  // The first match in text: its first byte and its end, or false.
  bool FirstMatch(const char *text, std::size_t size, std::size_t &from, std::size_t &to) {
    if (pcre2_jit_match(FCode, reinterpret_cast<PCRE2_SPTR>(text), size, 0, 0, FMatch, nullptr) <= 0)
      return false;
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(FMatch);
    from = ovector[0];
    to = ovector[1];
    return to > from;
  }

private:
  pcre2_code *FCode = nullptr;
  pcre2_match_data *FMatch = nullptr;
};

// freshText: the characters in a new string for every scan (Utf8ToU32) instead of the parser's
// own storage, which a caller scanning text after text reuses.
std::size_t RecognizerMatches(TAmtNumberParser &parser, const std::string &utf8, bool values,
                              bool freshText = false, std::uint8_t direction = AmtForward) {
  if (freshText)
    parser.SetText(Utf8ToU32(utf8), direction);
  else
    parser.SetText(std::string_view(utf8), direction);
  std::size_t count = 0;
  double sum = 0;
  for (parser.FindNext(); parser.Found; parser.FindNext()) {
    ++count;
    if (values)
      sum += static_cast<const TAmtNumberFormat *>(parser.MatchFormat)->Value();
  }
  benchmark::DoNotOptimize(sum);
  return count;
}

void Report(benchmark::State &state, const std::string &text, std::size_t matches) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["matches"] = static_cast<double>(matches);
}

void BM_Recognizer(benchmark::State &state, const std::string &(*text)(), bool values, bool fastScan = true,
                   bool freshText = false) {
  TAmtNumberParser parser;
  parser.FastScan = fastScan;
  text(); // generated before the clock starts
  std::size_t matches = 0;
  for (auto _ : state)
    matches = RecognizerMatches(parser, text(), values, freshText);
  Report(state, text(), matches);
}

// The same texts scanned from their end: every number listed backward.
void BM_RecognizerBackward(benchmark::State &state, const std::string &(*text)()) {
  TAmtNumberParser parser;
  text();
  std::size_t matches = 0;
  for (auto _ : state)
    matches = RecognizerMatches(parser, text(), false, false, AmtBackward);
  Report(state, text(), matches);
}

// As the word-processor add-in scans: with a host that confirms every superscript digit.
void BM_RecognizerWithHost(benchmark::State &state, const std::string &(*text)()) {
  TAmtNumberParser parser;
  parser.OnSuperscriptCheck = [](char32_t, int, bool &) {};
  text();
  std::size_t matches = 0;
  for (auto _ : state)
    matches = RecognizerMatches(parser, text(), false);
  Report(state, text(), matches);
}

// As the word-processor add-in lists the numbers of a selection: for each match it keeps the text,
// the value and a new output format in the notation found.
void BM_RecognizerKeepingMatches(benchmark::State &state, const std::string &(*text)()) {
  TAmtNumberParser parser;
  text();
  std::size_t matches = 0;
  for (auto _ : state) {
    parser.SetText(std::string_view(text()), AmtForward);
    std::vector<std::u32string> texts;
    std::vector<std::unique_ptr<TOutputFormat>> outputs;
    double sum = 0;
    for (parser.FindNext(); parser.Found; parser.FindNext()) {
      const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
      texts.push_back(parser.MatchText);
      sum += format.Value();
      outputs.push_back(format.CreateOutputFormat());
    }
    benchmark::DoNotOptimize(sum);
    matches = texts.size();
  }
  Report(state, text(), matches);
}

void BM_Pcre2Jit(benchmark::State &state, const std::string &(*text)()) {
  TPcre2Scanner scanner;
  text();
  std::size_t matches = 0;
  for (auto _ : state)
    matches = scanner.CountMatches(text());
  Report(state, text(), matches);
}

// The add-in's pattern: for every sentence, SetText and one FindNext forward and one backward,
// each match's value and a new output format in its notation; with a host that confirms every
// superscript digit, as the add-in always has one.
void BM_AddInSentences(benchmark::State &state) {
  const std::vector<std::string> &sentences = Sentences();
  TAmtNumberParser parser;
  parser.OnSuperscriptCheck = [](char32_t, int, bool &) {};
  std::unique_ptr<TOutputFormat> kept; // the add-in keeps the last one and frees the one before
  std::size_t found = 0;
  double sum = 0;
  for (auto _ : state) {
    found = 0;
    for (const std::string &sentence : sentences)
      for (const std::uint8_t direction : {AmtForward, AmtBackward}) {
        parser.SetText(std::string_view(sentence), direction);
        parser.FindNext();
        if (!parser.Found)
          continue;
        ++found;
        const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
        sum += format.Value();
        kept = format.CreateOutputFormat();
      }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sentences.size()));
  state.counters["matches"] = static_cast<double>(found);
}

// The baseline: the first match from the start, and the first of the reversed pattern in the
// reversed sentence, each converted by strtod without its thousands separators.
double Pcre2Value(const char *from, const char *to) {
  char number[64];
  std::size_t n = 0;
  for (const char *c = from; c < to && n + 1 < sizeof number; ++c)
    if (*c != ',')
      number[n++] = *c;
  number[n] = '\0';
  return std::strtod(number, nullptr);
}

void BM_Pcre2JitSentences(benchmark::State &state) {
  const std::vector<std::string> &sentences = Sentences();
  TPcre2Scanner forward, backward(ReversedNumberPattern);
  std::string reversed;
  std::size_t found = 0;
  double sum = 0;
  for (auto _ : state) {
    found = 0;
    for (const std::string &sentence : sentences) {
      std::size_t from = 0, to = 0;
      if (forward.FirstMatch(sentence.data(), sentence.size(), from, to)) {
        ++found;
        sum += Pcre2Value(sentence.data() + from, sentence.data() + to);
      }
      reversed.assign(sentence.rbegin(), sentence.rend());
      if (backward.FirstMatch(reversed.data(), reversed.size(), from, to)) {
        ++found;
        const std::size_t size = sentence.size();
        sum += Pcre2Value(sentence.data() + size - to, sentence.data() + size - from);
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sentences.size()));
  state.counters["matches"] = static_cast<double>(found);
}

void BM_Utf8ToCharacters(benchmark::State &state, const std::string &(*text)()) {
  text();
  for (auto _ : state)
    benchmark::DoNotOptimize(Utf8ToU32(text()).size());
  Report(state, text(), 0);
}

BENCHMARK_CAPTURE(BM_Recognizer, prose, Prose, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pcre2Jit, prose, Prose)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recognizer, tables, Tables, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pcre2Jit, tables, Tables)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recognizer, prose_with_values, Prose, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecognizerWithHost, tables, Tables)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecognizerKeepingMatches, prose, Prose)->Unit(benchmark::kMillisecond);
// A new 64 MB string of characters for every scan: the first touch of fresh memory costs more
// than the conversion itself.
BENCHMARK_CAPTURE(BM_Recognizer, prose_fresh_text, Prose, false, true, true)->Unit(benchmark::kMillisecond);
// The same scan with an attempt at every character: what the start filter saves.
BENCHMARK_CAPTURE(BM_Recognizer, prose_plain_scan, Prose, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8ToCharacters, prose, Prose)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecognizerBackward, prose, Prose)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecognizerBackward, tables, Tables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddInSentences)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pcre2JitSentences)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
