// Fuzz target for the spreadsheet number format reader: any code must either read or be refused
// with EFormatCodeError; its tokens must give the code back; a code that reads must show numbers
// across the range (dates, huge and tiny values, negatives) and texts without failing, and the
// same code through the by-code entry points must show the same.
#include "sheet/format/NumberFormatRender.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace sheetformat;

namespace {

const double Values[] = {0, -0.0, 1.5, -1234.5678, 0.005, 45000.75, 2958465.9, -36160, 1e300, -1e-300, 123456789012.0};

void ShowAll(const TNumberFormat &format, std::string_view code) {
  for (double value : Values)
    for (TDateSystem system : {TDateSystem::Date1900, TDateSystem::Date1904})
      if (FormatNumber(format, value, system).Text != FormatNumber(code, value, system).Text)
        std::abort();
  if (FormatText(format, "text").Text != FormatText(code, "text").Text)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view code(reinterpret_cast<const char *>(data), size);
  try {
    if (JoinTokens(TokenizeFormatCode(code)) != code)
      std::abort();
  } catch (const EFormatCodeError &) {
    // a code left open is refused: a correct answer
  }
  try {
    const TNumberFormat format = TNumberFormat::Parse(code);
    if (format.IsDateTime() != IsDateTimeFormat(code))
      std::abort();
    ShowAll(format, code);
  } catch (const EFormatCodeError &) {
    if (FormatNumber(code, 1234.5).Text != "1234.5") // refused codes show General
      std::abort();
  }
  return 0;
}
