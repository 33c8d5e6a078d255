/*
 * Tests the CSV host. The orders fixture reads into typed cells, noting its byte-order mark and
 * CRLF line ends. Writing back keeps unchanged cells as they were typed and rewrites changed ones.
 * Edge cases survive a write and a reread, broken files are refused with the line named, saving
 * leaves no .tmp file behind, and cell text escapes round-trip.
 */
#include <gtest/gtest.h>

#include "XlsxFixture.h"
#include "../../support/Raises.h"
#include "sheet/Csv.h"
#include "sheet/WorkbookFile.h"
#include "sheet/XmlPart.h"

namespace {

TCellAddr At(const char *name) { return *ParseCellName(name); }

// The sheet takes its name from the file name without .csv. An empty field makes no cell, so B5 is
// absent, and there is no sixth row.
TEST(Csv, OrdersFixtureReadsAsFiveRowsOfThree) {
  const std::string bytes = Fixture("orders.csv");
  const auto book = ReadCsv("orders.csv", bytes);
  const TSheet &sheet = book->Sheet(0);
  EXPECT_EQ(sheet.Name, "orders");
  EXPECT_TRUE(book->CsvBom);
  EXPECT_EQ(book->CsvLineEnd, "\r\n");
  struct Case {
    const char *Cell;
    TValue Value;
  };
  const Case cases[] = {
      {"A1", TValue::MakeText("Item")}, {"C1", TValue::MakeText("Note")}, {"B2", TValue::MakeNumber(100)},
      {"C2", TValue::MakeText("plain")}, {"A3", TValue::MakeText("Training, advanced")},
      {"B3", TValue::MakeNumber(350.5)}, {"C3", TValue::MakeText("two\r\nlines")}, {"B4", TValue::MakeNumber(-75.5)},
      {"C4", TValue::MakeText("a \"quoted\" word")}, {"A5", TValue::MakeText("Empty")},
  };
  for (const Case &c : cases) {
    const TCell *cell = sheet.Find(At(c.Cell));
    ASSERT_NE(cell, nullptr) << c.Cell;
    EXPECT_EQ(cell->Value, c.Value) << c.Cell;
  }
  EXPECT_EQ(sheet.Find(At("B5")), nullptr);
  EXPECT_EQ(sheet.Find(At("A6")), nullptr);
  EXPECT_EQ(WriteCsv(*book, 0), bytes); // unchanged cells keep their own text: -75.50, "plain"
}

TEST(Csv, ChangedCellsAreWrittenAndOthersKeptAsWritten) {
  auto book = ReadCsv("orders.csv", Fixture("orders.csv"));
  book->SetValue(0, At("B4"), TValue::MakeNumber(-80.25));
  book->SetValue(0, At("A5"), TValue::MakeText("Empty, \"really\""));
  book->SetFormula(0, At("B6"), "SUM(B2:B4)");
  book->SetValue(0, At("D2"), TValue::MakeBoolean(true));
  // B4 gets the new text -80.25. A5 is quoted because it holds a comma and quotes. B6 holds the
  // formula's value, 100 + 350.5 - 80.25 = 370.25. D2 adds a fourth field to row 2 only, so every
  // other row keeps its own field count.
  EXPECT_EQ(WriteCsv(*book, 0), "\xEF\xBB\xBFItem,Price,Note\r\nLicence,100,\"plain\",TRUE\r\n"
                                "\"Training, advanced\",350.5,\"two\r\nlines\"\r\n"
                                "Support,-80.25,\"a \"\"quoted\"\" word\"\r\n\"Empty, \"\"really\"\"\",,\r\n,370.25\r\n");
}

TEST(Csv, EdgeCasesReadAsTheRfcHasThem) {
  struct Case {
    const char *Text;
    int Rows;
    const char *Cell;
    TValue Value;
  };
  // Numbers allow an exponent and a bare point, but a leading plus, a leading space or hex stays
  // text. A quoted field that looks like a number still reads as a number.
  const Case cases[] = {
      {"a,b\nc,d", 2, "B2", TValue::MakeText("d")},
      {"a\rb\r", 2, "A2", TValue::MakeText("b")},
      {"\"\"", 1, "A1", TValue::MakeText("")},
      {"1e3,.5,-.5", 1, "A1", TValue::MakeNumber(1000)},
      {"1e3,.5,-.5", 1, "C1", TValue::MakeNumber(-0.5)},
      {"1,234", 1, "B1", TValue::MakeNumber(234)},
      {" 12", 1, "A1", TValue::MakeText(" 12")},
      {"+5,5.,0x10", 1, "A1", TValue::MakeText("+5")},
      {"+5,5.,0x10", 1, "B1", TValue::MakeNumber(5)},
      {"+5,5.,0x10", 1, "C1", TValue::MakeText("0x10")},
      {"\"100\"", 1, "A1", TValue::MakeNumber(100)},
      {"a\"b", 1, "A1", TValue::MakeText("a\"b")},
      {"\"line\n\"\"two\"\"\",x", 1, "B1", TValue::MakeText("x")},
      {"caf\xC3\xA9", 1, "A1", TValue::MakeText("caf\xC3\xA9")},
  };
  for (const Case &c : cases) {
    const auto book = ReadCsv("t.csv", c.Text);
    const TCell *cell = book->Sheet(0).Find(At(c.Cell));
    ASSERT_NE(cell, nullptr) << c.Text;
    EXPECT_EQ(cell->Value, c.Value) << c.Text;
    const auto again = ReadCsv("t.csv", WriteCsv(*book, 0)); // written as read
    EXPECT_EQ(again->Sheet(0).Find(At(c.Cell))->Value, c.Value) << c.Text;
    // CsvRowFields has one entry per record, so a quoted line break does not start a new row.
    EXPECT_EQ(int(book->CsvRowFields.size()), c.Rows) << c.Text;
  }
}

TEST(Csv, RefusesBrokenFilesNamingTheLine) {
  struct Case {
    const char *Text;
    const char *Message;
  };
  const Case cases[] = {
      {"a,b\n\"open,c\nd", "t.csv: line 2: a quoted field is not closed"},
      {"a\n\"q\"x,b", "t.csv: line 2: text after a closing quote"},
      {"ok\nbad \xE9", "t.csv: line 2: not UTF-8 text"},
  };
  for (const Case &c : cases) {
    EXPECT_TRUE(Raises<EWorkbookError>([&] { ReadCsv("t.csv", c.Text); }, c.Message)) << c.Text;
  }
}

TEST(Csv, SavesAtomicallyAndReadsBack) {
  TempFolder folder;
  const std::string file = folder.File("orders.csv");
  TempFolder::Write(file, Fixture("orders.csv"));
  auto book = LoadWorkbook(file);
  book->SetValue(0, At("B2"), TValue::MakeNumber(120));
  SaveWorkbook(*book, file);
  const auto again = LoadWorkbook(file);
  EXPECT_EQ(again->Sheet(0).Find(At("B2"))->Value, TValue::MakeNumber(120));
  EXPECT_EQ(again->Sheet(0).Find(At("C3"))->Value, TValue::MakeText("two\r\nlines"));
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST(Csv, CellTextEscapesRoundTrip) {
  struct Case {
    const char *Text;
    const char *Encoded;
  };
  // CR and control characters are written as _xHHHH_, and an existing _x0041_ is protected by
  // encoding its underscore. Tab, LF and the incomplete _x12_ stay as they are.
  const Case cases[] = {{"plain", "plain"}, {"a\r\nb", "a_x000D_\nb"}, {"tab\there", "tab\there"},
                        {"_x0041_", "_x005F_x0041_"}, {"\x01", "_x0001_"}, {"_x12_", "_x12_"}};
  for (const Case &c : cases) {
    EXPECT_EQ(EncodeCellText(c.Text), c.Encoded) << c.Text;
    EXPECT_EQ(DecodeCellText(c.Encoded), c.Text) << c.Text;
  }
}

} // namespace
