#pragma once
// Finds the places where an attempt would fail on its first character or its first two, so the
// parser need not make those attempts. It learns this from the formats themselves: the first time
// a character (or a pair of characters) is met, it is offered to freshly reset formats, and the
// answer is kept per scan direction. The answers depend only on the characters, the direction and
// the separators; pairs are learned only when no superscript element was asked, since only those
// consult the text's formatting.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TAmtParser;

class TAmtStartFilter {
public:
  // Forgets everything learned: the separators or the formats have changed.
  void Invalidate();
  // How many characters, from the parser's CurrentPos in its direction, begin an attempt that
  // is bound to fail. Stops before a skip character, which the attempt itself steps over.
  int HopelessRun(TAmtParser &parser);

private:
  static constexpr std::uint8_t Unknown = 0, MayMatch = 1, Hopeless = 2;
  std::uint8_t Single(TAmtParser &parser, char32_t ch);
  std::uint8_t Pair(TAmtParser &parser, char32_t first, char32_t second);
  bool ProbeFails(TAmtParser &parser, const std::u32string &chars, bool &cacheable);
  void CheckSkipSettings(const TAmtParser &parser);

  static constexpr std::size_t PairChars = 128;
  std::array<std::array<std::uint8_t, 256>, 2> FSingle{};
  std::array<std::vector<std::uint8_t>, 2> FPair;
  std::u32string FSkipChars;
  bool FSkipEnabled = true;
};
