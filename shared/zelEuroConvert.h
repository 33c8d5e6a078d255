#pragma once
// The conversion engine: one conversion from a unit to another. Every change of an input
// recalculates the result at once (while AutoCalculate is set), so a window can show ResultText
// after each user action. It also reads an amount typed as text with the number style in force
// and writes the result with one of four output formats.
#include "shared/OutputFormatsU.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The format slots, numbered as the styles of SetStyle.
enum class TFormatSlot : std::uint8_t { Custom = 0, Number = 1, Power = 2, Scientific = 3 };

class tZelEuroConvert {
public:
  tZelEuroConvert();
  ~tZelEuroConvert(); // frees the three owned formats, never the custom one
  tZelEuroConvert(const tZelEuroConvert &) = delete;
  tZelEuroConvert &operator=(const tZelEuroConvert &) = delete;

  std::int32_t Decimals() const { return FDecimals; }
  bool Valid() const { return FValid; }
  const std::string &FromSymbol() const { return FFromSymbol; }
  double FromValue() const { return FFromValue; }
  const std::string &ToSymbol() const { return FToSymbol; }
  double ToValue() const { return FToValue; }
  // The amount as text, or one of the status words "Converted" and "Unmatched".
  const std::string &AmountText() const { return FAmountText; }
  double Amount() const { return FAmount; }
  const std::string &ResultText() const { return FResultText; } // empty when there is no result
  double ResultValue() const { return FResultValue; }
  TOutputFormat *CustomFormat() const { return FCustomFormat; }
  TSimpleOutputFormat &NumberFormat() const { return *FNumberFormat; }
  TExponentialOutputFormat &PowerFormat() const { return *FPowerFormat; }
  TExponentialOutputFormat &ScientificFormat() const { return *FScientificFormat; }
  TFormatSlot CurrentFormat() const { return FCurrentFormat; }

  // Written directly by callers; none of them recalculates by itself.
  std::string ToSymbolFont; // font of the target symbol, empty for plain text; the engine never reads it
  bool AutoCalculate = true;
  char DecimalSeparator = '.'; // used by ParseAmount; callers keep the process-wide one equal
  char ThousandSeparator = ',';
  bool PadOneDecimal = true; // with one decimal, write a second decimal '0'

  void SetDecimals(std::int32_t value);                  // recalculates when changed
  void SetFromSymbol(const std::string &value);          // never recalculates
  void SetFromValue(double value);                       // recalculates when changed
  void SetToSymbol(const std::string &value);            // never recalculates
  void SetToValue(double value);                         // recalculates when changed
  void SetAmountValue(double value);                     // recalculates when changed
  void SetAmountText(const std::string &text);           // recalculates when the text changed
  void SetAmount(const std::string &text, double value); // always recalculates
  void SetCustomFormat(TOutputFormat *format);           // not owned; always recalculates
  void SetStyle(std::uint8_t style); // 1 number, 2 power, 3 scientific, any other the custom slot
  // The object in the current slot; none when the custom slot is current and empty.
  TOutputFormat *GetCurrentFormat() const;

  void Calculate();
  std::string FormatResult(double x);
  // Reads a number written with DecimalSeparator and ThousandSeparator; false when it is none.
  bool ParseAmount(std::string_view text, double &value) const;

private:
  std::int32_t FDecimals = 0;
  bool FValid = false;
  std::string FFromSymbol;
  double FFromValue = 0;
  std::string FToSymbol;
  double FToValue = 0;
  std::string FAmountText;
  double FAmount = 0;
  std::string FResultText;
  double FResultValue = 0;
  TOutputFormat *FCustomFormat = nullptr;
  std::unique_ptr<TSimpleOutputFormat> FNumberFormat;
  std::unique_ptr<TExponentialOutputFormat> FPowerFormat;
  std::unique_ptr<TExponentialOutputFormat> FScientificFormat;
  TFormatSlot FCurrentFormat = TFormatSlot::Number;

  void ClearResult();
};

// The characters of a UTF-8 text in reverse order (a character is one code point).
std::string ReverseText(std::string_view text);
