/*
 * Parses a number format code into sections and picks the section a value uses. Parse tokenizes
 * the code, splits the tokens at semicolons into at most four lists and runs a TSectionParser on
 * each; the parser takes out colours and conditions, classifies the section and builds its
 * elements by that kind. A fourth section, or a text section at the end, becomes FText. SectionFor
 * chooses a section by sign or by the first two conditions and reports whether a minus sign is
 * still to be shown.
 */
#include "sheet/format/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "sheet/format/FormatColours.h"
#include "sysutils/TextUtils.h"

namespace sheetformat {

namespace {

// Positive, negative, zero and text.
constexpr std::size_t kMaxSections = 4;
// Checked before tokenizing, so an overlong code throws without being read.
constexpr std::size_t kMaxCodeLength = 1024; // spreadsheets keep codes far shorter
constexpr int kMaxSecondDecimals = 3;

using TTokens = std::vector<TFormatToken>;

bool IsPlaceholder(const TFormatToken &t) {
  return t.Kind == TTokenKind::Zero || t.Kind == TTokenKind::Hash || t.Kind == TTokenKind::Question;
}

// The tokenizer makes only 0 a token of its own; 1 to 9 arrive as plain characters, which a fixed
// denominator such as "/16" is made of.
bool IsDigitText(const TFormatToken &t) {
  return t.Kind == TTokenKind::Zero || (t.Kind == TTokenKind::Plain && t.Text.size() == 1 && t.Text[0] >= '1' &&
                                        t.Text[0] <= '9');
}

// [<100], [>=1000], [<>0] ...; nullopt when the text does not start with a comparison.
std::optional<TCondition> ParseCondition(std::string_view text) {
  using TOp = TCondition::TOp;
  // Two-character operators come before their one-character prefixes, so "<=5" is not read as "<"
  // followed by "=5".
  static const std::pair<std::string_view, TOp> ops[] = {{"<=", TOp::LessEqual}, {">=", TOp::GreaterEqual},
                                                         {"<>", TOp::NotEqual},  {"<", TOp::Less},
                                                         {">", TOp::Greater},    {"=", TOp::Equal}};
  for (const auto &[symbol, op] : ops) {
    if (text.substr(0, symbol.size()) != symbol)
      continue;
    const std::string number = Trim(text.substr(symbol.size()));
    double operand = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), operand);
    // The rest must be one finite number: "[>=1000]" gives GreaterEqual 1000, "[<abc]" throws, and
    // "[Red]" matches no operator and gives nullopt.
    if (number.empty() || res.ec != std::errc() || res.ptr != number.data() + number.size() || !std::isfinite(operand))
      throw EFormatCodeError("The condition [" + std::string(text) + "] does not compare with a number");
    return TCondition{op, operand};
  }
  return std::nullopt;
}

// [h], [mm], [ss]: the part and its number of letters; nullopt for other brackets.
std::optional<std::pair<TDatePart, int>> ElapsedPart(std::string_view text) {
  // Every letter must repeat the first regardless of case: "hh" gives ElapsedHours of width 2,
  // "mmm" ElapsedMinutes of 3, "hm" nullopt.
  if (text.empty() || std::any_of(text.begin(), text.end(), [&](char c) { return (c | 0x20) != (text[0] | 0x20); }))
    return std::nullopt;
  const int width = static_cast<int>(text.size());
  switch (text[0] | 0x20) {
  case 'h': return std::make_pair(TDatePart::ElapsedHours, width);
  case 'm': return std::make_pair(TDatePart::ElapsedMinutes, width);
  case 's': return std::make_pair(TDatePart::ElapsedSeconds, width);
  default: return std::nullopt;
  }
}

TFormatElement Literal(std::string text) { return {TElementKind::Literal, std::move(text)}; }

// Reads one section: its brackets first, then its items by the section's kind.
class TSectionParser {
public:
  explicit TSectionParser(TTokens tokens) : FTokens(std::move(tokens)) {}

  TFormatSection Run() {
    // Brackets must go first: Classify counts any Bracket token left as a date, so only
    // elapsed-time brackets may remain.
    ReadBrackets();
    FSection.Kind = Classify();
    switch (FSection.Kind) {
    case TSectionKind::Date: BuildDate(); break;
    case TSectionKind::Number:
    case TSectionKind::Exponent:
    case TSectionKind::Fraction: BuildNumber(); break;
    default: BuildPlain(); break;
    }
    return std::move(FSection);
  }

private:
  // Colours and conditions leave the token list; a currency group becomes its literal text.
  void ReadBrackets() {
    TTokens kept;
    for (TFormatToken &token : FTokens) {
      if (token.Kind != TTokenKind::Bracket) {
        kept.push_back(std::move(token));
        continue;
      }
      const std::string &text = token.Text;
      if (!text.empty() && text[0] == '$') {
        const std::size_t dash = text.find('-', 1);
        token.Kind = TTokenKind::Quoted;
        // The currency text runs to the first dash after the dollar: "[$€-407]" shows "€",
        // "[$USD]" shows "USD".
        token.Text = text.substr(1, dash == std::string::npos ? std::string::npos : dash - 1);
        kept.push_back(std::move(token));
      } else if (auto colour = ColourName(text)) {
        // A later colour bracket in the same section replaces an earlier one.
        FSection.Colour = *colour;
      } else if (auto condition = ParseCondition(text)) {
        if (FSection.Condition)
          throw EFormatCodeError("A section of the format code has two conditions");
        FSection.Condition = condition;
      } else if (ElapsedPart(text)) {
        kept.push_back(std::move(token));
      } else {
        throw EFormatCodeError("The bracket [" + text + "] is no colour, condition, currency or elapsed time");
      }
    }
    FTokens = std::move(kept);
  }

  bool Has(TTokenKind kind) const {
    return std::any_of(FTokens.begin(), FTokens.end(), [&](const TFormatToken &t) { return t.Kind == kind; });
  }

  TSectionKind Classify() const {
    // Bracket tokens left here are elapsed times, as ReadBrackets keeps no other kind.
    const bool date = Has(TTokenKind::DatePart) || Has(TTokenKind::AmPm) || Has(TTokenKind::Bracket);
    const bool placeholders = std::any_of(FTokens.begin(), FTokens.end(), IsPlaceholder);
    const bool text = Has(TTokenKind::At);
    const bool general = Has(TTokenKind::General);
    // "@ 0" and "General yyyy" throw here; a date with '0' passes, since "ss.00" needs zeros, and
    // BuildDate rejects zeros elsewhere.
    if (int(date) + int(text) + int(general) > 1 || ((text || general) && placeholders))
      throw EFormatCodeError("A section of the format code mixes dates, texts, General and digits");
    if (date)
      return TSectionKind::Date;
    if (text)
      return TSectionKind::Text;
    if (general)
      return TSectionKind::General;
    // No placeholders, as in a quoted text alone: the section shows its literal items only.
    if (!placeholders)
      return TSectionKind::Literal;
    if (Has(TTokenKind::Exponent))
      return TSectionKind::Exponent;
    // "# ?/?" is a fraction; in "0/" nothing follows the slash, so it is a number that shows "/".
    return FindFractionSlash() < FTokens.size() ? TSectionKind::Fraction : TSectionKind::Number;
  }

  // The slash of a fraction: placeholders right before it, placeholders or digits right after it.
  std::size_t FindFractionSlash() const {
    // Starting at 1 and stopping before the last token keeps both neighbours in range; the first
    // matching slash wins.
    for (std::size_t i = 1; i + 1 < FTokens.size(); ++i)
      if (FTokens[i].Kind == TTokenKind::Slash && IsPlaceholder(FTokens[i - 1]) &&
          (IsPlaceholder(FTokens[i + 1]) || IsDigitText(FTokens[i + 1])))
        return i;
    return FTokens.size();
  }

  // Items every kind shows the same way; false for the others.
  bool AddCommon(const TFormatToken &token) {
    switch (token.Kind) {
    case TTokenKind::Quoted:
    case TTokenKind::Escaped:
    case TTokenKind::Plain: FSection.Elements.push_back(Literal(token.Text)); return true;
    // A skip always shows one space, whatever character it names.
    case TTokenKind::Skip: FSection.Elements.push_back({TElementKind::Skip, " "}); return true;
    case TTokenKind::Fill: FSection.Elements.push_back({TElementKind::Fill, token.Text}); return true;
    default: return false;
    }
  }

  // Serves Text, General and Literal sections; points, commas, slashes and other tokens show as
  // written.
  void BuildPlain() {
    for (const TFormatToken &token : FTokens) {
      if (AddCommon(token))
        continue;
      if (token.Kind == TTokenKind::At)
        FSection.Elements.push_back({TElementKind::Text, {}});
      else if (token.Kind == TTokenKind::General)
        FSection.Elements.push_back({TElementKind::General, {}});
      else
        FSection.Elements.push_back(Literal(token.Source));
    }
  }

  void AddPlaceholder(TElementKind kind, const TFormatToken &token) {
    // Keeps the placeholder's own character, '0', '#' or '?', in the element.
    FSection.Elements.push_back({kind, {}, token.Source[0]});
  }

  void BuildNumber();
  void BuildFractionTail(std::size_t slash);
  void AddNumberComma(std::size_t i, std::size_t point, std::size_t end);
  void BuildDate();
  void ResolveMinutes(std::vector<int> &letters);

  TTokens FTokens;
  TFormatSection FSection;
};

// A comma between integer placeholders groups thousands; commas right after the last placeholder
// of [0, end) scale by 1000 each; any other comma is shown.
void TSectionParser::AddNumberComma(std::size_t i, std::size_t point, std::size_t end) {
  // In "#,##0" the comma at 1 has placeholders on both sides before the point, so it groups. In
  // "0.0,," both commas come right after the last placeholder, so Shift drops by 6 and the value
  // shows in millions.
  const auto first = std::find_if(FTokens.begin(), FTokens.begin() + std::ptrdiff_t(end), IsPlaceholder);
  const auto lastIt = std::find_if(FTokens.rend() - std::ptrdiff_t(end), FTokens.rend(), IsPlaceholder);
  // When [0, end) has no placeholder, placeholderBefore is false and last is never used.
  const std::size_t last = std::size_t(FTokens.rend() - lastIt) - 1;
  const bool placeholderBefore = first != FTokens.begin() + std::ptrdiff_t(end) &&
                                 std::size_t(first - FTokens.begin()) < i;
  bool placeholderAfter = false;
  // Only placeholders before the point (and before end) count as following the comma.
  for (std::size_t j = i + 1; j < std::min(point, end); ++j)
    placeholderAfter = placeholderAfter || IsPlaceholder(FTokens[j]);
  if (i < point && placeholderBefore && placeholderAfter) {
    FSection.Grouping = true;
  } else if (placeholderBefore && i > last &&
             std::all_of(FTokens.begin() + std::ptrdiff_t(last) + 1, FTokens.begin() + std::ptrdiff_t(i),
                         [](const TFormatToken &t) { return t.Kind == TTokenKind::Comma; })) {
    FSection.Shift -= 3;
  } else {
    // Any other comma, such as a leading one in ",0", is shown.
    FSection.Elements.push_back(Literal(","));
  }
}

void TSectionParser::BuildNumber() {
  const bool fraction = FSection.Kind == TSectionKind::Fraction;
  std::size_t end = FTokens.size(); // the mantissa, or the whole part and numerator of a fraction
  if (FSection.Kind == TSectionKind::Exponent)
    end = std::size_t(std::find_if(FTokens.begin(), FTokens.end(),
                                   [](const TFormatToken &t) { return t.Kind == TTokenKind::Exponent; }) -
                      FTokens.begin());
  std::size_t numerator = end;
  if (fraction) {
    end = FindFractionSlash();
    numerator = end;
    while (numerator > 0 && IsPlaceholder(FTokens[numerator - 1]))
      --numerator;
  }
  std::size_t point = end;
  // Only the first point before end splits integer from fraction digits; a fraction has none, so
  // all its non-numerator placeholders are integer digits.
  if (!fraction)
    for (std::size_t i = 0; i < end && point == end; ++i)
      if (FTokens[i].Kind == TTokenKind::Point)
        point = i;
  for (std::size_t i = 0; i < end; ++i) {
    const TFormatToken &token = FTokens[i];
    if (IsPlaceholder(token)) {
      // In "0.00" index 0 is an integer digit, and 2 and 3 are fraction digits.
      const TElementKind kind = i >= numerator ? TElementKind::NumDigit
                                : i > point    ? TElementKind::FracDigit
                                               : TElementKind::IntDigit;
      AddPlaceholder(kind, token);
      if (kind == TElementKind::IntDigit) {
        ++FSection.IntDigits;
        FSection.Engineering = FSection.Engineering || token.Kind != TTokenKind::Zero;
      } else if (kind == TElementKind::FracDigit) {
        ++FSection.FracDigits;
      }
    } else if (token.Kind == TTokenKind::Point && i == point) {
      FSection.Elements.push_back({TElementKind::Point, "."});
    } else if (token.Kind == TTokenKind::Comma) {
      AddNumberComma(i, point, end);
    } else if (token.Kind == TTokenKind::Percent) {
      // A percent both shows "%" and multiplies by 100 through Shift.
      FSection.Shift += 2;
      FSection.Elements.push_back(Literal("%"));
    } else if (token.Kind == TTokenKind::Point && fraction) {
      throw EFormatCodeError("A fraction cannot have a decimal point");
    } else if (!AddCommon(token)) {
      FSection.Elements.push_back(Literal(token.Source));
    }
  }
  // Engineering stays true only with more than one integer placeholder, at least one not '0':
  // "##0.0E+0" sets it, "0.0E+0" and "#E+0" do not.
  FSection.Engineering = FSection.Engineering && FSection.IntDigits > 1;
  if (fraction)
    return BuildFractionTail(end);
  // After the mantissa, only the token right at end is the exponent sign, keeping its letter as
  // written and its sign; later placeholders are exponent digits. A Number section has end equal
  // to the size, so this loop does nothing.
  for (std::size_t i = end; i < FTokens.size(); ++i) {
    const TFormatToken &token = FTokens[i];
    if (token.Kind == TTokenKind::Exponent && i == end)
      FSection.Elements.push_back({TElementKind::ExpSign, token.Text, token.Source[0]});
    else if (IsPlaceholder(token))
      AddPlaceholder(TElementKind::ExpDigit, token);
    else if (token.Kind == TTokenKind::Percent) {
      FSection.Shift += 2;
      FSection.Elements.push_back(Literal("%"));
    } else if (!AddCommon(token))
      FSection.Elements.push_back(Literal(token.Source));
  }
}

// The slash, the denominator (placeholders, or a fixed number) and what follows it.
void TSectionParser::BuildFractionTail(std::size_t slash) {
  FSection.Elements.push_back({TElementKind::Slash, "/"});
  std::size_t i = slash + 1;
  // A denominator starting with 1 to 9 is fixed: "?/16" sets Denominator 16. At most six digits
  // are read, which stoi always fits; a leading 0 is a placeholder instead.
  if (IsDigitText(FTokens[i]) && FTokens[i].Kind != TTokenKind::Zero) {
    std::string digits;
    for (; i < FTokens.size() && IsDigitText(FTokens[i]) && digits.size() < 6; ++i)
      digits += FTokens[i].Source;
    FSection.Denominator = std::stoi(digits);
  } else {
    for (; i < FTokens.size() && IsPlaceholder(FTokens[i]); ++i) {
      AddPlaceholder(TElementKind::DenDigit, FTokens[i]);
      ++FSection.DenDigits;
    }
    if (FSection.DenDigits > 9)
      throw EFormatCodeError("A fraction's denominator has more than nine digits");
  }
  for (; i < FTokens.size(); ++i) {
    const TFormatToken &token = FTokens[i];
    // No digits may follow the denominator; a percent there still scales the value and shows as
    // "%".
    if (IsPlaceholder(token))
      throw EFormatCodeError("Digits cannot follow a fraction's denominator");
    if (token.Kind == TTokenKind::Percent)
      FSection.Shift += 2;
    if (!AddCommon(token))
      FSection.Elements.push_back(Literal(token.Source));
  }
}

// Date parts; "m" and "mm" are months until ResolveMinutes finds them among times.
void TSectionParser::BuildDate() {
  // Each token adds at most one element, so indexes by element stay within this size.
  std::vector<int> letters(FTokens.size() + 1, 0); // letters of an "m" run, by element index
  for (std::size_t i = 0; i < FTokens.size(); ++i) {
    const TFormatToken &token = FTokens[i];
    if (AddCommon(token))
      continue;
    TFormatElement element{TElementKind::Date, token.Text};
    const int n = static_cast<int>(token.Source.size());
    if (token.Kind == TTokenKind::Bracket) {
      const auto elapsed = ElapsedPart(token.Text);
      // ReadBrackets kept only brackets ElapsedPart accepts, so elapsed always holds a value here.
      element.Part = elapsed->first;
      element.Width = elapsed->second;
    } else if (token.Kind == TTokenKind::AmPm) {
      element.Part = TDatePart::AmPm;
      FSection.TwelveHour = true;
    } else if (token.Kind == TTokenKind::DatePart) {
      switch (token.Source[0] | 0x20) {
      // "y" and "yy" give the two-digit year; three letters or more give four digits.
      case 'y': element.Part = n <= 2 ? TDatePart::Year2 : TDatePart::Year4; break;
      // d, dd, ddd, then dddd or longer: day, padded day, short name, full name.
      case 'd': element.Part = n == 1 ? TDatePart::Day : n == 2 ? TDatePart::Day2 : n == 3 ? TDatePart::DayAbbr : TDatePart::DayName; break;
      case 'h': element.Part = n == 1 ? TDatePart::Hour : TDatePart::Hour2; break;
      case 's': element.Part = n == 1 ? TDatePart::Second : TDatePart::Second2; break;
      default:
        // m to mmmmm and longer: month, padded, short, full, first letter; the run length is kept
        // so ResolveMinutes can turn one or two letters into minutes.
        element.Part = n == 1 ? TDatePart::Month : n == 2 ? TDatePart::Month2 : n == 3 ? TDatePart::MonthAbbr
                       : n == 4 ? TDatePart::MonthName : TDatePart::MonthLetter;
        letters[FSection.Elements.size()] = n;
      }
    } else if (token.Kind == TTokenKind::Point && i + 1 < FTokens.size() && FTokens[i + 1].Kind == TTokenKind::Zero &&
               !FSection.Elements.empty() && FSection.Elements.back().Kind == TElementKind::Date &&
               (FSection.Elements.back().Part == TDatePart::Second || FSection.Elements.back().Part == TDatePart::Second2 ||
                FSection.Elements.back().Part == TDatePart::ElapsedSeconds)) {
      // A point followed by zeros right after a seconds element is the fraction of a second; the
      // loop consumes the zeros, so "ss.00" gives width 2 and SecondDecimals 2.
      element.Part = TDatePart::SecondFraction;
      for (; i + 1 < FTokens.size() && FTokens[i + 1].Kind == TTokenKind::Zero; ++i)
        ++element.Width;
      if (element.Width > kMaxSecondDecimals)
        throw EFormatCodeError("A time shows at most three decimals of a second");
      FSection.SecondDecimals = element.Width;
    } else if (IsPlaceholder(token) || token.Kind == TTokenKind::Exponent) {
      // '#', '?', an exponent, or a '0' anywhere but after a seconds point ends the parse here.
      throw EFormatCodeError("A section of the format code mixes dates and digits");
    } else {
      // Other tokens, the slashes of "dd/mm/yy" among them, show as written.
      element = Literal(token.Source);
    }
    FSection.Elements.push_back(std::move(element));
  }
  ResolveMinutes(letters);
}

// "m" or "mm" right after an hour, or right before a second, is minutes.
void TSectionParser::ResolveMinutes(std::vector<int> &letters) {
  // For each one- or two-letter m run, the nearest date element before it decides first, then the
  // nearest after; literals and second fractions are skipped. "h:mm" and "mm:ss" give minutes,
  // "yyyy-mm-dd" keeps the month.
  auto &elements = FSection.Elements;
  auto isPart = [&](std::size_t i, std::initializer_list<TDatePart> parts) {
    return elements[i].Kind == TElementKind::Date &&
           std::find(parts.begin(), parts.end(), elements[i].Part) != parts.end();
  };
  auto isTimeOrDate = [&](std::size_t i) { return elements[i].Kind == TElementKind::Date && elements[i].Part != TDatePart::SecondFraction; };
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (letters[i] == 0 || letters[i] > 2)
      continue;
    bool minutes = false;
    // j-- > 0 walks back from i-1 to 0 without an unsigned wrap.
    for (std::size_t j = i; j-- > 0;)
      if (isTimeOrDate(j)) {
        minutes = isPart(j, {TDatePart::Hour, TDatePart::Hour2, TDatePart::ElapsedHours});
        break;
      }
    for (std::size_t j = i + 1; j < elements.size() && !minutes; ++j)
      if (isTimeOrDate(j)) {
        minutes = isPart(j, {TDatePart::Second, TDatePart::Second2, TDatePart::ElapsedSeconds});
        break;
      }
    if (minutes)
      elements[i].Part = letters[i] == 1 ? TDatePart::Minute : TDatePart::Minute2;
  }
}

std::vector<TTokens> SplitSections(TTokens tokens) {
  // Starts with one empty list, so a code of ";" gives two empty sections; semicolons inside
  // quotes are already part of Quoted tokens and do not split.
  std::vector<TTokens> sections(1);
  for (TFormatToken &token : tokens) {
    if (token.Kind != TTokenKind::Semicolon) {
      sections.back().push_back(std::move(token));
      continue;
    }
    if (sections.size() == kMaxSections)
      throw EFormatCodeError("A format code has at most four sections");
    sections.emplace_back();
  }
  return sections;
}

} // namespace

bool TCondition::Holds(double value) const {
  switch (Op) {
  case TOp::Less: return value < Operand;
  case TOp::LessEqual: return value <= Operand;
  case TOp::Greater: return value > Operand;
  case TOp::GreaterEqual: return value >= Operand;
  // Equal compares exactly, with no tolerance.
  case TOp::Equal: return value == Operand;
  case TOp::NotEqual: return value != Operand;
  }
  return false;
}

// True when only negative values can pass: [<0], [<=-1], [=-5]; [<=0] is false, since 0 passes.
// SectionFor then drops the minus sign for such a section.
bool TCondition::OnlyNegative() const {
  return (Op == TOp::Less && Operand <= 0) || ((Op == TOp::LessEqual || Op == TOp::Equal) && Operand < 0);
}

TNumberFormat TNumberFormat::Parse(std::string_view code) {
  if (code.empty())
    return General();
  if (code.size() > kMaxCodeLength)
    throw EFormatCodeError("A format code is longer than " + std::to_string(kMaxCodeLength) + " bytes");
  TNumberFormat format;
  format.FCode = std::string(code);
  std::vector<TTokens> sections = SplitSections(TokenizeFormatCode(code));
  for (TTokens &tokens : sections)
    format.FSections.push_back(TSectionParser(std::move(tokens)).Run());
  // A fourth section goes to FText whatever its kind; with fewer, a trailing @ section moves
  // there, so "0;@" leaves one number section and "@" alone leaves none.
  if (format.FSections.size() == kMaxSections || format.FSections.back().Kind == TSectionKind::Text) {
    format.FText = std::move(format.FSections.back());
    format.FSections.pop_back();
  }
  // "@;0" throws here, since its text section is not last.
  for (const TFormatSection &section : format.FSections)
    if (section.Kind == TSectionKind::Text)
      throw EFormatCodeError("Only the last section of a format code can show the text (@)");
  return format;
}

TNumberFormat TNumberFormat::General() {
  TNumberFormat format;
  format.FCode = "General";
  TFormatSection section;
  section.Kind = TSectionKind::General;
  section.Elements.push_back({TElementKind::General, {}});
  format.FSections.push_back(std::move(section));
  return format;
}

bool TNumberFormat::IsGeneral() const {
  // A parsed "General" also counts; "[Red]General" and "General;0" do not.
  return !FText && FSections.size() == 1 && FSections[0].Kind == TSectionKind::General &&
         FSections[0].Elements.size() == 1 && FSections[0].Colour.empty() && !FSections[0].Condition;
}

// Only the first section counts: "0;yyyy" is not a date format.
bool TNumberFormat::IsDateTime() const { return !FSections.empty() && FSections[0].Kind == TSectionKind::Date; }

const TFormatSection *TNumberFormat::SectionFor(double value, bool &minus) const {
  using TOp = TCondition::TOp;
  const std::size_t n = FSections.size();
  minus = value < 0;
  if (n == 0)
    return nullptr;
  // Only the first two sections' conditions matter; a condition on a third section is never
  // consulted.
  const bool conditions = FSections[0].Condition || (n > 1 && FSections[1].Condition);
  if (!conditions) {
    // Without conditions, one section takes every value; with two, positives and zero use the
    // first and negatives the second; with three, zero uses the third. Choosing section 1 or 2
    // clears minus, so "0;(0)" shows -5 through the second section with minus false.
    if (n == 1 || value > 0 || (value == 0 && n == 2))
      return &FSections[0];
    minus = false;
    return &FSections[value < 0 ? 1 : 2];
  }
  // A first section without a condition takes values >= 0: in "[<100]0;0" the value 50 uses the
  // first section and 200 the second.
  const TCondition first = FSections[0].Condition.value_or(TCondition{TOp::GreaterEqual, 0});
  if (first.Holds(value)) {
    minus = minus && !first.OnlyNegative();
    return &FSections[0];
  }
  if (n == 1)
    return nullptr;
  // When the second condition is not written, it accepts every value with two sections and values
  // below 0 with three.
  const auto second = FSections[1].Condition ? FSections[1].Condition
                      : n == 2               ? std::nullopt
                                             : std::optional<TCondition>(TCondition{TOp::Less, 0});
  if (!second || second->Holds(value)) {
    minus = minus && !(second && second->OnlyNegative());
    return &FSections[1];
  }
  // A value no section accepts gets nullptr, as 50 does in "[>100]0;[<-100]0"; a third section
  // takes the rest.
  return n > 2 ? &FSections[2] : nullptr;
}

bool IsDateTimeFormat(std::string_view code) {
  try {
    // A code that fails to parse counts as not a date instead of throwing.
    return TNumberFormat::Parse(code).IsDateTime();
  } catch (const EFormatCodeError &) {
    return false;
  }
}

} // namespace sheetformat
