// Fuzz target for the rewriting of currency signs in a cell's number format: any code comes back
// (a part that cannot be read is kept as written); a code without "$" comes back unchanged; a
// code that reads gives a code that reads; and rewriting twice gives what rewriting once gave.
#include "sheetaddin/CurrencySymbols.h"

#include "sheet/format/FormatTokens.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool Reads(std::string_view code) {
  try {
    sheetformat::TokenizeFormatCode(code);
    return true;
  } catch (const sheetformat::EFormatCodeError &) {
    return false;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view code(reinterpret_cast<const char *>(data), size);
  const std::string once = ReplaceCurrencySymbols(code, "EUR");
  if (code.find('$') == std::string_view::npos && once != code)
    std::abort();
  if (Reads(code) && !Reads(once))
    std::abort();
  if (ReplaceCurrencySymbols(once, "EUR") != once)
    std::abort();
  IsValidConvertFormat(code);
  NewCurrencyFormat(TargetSymbolText(std::string(code)), static_cast<std::int32_t>(size) - 8);
  return 0;
}
