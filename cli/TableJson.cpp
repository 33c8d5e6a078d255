/*
 * Turns a client dataset into a JSON document of the form
 * {"fields":[{name,type,size}...],"rows":[{name:value}...]} and reads such a document back.
 * WriteTableJson walks the records from First to Eof. ReadTableJson rebuilds the field
 * definitions, creates a fresh dataset, then appends, fills and posts one record per row. Dates,
 * times and date-times travel as fixed-width text built from the same day origin (DateDelta). BCD,
 * byte, blob and memo fields travel as hex, and fields of any other unlisted type as integers.
 * This lets a dumped table be packed again.
 */
#include "cli/TableJson.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "sysutils/Format.h"
#include "sysutils/TextUtils.h"

namespace {

// Milliseconds in a day. Date-time values are counted in milliseconds from the same day origin as
// the packet's day numbers.
constexpr double MsPerDay = 86400000.0;
// Day number of 30 December 1899 (TDateTime 0) counted from 1 January 0001 as day 1.
constexpr int DateDelta = 693594;

// day counts from 1 January 0001 as day 1. Subtracting DateDelta gives a TDateTime day, so day
// 693594 becomes 0 and prints "1899-12-30".
std::string DateText(std::int32_t day) {
  int y, m, d;
  DecodeDate(double(day - DateDelta), y, m, d);
  return Format("%.4d-%.2d-%.2d", {y, m, d});
}

// ms is milliseconds within a day. For example, 45296789 gives "12:34:56.789"; hours are not
// wrapped at 24.
std::string TimeText(std::int64_t ms) {
  return Format("%.2d:%.2d:%.2d.%.3d",
                {int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60), int(ms % 1000)});
}

// floor keeps negative values on the earlier day. For example, 2 days minus 0.4 ms gives day 1 and
// llround(86399999.6) = 86400000, which the check below carries to day 2 at 00:00:00.000.
std::string DateTimeText(double ms) {
  double day = std::floor(ms / MsPerDay);
  auto msOfDay = static_cast<std::int64_t>(std::llround(ms - day * MsPerDay));
  if (msOfDay >= 86400000) { // rounding reached midnight of the next day
    day += 1;
    msOfDay -= 86400000;
  }
  return DateText(static_cast<std::int32_t>(day)) + "T" + TimeText(msOfDay);
}

// Two lower-case hex digits per byte, high nibble first, so byte 0x3A becomes "3a"; an empty input
// gives "".
std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// A null field is written as null whatever its type. The switch must list the same types as Store,
// so that each value reads back into the kind of field that wrote it.
std::string ValueJson(const TField &field) {
  if (field.IsNull())
    return "null";
  switch (field.DataType()) {
  case TFieldType::ftString:
  case TFieldType::ftWideString:
    return JsonQuote(field.AsString());
  case TFieldType::ftBoolean:
    return field.AsBoolean() ? "true" : "false";
  case TFieldType::ftFloat:
  case TFieldType::ftSingle:
  case TFieldType::ftCurrency:
    return JsonNumber(field.AsFloat());
  case TFieldType::ftDate:
    return JsonQuote(DateText(field.AsPacketDate()));
  case TFieldType::ftTime:
    return JsonQuote(TimeText(field.AsPacketTime()));
  case TFieldType::ftDateTime:
    return JsonQuote(DateTimeText(field.AsPacketDateTime()));
  case TFieldType::ftBCD:
  case TFieldType::ftBytes:
  case TFieldType::ftVarBytes:
  case TFieldType::ftBlob:
  case TFieldType::ftMemo:
    return JsonQuote(Hex(field.AsBytes()));
  default:
    // Every type not listed above, integers included, is written through AsLargeInt.
    return std::to_string(field.AsLargeInt());
  }
}

// Leaves the "rows" array open; WriteTableJson writes the rows and the closing "]}".
void WriteFields(TClientDataSet &table, std::ostream &out) {
  out << "{\"fields\":[";
  for (int i = 0; i < table.FieldCount(); ++i) {
    const TField &field = table.Fields(i);
    out << (i ? ",\n " : "\n ") << "{\"name\":" << JsonQuote(field.FieldName())
        << ",\"type\":" << JsonQuote(FieldKindName(field.DataType())) << ",\"size\":" << field.Size()
        << "}";
  }
  out << "],\n\"rows\":[";
}

// Writes the dataset's current record, so the caller must position the cursor first.
void WriteRow(TClientDataSet &table, std::ostream &out) {
  out << '{';
  for (int i = 0; i < table.FieldCount(); ++i) {
    const TField &field = table.Fields(i);
    out << (i ? "," : "") << JsonQuote(field.FieldName()) << ':' << ValueJson(field);
  }
  out << '}';
}

// Reading values back. Every fault names the place: "row 3, field "Value": expected a number".
class TRowReader {
public:
  // row is the 1-based row number used only in error messages.
  TRowReader(TClientDataSet &table, int row) : FTable(table), FRow(row) {}

  // Each member must name an existing field. Fields the object leaves out keep whatever Append
  // gave them. Any Exception from Store is rethrown as an EJsonError naming the row and the field.
  void Read(const TJsonValue &object) {
    for (const auto &[name, value] : object.Members()) {
      TField *field = FTable.FindField(name);
      if (!field)
        throw EJsonError(Format("row %d: there is no field \"%s\"", {FRow, name}));
      try {
        Store(*field, value);
      } catch (const Exception &e) {
        throw EJsonError(Format("row %d, field \"%s\": %s", {FRow, name, e.Message()}));
      }
    }
  }

private:
  // All count characters from pos must be digits for from_chars to consume, or EJsonError is
  // thrown.
  static int Digits(std::string_view text, std::size_t pos, std::size_t count) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data() + pos, text.data() + pos + count, value);
    if (ec != std::errc() || end != text.data() + pos + count)
      throw EJsonError("bad digits");
    return value;
  }

  // In shape, '9' stands for any ASCII digit and every other character must match exactly. The
  // lengths must be equal, so "2024-1-05" fails.
  static bool HasShape(std::string_view text, std::string_view shape) {
    if (text.size() != shape.size())
      return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
      if (shape[i] == '9' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != shape[i])
        return false;
    return true;
  }

  // The inverse of DateText: "1899-12-30" encodes to TDateTime 0, which gives 693594.
  static std::int32_t ParseDate(std::string_view text) {
    if (!HasShape(text, "9999-99-99"))
      throw EJsonError(Format("\"%s\" is not a date YYYY-MM-DD", {text}));
    TDateTime date = EncodeDate(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
    return static_cast<std::int32_t>(std::lround(date)) + DateDelta;
  }

  // Hours must be 0 to 23, and minutes and seconds 0 to 59. "12:34:56.789" gives 45296789,
  // matching what TimeText writes.
  static std::int32_t ParseTime(std::string_view text) {
    if (!HasShape(text, "99:99:99.999"))
      throw EJsonError(Format("\"%s\" is not a time hh:mm:ss.zzz", {text}));
    int h = Digits(text, 0, 2), m = Digits(text, 3, 2), s = Digits(text, 6, 2), ms = Digits(text, 9, 3);
    if (h > 23 || m > 59 || s > 59)
      throw EJsonError(Format("\"%s\" is not a time of day", {text}));
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
  }

  // Exactly 23 characters with 'T' at index 10. The first 10 characters are a date, and the 12
  // after the 'T' are a time. The result is day × MsPerDay plus milliseconds, the inverse of
  // DateTimeText.
  static double ParseDateTime(std::string_view text) {
    if (text.size() != 23 || text[10] != 'T')
      throw EJsonError(Format("\"%s\" is not a date-time YYYY-MM-DDThh:mm:ss.zzz", {text}));
    return double(ParseDate(text.substr(0, 10))) * MsPerDay + ParseTime(text.substr(11));
  }

  // Reads two characters per byte; odd-length text is refused, and an empty string gives empty
  // bytes.
  static std::string Unhex(std::string_view text) {
    if (text.size() % 2)
      throw EJsonError("hex text of odd length");
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
      unsigned byte = 0;
      auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
      // Each pair must be consumed whole as one byte, with signs refused explicitly.
      if (ec != std::errc() || end != text.data() + i + 2 || text[i] == '+' || text[i] == '-')
        throw EJsonError(Format("\"%s\" is not lower-case hex", {text}));
      out += char(byte);
    }
    return out;
  }

  // JSON null clears the field. Otherwise the field's type picks the reader, the same way
  // ValueJson picked the writer.
  static void Store(TField &field, const TJsonValue &value) {
    if (value.IsNull()) {
      field.Clear();
      return;
    }
    switch (field.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
      return field.SetAsString(value.AsString());
    case TFieldType::ftBoolean:
      return field.SetAsBoolean(value.AsBoolean());
    case TFieldType::ftFloat:
    case TFieldType::ftSingle:
    case TFieldType::ftCurrency:
      return field.SetAsFloat(value.AsDouble());
    case TFieldType::ftDate:
      return field.SetAsPacketDate(ParseDate(value.AsString()));
    case TFieldType::ftTime:
      return field.SetAsPacketTime(ParseTime(value.AsString()));
    case TFieldType::ftDateTime:
      return field.SetAsPacketDateTime(ParseDateTime(value.AsString()));
    case TFieldType::ftBCD:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
      return field.SetAsBytes(Unhex(value.AsString()));
    default:
      return field.SetAsLargeInt(value.AsInt64());
    }
  }

  TClientDataSet &FTable;
  int FRow;
};

// Closes the table and drops its old definitions first, so the fields come only from the document,
// in its order. A missing "size" becomes 0. CreateDataSet runs once, after every definition is
// added.
void DefineFields(const TJsonValue &fields, TClientDataSet &table) {
  table.Close();
  table.FieldDefs().Clear();
  for (const TJsonValue &def : fields.Items()) {
    const TJsonValue *name = def.Find("name");
    const TJsonValue *type = def.Find("type");
    if (!name || !type)
      throw EJsonError("a field needs a \"name\" and a \"type\"");
    TFieldType kind = FieldKindFromName(type->AsString());
    if (kind == TFieldType::ftUnknown)
      throw EJsonError(Format("field \"%s\": unknown type \"%s\"", {name->AsString(), type->AsString()}));
    const TJsonValue *size = def.Find("size");
    table.FieldDefs().Add(name->AsString(), kind, size ? int(size->AsInt64()) : 0);
  }
  table.CreateDataSet();
}

} // namespace

// Walks from First to Eof, so the cursor ends past the last record. A comma goes before every row
// but the first, and an empty table gives "rows":[].
void WriteTableJson(TClientDataSet &table, std::ostream &out) {
  WriteFields(table, out);
  bool first = true;
  for (table.First(); !table.Eof(); table.Next()) {
    out << (first ? "\n " : ",\n ");
    WriteRow(table, out);
    first = false;
  }
  out << "]}\n";
}

// Both members must be present before anything changes. Rows are numbered from 1 in messages. If a
// row fails, the rows before it stay posted and the failing row is left appended but not posted.
void ReadTableJson(const TJsonValue &document, TClientDataSet &table) {
  const TJsonValue *fields = document.Find("fields");
  const TJsonValue *rows = document.Find("rows");
  if (!fields || !rows)
    throw EJsonError("the document needs \"fields\" and \"rows\"");
  DefineFields(*fields, table);
  int number = 0;
  for (const TJsonValue &row : rows->Items()) {
    table.Append();
    TRowReader(table, ++number).Read(row);
    table.Post();
  }
}
