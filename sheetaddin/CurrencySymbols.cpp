#include "sheetaddin/CurrencySymbols.h"

#include "sheet/format/FormatTokens.h"
#include "sysutils/Encoding.h"

#include <vector>

using sheetformat::TFormatToken;
using sheetformat::TTokenKind;

namespace {

// The place of the euro sign in the symbol font the unit table names for it.
constexpr char32_t SymbolFontEuro = 233;
constexpr std::int32_t MaxFormatDecimals = 30;
// The longest format code a sheet keeps; a longer one that cannot be read is left as it is, so
// looking for its readable part stays cheap.
constexpr std::size_t MaxFormatCodeLength = 255;

std::string Quoted(std::string_view text) { return text.empty() ? std::string() : "\"" + std::string(text) + "\""; }

// A quoted literal with each "$" replaced by the sign group, the pieces between staying quoted.
std::string RewriteQuoted(const std::string &text, const std::string &group) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t dollar; (dollar = text.find('$', start)) != std::string::npos; start = dollar + 1)
    out += Quoted(std::string_view(text).substr(start, dollar - start)) + group;
  return out + Quoted(std::string_view(text).substr(start));
}

// A "[$...]" group names a symbol when something stands between "$" and the locale's "-".
bool NamesSymbol(const std::string &bracketText) {
  return bracketText.size() > 1 && bracketText[0] == '$' && bracketText[1] != '-';
}

bool IsSign(const TFormatToken &token) {
  switch (token.Kind) {
  case TTokenKind::Plain:
  case TTokenKind::Escaped:
    return token.Text == "$";
  case TTokenKind::Quoted:
    return token.Text.find('$') != std::string::npos;
  case TTokenKind::Bracket:
    return NamesSymbol(token.Text);
  default:
    return false;
  }
}

std::string RewriteToken(const TFormatToken &token, const std::string &group) {
  if (!IsSign(token))
    return token.Source;
  return token.Kind == TTokenKind::Quoted ? RewriteQuoted(token.Text, group) : group;
}

std::string RewriteTokens(const std::vector<TFormatToken> &tokens, const std::string &group) {
  std::string out;
  for (const TFormatToken &token : tokens)
    out += RewriteToken(token, group);
  return out;
}

// The longest start of the format that reads as whole tokens; a sign token cut short never reads,
// so no sign is split between the rewritten part and the part kept as written.
std::size_t ReadablePrefix(std::string_view format) {
  for (std::size_t length = format.size(); length > 0; --length) {
    try {
      sheetformat::TokenizeFormatCode(format.substr(0, length));
      return length;
    } catch (const sheetformat::EFormatCodeError &) {
    }
  }
  return 0;
}

} // namespace

std::string TargetSymbolText(const std::string &toSymbol) {
  const std::u32string characters = Utf8ToU32(toSymbol);
  return characters.size() == 1 && characters[0] == SymbolFontEuro ? "EUR" : toSymbol;
}

std::string NewCurrencyFormat(const std::string &symbol, std::int32_t decimals) {
  if (decimals <= 0)
    return "[$" + symbol + "] #,##0";
  // A number format shows at most 30 decimals; more would make a format no sheet accepts.
  const std::int32_t zeros = decimals < MaxFormatDecimals ? decimals : MaxFormatDecimals;
  return "[$" + symbol + "] #,##0." + std::string(static_cast<std::size_t>(zeros), '0');
}

std::string ReplaceCurrencySymbols(std::string_view format, const std::string &symbol) {
  if (format == "General")
    return std::string(format);
  const std::string group = "[$" + symbol + "]";
  try {
    return RewriteTokens(sheetformat::TokenizeFormatCode(format), group);
  } catch (const sheetformat::EFormatCodeError &) {
    if (format.size() > MaxFormatCodeLength)
      return std::string(format);
    const std::size_t readable = ReadablePrefix(format);
    return RewriteTokens(sheetformat::TokenizeFormatCode(format.substr(0, readable)), group) +
           std::string(format.substr(readable));
  }
}

bool HasCurrencySign(std::string_view format) {
  try {
    for (const TFormatToken &token : sheetformat::TokenizeFormatCode(format))
      if (IsSign(token))
        return true;
    return false;
  } catch (const sheetformat::EFormatCodeError &) {
    // A code that cannot be read to its end: what is rewritten is what counts.
    return ReplaceCurrencySymbols(format, "EUR") != format;
  }
}

bool IsValidConvertFormat(std::string_view format) { return format.find('%') == std::string_view::npos; }
