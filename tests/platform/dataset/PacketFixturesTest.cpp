// The independent fixtures: every good packet loads to exactly the content its .json describes,
// writes back byte for byte (or, with a change log, to its current rows only), and every damaged
// copy is refused with a message naming the file, the byte and the fault.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "../../support/Raises.h"

#include "sysutils/AtomicFile.h"
#include "dataset/ClientDataSet.h"
#include "sysutils/Json.h"

namespace {

// Fixture packets and their .json descriptions live in the packets folder under the shared
// test-data directory given by the macro.
const std::string Folder = std::string(VALUTRIX_SHARED_TESTDATA_DIR) + "/packets/";

const char *const GoodFiles[] = {"Categories.Dat", "Categories.Cfg", "Currency.cfg", "Currency.dat",
                                 "Length.cfg",     "Length.dat",     "Valutrix.sin", "history.cfg"};

// Milliseconds as packets store a date-time, from "yyyy-mm-ddThh:nn:ss.zzz", counted day by day
// so it does not share the dataset's calendar arithmetic.
double PacketMilliseconds(const std::string &iso) {
  // The fixed offsets of yyyy-mm-ddThh:nn:ss.zzz are used directly: year at 0, month at 5, day at
  // 8, then hours, minutes, seconds and milliseconds at 11, 14, 17 and 20.
  const int year = std::stoi(iso.substr(0, 4)), month = std::stoi(iso.substr(5, 2));
  const int day = std::stoi(iso.substr(8, 2));
  auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  long days = 0;
  for (int y = 1; y < year; ++y)
    days += leap(y) ? 366 : 365;
  // February's extra day counts only when a later month is reached; for example
  // 0001-01-02T00:00:01.500 gives day 2 and 1500 ms, so 2 × 86400000 + 1500 = 172801500.
  for (int m = 1; m < month; ++m)
    days += monthDays[m - 1] + (m == 2 && leap(year) ? 1 : 0);
  days += day; // 1 January 0001 is day 1
  const long ms = std::stol(iso.substr(11, 2)) * 3600000 + std::stol(iso.substr(14, 2)) * 60000 +
                  std::stol(iso.substr(17, 2)) * 1000 + std::stol(iso.substr(20, 3));
  return static_cast<double>(days) * 86400000.0 + static_cast<double>(ms);
}

using TKind = TJsonValue::TKind;

void ExpectProps(const TPacketProps &props, const TJsonValue &expected) {
  // Comparing counts first means a property the JSON does not list fails the test; the loop then
  // checks only the listed ones.
  ASSERT_EQ(props.Count(), static_cast<int>(expected.Members().size()));
  for (const auto &[name, value] : expected.Members()) {
    SCOPED_TRACE(name);
    const TPacketProp *prop = props.Find(name);
    ASSERT_NE(prop, nullptr);
    // A JSON number is compared as an integer and a string as text; any other kind is taken as an
    // array of integers.
    if (value.Kind() == TKind::Number) {
      EXPECT_EQ(prop->AsInteger(), value.AsInt64());
    } else if (value.Kind() == TKind::String) {
      EXPECT_EQ(prop->AsText(), value.AsString());
    } else {
      std::vector<std::int64_t> items;
      for (const auto &item : value.Items())
        items.push_back(item.AsInt64());
      EXPECT_EQ(prop->AsIntegers(), items);
    }
  }
}

// The JSON kind chooses the comparison: null means the field is null, a Boolean requires a Boolean
// field, a number compares as an int64 for integer kinds and as an exact double otherwise, and a
// string compares as packet milliseconds for date-time fields.
void ExpectValue(TField &field, const TJsonValue &expected) {
  SCOPED_TRACE(field.FieldName());
  switch (expected.Kind()) {
  case TKind::Null:
    EXPECT_TRUE(field.IsNull());
    break;
  case TKind::Boolean:
    ASSERT_EQ(field.DataType(), TFieldType::ftBoolean);
    EXPECT_EQ(field.AsBoolean(), expected.AsBoolean());
    break;
  case TKind::Number:
    ASSERT_FALSE(field.IsNull());
    // Float fields are compared with exact equality, so the JSON must hold the value that reads
    // back exactly.
    if (IsIntegerKind(field.DataType()))
      EXPECT_EQ(field.AsLargeInt(), expected.AsInt64());
    else
      EXPECT_EQ(field.AsFloat(), expected.AsDouble());
    break;
  case TKind::String:
    ASSERT_FALSE(field.IsNull());
    if (field.DataType() == TFieldType::ftDateTime)
      EXPECT_EQ(field.AsPacketDateTime(), PacketMilliseconds(expected.AsString()));
    else
      EXPECT_EQ(field.AsString(), expected.AsString());
    break;
  default: FAIL() << "unexpected JSON value";
  }
}

void ExpectContent(TClientDataSet &cds, const TJsonValue &expected) {
  const TJsonValue &fields = expected.At("fields");
  // Fields are matched by position, so order matters as well as name, packet type word, width and
  // per-field properties.
  ASSERT_EQ(cds.FieldCount(), static_cast<int>(fields.Items().size()));
  for (int i = 0; i < cds.FieldCount(); ++i) {
    const TJsonValue &def = fields.Items()[static_cast<std::size_t>(i)];
    const TPacketFieldDesc &desc = cds.FieldDefs().Items(i).Packet();
    SCOPED_TRACE(def.At("name").AsString());
    EXPECT_EQ(cds.Fields(i).FieldName(), def.At("name").AsString());
    EXPECT_EQ(desc.TypeWord, def.At("type").AsInt64());
    EXPECT_EQ(desc.Width, def.At("width").AsInt64());
    ExpectProps(desc.Props, def.At("props"));
  }
  ExpectProps(cds.TableProps(), expected.At("props"));
  const TJsonValue &rows = expected.At("rows");
  // Rows are walked from First in dataset order. Only the members a JSON row lists are checked, so
  // a field it leaves out is not compared.
  ASSERT_EQ(cds.RecordCount(), static_cast<int>(rows.Items().size()));
  cds.First();
  for (const TJsonValue &row : rows.Items()) {
    SCOPED_TRACE("row " + std::to_string(cds.RecNo()));
    // The count was asserted equal above, so reaching Eof here means the cursor skipped rows.
    ASSERT_FALSE(cds.Eof());
    for (const auto &[name, value] : row.Members())
      ExpectValue(cds.FieldByName(name), value);
    cds.Next();
  }
}

TEST(PacketFixtures, EveryGoodFileLoadsToItsJsonContent) {
  for (const char *name : GoodFiles) {
    SCOPED_TRACE(name);
    // A fresh dataset for each file keeps one fixture's fields from affecting the next.
    TClientDataSet cds;
    cds.LoadFromFile(Folder + name);
    ExpectContent(cds, ParseJson(ReadWholeFile(Folder + name + ".json")));
  }
}

TEST(PacketFixtures, FieldKindsAndSizesOfTheUnitTable) {
  TClientDataSet cds;
  cds.LoadFromFile(Folder + "Currency.dat");
  struct Case {
    const char *Field;
    TFieldType Type;
    const char *Kind;
    int Size;
  };
  // Non-string kinds are expected to report size 0; strings report their declared width.
  const Case cases[] = {{"Name", TFieldType::ftString, "string", 40},
                        {"Value", TFieldType::ftCurrency, "money", 0},
                        {"Text_Based", TFieldType::ftBoolean, "bool", 0},
                        {"Text", TFieldType::ftString, "string", 14},
                        {"Font", TFieldType::ftString, "string", 25},
                        {"Preceding", TFieldType::ftBoolean, "bool", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Field);
    TField &field = cds.FieldByName(c.Field);
    EXPECT_EQ(field.DataType(), c.Type);
    EXPECT_EQ(FieldKindName(field.DataType()), c.Kind);
    EXPECT_EQ(field.Size(), c.Size);
  }
}

// The same content survives the XML form: binary in, XML out, XML in.
TEST(PacketFixtures, EveryGoodFileSurvivesTheXmlForm) {
  for (const char *name : GoodFiles) {
    SCOPED_TRACE(name);
    TClientDataSet cds;
    cds.LoadFromFile(Folder + name);
    const std::string xmlName = std::string(name) + ".xml";
    TClientDataSet again;
    // The only difference from a binary save is the .xml name, which this round trip relies on to
    // choose the XML form.
    again.LoadFromBytes(cds.SaveToBytes(xmlName), xmlName);
    TJsonValue expected = ParseJson(ReadWholeFile(Folder + name + ".json"));
    // Field descriptions and rows are still compared; only the table-level properties are expected
    // to be empty.
    expected.Set("props", TJsonValue::MakeObject()); // the change log is not written
    ExpectContent(again, expected);
  }
}

// A file without a change log is written back exactly as the other implementation wrote it.
TEST(PacketFixtures, FilesWithoutChangeLogWriteBackByteForByte) {
  for (const char *name : GoodFiles) {
    if (std::string(name) == "history.cfg")
      continue;
    SCOPED_TRACE(name);
    TClientDataSet cds;
    cds.LoadFromFile(Folder + name);
    // The saved bytes must equal the file's own bytes exactly, headers and padding included.
    EXPECT_EQ(cds.SaveToBytes(name), ReadWholeFile(Folder + name));
  }
}

// Only the current row survives a save: one row, status 0, no change log, and it reads back the
// same.
TEST(PacketFixtures, HistoryWritesOnlyItsCurrentRow) {
  TClientDataSet cds;
  cds.LoadFromFile(Folder + "history.cfg");
  const std::string saved = cds.SaveToBytes("history.cfg");
  // The property name must not appear anywhere in the output.
  EXPECT_EQ(saved.find("CHANGE_LOG"), std::string::npos);
  // The row count sits after the 4-byte signature, two 2-byte version words, the 4-byte header
  // size and the 2-byte field count: 4+2+2+4+2 = 14. Only its low byte is checked.
  EXPECT_EQ(static_cast<unsigned char>(saved[14]), 1); // rows stored
  TClientDataSet again;
  again.LoadFromBytes(saved, "history.cfg");
  TJsonValue expected = ParseJson(ReadWholeFile(Folder + "history.cfg.json"));
  expected.Set("props", TJsonValue::MakeObject()); // no table properties any more
  ExpectContent(again, expected);
}

TEST(PacketFixtures, BrokenFilesAreRefusedWithTheirFault) {
  struct Case {
    const char *File;
    const char *Message;
  };
  // Each message gives the file name, the fault with its numbers and the byte offset where reading
  // stopped.
  const Case cases[] = {
      {"broken-empty.dat", "broken-empty.dat: empty file at byte 0"},
      {"broken-signature.dat", "broken-signature.dat: not a data packet (bad signature) at byte 0"},
      {"broken-truncated-header.dat",
       "broken-truncated-header.dat: truncated header (the header needs 24 bytes, 17 left) at "
       "byte 0"},
      {"broken-truncated-row.dat",
       "broken-truncated-row.dat: truncated row 11 (field \"Font\" needs 9 bytes, 4 left) at "
       "byte 520"},
      {"broken-first-row-offset.dat",
       "broken-first-row-offset.dat: first-row offset 175 does not match the end of the "
       "descriptions (172) at byte 22"},
      {"broken-field-count.dat",
       "broken-field-count.dat: field count 65535 exceeds the size of the file at byte 12"},
      {"broken-row-count.dat",
       "broken-row-count.dat: row count 2147483647 exceeds the size of the file at byte 14"},
      {"broken-string-length.dat",
       "broken-string-length.dat: truncated row 11 (field \"Text\" needs 256 bytes, 13 left) at "
       "byte 518"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.File);
    TClientDataSet cds;
    if (const auto error = Caught<EDataPacketError>([&] { cds.LoadFromFile(Folder + c.File); })) {
      EXPECT_EQ(error->Message(), c.Message);
      // The error carries the full path passed in, while the message uses only the bare file name.
      EXPECT_EQ(error->FileName(), Folder + c.File);
    }
    // A refused load must not leave a half-built table open.
    EXPECT_FALSE(cds.Active());
  }
}

// A failed load leaves the table that was open as it was.
TEST(PacketFixtures, FailedLoadKeepsThePreviousTable) {
  TClientDataSet cds;
  cds.LoadFromFile(Folder + "Length.dat");
  // This file fails partway through its rows, after parsing has begun, which makes it a stronger
  // check than a file refused at its header.
  EXPECT_THROW(cds.LoadFromFile(Folder + "broken-truncated-row.dat"), EDataPacketError);
  ASSERT_TRUE(cds.Active());
  // The previous table must be unchanged: Length.dat's five rows, with the cursor still on its
  // first row.
  EXPECT_EQ(cds.RecordCount(), 5);
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "metre");
}

TEST(PacketFixtures, MissingFileIsAnOpenError) {
  TClientDataSet cds;
  // The message includes the system's text for the missing file after the quoted path.
  EXPECT_TRUE(
      Raises<EFOpenError>([&] { cds.LoadFromFile(Folder + "Missing.dat"); },
                          "Cannot open file \"" + Folder + "Missing.dat\". No such file or directory"));
}

} // namespace
