// The tokens of format codes: kinds and texts, the code given back exactly, and codes left open.
#include <gtest/gtest.h>

#include "../../../support/Raises.h"
#include "sheet/format/FormatTokens.h"

using namespace sheetformat;

namespace {

// The array is indexed by the kind's value, so it must hold one name for each TTokenKind, in
// declaration order.
const char *KindName(TTokenKind kind) {
  static const char *const names[] = {"Quoted", "Escaped", "Skip",    "Fill",     "Bracket", "Semicolon", "Zero",
                                      "Hash",   "Question", "Point",  "Comma",    "Percent", "Slash",     "At",
                                      "Exponent", "General", "AmPm",  "DatePart", "Plain"};
  return names[static_cast<int>(kind)];
}

// "Kind(text)" per token, the text being what the token holds.
std::string Describe(const std::vector<TFormatToken> &tokens) {
  std::string out;
  for (const TFormatToken &t : tokens)
    out += std::string(out.empty() ? "" : " ") + KindName(t.Kind) + (t.Text.empty() ? "" : "(" + t.Text + ")");
  return out;
}

// Text drops the quotes, backslash, brackets or marker, while JoinTokens must rebuild the exact
// code. In "0e-0E", an "e" followed by a sign is an exponent, but the final "E" with no sign is
// plain text. An empty code gives no tokens.
TEST(SheetFormatTokens, CodesSplitIntoTokensThatGiveTheCodeBack) {
  struct Case {
    const char *Code;
    const char *Tokens;
  };
  const Case cases[] = {
      {"#,##0.00;[Red]-#,##0.00",
       "Hash Comma Hash Hash Zero Point Zero Zero Semicolon Bracket(Red) Plain(-) Hash Comma Hash Hash Zero Point Zero "
       "Zero"},
      {"\"USD \"0", "Quoted(USD ) Zero"},
      {"\\$0_)*x", "Escaped($) Zero Skip()) Fill(x)"},
      {"[$€-407] 0", "Bracket($€-407) Plain( ) Zero"},
      {"yyyy-mm-dd h:MM AM/PM", "DatePart(yyyy) Plain(-) DatePart(mm) Plain(-) DatePart(dd) Plain( ) DatePart(h) "
                                "Plain(:) DatePart(MM) Plain( ) AmPm(AM/PM)"},
      {"0.00E+00", "Zero Point Zero Zero Exponent(+) Zero Zero"},
      {"0e-0E", "Zero Exponent(-) Zero Plain(E)"},
      {"general;GENERAL", "General Semicolon General"},
      {"@ \"a;b\"", "At Plain( ) Quoted(a;b)"},
      {"£0%?/#", "Plain(£) Zero Percent Question Slash Hash"},
      {"a/p[hh]", "AmPm(a/p) Bracket(hh)"},
      {"\"\"0", "Quoted Zero"},
      {"[\"x\"]\"[y]\"", "Bracket(\"x\") Quoted([y])"},
      {"\\€_€*€", "Escaped(€) Skip(€) Fill(€)"},
      {"", ""},
  };
  for (const Case &c : cases) {
    const std::vector<TFormatToken> tokens = TokenizeFormatCode(c.Code);
    EXPECT_EQ(Describe(tokens), c.Tokens) << "code " << c.Code;
    EXPECT_EQ(JoinTokens(tokens), c.Code) << "code " << c.Code;
  }
}

TEST(SheetFormatTokens, OffsetsPointAtEachTokenInTheCode) {
  const std::string code = "[$€-407]\\ #,##0.00";
  // Offset indexes the std::string, so it counts the bytes of the code as stored. Source is the
  // token's text as written, quotes and brackets included.
  for (const TFormatToken &token : TokenizeFormatCode(code))
    EXPECT_EQ(code.substr(token.Offset, token.Source.size()), token.Source);
}

// Positions count from 1: the quote in "0\"abc" is character 2. Raises checks both the exception
// type and its message.
TEST(SheetFormatTokens, ACodeLeftOpenIsRefusedWithWhatIsOpen) {
  struct Case {
    const char *Code;
    const char *Message;
  };
  const Case cases[] = {
      {"0\"abc", "A quoted text opened at character 2 of the format code is not closed"},
      {"[Red0", "A bracket opened at character 1 of the format code is not closed"},
      {"0\\", "A backslash at the end of the format code has no character after it"},
      {"0_", "An underscore at the end of the format code has no character after it"},
      {"0*", "An asterisk at the end of the format code has no character after it"},
  };
  for (const Case &c : cases) {
    EXPECT_TRUE(Raises<EFormatCodeError>([&] { TokenizeFormatCode(c.Code); }, c.Message))
        << "code " << c.Code;
  }
}

// What the add-in does with the tokens: every currency sign written as "$", \$ or a [$...] group
// becomes [$EUR]; a "$" inside a quoted text is part of that text and stays.
TEST(SheetFormatTokens, CurrencySignsCanBeRewrittenLeavingQuotedTextAlone) {
  struct Case {
    const char *Code;
    const char *Rewritten;
  };
  const Case cases[] = {
      {"\\$#,##0.00;[RED]\"-$\"#,##0.00", "[$EUR]#,##0.00;[RED]\"-$\"#,##0.00"},
      {"[$IR£-1809]\\ #,##0.00", "[$EUR]\\ #,##0.00"},
      {"$0;[$-409]0", "[$EUR]0;[$EUR]0"},
      {"0 \"$\"", "0 \"$\""},
  };
  for (const Case &c : cases) {
    std::vector<TFormatToken> tokens = TokenizeFormatCode(c.Code);
    for (TFormatToken &token : tokens) {
      // A quoted text is one Quoted token, so a "$" inside it never matches here; only a bare or
      // escaped "$" does.
      const bool sign = (token.Kind == TTokenKind::Plain || token.Kind == TTokenKind::Escaped) && token.Text == "$";
      // A bracket's Text excludes the brackets, so both "[$IR£-1809]" and "[$-409]" start with
      // "$".
      const bool group = token.Kind == TTokenKind::Bracket && token.Text.starts_with("$");
      if (sign || group)
        token.Source = "[$EUR]";
    }
    EXPECT_EQ(JoinTokens(tokens), c.Rewritten) << "code " << c.Code;
  }
}

} // namespace
