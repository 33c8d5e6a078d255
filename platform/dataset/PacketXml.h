#pragma once
// What the XML form of a data packet shares between its reader and writer: the field type names
// and the texts of dates and times.
//   date      yyyymmdd
//   time      hh:nn:ssmmm
//   dateTime  yyyymmddThh:nn:ssmmm (or just yyyymmdd at midnight)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dataset/FieldDefs.h"

// "string", "i4", "r8", "boolean", "dateTime", "bin.hex", ...
std::string_view XmlFieldTypeName(TFieldType type);
// The kind of a fieldtype with its SUBTYPE; ftUnknown for a type this product does not read.
TFieldType FieldTypeFromXml(std::string_view name, std::string_view subtype);

std::string XmlDateText(std::int32_t packetDays);
std::string XmlTimeText(std::int32_t milliseconds);
std::string XmlDateTimeText(double packetMilliseconds);
std::optional<std::int32_t> ParseXmlDate(std::string_view text);
std::optional<std::int32_t> ParseXmlTime(std::string_view text);
std::optional<double> ParseXmlDateTime(std::string_view text);

// Largest packet date-time this product writes: the end of the year 9999.
constexpr double MaxPacketDateTime = 3652060.0 * 86400000.0;

// Bytes of BLOB and bytes fields in XML attributes.
std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text); // nullopt when not base64
