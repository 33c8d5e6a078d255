#include <gtest/gtest.h>

#include "XlsxFixture.h"
#include "sheet/CalcEngine.h"
#include "sheet/SheetStructure.h"
#include "sheet/WorkbookFile.h"

namespace {

TCellAddr At(const char *name) { return *ParseCellName(name); }

const TCell &CellAt(const TWorkbook &book, int sheet, const char *name) {
  const TCell *cell = book.Sheet(sheet).Find(At(name));
  if (cell == nullptr)
    throw std::runtime_error(std::string("no cell ") + name);
  return *cell;
}

TEST(SheetStructure, ReferencesFollowInsertedRowsAndColumns) {
  TWorkbook book;
  book.AddSheet("Data");
  book.AddSheet("Other Sheet");
  struct Case {
    TStructureOp::TKind Kind;
    int Own;
    const char *Formula;
    const char *Shifted;
  };
  using K = TStructureOp::TKind;
  const Case cases[] = {
      {K::InsertRows, 0, "A1+$A$5+A:A+3:4", "A1+$A$7+A:A+5:6"},
      {K::InsertRows, 0, "SUM(A2:A10)&SUM(A1:B2)", "SUM(A2:A12)&SUM(A1:B2)"},
      {K::InsertRows, 1, "Data!B3+B3+'Other Sheet'!B3", "Data!B5+B3+'Other Sheet'!B3"},
      {K::InsertRows, 0, "A1048575+SUM(A1:A1048576)", "#REF!+SUM(A1:A1048576)"},
      {K::InsertColumns, 0, "C1+$B$1+B:D+1:1", "E1+$B$1+B:F+1:1"},
      {K::InsertColumns, 1, "Data!$C$2*2", "Data!$E$2*2"},
      {K::InsertColumns, 0, "\"C1\"&C1", "\"C1\"&E1"},
  };
  for (const Case &c : cases) {
    // Two rows at row 3, or two columns at column C, on "Data".
    const TStructureOp op{c.Kind, 0, 2, 2};
    EXPECT_EQ(ShiftFormula(book, op, c.Own, c.Formula), c.Shifted) << c.Formula;
  }
}

TEST(SheetStructure, InsertedRowMovesCellsFormulasNamesAndRecalculates) {
  auto book = LoadWorkbookBytes("prices.xlsx", Fixture("prices.xlsx"));
  book->Names.push_back({"Prices_Total", "Prices!$B$5", -1});
  book->Sheet(0).Merges.push_back(*ParseAreaRef("A2:A3"));
  book->Sheet(0).RowHeights[4] = 20;
  book->Sheet(0).Selection = *ParseAreaRef("B3:C4");
  EXPECT_TRUE(InsertRows(*book, 0, 2, 1).empty());
  EXPECT_EQ(CellAt(*book, 0, "A4").Value, TValue::MakeText("Training"));
  EXPECT_EQ(CellAt(*book, 0, "D4").Formula, "B4*(1+C4)");
  EXPECT_EQ(CellAt(*book, 0, "B6").Formula, "SUM(B2:B5)");
  EXPECT_EQ(CellAt(*book, 1, "B1").Formula, "Prices!$B$6");
  EXPECT_EQ(book->Names.back().Formula, "Prices!$B$6");
  EXPECT_EQ(AreaRefText(book->Sheet(0).Merges.back()), "A2:A4");
  EXPECT_EQ(book->Sheet(0).RowHeights.count(5), 1u);
  EXPECT_EQ(AreaRefText(book->Sheet(0).Selection), "B4:C5");
  EXPECT_EQ(book->Sheet(0).Find(At("A3")), nullptr);
  book->SetValue(0, At("B3"), TValue::MakeNumber(25)); // inside the widened sum
  EXPECT_EQ(CellAt(*book, 0, "B6").Value, TValue::MakeNumber(399.5));
  EXPECT_EQ(CellAt(*book, 1, "B1").Value, TValue::MakeNumber(399.5));
  EXPECT_TRUE(book->FormulaCellsMoved);
}

TEST(SheetStructure, SavedAfterInsertingColumnsReadsBackTheSame) {
  TempFolder folder;
  const std::string before = Fixture("prices.xlsx");
  auto book = LoadWorkbookBytes("prices.xlsx", before);
  InsertColumns(*book, 0, 1, 1);
  EXPECT_EQ(CellAt(*book, 0, "E2").Formula, "C2*(1+D2)");
  const std::string file = folder.File("wide.xlsx");
  SaveWorkbook(*book, file);
  const std::string after = TempFolder::Read(file);
  VerifyPackage(file, after);
  const auto again = LoadWorkbook(file);
  struct Case {
    int Sheet;
    const char *Cell;
    const char *Formula;
    double Value;
  };
  const Case cases[] = {{0, "E2", "C2*(1+D2)", 121}, {0, "C5", "SUM(C2:C4)", 374.5}, {0, "E5", "SUM(E2:E4)", 469},
                        {1, "B1", "Prices!$C$5", 374.5}};
  for (const Case &c : cases) {
    EXPECT_EQ(CellAt(*again, c.Sheet, c.Cell).Formula, c.Formula) << c.Cell;
    EXPECT_EQ(CellAt(*again, c.Sheet, c.Cell).Value, TValue::MakeNumber(c.Value)) << c.Cell;
  }
  EXPECT_EQ(CellAt(*again, 0, "F2").FormatCode, "[$-409]mmmm\\ d\", \"yyyy");
  EXPECT_EQ(again->Sheet(0).Find(At("B2")), nullptr);
  const TXlsxPackage a("a", before), b("b", after);
  for (const char *part : {"xl/styles.xml", "xl/sharedStrings.xml", "docProps/app.xml", "xl/workbook.xml"})
    EXPECT_EQ(a.ReadRaw(part), b.ReadRaw(part)) << part;
}

TEST(SheetStructure, FileOnlyReferencesMoveInThePart) {
  const std::string body =
      "<dimension ref=\"A1:C4\"/><sheetViews><sheetView><pane topLeftCell=\"A3\"/>"
      "<selection activeCell=\"B3\" sqref=\"B3:C4 A1\"/></sheetView></sheetViews>"
      "<cols><col min=\"1\" max=\"1\" width=\"5\"/><col min=\"2\" max=\"4\" width=\"9\"/></cols>"
      "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><f t=\"shared\" ref=\"C1:C3\" si=\"0\">A1*2</f><v>2</v></c></row>"
      "<row r=\"2\" spans=\"1:3\"><c r=\"A2\"><v>2</v></c><c r=\"C2\"><f t=\"shared\" si=\"0\"/><v>4</v></c></row>"
      "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"C3\"><f t=\"shared\" si=\"0\"/><v>6</v></c></row></sheetData>"
      "<autoFilter ref=\"A1:C3\"/><mergeCells count=\"1\"><mergeCell ref=\"A3:B4\"/></mergeCells>"
      "<conditionalFormatting sqref=\"A2:A3\"><cfRule type=\"expression\" priority=\"1\"><formula>$A2&gt;$C$1</formula></cfRule></conditionalFormatting>"
      "<dataValidations count=\"1\"><dataValidation type=\"whole\" sqref=\"B2\"><formula1>$A$3</formula1></dataValidation></dataValidations>"
      "<hyperlinks><hyperlink ref=\"A3\" location=\"Data!A1\"/></hyperlinks>";
  auto book = LoadWorkbookBytes("f.xlsx", MakeXlsx(body));
  InsertRows(*book, 0, 1, 2);   // two rows above row 2
  InsertColumns(*book, 0, 1, 1); // one column before B
  const std::string bytes = WorkbookBytes(*book, "f.xlsx");
  VerifyPackage("f.xlsx", bytes);
  const std::string xml = TXlsxPackage("f.xlsx", bytes).Read("xl/worksheets/sheet1.xml");
  const char *const expected[] = {
      "<dimension ref=\"A1:D5\"/>", "<pane topLeftCell=\"A5\"/>", "<selection activeCell=\"C5\" sqref=\"C5:D6 A1\"/>",
      "<col min=\"1\" max=\"1\" width=\"5\"/><col min=\"3\" max=\"5\" width=\"9\"/>",
      "<row r=\"4\"><c r=\"A4\"><v>2</v></c><c r=\"D4\"><f>A4*2</f><v>4</v></c></row>",
      "<c r=\"D5\"><f>A5*2</f><v>6</v></c>", "<autoFilter ref=\"A1:D5\"/>", "<mergeCell ref=\"A5:C6\"/>",
      "<conditionalFormatting sqref=\"A4:A5\">", "<formula>$A4&gt;$D$1</formula>", "sqref=\"C4\"><formula1>$A$5</formula1>",
      "<hyperlink ref=\"A5\" location=\"Data!A1\"/>"};
  for (const char *piece : expected)
    EXPECT_NE(xml.find(piece), std::string::npos) << piece << "\n" << xml;
  const auto again = LoadWorkbookBytes("f.xlsx", bytes);
  EXPECT_EQ(CellAt(*again, 0, "D1").Formula, "A1*2");
  EXPECT_EQ(CellAt(*again, 0, "D5").Formula, "A5*2");
}

// prices.xlsx with its second sheet, "Notes", the active one.
std::string PricesWithNotesActive() {
  const std::string bytes = Fixture("prices.xlsx");
  const TXlsxPackage package("prices.xlsx", bytes);
  std::string workbook = package.Read("xl/workbook.xml");
  const std::size_t at = workbook.find("activeTab=\"0\"");
  if (at == std::string::npos)
    throw std::runtime_error("the fixture names no active tab");
  workbook.replace(at, 13, "activeTab=\"1\"");
  return package.Write({{"xl/workbook.xml", workbook}}, {});
}

TEST(SheetStructure, CopiedSheetStandsAfterItsSheetAndSavesAsANewPart) {
  auto book = LoadWorkbookBytes("prices.xlsx", PricesWithNotesActive());
  ASSERT_EQ(book->ActiveSheet, 1);
  book->Names.push_back({"Rate", "Prices!$C$2", 0});
  book->Names.push_back({"Remark", "Notes!$A$1", 1});
  std::vector<std::string> warnings;
  const int copy = CopySheet(*book, 0, "Prices (2)", warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(copy, 1);
  ASSERT_EQ(book->Sheets.size(), 3u);
  EXPECT_EQ(book->Sheet(2).Name, "Notes");
  EXPECT_EQ(book->ActiveSheet, 2); // the active sheet stays the active one where it now stands
  EXPECT_EQ(book->Names[book->Names.size() - 2].LocalSheet, 2); // Notes' own name followed it
  EXPECT_EQ(book->Names.back().LocalSheet, 1);                  // the copy's own "Rate"
  EXPECT_THROW(CopySheet(*book, 0, "prices", warnings), Exception);
  book->SetValue(copy, At("B2"), TValue::MakeNumber(1000));
  EXPECT_EQ(CellAt(*book, copy, "D2").Value, TValue::MakeNumber(1210));
  EXPECT_EQ(CellAt(*book, 0, "D2").Value, TValue::MakeNumber(121)); // the original stays
  // A second copy, of the last sheet, and rows inserted in the first copy after it was made:
  // the recorded changes name the sheets where they stand now.
  EXPECT_EQ(CopySheet(*book, 2, "Notes (2)", warnings), 3);
  InsertRows(*book, copy, 0, 1);
  EXPECT_EQ(CellAt(*book, copy, "D3").Formula, "B3*(1+C3)");
  const std::string bytes = WorkbookBytes(*book, "copy.xlsx");
  VerifyPackage("copy.xlsx", bytes);
  const auto again = LoadWorkbookBytes("copy.xlsx", bytes);
  struct Case {
    int Sheet;
    const char *Name, *Cell, *Formula;
    double Value;
  };
  const Case cases[] = {{0, "Prices", "D2", "B2*(1+C2)", 121},
                        {1, "Prices (2)", "D3", "B3*(1+C3)", 1210},
                        {2, "Notes", "B1", "Prices!$B$5", 374.5},
                        {3, "Notes (2)", "B1", "Prices!$B$5", 374.5}};
  ASSERT_EQ(again->Sheets.size(), 4u);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(again->Sheet(c.Sheet).Name, c.Name);
    EXPECT_EQ(CellAt(*again, c.Sheet, c.Cell).Formula, c.Formula);
    EXPECT_EQ(CellAt(*again, c.Sheet, c.Cell).Value, TValue::MakeNumber(c.Value));
  }
  EXPECT_EQ(CellAt(*again, 1, "D3").FormatCode, "[$IR£-1809]\\ #,##0.00");
  EXPECT_EQ(CellAt(*again, 1, "A4").Value, TValue::MakeText("Training"));
  EXPECT_EQ(again->ActiveSheet, 2);
  std::vector<std::pair<std::string, int>> names;
  for (const TDefinedName &name : again->Names)
    names.emplace_back(name.Name, name.LocalSheet);
  const std::vector<std::pair<std::string, int>> expected{{"Rate", 0}, {"Remark", 2}, {"Rate", 1}, {"Remark", 3}};
  EXPECT_EQ(names, expected);
}

// A sheet with comments and printer settings: the copy leaves both out, says so, and keeps no link
// to a part it does not have, so the package stays whole.
TEST(SheetStructure, ACopyTellsWhatItLeavesOutAndLinksToNothingItLacks) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string base = MakeXlsx("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"
                                    "<pageSetup paperSize=\"9\" r:id=\"rId1\"/><legacyDrawing r:id=\"rId2\"/>");
  const std::string bytes = TXlsxPackage("s.xlsx", base).Write(
      {{"xl/worksheets/_rels/sheet1.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + rel + "printerSettings\" Target=\"../printerSettings/p1.bin\"/>"
        "<Relationship Id=\"rId2\" Type=\"" + rel + "vmlDrawing\" Target=\"../drawings/v1.vml\"/>"
        "<Relationship Id=\"rId3\" Type=\"" + rel + "comments\" Target=\"../comments1.xml\"/></Relationships>"},
       {"xl/printerSettings/p1.bin", "printer"},
       {"xl/drawings/v1.vml", "<xml/>"},
       {"xl/comments1.xml", "<comments/>"}},
      {});
  auto book = LoadWorkbookBytes("s.xlsx", bytes);
  std::vector<std::string> warnings;
  const int copy = CopySheet(*book, 0, "Data copy", warnings);
  EXPECT_EQ(warnings, std::vector<std::string>{"The copy of the sheet \"Data\" does not have its comments, printer settings."});
  const std::string saved = WorkbookBytes(*book, "s.xlsx");
  VerifyPackage("s.xlsx", saved);
  const TXlsxPackage package("s.xlsx", saved);
  const std::string part = "xl/worksheets/sheet2.xml";
  ASSERT_TRUE(package.Has(part));
  const std::string xml = package.Read(part);
  for (const char *gone : {"r:id", "legacyDrawing"})
    EXPECT_EQ(xml.find(gone), std::string::npos) << gone << " in " << xml;
  EXPECT_NE(xml.find("<pageSetup paperSize=\"9\"/>"), std::string::npos) << xml;
  EXPECT_EQ(LoadWorkbookBytes("s.xlsx", saved)->Sheet(copy).Name, "Data copy");
}

TEST(SheetStructure, RefusesToPushCellsOffTheSheet) {
  TWorkbook book;
  book.AddSheet("Edge");
  book.SetValue(0, {MaxRows - 1, 0}, TValue::MakeNumber(1));
  book.SetValue(0, {0, MaxCols - 2}, TValue::MakeNumber(1));
  EXPECT_THROW(InsertRows(book, 0, 5, 1), Exception);
  EXPECT_NO_THROW(InsertColumns(book, 0, 5, 1));
  EXPECT_THROW(InsertColumns(book, 0, 5, 1), Exception);
  EXPECT_EQ(book.Sheet(0).Find({0, MaxCols - 1})->Value, TValue::MakeNumber(1));
}

} // namespace
