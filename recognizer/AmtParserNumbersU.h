#pragma once
// The number recognizer: a parser set up with eleven number formats (integers, grouped integers,
// numbers with a decimal part, numbers that begin with the decimal separator, and four exponent
// notations: a letter e, or a multiplication by 10 followed by a superscript exponent, with "*"
// or an x). For each match the format that matched gives the number's value and a new output
// format that writes a number in the notation this one was found in.
//
// The notations, with D the decimal and S the thousands separator (settings of the parser):
//   sign     = [+-]?                      (no space between sign and digits)
//   int      = digit+                      grouped = (digit | S)+ with groups of three after an S
//   1 TAmtFmtInt            sign int
//   2 TAmtFmtFInt           sign grouped
//   3 TAmtFmtFloat          sign int D int
//   4 TAmtFmtFFloat         sign grouped D int
//   5 TAmtFmtDecimal        sign D int
//   6 TAmtFmtExponential1   sign int D int [eE] sign int
//   7 TAmtFmtExponential2   sign int D? [eE] sign int
//   8 TAmtFmtExponential3   sign int D int " "* "*" " "* "10" sign superscript-int
//   9 TAmtFmtExponential4   sign int D? " "* "*" " "* "10" sign superscript-int
//  10 TAmtFmtExponential5   as 8 with [xX] for "*"
//  11 TAmtFmtExponential6   as 9 with [xX] for "*"
// At the first place where any format matches, the longest match wins, and of equally long ones
// the format earlier in this list.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "recognizer/AmtParserElementsU.h"
#include "recognizer/AmtParserIntElementsU.h"
#include "recognizer/AmtParserU.h"
#include "sysutils/Exceptions.h"
#include "shared/OutputFormatsU.h"

// A value beyond the range of a double.
class EAmtOverflow : public Exception {
public:
  using Exception::Exception;
};

class TAmtNumberParser : public TAmtParser {
public:
  TAmtNumberParser();

  // Apply to every character offered afterwards.
  void SetDecimalSeparator(char32_t C);
  void SetThousandSeparator(char32_t C);
  char32_t DecimalSeparator() const { return DecimalSeparatorInForce(); }
  char32_t ThousandSeparator() const { return ThousandSeparatorInForce(); }
};

// Element kinds of AddElement.
enum : std::uint8_t {
  fekDigits = 0,
  fekGroupedDigits = 1,
  fekSuperscriptDigits = 2,
  fekDecimalSeparator = 3,
  fekOptionalDecimalSeparator = 4,
  fekSpaces = 5,
  fekSign = 6,
  fekFixedText = 7,
  fekOptionalCharacters = 8,
};

class TAmtNumberFormat : public TAmtFormat {
public:
  using TAmtFormat::TAmtFormat;

  // Meaningful only for the parser's MatchFormat, before the next FindNext or SetText.
  // EConvertError when a digit run does not fit a 64-bit integer or the exponent a 32-bit one,
  // EAmtOverflow when the number lies beyond the range of a double.
  virtual double Value() const = 0;
  // A new output format that writes a number the way this one was written; the caller owns it.
  virtual std::unique_ptr<TOutputFormat> CreateOutputFormat() const = 0;

  // Creates an element of Kind (0 to 8) with its settings, reset, and appends it to Elements.
  TAmtFormatElement *AddElement(std::uint8_t Kind);
  // The same element, not added: the caller owns it. EConvertError for an unknown kind.
  static std::unique_ptr<TAmtFormatElement> CreateElement(TAmtParser *AParser, std::uint8_t Kind);

protected:
  std::u32string_view D(std::size_t n) const { return Elements[n]->Data(); }
  // The characters of element n as bytes of the text, while the parser's shortcut match has not
  // been handed to the elements; false otherwise (then D reads them).
  bool B(std::size_t n, std::string_view &bytes) const { return Parser->PendingMatchBytes(this, n, bytes); }
  bool IsPlus(std::size_t n) const {
    if (std::string_view bytes; B(n, bytes))
      return bytes == "+";
    return D(n) == U"+";
  }
  // The number text that Value reads, built up in place: a character, the characters of element
  // n, or integer element n's value in decimal (leading zeros gone); with pointRead the decimal
  // separator in force becomes '.'.
  void AddChar(std::string &out, char32_t ch, bool pointRead = true) const;
  void AddD(std::string &out, std::size_t n) const;
  void AddI(std::string &out, std::size_t n, bool pointRead = true) const;
  double ReadMantissa(const std::string &number) const;
  static constexpr std::size_t NoElement = static_cast<std::size_t>(-1);
  // The value of the sign in element 0, the digits of intElement (group separators left out) and
  // the decimals of fracElement (NoElement: none), read in place, when the digits are plain, at
  // most 15 significant and at most 22 decimals: then both the digits and the power of ten are
  // exact doubles and one division rounds as reading the text does. False for anything else.
  bool ExactMantissa(std::size_t intElement, std::size_t fracElement, double &value) const;
  void AddElements(std::initializer_list<std::uint8_t> kinds);
  TAmtFETextBased &TextElement(std::size_t n) const;
};

class TAmtFmtSimple : public TAmtNumberFormat {
public:
  using TAmtNumberFormat::TAmtNumberFormat;
  std::unique_ptr<TOutputFormat> CreateOutputFormat() const override;
};

class TAmtFmtInt : public TAmtFmtSimple {
public:
  explicit TAmtFmtInt(TAmtParser *AParser);
  double Value() const override;
};

class TAmtFmtFInt : public TAmtFmtSimple {
public:
  explicit TAmtFmtFInt(TAmtParser *AParser);
  double Value() const override;
};

class TAmtFmtFloat : public TAmtFmtSimple {
public:
  explicit TAmtFmtFloat(TAmtParser *AParser);
  double Value() const override;
};

class TAmtFmtFFloat : public TAmtFmtSimple {
public:
  explicit TAmtFmtFFloat(TAmtParser *AParser);
  double Value() const override;
};

class TAmtFmtDecimal : public TAmtFmtSimple {
public:
  explicit TAmtFmtDecimal(TAmtParser *AParser);
  double Value() const override;
};

class TAmtFmtExponential : public TAmtNumberFormat {
public:
  using TAmtNumberFormat::TAmtNumberFormat;

protected:
  // mantissa times 10 to the power of the exponent, computed in extended precision.
  double PowerValue(double mantissa, std::size_t expSign, std::size_t expDigits) const;
  // The exponent written in D(expSign) and D(expDigits). EConvertError beyond the int range.
  int Exponent(std::size_t expSign, std::size_t expDigits) const;
  // Kind, the signs from D(mantissaSign) and D(exponentSign), and a pattern with the text
  // written between mantissa and exponent: the elements from patternFirst to patternLast.
  std::unique_ptr<TOutputFormat> MakeOutputFormat(std::uint8_t kind, std::size_t exponentSign,
                                                  std::size_t patternFirst, std::size_t patternLast) const;
  static constexpr std::size_t MaxPatternElements = 4; // spaces, multiplication sign, spaces, "10"
  std::string PointMantissa() const;   // D(0) + I(1) + DS + D(3)
  std::string IntegerMantissa() const; // D(0) + I(1)
  double PointMantissaValue() const;   // their values
  double IntegerMantissaValue() const;
};

class TAmtFmtExponentialScientific : public TAmtFmtExponential {
public:
  using TAmtFmtExponential::TAmtFmtExponential;
};

class TAmtFmtExponentialSuperscript : public TAmtFmtExponential {
public:
  using TAmtFmtExponential::TAmtFmtExponential;
};

class TAmtFmtExponential1 : public TAmtFmtExponentialScientific {
public:
  explicit TAmtFmtExponential1(TAmtParser *AParser);
  double Value() const override;
  std::unique_ptr<TOutputFormat> CreateOutputFormat() const override;
};

class TAmtFmtExponential2 : public TAmtFmtExponentialScientific {
public:
  explicit TAmtFmtExponential2(TAmtParser *AParser);
  double Value() const override;
  std::unique_ptr<TOutputFormat> CreateOutputFormat() const override;
};

class TAmtFmtExponential3 : public TAmtFmtExponentialSuperscript {
public:
  explicit TAmtFmtExponential3(TAmtParser *AParser);
  double Value() const override;
  std::unique_ptr<TOutputFormat> CreateOutputFormat() const override;
};

class TAmtFmtExponential4 : public TAmtFmtExponentialSuperscript {
public:
  explicit TAmtFmtExponential4(TAmtParser *AParser);
  double Value() const override;
  std::unique_ptr<TOutputFormat> CreateOutputFormat() const override;
};

class TAmtFmtExponential5 : public TAmtFmtExponential3 {
public:
  explicit TAmtFmtExponential5(TAmtParser *AParser);
};

class TAmtFmtExponential6 : public TAmtFmtExponential4 {
public:
  explicit TAmtFmtExponential6(TAmtParser *AParser);
};
