// Fuzz target for reading typed amounts: tZelEuroConvert::ParseAmount and SetAmountText under
// both number styles ("9,999.99" and "9.999,99"). Any text must either read as a number or end as
// "Unmatched", never raise or crash, and a text read in one style must read the same in the other
// once its '.' and ',' are swapped.
#include "sysutils/NumberSettings.h"
#include "shared/zelEuroConvert.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct TReading {
  bool Ok = false;
  double Value = 0;
};

void Check(bool condition) {
  if (!condition)
    std::abort();
}

TReading Read(const std::string &text, char decimal, char thousands) {
  SetDecimalSeparator(decimal);
  SetThousandSeparator(thousands);
  tZelEuroConvert engine;
  engine.DecimalSeparator = decimal;
  engine.ThousandSeparator = thousands;
  engine.SetFromValue(1);
  engine.SetToValue(1);
  TReading reading;
  reading.Ok = engine.ParseAmount(text, reading.Value);

  engine.SetAmountText(text);
  const bool status = text.empty() || text == "Converted" || text == "Unmatched";
  if (status || !reading.Ok) {
    Check(engine.AmountText() == (status ? text : "Unmatched"));
    Check(engine.Amount() == 0 && !engine.Valid() && engine.ResultText().empty());
  } else {
    Check(engine.AmountText() == text);
    Check(engine.Amount() == reading.Value || (std::isnan(engine.Amount()) && std::isnan(reading.Value)));
    Check(engine.Valid() == (engine.Amount() != 0));
  }
  return reading;
}

std::string SwapSeparators(std::string text) {
  for (char &c : text)
    c = c == '.' ? ',' : (c == ',' ? '.' : c);
  return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > 4096)
    return 0; // an amount is a short text; longer inputs only slow the search down
  const std::string text(reinterpret_cast<const char *>(data), size);
  const TReading point = Read(text, '.', ',');
  const TReading comma = Read(SwapSeparators(text), ',', '.');
  Check(point.Ok == comma.Ok);
  Check(!point.Ok || point.Value == comma.Value || (std::isnan(point.Value) && std::isnan(comma.Value)));
  SetDecimalSeparator('.');
  SetThousandSeparator(',');
  return 0;
}
