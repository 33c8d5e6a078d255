#pragma once
// Helpers for the recognizer tests: collect every match of a scan with what the caller of the
// parser would keep of it.
#include <optional>
#include <string>
#include <vector>

#include "recognizer/AmtParserNumbersU.h"
#include "sysutils/Encoding.h"

struct TAmtMatch {
  std::string Text;
  int Position = -1;
  std::string Format;
  bool operator==(const TAmtMatch &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const TAmtMatch &m) {
  return out << "{\"" << m.Text << "\" @" << m.Position << " " << m.Format << "}";
}

inline TAmtMatch CurrentMatch(const TAmtParser &parser) {
  return {U32ToUtf8(parser.MatchText), parser.MatchPosition,
          parser.MatchFormat ? std::string(parser.MatchFormat->ClassName()) : std::string()};
}

// Every match of text in direction: FindNext until Found is false (or once for a single look).
inline std::vector<TAmtMatch> CollectMatches(TAmtParser &parser, const std::string &text,
                                             std::uint8_t direction, bool once = false) {
  std::vector<TAmtMatch> matches;
  parser.SetText(Utf8ToU32(text), direction);
  for (parser.FindNext(); parser.Found; parser.FindNext()) {
    matches.push_back(CurrentMatch(parser));
    if (once)
      break;
  }
  return matches;
}

// The value of every match, as the add-in reads it right after each FindNext.
inline std::vector<double> CollectValues(TAmtNumberParser &parser, const std::string &text,
                                         std::uint8_t direction) {
  std::vector<double> values;
  parser.SetText(Utf8ToU32(text), direction);
  for (parser.FindNext(); parser.Found; parser.FindNext())
    values.push_back(static_cast<const TAmtNumberFormat *>(parser.MatchFormat)->Value());
  return values;
}
