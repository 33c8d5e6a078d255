/*
 * Splits a format code into tokens in one left-to-right pass. Each Next call reads one token at
 * FPos, and Add stores its exact source slice with its offset and moves FPos past it, so the
 * tokens tile the code with no gaps and JoinTokens can rebuild it.
 */
#include "sheet/format/FormatTokens.h"

#include "sysutils/TextUtils.h"

namespace sheetformat {

namespace {

// The length in bytes of the UTF-8 character at code[pos] (1 for a stray byte).
std::size_t CharLength(std::string_view code, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(code[pos]);
  // The lead byte gives the expected length; a missing or non-continuation byte ends the character
  // early, so 0xC3 followed by 'a' counts as one byte.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  for (std::size_t i = 1; i < length; ++i)
    if (pos + i >= code.size() || (static_cast<unsigned char>(code[pos + i]) & 0xC0) != 0x80)
      return i;
  return length;
}

bool StartsWithText(std::string_view code, std::size_t pos, std::string_view word) {
  // Case-insensitive match of word at pos; the size test comes first so substr never takes less
  // than the word. Needs pos <= size.
  return code.size() - pos >= word.size() && SameText(code.substr(pos, word.size()), word);
}

bool IsDateLetter(char c) {
  switch (c) {
  case 'y': case 'Y': case 'm': case 'M': case 'd': case 'D': case 'h': case 'H': case 's': case 'S':
    return true;
  default:
    return false;
  }
}

class TTokenizer {
public:
  explicit TTokenizer(std::string_view code) : FCode(code) {}

  // Moves the token list out, so each tokenizer runs once.
  std::vector<TFormatToken> Run() {
    while (FPos < FCode.size())
      Next();
    return std::move(FTokens);
  }

private:
  void Add(TTokenKind kind, std::size_t length, std::string text = {}) {
    FTokens.push_back({kind, std::string(FCode.substr(FPos, length)), std::move(text), FPos});
    FPos += length;
  }

  // \x, _x and *x: the prefix and the one character after it.
  void AddWithCharacter(TTokenKind kind, const char *what) {
    // Needs at least one byte after the prefix; "0_" throws.
    if (FPos + 1 >= FCode.size())
      throw EFormatCodeError(std::string(what) + " at the end of the format code has no character after it");
    // The following character may span several bytes: "_€" is one token of four bytes.
    const std::size_t length = CharLength(FCode, FPos + 1);
    Add(kind, 1 + length, std::string(FCode.substr(FPos + 1, length)));
  }

  // "..." and [...]: everything up to the closing character.
  void AddEnclosed(TTokenKind kind, char close, const char *what) {
    // The first closing character ends the token, with no nesting or escape inside: "[$€-407]"
    // gives Text "$€-407".
    const std::size_t end = FCode.find(close, FPos + 1);
    if (end == std::string_view::npos)
      throw EFormatCodeError(std::string(what) + " opened at character " + std::to_string(FPos + 1) +
                             " of the format code is not closed");
    Add(kind, end + 1 - FPos, std::string(FCode.substr(FPos + 1, end - FPos - 1)));
  }

  void Next() {
    const char c = FCode[FPos];
    switch (c) {
    case '"': return AddEnclosed(TTokenKind::Quoted, '"', "A quoted text");
    case '[': return AddEnclosed(TTokenKind::Bracket, ']', "A bracket");
    case '\\': return AddWithCharacter(TTokenKind::Escaped, "A backslash");
    case '_': return AddWithCharacter(TTokenKind::Skip, "An underscore");
    case '*': return AddWithCharacter(TTokenKind::Fill, "An asterisk");
    case ';': return Add(TTokenKind::Semicolon, 1);
    case '0': return Add(TTokenKind::Zero, 1);
    case '#': return Add(TTokenKind::Hash, 1);
    case '?': return Add(TTokenKind::Question, 1);
    case '.': return Add(TTokenKind::Point, 1);
    case ',': return Add(TTokenKind::Comma, 1);
    case '%': return Add(TTokenKind::Percent, 1);
    case '/': return Add(TTokenKind::Slash, 1);
    case '@': return Add(TTokenKind::At, 1);
    default: break;
    }
    // E or e is an exponent only with a sign after it; alone it falls through to a plain
    // character.
    if ((c == 'E' || c == 'e') && FPos + 1 < FCode.size() && (FCode[FPos + 1] == '+' || FCode[FPos + 1] == '-'))
      return Add(TTokenKind::Exponent, 2, std::string(1, FCode[FPos + 1]));
    if (StartsWithText(FCode, FPos, "General"))
      return Add(TTokenKind::General, 7);
    if (StartsWithText(FCode, FPos, "AM/PM"))
      return Add(TTokenKind::AmPm, 5, std::string(FCode.substr(FPos, 5)));
    if (StartsWithText(FCode, FPos, "A/P"))
      return Add(TTokenKind::AmPm, 3, std::string(FCode.substr(FPos, 3)));
    if (IsDateLetter(c)) {
      std::size_t end = FPos;
      // OR with 0x20 folds ASCII case, so "yyYY" is one run while "dm" gives two tokens.
      while (end < FCode.size() && (FCode[end] | 0x20) == (c | 0x20))
        ++end;
      return Add(TTokenKind::DatePart, end - FPos, std::string(FCode.substr(FPos, end - FPos)));
    }
    // Any other input becomes one plain token of one whole UTF-8 character.
    const std::size_t length = CharLength(FCode, FPos);
    Add(TTokenKind::Plain, length, std::string(FCode.substr(FPos, length)));
  }

  std::string_view FCode;
  std::size_t FPos = 0;
  std::vector<TFormatToken> FTokens;
};

} // namespace

// Example: "#,##0.00" gives Hash, Comma, Hash, Hash, Zero, Point, Zero, Zero.
std::vector<TFormatToken> TokenizeFormatCode(std::string_view code) { return TTokenizer(code).Run(); }

std::string JoinTokens(const std::vector<TFormatToken> &tokens) {
  std::string code;
  for (const TFormatToken &token : tokens)
    code += token.Source;
  return code;
}

} // namespace sheetformat
