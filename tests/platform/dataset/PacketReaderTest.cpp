// Binary packets made byte by byte: the reader's handling of earlier versions, "not changed"
// values, and faults the shared fixtures do not show.
#include <gtest/gtest.h>

#include <type_traits>

#include "sysutils/ByteCursor.h"
#include "dataset/ClientDataSet.h"
#include "../../support/MessageOf.h"

namespace {

// Little-endian pieces of a packet.
struct TBytes {
  std::string Data;
  TBytes &U8(unsigned v) { Data.push_back(static_cast<char>(v)); return *this; }
  TBytes &U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8); }
  TBytes &U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  TBytes &Name(const std::string &name) { U8(static_cast<unsigned>(name.size())); Data += name; return *this; }
};

// A header for `fields` fields and `rows` rows; flags 1 only, so no first-row offset is checked.
TBytes Header(unsigned fields, std::uint32_t rows, unsigned major = 1) {
  TBytes b;
  b.U8(0x96).U8(0x19).U8(0xE0).U8(0xBD).U16(major).U16(0).U32(24).U16(fields).U32(rows).U32(1).U16(0);
  return b;
}

// One 32-bit integer field "N".
TBytes IntegerField(TBytes b) { return b.Name("N").U16(4).U16(1).U16(0).U16(0); }

TBytes ChangeLog(TBytes b, std::initializer_list<std::uint32_t> entries) {
  b.U16(1).Name("CHANGE_LOG").U16(4).U16(0x82).U32(static_cast<std::uint32_t>(entries.size()));
  for (const auto entry : entries)
    b.U32(entry);
  return b;
}

TEST(PacketReader, UnchangedValuesComeFromTheEarlierVersion) {
  TBytes b = ChangeLog(IntegerField(Header(1, 3)), {1, 0, 4, 2, 1, 8});
  b.U8(5).U8(0).U32(7);  // inserted, later changed: an earlier version
  b.U8(8).U8(2);         // its new version: N not changed
  b.U8(4).U8(1);         // another inserted row, N blank
  TClientDataSet cds;
  cds.LoadFromBytes(b.Data, "log.dat");
  ASSERT_EQ(cds.RecordCount(), 2);
  EXPECT_EQ(cds.FieldByName("N").AsInteger(), 7);
  cds.Next();
  EXPECT_TRUE(cds.FieldByName("N").IsNull());
}

// Texts that grow when decoded (each 0xE9 becomes two bytes) outgrow the room reserved for the
// rows from the file's size, so records move while being built: values written before the move and
// blank texts between them must survive.
TEST(PacketReader, RecordsThatOutgrowTheirReservedRoomKeepEveryValue) {
  constexpr std::size_t Length = 70000;
  TBytes b = Header(3, 4);
  b.Name("N").U16(4).U16(1).U16(0).U16(0);
  b.Name("T").U16(4).U16(0x49).U16(0).U16(0);
  b.Name("M").U16(4).U16(1).U16(0).U16(0);
  b.U16(0);
  for (std::uint32_t row = 0; row < 4; ++row) {
    const bool blank = row == 2;
    b.U8(0).U8(blank ? 0x04 : 0x00).U32(row);
    if (!blank)
      b.U32(Length).Data += std::string(Length, '\xE9');
    b.U32(100 + row);
  }
  TClientDataSet cds;
  cds.LoadFromBytes(b.Data, "wide.dat");
  ASSERT_EQ(cds.RecordCount(), 4);
  std::string expected;
  for (std::size_t i = 0; i < Length; ++i)
    expected += "\xC3\xA9";
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    cds.SetRecNo(row + 1);
    EXPECT_EQ(cds.FieldByName("N").AsInteger(), row);
    EXPECT_EQ(cds.FieldByName("T").IsNull(), row == 2);
    EXPECT_TRUE(cds.FieldByName("T").AsString() == (row == 2 ? "" : expected));
    EXPECT_EQ(cds.FieldByName("M").AsInteger(), 100 + row);
  }
}

// The less common encodings: Booleans of one and four bytes, a 4-byte float, a fixed-width text
// padded with NULs and a UTF-16 text.
TEST(PacketReader, ValuesOfEveryWidthAreRead) {
  TBytes b = Header(5, 1);
  b.Name("B1").U16(1).U16(3).U16(0).U16(0);
  b.Name("B4").U16(4).U16(3).U16(0).U16(0);
  b.Name("S").U16(4).U16(4).U16(0).U16(0);
  b.Name("F").U16(8).U16(9).U16(0).U16(0);
  b.Name("W").U16(1).U16(0x4A).U16(0).U16(0);
  b.U16(0);
  b.U8(0).U8(0).U8(0);
  b.U8(1).U32(0x00010000).U32(0x3FC00000);
  b.Data += std::string("abc\0\0\0\0\0", 8);
  b.U8(6).Data += std::string("h\0i\0\0\0", 6);
  TClientDataSet cds;
  cds.LoadFromBytes(b.Data, "kinds.dat");
  ASSERT_EQ(cds.RecordCount(), 1);
  EXPECT_TRUE(cds.FieldByName("B1").AsBoolean());
  EXPECT_TRUE(cds.FieldByName("B4").AsBoolean()) << "any non-zero value is true";
  EXPECT_EQ(cds.FieldByName("S").AsFloat(), 1.5);
  EXPECT_EQ(cds.FieldByName("F").AsString(), "abc");
  EXPECT_EQ(cds.FieldByName("W").AsString(), "hi") << "a wide text ends at its first NUL";
}

TEST(PacketReader, FaultsNameTheirPlace) {
  struct Case {
    const char *What;
    std::string Packet;
    const char *Message;
  };
  TBytes unchangedWithoutLog = IntegerField(Header(1, 1)).U16(0).U8(8).U8(2);
  TBytes flagThree = IntegerField(Header(1, 1)).U16(0).U8(0).U8(3);
  TBytes trailing = IntegerField(Header(1, 1)).U16(0).U8(0).U8(1).U8(0xAA);
  TBytes arrayField = Header(1, 0).Name("A").U16(4).U16(0x81).U16(0).U16(0).U16(0);
  TBytes twice = IntegerField(IntegerField(Header(2, 0))).U16(0);
  TBytes hugeArray = IntegerField(Header(1, 0)).U16(1).Name("X").U16(4).U16(0x82).U32(0x40000000);
  TBytes badPrefix = IntegerField(Header(1, 0)).U16(1).Name("X").U16(3).U16(0x49).U8(0);
  const Case cases[] = {
      {"unchanged without a log", unchangedWithoutLog.Data,
       "t.dat: field \"N\" of row 1 is marked unchanged but the row has no earlier version at byte 36"},
      {"flag 3", flagThree.Data, "t.dat: invalid flag 3 of field \"N\" in row 1 at byte 37"},
      {"trailing bytes", trailing.Data, "t.dat: unexpected data after row 1 at byte 38"},
      {"version 4", IntegerField(Header(1, 0, 4)).U16(0).Data,
       "t.dat: unsupported version 4 at byte 4"},
      {"array field", arrayField.Data,
       "t.dat: field \"A\" has unsupported type 0x0081 with width 4 at byte 24"},
      {"same name twice", twice.Data, "t.dat: duplicate field name \"N\" at byte 34"},
      {"huge array", hugeArray.Data,
       "t.dat: property \"X\" of the table claims 1073741824 elements, more than the file holds at "
       "byte 36"},
      {"bad length size", badPrefix.Data,
       "t.dat: property \"X\" of the table has an invalid length size 3 at byte 36"},
      {"no fields", Header(0, 0).U16(0).Data, "t.dat: Missing data provider or data packet at byte 12"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    TClientDataSet cds;
    EXPECT_EQ(MessageOf([&] { cds.LoadFromBytes(c.Packet, "t.dat"); }), c.Message);
    EXPECT_THROW(cds.LoadFromBytes(c.Packet, "t.dat"), EDataPacketError);
  }
}

// The cursor keeps the address of the file name its faults give: a temporary name would dangle.
TEST(ByteCursor, RefusesAFileNameThatWouldNotOutliveIt) {
  EXPECT_FALSE((std::is_constructible_v<TByteCursor, std::string_view, std::string>));
  EXPECT_TRUE((std::is_constructible_v<TByteCursor, std::string_view, const std::string &>));
  const std::string name = "Currency.dat";
  TByteCursor cursor("\x01", name);
  cursor.U8("the flag");
  EXPECT_EQ(MessageOf([&] { cursor.U16("the count"); }),
            "Currency.dat: truncated data (the count needs 2 bytes, 0 left) at byte 1");
}

} // namespace
