// The XML form of data packets: what the writer makes, what the reader accepts, and the faults it
// refuses.
#include <gtest/gtest.h>

#include "dataset/ClientDataSet.h"
#include "../../support/MessageOf.h"

namespace {

TEST(PacketXml, WriterMakesThePacketForm) {
  TClientDataSet cds;
  cds.FieldDefs().Add("Name", TFieldType::ftString, 40);
  cds.FieldDefs().Add("Value", TFieldType::ftCurrency);
  cds.FieldDefs().Add("Flag", TFieldType::ftBoolean);
  cds.FieldDefs().Add("Day", TFieldType::ftDate);
  cds.FieldDefs().Add("Stamp", TFieldType::ftDateTime);
  cds.FieldDefs().Add("Time", TFieldType::ftTime);
  cds.CreateDataSet();
  cds.TableProps().Set(TPacketProp::MakeInt32("LCID", 1033));
  cds.Append();
  // Holds each of the five characters XML escapes, three control characters and one non-ASCII
  // character.
  cds.FieldByName("Name").SetAsString("A <\"&'> \r\n\t\x05 €");
  cds.FieldByName("Value").SetAsFloat(0.787564);
  cds.FieldByName("Flag").SetAsBoolean(true);
  cds.FieldByName("Day").SetAsPacketDate(729521);
  cds.FieldByName("Stamp").SetAsPacketDateTime(729521.0 * 86400000 + 55770680);
  // One millisecond, which the writer puts as the three digits after the seconds.
  cds.FieldByName("Time").SetAsPacketTime(1);
  cds.Post();
  cds.Append();
  // Exactly midnight: the expected text writes this stamp as a date alone.
  cds.FieldByName("Stamp").SetAsPacketDateTime(729521.0 * 86400000);
  cds.Post();
  // Fields never set in the second row are left out of its ROW element. € is written as it is,
  // while CR, LF, TAB and 0x05 become three-digit decimal references.
  EXPECT_EQ(cds.SaveToBytes("units.xml"),
            "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
            "<DATAPACKET Version=\"2.0\">\n"
            " <METADATA>\n"
            "  <FIELDS>\n"
            "   <FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"40\"/>\n"
            "   <FIELD attrname=\"Value\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>\n"
            "   <FIELD attrname=\"Flag\" fieldtype=\"boolean\"/>\n"
            "   <FIELD attrname=\"Day\" fieldtype=\"date\"/>\n"
            "   <FIELD attrname=\"Stamp\" fieldtype=\"dateTime\"/>\n"
            "   <FIELD attrname=\"Time\" fieldtype=\"time\"/>\n"
            "  </FIELDS>\n"
            "  <PARAMS LCID=\"1033\"/>\n"
            " </METADATA>\n"
            " <ROWDATA>\n"
            "  <ROW Name=\"A &lt;&quot;&amp;&apos;&gt; &#013;&#010;&#009;&#005; €\" "
            "Value=\"0.787564\" Flag=\"TRUE\" Day=\"19980512\" Stamp=\"19980512T15:29:30680\" "
            "Time=\"00:00:00001\"/>\n"
            "  <ROW Stamp=\"19980512\"/>\n"
            " </ROWDATA>\n"
            "</DATAPACKET>\n");
}

TEST(PacketXml, ReaderTakesCurrentRowsAndResolvesEntities) {
  // The packet starts with a UTF-8 byte order mark and a comment, and it mixes quote styles; the
  // reader accepts all of these.
  const std::string packet =
      "\xEF\xBB\xBF<?xml version=\"1.0\" standalone=\"yes\"?>\n"
      "<!-- units --><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"20\" required=\"true\"/>"
      "<FIELD attrname=\"N\" fieldtype=\"i2\"/><FIELD attrname='Big' fieldtype='ui8'/>"
      "<FIELD attrname=\"Memo\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
      "<FIELD attrname=\"Blob\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>"
      "</FIELDS><PARAMS LCID=\"1033\" CHANGE_LOG=\"1 0 4\" OTHER=\"kept\"/></METADATA>"
      "<ROWDATA><ROW RowState=\"4\" Name=\"a&#x3A9;&#65;&lt;\" N=\"-5\" Big=\"18446744073709551615\" "
      "Memo=\"x&#013;&#010;y\" Blob=\"AAH/\"/>"
      "<ROW RowState=\"9\" Name=\"earlier\"/><ROW RowState=\"2\" Name=\"deleted\"/>"
      "<ROW Name=\"b\"/></ROWDATA></DATAPACKET>\n";
  TClientDataSet cds;
  cds.LoadFromBytes(packet, "units.xml");
  // Only the row with RowState 4 and the row with no RowState are kept; those with 9 and 2 are
  // dropped.
  ASSERT_EQ(cds.RecordCount(), 2);
  // &#x3A9; is the hex reference for Ω and &#65; the decimal one for A.
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "aΩA<");
  EXPECT_TRUE(cds.FieldDefs().Items(0).Required());
  EXPECT_EQ(cds.FieldByName("N").AsInteger(), -5);
  // The highest ui8 value is stored as eight 0xFF bytes.
  EXPECT_EQ(cds.FieldByName("Big").AsBytes(), std::string(8, '\xff'));
  // bin.hex with SUBTYPE Text loads as a memo.
  EXPECT_EQ(cds.FieldByName("Memo").DataType(), TFieldType::ftMemo);
  EXPECT_EQ(cds.FieldByName("Memo").AsString(), "x\r\ny");
  // AAH/ is base64 for the bytes 00 01 FF.
  EXPECT_EQ(cds.FieldByName("Blob").AsBytes(), std::string("\0\x01\xff", 3));
  EXPECT_EQ(cds.TableProps().Find("LCID")->AsInteger(), 1033);
  EXPECT_EQ(cds.TableProps().Find("OTHER")->AsText(), "kept");
  // CHANGE_LOG is dropped from the table properties, while an unknown one such as OTHER is kept.
  EXPECT_EQ(cds.TableProps().Find("CHANGE_LOG"), nullptr);
  cds.Next();
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "b");
  EXPECT_TRUE(cds.FieldByName("N").IsNull());
}

TEST(PacketXml, BrokenPacketsAreRefusedWithTheirFault) {
  // head is 137 bytes long, so each row fault below points at byte 137, where ROW starts.
  const std::string head = "<DATAPACKET><METADATA><FIELDS>"
                           "<FIELD attrname=\"N\" fieldtype=\"i2\"/>"
                           "<FIELD attrname=\"D\" fieldtype=\"dateTime\"/>"
                           "</FIELDS></METADATA><ROWDATA>";
  struct Case {
    std::string Packet;
    const char *Message;
  };
  // Offsets count from zero and point at where the fault begins. For example, the second a of the
  // doubled attribute sits at byte 18, and the & of an entity at byte 15. 40000 lies outside the
  // i2 range, and 19980231 would be February 31. Byte 22 is where the empty FIELDS starts.
  const Case cases[] = {
      {"", "t.xml: XML: no root element at byte 0"},
      {"<DATAPACKET>", "t.xml: XML: element DATAPACKET is not closed at byte 0"},
      {"<DATAPACKET></DATA>", "t.xml: XML: closing tag does not match DATAPACKET at byte 12"},
      {"<DATAPACKET a=\"1\" a=\"2\"/>", "t.xml: XML: attribute a given twice at byte 18"},
      {"<DATAPACKET a=\"&bogus;\"/>", "t.xml: XML: unknown entity &bogus; at byte 15"},
      {"<DATAPACKET a=\"&#0;\"/>", "t.xml: XML: bad character reference &#0; at byte 15"},
      {"<DATAPACKET a=\"x/>", "t.xml: XML: unterminated value at byte 14"},
      {"<DATAPACKET>text</DATAPACKET>", "t.xml: XML: text is not allowed here at byte 12"},
      {"<DATAPACKET/><X/>", "t.xml: XML: data after the root element at byte 13"},
      {"<DATAPACKET a=\"\xC3\"/>", "t.xml: XML: invalid UTF-8 at byte 15"},
      {std::string(40, '<'), "t.xml: XML: expected a name at byte 1"},
      {"<ROWS/>", "t.xml: not a data packet (root element ROWS) at byte 0"},
      {"<DATAPACKET/>", "t.xml: DATAPACKET has no METADATA at byte 0"},
      {head + "<ROW N=\"40000\"/></ROWDATA></DATAPACKET>",
       "t.xml: invalid value \"40000\" of field \"N\" in row 1 at byte 137"},
      {head + "<ROW D=\"19980231\"/></ROWDATA></DATAPACKET>",
       "t.xml: invalid value \"19980231\" of field \"D\" in row 1 at byte 137"},
      {head + "<ROW X=\"1\"/></ROWDATA></DATAPACKET>",
       "t.xml: unknown field \"X\" in row 1 at byte 137"},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"nested\"/>"
       "</FIELDS></METADATA></DATAPACKET>",
       "t.xml: field \"A\" has unsupported fieldtype nested at byte 30"},
      {"<DATAPACKET><METADATA><FIELDS/></METADATA><ROWDATA/></DATAPACKET>",
       "t.xml: Missing data provider or data packet at byte 22"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Packet);
    TClientDataSet cds;
    // Each packet is loaded twice, once for the message and once for the exception type, so even
    // XML syntax faults raise EDataPacketError.
    EXPECT_EQ(MessageOf([&] { cds.LoadFromBytes(c.Packet, "t.xml"); }), c.Message);
    EXPECT_THROW(cds.LoadFromBytes(c.Packet, "t.xml"), EDataPacketError);
  }
}

TEST(PacketXml, BcdFieldHasNoXmlForm) {
  TClientDataSet cds;
  cds.FieldDefs().Add("Amount", TFieldType::ftBCD, 8);
  cds.CreateDataSet();
  // The XML writer refuses the BCD field and names both the field and its kind.
  EXPECT_EQ(MessageOf([&] { cds.SaveToBytes("t.xml"); }),
            "t.xml: field \"Amount\" of kind bcd has no XML form");
  TClientDataSet again; // the binary form keeps it
  again.LoadFromBytes(cds.SaveToBytes("t.dat"), "t.dat");
  EXPECT_EQ(again.Fields(0).DataType(), TFieldType::ftBCD);
  EXPECT_EQ(again.Fields(0).Size(), 8);
}

TEST(PacketXml, DeepNestingIsRefused) {
  std::string packet;
  // Each <A> is 3 bytes, so byte 96 is where the 33rd one opens: 32 levels are accepted before the
  // refusal.
  for (int i = 0; i < 100; ++i)
    packet += "<A>";
  TClientDataSet cds;
  // The depth fault comes before any check of the root name, which here is A and not DATAPACKET.
  EXPECT_EQ(MessageOf([&] { cds.LoadFromBytes(packet, "t.xml"); }),
            "t.xml: XML: elements nested too deep at byte 96");
}

} // namespace
