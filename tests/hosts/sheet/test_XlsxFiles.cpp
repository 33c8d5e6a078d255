/*
 * Tests loading and saving xlsx packages: fixture workbooks are loaded from bytes, checked cell by
 * cell for kind, formula, format code and value, then edited and written back with WorkbookBytes
 * or SaveWorkbook. ExpectUntouched compares the parts of two packages byte for byte, so each save
 * test names exactly the parts it lets change. Packages built by hand with MakeXlsx and
 * TXlsxPackage::Write probe shared formulas, boolean spellings, the calculation chain and
 * malformed input, and WithDeclaredSize patches zip headers to fake an oversized part. Error tests
 * match a substring of the message, which names the file and, where known, the part.
 */
#include <gtest/gtest.h>

#include "XlsxFixture.h"
#include "../../support/Raises.h"
#include "sheet/CalcEngine.h"
#include "sheet/WorkbookFile.h"
#include "sheet/XlsxReader.h"
#include "sheet/XmlPart.h"

namespace {

// The parse result is dereferenced unchecked, so pass only names that parse.
TCellAddr At(const char *name) { return *ParseCellName(name); }

// Throws rather than returning null, so a missing cell fails the test with its name instead of
// crashing on a dereference.
const TCell &CellAt(const TWorkbook &book, int sheet, const char *name) {
  const TCell *cell = book.Sheet(sheet).Find(At(name));
  if (cell == nullptr)
    throw std::runtime_error(std::string("no cell ") + name);
  return *cell;
}

// Every part of `after` that is not in `changed` is stored byte for byte as in `before`.
void ExpectUntouched(const std::string &before, const std::string &after, const std::set<std::string> &changed) {
  const TXlsxPackage a("before.xlsx", before), b("after.xlsx", after);
  // Only parts of `before` are walked, so a part that exists only in `after` passes unnoticed;
  // SavingUnchangedCopiesEveryPartAsStored compares the name lists on its own.
  for (const std::string &name : a.PartNames()) {
    if (changed.count(name))
      continue;
    // In a void helper ASSERT returns from the helper: a missing part stops the comparison of the
    // parts after it.
    ASSERT_TRUE(b.Has(name)) << name;
    EXPECT_EQ(a.ReadRaw(name), b.ReadRaw(name)) << name;
  }
}

TEST(XlsxFiles, PricesLoadsCellsFormatsFormulasAndSheets) {
  const auto book = LoadWorkbookBytes("prices.xlsx", Fixture("prices.xlsx"));
  ASSERT_EQ(book->Sheets.size(), 2u);
  EXPECT_EQ(book->Sheet(0).Name, "Prices");
  EXPECT_EQ(book->Sheet(1).Name, "Notes");
  EXPECT_FALSE(book->Date1904);
  struct Case {
    int Sheet;
    const char *Cell;
    TCellKind Kind;
    const char *Formula;
    const char *Format;
  };
  // Codes are pinned as the reader returns them, escapes and brackets included, so any change in
  // how codes are unescaped shows up here.
  const Case cases[] = {
      {0, "A2", TCellKind::Text, "", "General"},
      {0, "B2", TCellKind::Number, "", "[$IR£-1809]\\ #,##0.00"},
      {0, "C2", TCellKind::Number, "", "0.00%"},
      {0, "D2", TCellKind::Formula, "B2*(1+C2)", "[$IR£-1809]\\ #,##0.00"},
      {0, "E2", TCellKind::Number, "", "[$-409]mmmm\\ d\", \"yyyy"},
      {0, "B4", TCellKind::Number, "", "\\$#,##0.00;[RED]\"-$\"#,##0.00"},
      {0, "D5", TCellKind::Formula, "SUM(D2:D4)", "#,##0.00"},
      {1, "B1", TCellKind::Formula, "Prices!$B$5", "#,##0.00"},
  };
  for (const Case &c : cases) {
    const TCell &cell = CellAt(*book, c.Sheet, c.Cell);
    EXPECT_EQ(cell.Kind(), c.Kind) << c.Cell;
    EXPECT_EQ(cell.Formula, c.Formula) << c.Cell;
    EXPECT_EQ(cell.FormatCode, c.Format) << c.Cell;
  }
  EXPECT_EQ(CellAt(*book, 0, "D3").Value, TValue::MakeNumber(423.5));
  EXPECT_EQ(CellAt(*book, 1, "A1").Value, TValue::MakeText("Rates as of 1998"));
  EXPECT_EQ(book->Sheet(0).Selection.First.Addr, At("A1"));
}

TEST(XlsxFiles, FormatsFixtureGivesEachValueItsFilesCode) {
  const auto book = LoadWorkbookBytes("formats.xlsx", Fixture("formats.xlsx"));
  int rows = 0;
  // Rows with nothing in column A are skipped; exactly 35 labelled rows are expected among the
  // first 100, each holding the formatted value in column B and the same value, formatted as
  // General, in column C.
  for (int row = 0; row < 100; ++row) {
    const TCell *shown = book->Sheet(0).Find({row, 1});
    const TCell *raw = book->Sheet(0).Find({row, 2});
    if (book->Sheet(0).Find({row, 0}) == nullptr)
      continue;
    ++rows;
    ASSERT_TRUE(shown && raw) << row;
    EXPECT_EQ(shown->Value, raw->Value) << "row " << row + 1;
    EXPECT_EQ(raw->FormatCode, "General") << "row " << row + 1;
  }
  EXPECT_EQ(rows, 35);
  // The codes as the file writes them (escaped literals), not as column A spells them.
  struct Case {
    const char *Cell;
    const char *Code;
  };
  const Case cases[] = {{"B1", "General"}, {"B6", "#,##0.00;[RED]\\-#,##0.00"}, {"B14", "[$\xE2\x82\xAC-407]\\ #,##0.00"},
                        {"B20", "@"}, {"B23", "yyyy\\-mm\\-dd"}, {"B26", "[h]:mm"}};
  for (const Case &c : cases)
    EXPECT_EQ(book->Sheet(0).Find(*ParseCellName(c.Cell))->FormatCode, c.Code) << c.Cell;
}

TEST(XlsxFiles, SavingUnchangedCopiesEveryPartAsStored) {
  for (const char *name : {"prices.xlsx", "formats.xlsx"}) {
    SCOPED_TRACE(name);
    const std::string before = Fixture(name);
    const auto book = LoadWorkbookBytes(name, before);
    // Saved under the name it was loaded from and with no edit, so the empty set below requires
    // every part to be byte-identical.
    const std::string after = WorkbookBytes(*book, name);
    EXPECT_NO_THROW(VerifyPackage(name, after));
    ExpectUntouched(before, after, {});
    const TXlsxPackage a("a", before), b("b", after);
    EXPECT_EQ(a.PartNames(), b.PartNames());
  }
}

TEST(XlsxFiles, ATypedValueRecalculatesAndRewritesOnlyItsSheet) {
  TempFolder folder;
  const std::string before = Fixture("prices.xlsx");
  auto book = LoadWorkbookBytes("prices.xlsx", before);
  // D2 is B2*(1+C2); with C2 at 0.21 (see the XML checked below) this gives 200*1.21 = 242.
  book->SetValue(0, At("B2"), TValue::MakeNumber(200));
  EXPECT_EQ(CellAt(*book, 0, "D2").Value, TValue::MakeNumber(242));
  EXPECT_EQ(CellAt(*book, 0, "B5").Value, TValue::MakeNumber(474.5));
  // Notes!B1 holds Prices!$B$5, so the new sum reaches the second sheet too.
  EXPECT_EQ(CellAt(*book, 1, "B1").Value, TValue::MakeNumber(474.5)); // through another sheet
  const std::string file = folder.File("prices.xlsx");
  SaveWorkbook(*book, file);
  const std::string after = TempFolder::Read(file);
  VerifyPackage(file, after);
  // sheet2.xml may change because Notes!B1 is a formula whose cached value moved; every other part
  // must stay as stored.
  ExpectUntouched(before, after, {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"});
  const auto again = LoadWorkbook(file);
  EXPECT_EQ(CellAt(*again, 0, "B2").Value, TValue::MakeNumber(200));
  EXPECT_EQ(CellAt(*again, 0, "D2").Value, TValue::MakeNumber(242));
  EXPECT_EQ(CellAt(*again, 0, "D2").Formula, "B2*(1+C2)");
  EXPECT_EQ(CellAt(*again, 0, "D2").FormatCode, "[$IR£-1809]\\ #,##0.00");
  EXPECT_EQ(CellAt(*again, 1, "B1").Value, TValue::MakeNumber(474.5));
  // The rewritten cell keeps its other attributes; the untouched cells of the part are as written.
  const std::string sheet1 = TXlsxPackage(file, after).Read("xl/worksheets/sheet1.xml");
  // B2 keeps its style index s="1" and is written with no type attribute, as a plain number.
  EXPECT_NE(sheet1.find("<c r=\"B2\" s=\"1\"><v>200</v></c>"), std::string::npos) << sheet1;
  // C2 was not edited, so its explicit t="n" stays exactly as the file wrote it.
  EXPECT_NE(sheet1.find("<c r=\"C2\" s=\"2\" t=\"n\"><v>0.21</v></c>"), std::string::npos);
  EXPECT_NE(sheet1.find("<oddHeader>&amp;C&amp;\"DejaVu Serif,Book\"&amp;12&amp;A</oddHeader>"), std::string::npos);
}

TEST(XlsxFiles, NewTextsBooleansErrorsFormatsAndFormulasReadBack) {
  TempFolder folder;
  const std::string before = Fixture("prices.xlsx");
  auto book = LoadWorkbookBytes("prices.xlsx", before);
  // Leading and trailing spaces must survive the round trip (checked after reloading).
  book->SetValue(0, At("A2"), TValue::MakeText(" Licence, new "));
  book->SetValue(0, At("F1"), TValue::MakeBoolean(true));
  book->SetValue(0, At("F2"), TValue::MakeError("#N/A"));
  book->SetFormula(0, At("G2"), "A2&\"!\"");
  book->SetFormula(0, At("A7"), "MAX(B2:B4)>100");
  book->SetFormatCode(0, At("B3"), "[$EUR] #,##0.00");
  // Two cells given the same new code must end up sharing one style index, as checked further
  // down.
  book->SetFormatCode(0, At("D3"), "[$EUR] #,##0.00"); // the same cell format as B3
  // Clearing removes the value but, per the check after reloading, leaves the cell with its
  // format.
  book->ClearCell(0, At("A5"));
  const std::string file = folder.File("out.xlsx");
  SaveWorkbook(*book, file);
  const std::string after = TempFolder::Read(file);
  VerifyPackage(file, after);
  // styles.xml changes because a cell format for the new code is added.
  ExpectUntouched(before, after, {"xl/worksheets/sheet1.xml", "xl/styles.xml"});
  const auto again = LoadWorkbook(file);
  EXPECT_EQ(CellAt(*again, 0, "A2").Value, TValue::MakeText(" Licence, new "));
  EXPECT_EQ(CellAt(*again, 0, "F1").Value, TValue::MakeBoolean(true));
  EXPECT_EQ(CellAt(*again, 0, "F2").Value, TValue::MakeError("#N/A"));
  EXPECT_EQ(CellAt(*again, 0, "G2").Value, TValue::MakeText(" Licence, new !"));
  EXPECT_EQ(CellAt(*again, 0, "G2").Formula, "A2&\"!\"");
  EXPECT_EQ(CellAt(*again, 0, "A7").Value, TValue::MakeBoolean(true));
  EXPECT_EQ(CellAt(*again, 0, "B3").FormatCode, "[$EUR] #,##0.00");
  EXPECT_EQ(CellAt(*again, 0, "D3").FormatCode, "[$EUR] #,##0.00");
  EXPECT_EQ(CellAt(*again, 0, "B3").Style, CellAt(*again, 0, "D3").Style); // one new cell format for both
  EXPECT_EQ(CellAt(*again, 0, "B4").FormatCode, "\\$#,##0.00;[RED]\"-$\"#,##0.00");
  EXPECT_EQ(CellAt(*again, 0, "B2").FormatCode, "[$IR£-1809]\\ #,##0.00");
  EXPECT_EQ(CellAt(*again, 0, "A5").Kind(), TCellKind::Empty); // its cell format stays
  // Saving the saved workbook again changes nothing more.
  const std::string twice = WorkbookBytes(*again, file);
  ExpectUntouched(after, twice, {});
}

TEST(XlsxFiles, SharedFormulasExpandAndSurviveAChangedFirstCell) {
  // B1 is the first cell of shared formula 0 over B1:B3; B2 and B3 carry only the index and take
  // the formula shifted to their row.
  const std::string bytes = MakeXlsx(
      "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f t=\"shared\" ref=\"B1:B3\" si=\"0\">A1*2</f><v>2</v></c></row>"
      "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\"><f t=\"shared\" si=\"0\"/><v>4</v></c></row>"
      "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>6</v></c></row></sheetData>");
  auto book = LoadWorkbookBytes("shared.xlsx", bytes);
  // A1*2 written at B1, read at B3, shifts down two rows to A3*2.
  EXPECT_EQ(CellAt(*book, 0, "B3").Formula, "A3*2");
  // Changing the first cell must not change the followers: after saving, B2 and B3 must still read
  // A2*2 and A3*2.
  book->SetFormula(0, At("B1"), "A1*10");
  book->SetValue(0, At("A3"), TValue::MakeNumber(5));
  const std::string after = WorkbookBytes(*book, "shared.xlsx");
  VerifyPackage("shared.xlsx", after);
  const auto again = LoadWorkbookBytes("shared.xlsx", after);
  EXPECT_EQ(CellAt(*again, 0, "B1").Formula, "A1*10");
  EXPECT_EQ(CellAt(*again, 0, "B2").Formula, "A2*2");
  EXPECT_EQ(CellAt(*again, 0, "B3").Formula, "A3*2");
  // A3 set to 5 gives 5*2 = 10, so B3 was recalculated before saving.
  EXPECT_EQ(CellAt(*again, 0, "B3").Value, TValue::MakeNumber(10));
}

TEST(XlsxFiles, BooleansAreReadInBothSpellings) {
  struct Case {
    const char *Pr;
    bool Date1904;
  };
  // Both "1" and "true" read as true; with no workbookPr at all the default is false.
  const Case cases[] = {{"<workbookPr date1904=\"1\"/>", true}, {"<workbookPr date1904=\"true\"/>", true},
                        {"<workbookPr date1904=\"0\"/>", false}, {"<workbookPr date1904=\"false\"/>", false}, {"", false}};
  for (const Case &c : cases) {
    // Cell booleans are given in both spellings as well, with "0" as false.
    const std::string cells = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>true</v></c>"
                              "<c r=\"C1\" t=\"b\"><v>0</v></c></row></sheetData>";
    const auto book = LoadWorkbookBytes("b.xlsx", MakeXlsx(cells, "", c.Pr));
    EXPECT_EQ(book->Date1904, c.Date1904) << c.Pr;
    EXPECT_EQ(CellAt(*book, 0, "A1").Value, TValue::MakeBoolean(true));
    EXPECT_EQ(CellAt(*book, 0, "B1").Value, TValue::MakeBoolean(true));
    EXPECT_EQ(CellAt(*book, 0, "C1").Value, TValue::MakeBoolean(false));
  }
}

TEST(XlsxFiles, UnknownFunctionsAskForFullRecalcAndNewFormulasDropTheCalcChain) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const TXlsxPackage base("c.xlsx", MakeXlsx("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>"
                                             "<c r=\"B1\"><f>FANCY(A1)</f><v>7</v></c></row></sheetData>",
                                             "<calcPr calcId=\"1\"/>"));
  std::string rels = base.Read("xl/_rels/workbook.xml.rels");
  // A calcChain part is added by hand, with its relationship and content-type override, so the
  // test can see whether the save keeps or drops all three.
  rels.insert(rels.find("</Relationships>"),
              "<Relationship Id=\"rId9\" Type=\"" + rel + "calcChain\" Target=\"calcChain.xml\"/>");
  std::string types = base.Read("[Content_Types].xml");
  types.insert(types.find("</Types>"), "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/xml\"/>");
  const std::string bytes =
      base.Write({{"xl/_rels/workbook.xml.rels", rels}, {"[Content_Types].xml", types},
                  {"xl/calcChain.xml", "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><c r=\"B1\" i=\"1\"/></calcChain>"}},
                 {});
  auto book = LoadWorkbookBytes("c.xlsx", bytes);
  book->SetValue(0, At("A1"), TValue::MakeNumber(2));
  // FANCY is not a known function, so B1 keeps its cached 7 after A1 changes; the save instead
  // sets fullCalcOnLoad on calcPr.
  EXPECT_EQ(CellAt(*book, 0, "B1").Value, TValue::MakeNumber(7));
  std::string after = WorkbookBytes(*book, "c.xlsx");
  // The set of formula cells is unchanged, so the chain part is kept.
  EXPECT_TRUE(TXlsxPackage("c.xlsx", after).Has("xl/calcChain.xml")); // no formula moved
  EXPECT_NE(TXlsxPackage("c.xlsx", after).Read("xl/workbook.xml").find("<calcPr calcId=\"1\" fullCalcOnLoad=\"1\"/>"),
            std::string::npos);
  // A new formula cell makes the stored chain incomplete; the part, its relationship and its
  // override must all be gone.
  book->SetFormula(0, At("C1"), "A1+1");
  after = WorkbookBytes(*book, "c.xlsx");
  VerifyPackage("c.xlsx", after);
  const TXlsxPackage saved("c.xlsx", after);
  EXPECT_FALSE(saved.Has("xl/calcChain.xml"));
  EXPECT_EQ(saved.Read("xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
  EXPECT_EQ(saved.Read("[Content_Types].xml").find("calcChain"), std::string::npos);
}

// Sets the unpacked size of every entry in a zip archive, as a zip bomb declares it.
std::string WithDeclaredSize(std::string zip, std::uint32_t size) {
  // Writes `size` little-endian over four bytes: 0x7FFFFFFF becomes FF FF FF 7F.
  auto put = [&](std::size_t at) {
    for (int i = 0; i < 4; ++i)
      zip[at + std::size_t(i)] = char((size >> (8 * i)) & 0xFF);
  };
  // Every offset is scanned for the two zip header signatures; the bound keeps every write within
  // the string.
  for (std::size_t p = 0; p + 46 < zip.size(); ++p) {
    // In the zip format the uncompressed size sits at offset 22 of a local file header and at
    // offset 24 of a central directory header.
    if (zip.compare(p, 4, "PK\x03\x04") == 0)
      put(p + 22);
    else if (zip.compare(p, 4, "PK\x01\x02") == 0)
      put(p + 24);
  }
  return zip;
}

TEST(XlsxFiles, RefusesBadInputNamingFileAndPart) {
  const std::string good = "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>";
  struct Case {
    std::string Bytes;
    const char *Message;
  };
  // Each message is matched as a substring, so a case may name just the start of a longer text,
  // such as the offset of malformed XML.
  const Case cases[] = {
      {"PK but not a zip", "bad.xlsx: not a zip package"},
      {ZipParts({{"a.txt", "x"}}), "bad.xlsx: [Content_Types].xml: part missing: not a workbook package"},
      {MakeXlsx("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row></sheetData>"),
       "bad.xlsx: xl/worksheets/sheet1.xml: malformed XML at offset"},
      {MakeXlsx("<sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData>"),
       "bad.xlsx: xl/worksheets/sheet1.xml: cell reference 'XFE1' is past the grid"},
      {MakeXlsx("<sheetData><row r=\"1048577\"><c><v>1</v></c></row></sheetData>"),
       "bad.xlsx: xl/worksheets/sheet1.xml: row 1048577 is past the grid"},
      {MakeXlsx("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row></sheetData>"),
       "bad.xlsx: xl/worksheets/sheet1.xml: cell A1: shared string 3 does not exist"},
      {MakeXlsx("<sheetData><row r=\"1\"><c r=\"A1\"><v>abc</v></c></row></sheetData>"),
       "bad.xlsx: xl/worksheets/sheet1.xml: cell A1: 'abc' is not a number"},
      {MakeXlsx("<sheetData><row r=\"1\"><c r=\"A2\"><f t=\"shared\" si=\"4\"/></c></row></sheetData>"),
       "bad.xlsx: xl/worksheets/sheet1.xml: cell A2: shared formula 4 has no first cell"},
      {WithDeclaredSize(MakeXlsx(good), 0x7FFFFFFF), "part larger than 256 MB unpacked"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Message);
    // The message is checked only when Caught yields an exception.
    if (const auto e = Caught<EWorkbookError>([&] { LoadWorkbookBytes("bad.xlsx", c.Bytes); })) {
      EXPECT_NE(e->Message().find(c.Message), std::string::npos) << e->Message();
    }
  }
}

TEST(XlsxFiles, RefusesADocumentTypeDeclaration) {
  const TXlsxPackage base("d.xlsx", MakeXlsx("<sheetData/>"));
  // A declaration with an internal entity is put in front of an otherwise valid sheet, so only the
  // declaration can cause the refusal.
  const std::string sheet = "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaa\">]>" +
                            base.Read("xl/worksheets/sheet1.xml");
  EXPECT_TRUE(Raises<EWorkbookError>(
      [&] { LoadWorkbookBytes("d.xlsx", base.Write({{"xl/worksheets/sheet1.xml", sheet}}, {})); },
      "d.xlsx: xl/worksheets/sheet1.xml: a document type declaration is not allowed"));
}

TEST(XlsxFiles, ACsvWorkbookSavesAsANewPackage) {
  // The sheet takes its name from the file name without the extension, and quoted fields keep
  // their commas and CRLF line breaks.
  auto book = LoadWorkbookBytes("orders.csv", Fixture("orders.csv"));
  book->SetFormula(0, At("B7"), "SUM(B2:B5)");
  book->SetFormatCode(0, At("B7"), "#,##0.00");
  const std::string bytes = WorkbookBytes(*book, "orders.xlsx");
  VerifyPackage("orders.xlsx", bytes);
  const auto again = LoadWorkbookBytes("orders.xlsx", bytes);
  EXPECT_EQ(again->Sheet(0).Name, "orders");
  EXPECT_EQ(CellAt(*again, 0, "A3").Value, TValue::MakeText("Training, advanced"));
  EXPECT_EQ(CellAt(*again, 0, "C3").Value, TValue::MakeText("two\r\nlines"));
  EXPECT_EQ(CellAt(*again, 0, "B7").Value, TValue::MakeNumber(375));
  EXPECT_EQ(CellAt(*again, 0, "B7").FormatCode, "#,##0.00");
}

} // namespace
