/*
 * Maps field types to XML type names and back, turns packet days and milliseconds into fixed-width
 * date and time texts and parses them back, and encodes bytes as base64. Date texts go through
 * PacketDaysToCivil and CivilToPacketDays, so each text function and its parser are inverses for
 * values in range. The parsers return nullopt rather than throwing, which lets the reader name the
 * file and row in its own error.
 */
#include "dataset/PacketXml.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dataset/PacketDates.h"
#include "sysutils/TextUtils.h"

namespace {

// Several types share one name ("r8", "bin.hex"). A lookup by name therefore finds only the first
// entry, which is why FieldTypeFromXml checks SUBTYPE before the table.
struct TXmlType {
  TFieldType Type;
  std::string_view Name;
};

// Entry order matters: a name lookup returns the first match, so "r8" alone yields ftFloat, and
// ftBytes and ftVarBytes are never read back.
constexpr TXmlType XmlTypes[] = {
    {TFieldType::ftString, "string"},     {TFieldType::ftWideString, "string.uni"},
    {TFieldType::ftShortint, "i1"},       {TFieldType::ftSmallint, "i2"},
    {TFieldType::ftInteger, "i4"},        {TFieldType::ftLargeint, "i8"},
    {TFieldType::ftByte, "ui1"},          {TFieldType::ftWord, "ui2"},
    {TFieldType::ftLongWord, "ui4"},      {TFieldType::ftLargeUint, "ui8"},
    {TFieldType::ftBoolean, "boolean"},   {TFieldType::ftFloat, "r8"},
    {TFieldType::ftCurrency, "r8"},       {TFieldType::ftSingle, "r4"},
    {TFieldType::ftDate, "date"},         {TFieldType::ftTime, "time"},
    {TFieldType::ftDateTime, "dateTime"}, {TFieldType::ftBlob, "bin.hex"},
    {TFieldType::ftMemo, "bin.hex"},      {TFieldType::ftBytes, "bin.hex"},
    {TFieldType::ftVarBytes, "bin.hex"},
};

// Left-pads with zeros up to width and never truncates: Digits(7, 2) gives "07", Digits(12345, 4)
// gives "12345".
std::string Digits(std::int64_t value, int width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < std::size_t(width) ? width - text.size() : 0, '0') + text;
}

// Reads exactly `width` digits at `at`; nullopt when they are not all digits.
std::optional<int> Number(std::string_view text, std::size_t at, std::size_t width) {
  // The bounds test comes first, so callers may probe positions past the end of a short text and
  // simply get nullopt.
  if (at + width > text.size())
    return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return std::nullopt;
    // Widths used here are at most four digits, so the int cannot overflow.
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

} // namespace

// Returns an empty view for a type missing from the table; the writer treats that as "no XML
// form".
std::string_view XmlFieldTypeName(TFieldType type) {
  for (const auto &entry : XmlTypes)
    if (entry.Type == type)
      return entry.Name;
  return {};
}

// A SUBTYPE of "Money" turns "r8" into ftCurrency, and "Text" turns "bin.hex" into ftMemo; other
// subtypes fall back to ftFloat and ftBlob.
TFieldType FieldTypeFromXml(std::string_view name, std::string_view subtype) {
  if (name == "r8" && SameText(subtype, "Money"))
    return TFieldType::ftCurrency;
  if (name == "bin.hex")
    return SameText(subtype, "Text") ? TFieldType::ftMemo : TFieldType::ftBlob;
  for (const auto &entry : XmlTypes)
    if (entry.Name == name)
      return entry.Type;
  return TFieldType::ftUnknown;
}

// Always eight digits: year 45, month 3, day 9 gives "00450309".
std::string XmlDateText(std::int32_t packetDays) {
  const TCivilDate date = PacketDaysToCivil(packetDays);
  return Digits(date.Year, 4) + Digits(date.Month, 2) + Digits(date.Day, 2);
}

// Milliseconds follow the seconds with no separator. For example, 3723004 ms is 1 h 2 min 3 s 4
// ms, giving "01:02:03004".
std::string XmlTimeText(std::int32_t milliseconds) {
  return Digits(milliseconds / 3600000, 2) + ":" + Digits(milliseconds / 60000 % 60, 2) + ":" +
         Digits(milliseconds / 1000 % 60, 2) + Digits(milliseconds % 1000, 3);
}

// Flooring splits off whole days even for negative values, so the remainder is a time of day. For
// example, 129600000 ms is day 1 plus 43200000 ms, giving the date, "T" and "12:00:00000". An
// exact midnight writes the date alone.
std::string XmlDateTimeText(double packetMilliseconds) {
  const double days = std::floor(packetMilliseconds / MsPerDay);
  const auto ms = static_cast<std::int32_t>(packetMilliseconds - days * MsPerDay);
  const std::string date = XmlDateText(static_cast<std::int32_t>(days));
  return ms == 0 ? date : date + "T" + XmlTimeText(ms);
}

std::optional<std::int32_t> ParseXmlDate(std::string_view text) {
  const auto year = Number(text, 0, 4), month = Number(text, 4, 2), day = Number(text, 6, 2);
  // The size test makes "2024030" and "202403091" fail. IsValidCivil then rejects digit groups
  // that are no date, such as month 13.
  if (text.size() != 8 || !year || !month || !day || !IsValidCivil({*year, *month, *day}))
    return std::nullopt;
  return static_cast<std::int32_t>(CivilToPacketDays({*year, *month, *day}));
}

std::optional<std::int32_t> ParseXmlTime(std::string_view text) {
  // The ||-chain tests the size before text[2] and text[5], so those reads happen only on texts of
  // 8 or 11 characters.
  const auto hour = Number(text, 0, 2), minute = Number(text, 3, 2), second = Number(text, 6, 2);
  const auto ms = text.size() == 11 ? Number(text, 8, 3) : std::optional<int>(0);
  if ((text.size() != 8 && text.size() != 11) || text[2] != ':' || text[5] != ':' || !hour ||
      !minute || !second || !ms || *hour > 23 || *minute > 59 || *second > 59)
    return std::nullopt;
  // "01:02:03004" gives ((1*60+2)*60+3)*1000+4 = 3723004.
  return ((*hour * 60 + *minute) * 60 + *second) * 1000 + *ms;
}

std::optional<double> ParseXmlDateTime(std::string_view text) {
  // A text shorter than eight characters yields a short substring, which ParseXmlDate refuses.
  const auto date = ParseXmlDate(text.substr(0, 8));
  if (!date)
    return std::nullopt;
  std::int32_t time = 0;
  if (text.size() > 8) {
    // Anything after the date must be "T" followed by a valid time; "yyyymmddT" leaves an empty
    // time text, which fails.
    const auto parsed = text[8] == 'T' ? ParseXmlTime(text.substr(9)) : std::nullopt;
    if (!parsed)
      return std::nullopt;
    time = *parsed;
  }
  return static_cast<double>(*date) * MsPerDay + time;
}

namespace {
constexpr char Base64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

// Each group of up to 3 bytes becomes 4 characters. A final group of n bytes writes n+1 alphabet
// characters and pads with '=', so one byte gives two characters and "==".
std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // The output length is exactly ceil(size/3)*4, so this one reservation covers it.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = 0;
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    for (std::size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    for (std::size_t k = 0; k < 4; ++k)
      out.push_back(k <= n ? Base64Chars[(group >> (18 - 6 * k)) & 0x3F] : '=');
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // Empty text passes and decodes to an empty string.
  if (text.size() % 4 != 0)
    return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t group = 0;
    int padding = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // std::strchr would also find '\0' at the alphabet's terminator, which is why the next test
      // refuses '\0' explicitly.
      const char *at = c == '=' ? nullptr : std::strchr(Base64Chars, c);
      // '=' is accepted only in the last group, at positions 2 or 3. Once padding has begun, any
      // later real character fails, so "ab=c" and "a===" are refused.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++padding;
      } else if (at == nullptr || c == '\0' || padding > 0) {
        return std::nullopt;
      }
      // Padding adds zero bits, so every group stays 24 bits wide.
      group = (group << 6) | static_cast<std::uint32_t>(at ? at - Base64Chars : 0);
    }
    // One '=' leaves 2 bytes and two leave 1.
    for (int k = 0; k < 3 - padding; ++k)
      out.push_back(static_cast<char>((group >> (16 - 8 * k)) & 0xFF));
  }
  return out;
}
