#pragma once
// Output formats: turn a converted number into the text that is shown or written into a
// document. After an exponent form is written the format remembers where the exponent stands,
// so that a caller can raise those characters to superscript.
#include <cstdint>
#include <string>

class TOutputFormat {
public:
  virtual ~TOutputFormat() = default;
  // Writes x; also sets ExponentStart and ExponentLength.
  virtual std::string FormatNumber(double x) = 0;

  std::uint8_t Kind = 0;           // 1 plain, 2 power of ten (superscript exponent), 3 exponent letter
  std::int32_t ExponentStart = 0;  // 1-based position of the exponent in the text written last
  std::int32_t ExponentLength = 0; // characters of that exponent, its sign included
};

class TSimpleOutputFormat : public TOutputFormat {
public:
  std::string FormatNumber(double x) override;

  bool ShowPlus = false;
  std::int32_t Decimals = 0;
  bool PadOneDecimal = false;
};

class TExponentialOutputFormat : public TOutputFormat {
public:
  std::string FormatNumber(double x) override;

  std::string Pattern; // two "%s": the mantissa, then the exponent
  bool MantissaPlus = false;
  bool ExponentPlus = false;
};

// The plain number form every plain result goes through: thousands separators, `decimals`
// decimal places (0 to 18), at most 15 significant digits, the process-wide separators, and with
// one decimal and `padOneDecimal` a second decimal '0'. 0 gives the empty text.
std::string FormatPlainNumber(double x, std::int32_t decimals, bool padOneDecimal);
