/*
 * Tests the structural edits on a workbook: inserting rows or columns and copying a sheet. Each
 * test builds or loads a workbook and applies InsertRows, InsertColumns or CopySheet. It then
 * checks cells, formulas, defined names, merges, views and values in memory. Many tests also save
 * with WorkbookBytes or SaveWorkbook, check the package with VerifyPackage and load it again. At
 * and CellAt address cells by name. PricesWithNotesActive and WithChartSheet build input packages
 * by editing or assembling workbook XML, and Tabs reads a saved workbook back as one line of tabs,
 * active tab and sheet-local names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "XlsxFixture.h"
#include "sheet/CalcEngine.h"
#include "sheet/SheetStructure.h"
#include "sheet/WorkbookFile.h"
#include "sheet/XmlPart.h"

namespace {

// The parsed address is dereferenced without a check, so only names known to parse are passed in.
TCellAddr At(const char *name) {
  return *ParseCellName(name);
}

// A missing cell throws with the cell's name, so the test fails with a message instead of
// dereferencing null.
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
    // The sheet the formula sits on. On Other Sheet (1) a bare B3 means that sheet's own cell and
    // stays, while Data!B3 moves.
    int Own;
    const char *Formula;
    const char *Shifted;
  };
  using K = TStructureOp::TKind;
  // Insertion moves absolute parts too, unlike translation: $A$5 becomes $A$7. A range that spans
  // row 3 grows (A2:A10 to A2:A12), and one wholly above it stays. A1048575 plus two rows would be
  // row 1048577, past the last row, so it becomes #REF!, while a range ending on the last row
  // keeps its end.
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
  // One row at zero-based index 2, that is above row 3. The list returned must be empty.
  EXPECT_TRUE(InsertRows(*book, 0, 2, 1).empty());
  EXPECT_EQ(CellAt(*book, 0, "A4").Value, TValue::MakeText("Training"));
  // D3's formula, now in D4, follows its moved inputs. The total moves from B5 to B6 and widens
  // from B2:B4 to B2:B5, because the new row lands inside its range.
  EXPECT_EQ(CellAt(*book, 0, "D4").Formula, "B4*(1+C4)");
  EXPECT_EQ(CellAt(*book, 0, "B6").Formula, "SUM(B2:B5)");
  // A reference from the other sheet and a workbook-level name move as well.
  EXPECT_EQ(CellAt(*book, 1, "B1").Formula, "Prices!$B$6");
  EXPECT_EQ(book->Names.back().Formula, "Prices!$B$6");
  // The merge A2:A3 spans the insertion and grows. Row height keys are zero-based, so key 4 (row
  // 5) becomes key 5. The selection moves down whole.
  EXPECT_EQ(AreaRefText(book->Sheet(0).Merges.back()), "A2:A4");
  EXPECT_EQ(book->Sheet(0).RowHeights.count(5), 1u);
  EXPECT_EQ(AreaRefText(book->Sheet(0).Selection), "B4:C5");
  EXPECT_EQ(book->Sheet(0).Find(At("A3")), nullptr);
  book->SetValue(0, At("B3"), TValue::MakeNumber(25)); // inside the widened sum
  // The column's total was 374.5 before any edit, as C5 in the column test below shows. The new 25
  // in B3 makes 399.5, and the value reaches both the moved SUM and the other sheet's reference.
  EXPECT_EQ(CellAt(*book, 0, "B6").Value, TValue::MakeNumber(399.5));
  EXPECT_EQ(CellAt(*book, 1, "B1").Value, TValue::MakeNumber(399.5));
  EXPECT_TRUE(book->FormulaCellsMoved);
}

TEST(SheetStructure, SavedAfterInsertingColumnsReadsBackTheSame) {
  TempFolder folder;
  const std::string before = Fixture("prices.xlsx");
  auto book = LoadWorkbookBytes("prices.xlsx", before);
  // One column at zero-based index 1, so column B onward shifts one column right.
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
  // Each case is checked on the book read back from the saved file, for both the formula text and
  // its value.
  const Case cases[] = {{0, "E2", "C2*(1+D2)", 121},
                        {0, "C5", "SUM(C2:C4)", 374.5},
                        {0, "E5", "SUM(E2:E4)", 469},
                        {1, "B1", "Prices!$C$5", 374.5}};
  for (const Case &c : cases) {
    EXPECT_EQ(CellAt(*again, c.Sheet, c.Cell).Formula, c.Formula) << c.Cell;
    EXPECT_EQ(CellAt(*again, c.Sheet, c.Cell).Value, TValue::MakeNumber(c.Value)) << c.Cell;
  }
  // The date format now sits one column further right, and the vacated B2 holds no cell.
  EXPECT_EQ(CellAt(*again, 0, "F2").FormatCode, "[$-409]mmmm\\ d\", \"yyyy");
  EXPECT_EQ(again->Sheet(0).Find(At("B2")), nullptr);
  const TXlsxPackage a("a", before), b("b", after);
  // These parts must come through byte for byte unchanged by the column insertion.
  for (const char *part : {"xl/styles.xml", "xl/sharedStrings.xml", "docProps/app.xml", "xl/workbook.xml"})
    EXPECT_EQ(a.ReadRaw(part), b.ReadRaw(part)) << part;
}

TEST(SheetStructure, FileOnlyReferencesMoveInThePart) {
  const std::string body =
      "<dimension ref=\"A1:C4\"/><sheetViews><sheetView><pane topLeftCell=\"A3\"/>"
      "<selection activeCell=\"B3\" sqref=\"B3:C4 A1\"/></sheetView></sheetViews>"
      "<cols><col min=\"1\" max=\"1\" width=\"5\"/><col min=\"2\" max=\"4\" width=\"9\"/></cols>"
      "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><f t=\"shared\" ref=\"C1:C3\" "
      "si=\"0\">A1*2</f><v>2</v></c></row>"
      "<row r=\"2\" spans=\"1:3\"><c r=\"A2\"><v>2</v></c><c r=\"C2\"><f t=\"shared\" "
      "si=\"0\"/><v>4</v></c></row>"
      "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"C3\"><f t=\"shared\" "
      "si=\"0\"/><v>6</v></c></row></sheetData>"
      "<autoFilter ref=\"A1:C3\"/><mergeCells count=\"1\"><mergeCell ref=\"A3:B4\"/></mergeCells>"
      "<conditionalFormatting sqref=\"A2:A3\"><cfRule type=\"expression\" "
      "priority=\"1\"><formula>$A2&gt;$C$1</formula></cfRule></conditionalFormatting>"
      "<dataValidations count=\"1\"><dataValidation type=\"whole\" "
      "sqref=\"B2\"><formula1>$A$3</formula1></dataValidation></dataValidations>"
      "<hyperlinks><hyperlink ref=\"A3\" location=\"Data!A1\"/></hyperlinks>";
  auto book = LoadWorkbookBytes("f.xlsx", MakeXlsx(body));
  InsertRows(*book, 0, 1, 2);    // two rows above row 2
  InsertColumns(*book, 0, 1, 1); // one column before B
  const std::string bytes = WorkbookBytes(*book, "f.xlsx");
  VerifyPackage("f.xlsx", bytes);
  const std::string xml = TXlsxPackage("f.xlsx", bytes).Read("xl/worksheets/sheet1.xml");
  // After both edits, rows 2 onward are down two and columns B onward are right one. The dimension
  // is A1:D5, the extent of the moved cells; shifting A1:C4 would have given A1:D6. The col run
  // 2-4 becomes 3-5. The shared formula of C1:C3 is written out as a plain formula per cell, and
  // row 4 carries no spans attribute. The hyperlink's location text is left as it was.
  const char *const expected[] = {
      "<dimension ref=\"A1:D5\"/>",
      "<pane topLeftCell=\"A5\"/>",
      "<selection activeCell=\"C5\" sqref=\"C5:D6 A1\"/>",
      "<col min=\"1\" max=\"1\" width=\"5\"/><col min=\"3\" max=\"5\" width=\"9\"/>",
      "<row r=\"4\"><c r=\"A4\"><v>2</v></c><c r=\"D4\"><f>A4*2</f><v>4</v></c></row>",
      "<c r=\"D5\"><f>A5*2</f><v>6</v></c>",
      "<autoFilter ref=\"A1:D5\"/>",
      "<mergeCell ref=\"A5:C6\"/>",
      "<conditionalFormatting sqref=\"A4:A5\">",
      "<formula>$A4&gt;$D$1</formula>",
      "sqref=\"C4\"><formula1>$A$5</formula1>",
      "<hyperlink ref=\"A5\" location=\"Data!A1\"/>"};
  for (const char *piece : expected)
    EXPECT_NE(xml.find(piece), std::string::npos) << piece << "\n" << xml;
  const auto again = LoadWorkbookBytes("f.xlsx", bytes);
  // After reload, the first cell of the former shared formula keeps A1*2 and the last reads A5*2.
  EXPECT_EQ(CellAt(*again, 0, "D1").Formula, "A1*2");
  EXPECT_EQ(CellAt(*again, 0, "D5").Formula, "A5*2");
}

// prices.xlsx with its second sheet, "Notes", the active one.
std::string PricesWithNotesActive() {
  const std::string bytes = Fixture("prices.xlsx");
  const TXlsxPackage package("prices.xlsx", bytes);
  std::string workbook = package.Read("xl/workbook.xml");
  const std::size_t at = workbook.find("activeTab=\"0\"");
  // Fails loudly if the exact text is gone, rather than running the test with tab 0 still active.
  if (at == std::string::npos)
    throw std::runtime_error("the fixture names no active tab");
  // 13 is the length of activeTab="0", so exactly that text is swapped.
  workbook.replace(at, 13, "activeTab=\"1\"");
  return package.Write({{"xl/workbook.xml", workbook}}, {});
}

TEST(SheetStructure, CopiedSheetStandsAfterItsSheetAndSavesAsANewPart) {
  auto book = LoadWorkbookBytes("prices.xlsx", PricesWithNotesActive());
  // Index 1 is Notes, the second of the two sheets.
  ASSERT_EQ(book->ActiveSheet, 1);
  book->Names.push_back({"Rate", "Prices!$C$2", 0});
  book->Names.push_back({"Remark", "Notes!$A$1", 1});
  std::vector<std::string> warnings;
  // The copy lands right after sheet 0, taking index 1 and pushing Notes to 2.
  const int copy = CopySheet(*book, 0, "Prices (2)", warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(copy, 1);
  ASSERT_EQ(book->Sheets.size(), 3u);
  EXPECT_EQ(book->Sheet(2).Name, "Notes");
  EXPECT_EQ(book->ActiveSheet, 2); // the active sheet stays the active one where it now stands
  EXPECT_EQ(book->Names[book->Names.size() - 2].LocalSheet, 2); // Notes' own name followed it
  EXPECT_EQ(book->Names.back().LocalSheet, 1);                  // the copy's own "Rate"
  // Sheet names clash regardless of case, so prices against Prices is refused.
  EXPECT_THROW(CopySheet(*book, 0, "prices", warnings), Exception);
  book->SetValue(copy, At("B2"), TValue::MakeNumber(1000));
  // 1210 = 1000 × 1.21, so (1+C2) is 1.21 and the original's 121 comes from a B2 of 100. The
  // copy's formula reads the copy's own B2.
  EXPECT_EQ(CellAt(*book, copy, "D2").Value, TValue::MakeNumber(1210));
  EXPECT_EQ(CellAt(*book, 0, "D2").Value, TValue::MakeNumber(121)); // the original stays
  // A second copy, of the last sheet, and rows inserted in the first copy after it was made:
  // the recorded changes name the sheets where they stand now.
  EXPECT_EQ(CopySheet(*book, 2, "Notes (2)", warnings), 3);
  // Row index 0 of the copy, so all of its rows move down one and its D2 becomes D3, on the copy
  // only.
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
  // Notes and its copy still point at Prices, not at the first copy. The copy's moved D3 keeps the
  // 1210 from its B3 of 1000.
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
  // Names keep their stored order, with the copies' names after the originals. Each LocalSheet is
  // a sheet index counted after both copies.
  const std::vector<std::pair<std::string, int>> expected{
      {"Rate", 0}, {"Remark", 2}, {"Rate", 1}, {"Remark", 3}};
  EXPECT_EQ(names, expected);
}

// The copy's own names stand for the copy's cells, as the sheet's own names stand for the sheet's:
// a reference to the copied sheet becomes one to the copy, any other reference stays.
TEST(SheetStructure, ACopysOwnNamesReferToTheCopy) {
  auto book = LoadWorkbookBytes("prices.xlsx", Fixture("prices.xlsx"));
  struct Case {
    const char *Name, *Formula, *OnCopy;
  };
  // Lower shows a sheet name matched regardless of case. The copy's name is written quoted, as 'My
  // Sheet' is.
  const Case cases[] = {
      {"Rate", "Prices!$C$2", "'Prices (2)'!$C$2"},
      {"Span", "Prices!$B$2:$B$4", "'Prices (2)'!$B$2:$B$4"},
      {"Lower", "prices!$A$1", "'Prices (2)'!$A$1"},
      {"Mixed", "SUM(Prices!$B$2,Notes!$B$1)*2", "SUM('Prices (2)'!$B$2,Notes!$B$1)*2"},
      {"Elsewhere", "Notes!$A$1", "Notes!$A$1"},
  };
  // Every case name is local to sheet 0, Prices.
  for (const Case &c : cases)
    book->Names.push_back({c.Name, c.Formula, 0});
  book->Names.push_back({"Everywhere", "Prices!$B$5", -1}); // the workbook's names are not copied
  std::vector<std::string> warnings;
  const int copy = CopySheet(*book, 0, "Prices (2)", warnings);
  const std::string bytes = WorkbookBytes(*book, "copy.xlsx");
  VerifyPackage("copy.xlsx", bytes);
  const auto again = LoadWorkbookBytes("copy.xlsx", bytes);
  // Checked both in memory and after a save and reload.
  for (const TWorkbook *seen : {book.get(), again.get()})
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (seen == book.get() ? " in the workbook" : " read back"));
      std::map<int, std::string> formulas; // sheet -> what the name stands for there
      for (const TDefinedName &name : seen->Names)
        if (name.Name == c.Name)
          formulas[name.LocalSheet] = name.Formula;
      // Exactly two entries are expected: the original on sheet 0 and one on the copy, with no
      // other sheet getting the name.
      EXPECT_EQ(formulas, (std::map<int, std::string>{{0, c.Formula}, {copy, c.OnCopy}}));
    }
  // The workbook-level name is present once after reload, not duplicated for the copy.
  EXPECT_EQ(std::count_if(again->Names.begin(), again->Names.end(),
                          [](const TDefinedName &name) { return name.Name == "Everywhere"; }),
            1);
}

// A workbook of two worksheets, "Data" and "Notes", with a chart sheet "Chart" between them,
// the tab at `activeTab` active; each worksheet has a name of its own.
std::string WithChartSheet(int activeTab) {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // Only the tab equal to activeTab gets tabSelected in its view, so the sheet parts agree with
  // the workbook's activeTab.
  auto sheetView = [activeTab](int tab) {
    return std::string("<sheetViews><sheetView ") + (tab == activeTab ? "tabSelected=\"1\" " : "") +
           "workbookViewId=\"0\"/></sheetViews>";
  };
  // The chart sheet has its own part and relationship type. The workbook's localSheetId values
  // count the chart tab, so 0 is Data and 2 is Notes.
  return ZipParts({
      {"[Content_Types].xml",
       "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
      {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" +
                          rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook " + ns + "><bookViews><workbookView activeTab=\"" +
                              std::to_string(activeTab) +
                              "\"/></bookViews><sheets>"
                              "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Chart\" "
                              "sheetId=\"2\" r:id=\"rId2\"/>"
                              "<sheet name=\"Notes\" sheetId=\"3\" r:id=\"rId3\"/></sheets><definedNames>"
                              "<definedName name=\"Here\" localSheetId=\"0\">Data!$A$1</definedName>"
                              "<definedName name=\"Here\" "
                              "localSheetId=\"2\">Notes!$A$1</definedName></definedNames></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel +
           "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"" +
           rel +
           "chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId3\" Type=\"" +
           rel + "worksheet\" Target=\"worksheets/sheet2.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet " + ns + ">" + sheetView(0) +
           "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>"},
      {"xl/chartsheets/sheet1.xml", "<chartsheet " + ns + ">" + sheetView(1) + "</chartsheet>"},
      {"xl/worksheets/sheet2.xml",
       "<worksheet " + ns + ">" + sheetView(2) +
           "<sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c></row></sheetData></worksheet>"},
  });
}

// The tabs of a saved workbook in order, the active one in brackets, each own name after its tab.
std::string Tabs(const std::string &bytes) {
  const TXmlPart workbook(TXlsxPackage("c.xlsx", bytes), "xl/workbook.xml");
  // A missing activeTab reads as 0.
  const int active =
      workbook.Root().child("bookViews").child("workbookView").attribute("activeTab").as_int(0);
  std::vector<std::string> tabs;
  for (pugi::xml_node sheet : workbook.Root().child("sheets").children("sheet")) {
    const std::string name = sheet.attribute("name").value();
    // The bracket goes by position in the sheets list, which counts chart sheets.
    tabs.push_back(int(tabs.size()) == active ? "[" + name + "]" : name);
  }
  for (pugi::xml_node name : workbook.Root().child("definedNames").children("definedName"))
    if (name.attribute("localSheetId"))
      tabs.at(std::size_t(name.attribute("localSheetId").as_int(-1))) +=
          std::string("{") + name.text().get() + "}";
  std::string text;
  for (const std::string &tab : tabs)
    text += (text.empty() ? "" : " ") + tab;
  return text;
}

// A chart sheet takes a place among the tabs: the active tab and a name's sheet count it, and a
// copy goes right after its sheet, before a chart sheet that followed it.
TEST(SheetStructure, AChartSheetKeepsItsPlaceAmongTheTabs) {
  struct Case {
    int ActiveTab;
    int Copied;      // worksheet copied, -1 for none
    int ActiveSheet; // the worksheet read as active
    const char *Saved;
  };
  // With tab 2 active, Notes is worksheet 1 in the book; after copying Data it is worksheet 2 and
  // is still the saved active tab. In the last case the chart tab is active: ActiveSheet ends at
  // 2, Notes after the copy, while the saved file keeps the chart tab active.
  const Case cases[] = {
      {2, -1, 1, "Data{Data!$A$1} Chart [Notes]{Notes!$A$1}"},
      {2, 0, 2, "Data{Data!$A$1} Data (2){'Data (2)'!$A$1} Chart [Notes]{Notes!$A$1}"},
      {0, 1, 0, "[Data]{Data!$A$1} Chart Notes{Notes!$A$1} Notes (2){'Notes (2)'!$A$1}"},
      {1, 0, 2, "Data{Data!$A$1} Data (2){'Data (2)'!$A$1} [Chart] Notes{Notes!$A$1}"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("active tab " + std::to_string(c.ActiveTab) + ", copied " + std::to_string(c.Copied));
    auto book = LoadWorkbookBytes("c.xlsx", WithChartSheet(c.ActiveTab));
    // The chart sheet is not among the book's sheets, so past it tab indexes and sheet indexes
    // differ.
    ASSERT_EQ(book->Sheets.size(), 2u);
    std::vector<std::pair<std::string, int>> names;
    for (const TDefinedName &name : book->Names)
      names.emplace_back(name.Formula, name.LocalSheet);
    // Notes' localSheetId 2 is read as worksheet 1.
    EXPECT_EQ(names, (std::vector<std::pair<std::string, int>>{{"Data!$A$1", 0}, {"Notes!$A$1", 1}}));
    for (int sheet : {0, 1}) // each sheet's own name stands for its own cell
      book->SetFormula(sheet, At("B1"), "Here*10");
    // Data's A1 is 1 and Notes' A1 is 2, so the same formula gives 10 and 20.
    EXPECT_EQ(CellAt(*book, 0, "B1").Value, TValue::MakeNumber(10));
    EXPECT_EQ(CellAt(*book, 1, "B1").Value, TValue::MakeNumber(20));
    std::vector<std::string> warnings;
    if (c.Copied >= 0)
      CopySheet(*book, c.Copied, book->Sheet(c.Copied).Name + " (2)", warnings);
    EXPECT_EQ(book->ActiveSheet, c.ActiveSheet);
    const std::string bytes = WorkbookBytes(*book, "c.xlsx");
    VerifyPackage("c.xlsx", bytes);
    EXPECT_EQ(Tabs(bytes), c.Saved);
    const auto again = LoadWorkbookBytes("c.xlsx", bytes);
    EXPECT_EQ(again->ActiveSheet, c.ActiveSheet);
    for (std::size_t i = 0; i < again->Sheets.size(); ++i)
      EXPECT_EQ(again->Sheet(int(i)).Name, book->Sheet(int(i)).Name);
  }
}

// A name of the chart sheet itself: the host keeps it for the chart sheet, which it does not
// model, so it stands for nothing on the worksheets and is saved where the chart sheet now is.
TEST(SheetStructure, AChartSheetsOwnNameStaysWithIt) {
  const std::string plain = WithChartSheet(0);
  const TXlsxPackage package("c.xlsx", plain);
  std::string workbook = package.Read("xl/workbook.xml");
  // Inserts a name local to tab 1, the chart sheet, before the list closes.
  workbook.replace(workbook.find("</definedNames>"), 0,
                   "<definedName name=\"Shown\" localSheetId=\"1\">Notes!$A$1</definedName>");
  auto book = LoadWorkbookBytes("c.xlsx", package.Write({{"xl/workbook.xml", workbook}}, {}));
  ASSERT_EQ(book->Names.size(), 3u);
  EXPECT_EQ(book->Names.back().LocalSheet, ChartSheetName(1));
  book->SetFormula(0, At("B1"), "Shown*3"); // as a name that does not exist, not Notes!A1 * 3
  book->SetFormula(0, At("B2"), "Nowhere*3");
  // Both cells must hold the same value, so Shown resolves like the unknown name Nowhere. 6 would
  // be Notes' A1 of 2 times 3.
  EXPECT_EQ(CellAt(*book, 0, "B1").Value, CellAt(*book, 0, "B2").Value);
  EXPECT_NE(CellAt(*book, 0, "B1").Value, TValue::MakeNumber(6));
  std::vector<std::string> warnings;
  CopySheet(*book, 0, "Data (2)", warnings);
  const std::string bytes = WorkbookBytes(*book, "c.xlsx");
  VerifyPackage("c.xlsx", bytes);
  // After Data is copied, the chart is tab 2 and its name is saved there.
  EXPECT_EQ(Tabs(bytes), "[Data]{Data!$A$1} Data (2){'Data (2)'!$A$1} Chart{Notes!$A$1} Notes{Notes!$A$1}");
  const auto again = LoadWorkbookBytes("c.xlsx", bytes);
  std::vector<int> sheets;
  for (const TDefinedName &name : again->Names)
    sheets.push_back(name.LocalSheet);
  // Names come in stored order: Data's, then Notes' (now worksheet 2), then the chart's at tab 2,
  // then the copy's at worksheet 1.
  EXPECT_EQ(sheets, (std::vector<int>{0, 2, ChartSheetName(2), 1}));
}

// The sheet made active is the active tab of the saved file, and only its view says it is selected:
// the parts of the sheets not otherwise changed differ from the file's in that flag alone.
TEST(SheetStructure, TheSheetMadeActiveIsTheSavedActiveTab) {
  struct Case {
    const char *What;
    std::string Bytes;
    int Copied, Active; // the sheet copied (-1 for none), the sheet made active afterwards
    const char *Tabs;
    std::vector<std::pair<std::string, std::string>> Flags; // part -> its view's tabSelected when saved
  };
  const std::string prices = Fixture("prices.xlsx");
  const char *const data = "xl/worksheets/sheet1.xml", *const chart = "xl/chartsheets/sheet1.xml",
                    *const notes = "xl/worksheets/sheet2.xml", *const copy = "xl/worksheets/sheet3.xml";
  // Flags hold the tabSelected text as saved, empty when the attribute is absent.
  const Case cases[] = {
      {"the copy of the active sheet",
       prices,
       0,
       1,
       "Prices [Prices (2)] Notes",
       {{data, "false"}, {notes, "false"}, {copy, "1"}}},
      {"another sheet, nothing copied", prices, -1, 1, "Prices [Notes]", {{data, "false"}, {notes, "true"}}},
      {"the copy, a chart sheet active",
       WithChartSheet(1),
       0,
       1,
       "Data{Data!$A$1} [Data (2)]{'Data (2)'!$A$1} Chart Notes{Notes!$A$1}",
       {{data, ""}, {chart, "0"}, {notes, ""}, {copy, "1"}}},
      {"the sheet after the chart sheet",
       WithChartSheet(0),
       -1,
       1,
       "Data{Data!$A$1} Chart [Notes]{Notes!$A$1}",
       {{data, "0"}, {chart, ""}, {notes, "1"}}},
  };
  // Reads the tabSelected of a part's first sheetView, empty when absent.
  auto flag = [](const std::string &xml) {
    const TXmlPart part("c.xlsx", "part", xml);
    return std::string(part.Root().child("sheetViews").child("sheetView").attribute("tabSelected").value());
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    auto book = LoadWorkbookBytes("c.xlsx", c.Bytes);
    std::vector<std::string> warnings;
    if (c.Copied >= 0)
      CopySheet(*book, c.Copied, book->Sheet(c.Copied).Name + " (2)", warnings);
    // Set directly after any copy, so the index counts the copy.
    book->ActiveSheet = c.Active;
    const std::string bytes = WorkbookBytes(*book, "c.xlsx");
    VerifyPackage("c.xlsx", bytes);
    EXPECT_EQ(Tabs(bytes), c.Tabs);
    const TXlsxPackage before("before", c.Bytes), after("after", bytes);
    for (const auto &[part, selected] : c.Flags) {
      SCOPED_TRACE(part);
      const std::string xml = after.Read(part);
      EXPECT_EQ(flag(xml), selected);
      if (!before.Has(part))
        continue; // the copy's part is new
      // Put the flag back as the file had it: every other byte is the file's.
      std::string restored = xml;
      const std::string was = flag(before.Read(part));
      // Only a changed flag is put back. The written attribute is replaced by the file's, or
      // removed with its leading space when the file had none. The whole part must then equal the
      // file's.
      if (selected != was) {
        const std::string written = "tabSelected=\"" + selected + "\"";
        const std::size_t at = restored.find(written);
        ASSERT_NE(at, std::string::npos) << xml;
        restored.replace(at, written.size(), was.empty() ? "" : "tabSelected=\"" + was + "\"");
        if (was.empty() && restored[at - 1] == ' ')
          restored.erase(at - 1, 1);
      }
      EXPECT_EQ(restored, before.Read(part));
    }
    // The active sheet set before saving is the one read back.
    EXPECT_EQ(LoadWorkbookBytes("c.xlsx", bytes)->ActiveSheet, c.Active);
  }
}

// A formula of the copied sheet that names its own sheet names the copy in the copy, and follows
// the copy's cells; one naming another sheet stays.
TEST(SheetStructure, ACopysFormulasNamingTheirOwnSheetReferToTheCopy) {
  TWorkbook book;
  book.AddSheet("Data");
  book.AddSheet("Other");
  book.SetValue(0, At("A1"), TValue::MakeNumber(2));
  book.SetValue(1, At("A1"), TValue::MakeNumber(7));
  struct Case {
    const char *Cell, *Formula, *OnCopy;
    double Original, Copy; // the values once the copy's A1 is 5
  };
  // Data's A1 is 2 and Other's A1 is 7, and the copy's A1 is set to 5. B2 gives 2+7=9 on Data and
  // 5+7=12 on the copy. The lower-case data! is rewritten too.
  const Case cases[] = {
      {"B1", "Data!A1*10", "'Data (2)'!A1*10", 20, 50},
      {"B2", "SUM(data!$A$1:A1)+Other!A1", "SUM('Data (2)'!$A$1:A1)+Other!A1", 9, 12},
      {"B3", "A1+1", "A1+1", 3, 6},
  };
  for (const Case &c : cases)
    book.SetFormula(0, At(c.Cell), c.Formula);
  std::vector<std::string> warnings;
  const int copy = CopySheet(book, 0, "Data (2)", warnings);
  book.SetValue(copy, At("A1"), TValue::MakeNumber(5));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Formula);
    // The original's formulas stay as written.
    EXPECT_EQ(CellAt(book, 0, c.Cell).Formula, c.Formula);
    EXPECT_EQ(CellAt(book, copy, c.Cell).Formula, c.OnCopy);
    EXPECT_EQ(CellAt(book, 0, c.Cell).Value, TValue::MakeNumber(c.Original));
    EXPECT_EQ(CellAt(book, copy, c.Cell).Value, TValue::MakeNumber(c.Copy));
  }
}

// A sheet with comments and printer settings: the copy leaves both out, says so, and keeps no link
// to a part it does not have, so the package stays whole.
TEST(SheetStructure, ACopyTellsWhatItLeavesOutAndLinksToNothingItLacks) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string base =
      MakeXlsx("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"
               "<pageSetup paperSize=\"9\" r:id=\"rId1\"/><legacyDrawing r:id=\"rId2\"/>");
  // The sheet's relationships name printer settings, a VML drawing and comments, while the sheet
  // XML itself links only the first two.
  const std::string bytes =
      TXlsxPackage("s.xlsx", base)
          .Write({{"xl/worksheets/_rels/sheet1.xml.rels",
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rId1\" Type=\"" +
                       rel +
                       "printerSettings\" Target=\"../printerSettings/p1.bin\"/>"
                       "<Relationship Id=\"rId2\" Type=\"" +
                       rel +
                       "vmlDrawing\" Target=\"../drawings/v1.vml\"/>"
                       "<Relationship Id=\"rId3\" Type=\"" +
                       rel + "comments\" Target=\"../comments1.xml\"/></Relationships>"},
                  {"xl/printerSettings/p1.bin", "printer"},
                  {"xl/drawings/v1.vml", "<xml/>"},
                  {"xl/comments1.xml", "<comments/>"}},
                 {});
  auto book = LoadWorkbookBytes("s.xlsx", bytes);
  std::vector<std::string> warnings;
  const int copy = CopySheet(*book, 0, "Data copy", warnings);
  // One warning lists everything left out.
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "The copy of the sheet \"Data\" does not have its comments, printer settings."});
  const std::string saved = WorkbookBytes(*book, "s.xlsx");
  VerifyPackage("s.xlsx", saved);
  const TXlsxPackage package("s.xlsx", saved);
  // The copy is saved as the next worksheet part.
  const std::string part = "xl/worksheets/sheet2.xml";
  ASSERT_TRUE(package.Has(part));
  const std::string xml = package.Read(part);
  // The copy's XML keeps no relationship id and no legacy drawing element. Its pageSetup stays,
  // only without the r:id.
  for (const char *gone : {"r:id", "legacyDrawing"})
    EXPECT_EQ(xml.find(gone), std::string::npos) << gone << " in " << xml;
  EXPECT_NE(xml.find("<pageSetup paperSize=\"9\"/>"), std::string::npos) << xml;
  EXPECT_EQ(LoadWorkbookBytes("s.xlsx", saved)->Sheet(copy).Name, "Data copy");
}

TEST(SheetStructure, RefusesToPushCellsOffTheSheet) {
  TWorkbook book;
  book.AddSheet("Edge");
  // Addresses are {row, column}, zero-based. The first cell sits on the last row and the second
  // one column before the last.
  book.SetValue(0, {MaxRows - 1, 0}, TValue::MakeNumber(1));
  book.SetValue(0, {0, MaxCols - 2}, TValue::MakeNumber(1));
  // Any row insertion above the last row would push the first cell off, so it is refused.
  EXPECT_THROW(InsertRows(book, 0, 5, 1), Exception);
  // One column still fits, and the second cell moves to the last column.
  EXPECT_NO_THROW(InsertColumns(book, 0, 5, 1));
  EXPECT_THROW(InsertColumns(book, 0, 5, 1), Exception);
  // The refused second insertion left the cell where the first one put it.
  EXPECT_EQ(book.Sheet(0).Find({0, MaxCols - 1})->Value, TValue::MakeNumber(1));
}

} // namespace
