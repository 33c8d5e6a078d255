// A conversion run of the spreadsheet side through NsServer.so: the options asked in its dialog
// (answered with the keyboard), the numbers of a selection converted in place, on a copy of the
// sheet or into new columns, their formats and those of dependent formulas rewritten, everything
// else left as it was; the fixture workbooks written back and read again; undo of a whole run.
#include "sheetaddin/SheetMacro.h"

#include "com/ObjectCreation.h"
#include "sheet/WorkbookFile.h"
#include "sheet/XlsxPackage.h"

#include "QtTestUi.h"

#include "../support/ClassesScope.h"
#include "../support/Keyboard.h"
#include "../support/ExpectCells.h"
#include "../support/SelectedTab.h"
#include "AddinFixture.h"
#include "ModalWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

namespace {

// The user picks the target unit and the mode in the options dialog, then presses OK or Cancel;
// then, when `insert` names a key, the question before inserting comes and gets that key.
void AnswerOptions(const QString &to, const QString &mode, bool ok, std::optional<Qt::Key> insert = {}) {
  WhenModal([=](QWidget &d) {
    keyboard::Activate(d);
    keyboard::Choose(Control<QComboBox>(d, "dbcbAppend"), to);
    keyboard::Choose(Control<QComboBox>(d, "cbxConvertMode"), mode);
    keyboard::Click(Control<QPushButton>(d, ok ? "btnClose" : "BitBtn2"));
    if (insert)
      WhenModal([key = *insert](QWidget &question) {
        keyboard::Activate(question);
        EXPECT_EQ("Insert Row/Column", question.windowTitle().toStdString());
        keyboard::Press(key);
      });
  });
}

TCellAddr At(const char *name) {
  return *ParseCellName(name);
}

struct SheetMacroTest : ::testing::Test {
  AddinDataFolder Folder;
  ClassesScope Classes{Folder.Folder.File("classes")};
  TOleObject Converter;
  std::unique_ptr<TWorkbook> Book;

  void SetUp() override {
    EnsureTestApplication();
    RegisterServerLibrary(NSSERVER_LIBRARY);
    Start();
  }

  // A fresh object, loaded, and a fresh workbook.
  void Start() {
    Converter = TOleObject(CreateOleObject("NsServer.Converter"));
    Converter.Call("Load");
    Book = std::make_unique<TWorkbook>();
    Book->AddSheet("Prices");
    Book->AddSheet("Totals");
    Cell(0, "A1", TValue::MakeText("Licence"), "General");
    Cell(0, "B1", TValue::MakeNumber(100), "\\$#,##0.00");
    Cell(0, "B2", TValue::MakeNumber(0), "\\$#,##0.00");
    Formula(0, "B3", "B1*2", "\"$\"#,##0.00");
    Cell(0, "B4", TValue::MakeNumber(0.5), "0.00%");
    Cell(0, "B5", TValue::MakeNumber(45000), "yyyy-mm-dd");
    Cell(0, "B6", TValue::MakeBoolean(true), "General");
    Cell(0, "B7", TValue::MakeNumber(1e-7), "0.0000000");
    Formula(0, "C1", "B1+1", "#,##0.00");  // a dependent without a currency: keeps its format
    Formula(0, "C2", "B1", "[$USD] 0.00"); // one showing a currency
    Formula(1, "A1", "Prices!B1*3", "$0"); // on another sheet
  }

  void Cell(int sheet, const char *name, TValue value, const char *format) {
    Book->SetValue(sheet, At(name), std::move(value));
    Book->SetFormatCode(sheet, At(name), format);
  }
  void Formula(int sheet, const char *name, const char *formula, const char *format) {
    Book->SetFormula(sheet, At(name), formula);
    Book->SetFormatCode(sheet, At(name), format);
  }
  const TCell &Get(int sheet, const char *name) { return Book->Sheet(sheet).At(At(name)); }
};

TEST_F(SheetMacroTest, OptionsAskedInTheDialog) {
  AnswerOptions("Deutsche Mark", "Create New Sheet", false);
  EXPECT_FALSE(AskRunOptions(Converter).has_value());
  AnswerOptions("Deutsche Mark", "Create New Sheet", true);
  const auto options = AskRunOptions(Converter);
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(TRunMode::NewSheet, options->Mode);
  EXPECT_TRUE(options->ConvertDependencies);
  EXPECT_EQ(TVariant(false), Converter.Get("ShowOptions")); // off again for the cells
}

// With every dependent converted, or only those in the selection.
class SheetMacroDependents : public SheetMacroTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SheetMacroDependents, SelectionConvertedInPlaceWithItsDependents) {
  const bool all = GetParam();
  struct Expected {
    int Sheet;
    const char *Cell;
    double Value;
    const char *Format; // with every dependent / with those in the selection only
    const char *FormatSelectionOnly;
  };
  const Expected cells[] = {
      {0, "B1", 248.34, "[$DM]#,##0.00", "[$DM]#,##0.00"},
      {0, "B2", 0, "[$DM]#,##0.00", "[$DM]#,##0.00"},
      {0, "B3", 496.68, "[$DM]#,##0.00", "[$DM]#,##0.00"}, // formula kept, value follows
      {0, "B4", 0.5, "0.00%", "0.00%"},                    // a ratio
      {0, "B5", 45000, "yyyy-mm-dd", "yyyy-mm-dd"},        // a date
      {0, "B6", 1, "General", "General"},                  // a Boolean
      {0, "B7", 0, "0.0000000", "0.0000000"},              // converted, shown with 2 decimals
      {0, "C1", 249.34, "#,##0.00", "#,##0.00"},
      {0, "C2", 248.34, "[$DM] 0.00", "[$USD] 0.00"},
      {1, "A1", 745.02, "[$DM]0", "$0"},
  };
  AnswerOptions("Deutsche Mark", "Convert Selection", true);
  ASSERT_TRUE(AskRunOptions(Converter).has_value());
  TOleSheetConverter converter(Converter);
  const auto changes =
      RunConversion(*Book, {0, At("B1"), At("B7")}, converter, {TRunMode::InPlace, all}).Changes;
  for (const Expected &e : cells) {
    SCOPED_TRACE(e.Cell);
    const TCell &cell = Get(e.Sheet, e.Cell);
    EXPECT_NEAR(e.Value, cell.Value.Number, 1e-9);
    EXPECT_EQ(all ? e.Format : e.FormatSelectionOnly, cell.FormatCode);
  }
  EXPECT_EQ("B1*2", Get(0, "B3").Formula);
  EXPECT_EQ("Licence", Get(0, "A1").Value.Text);
  // B1, B2, B3 and B7 converted; C1, C2 and Totals!A1 depend on them, outside the selection.
  ASSERT_EQ(all ? 7u : 4u, changes.size());
  EXPECT_EQ(100, changes[0].Before.Number);
  EXPECT_NEAR(248.34, changes[0].After.Number, 1e-9);
  EXPECT_EQ("[$DM]#,##0.00", changes[0].Format);
  for (std::size_t i = 0; i < changes.size(); ++i)
    EXPECT_EQ(i >= 4, changes[i].Dependent) << i;
}

INSTANTIATE_TEST_SUITE_P(Dependents, SheetMacroDependents, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "Every" : "InTheSelection";
                         });

std::string WorkbookFile(const char *name) {
  return std::string(VALUTRIX_WORKBOOKS_DIR) + "/" + name;
}

// Every cell of every sheet: value, formula and format, for comparing two workbooks.
std::string Contents(const TWorkbook &book) {
  std::string text;
  for (const auto &sheet : book.Sheets) {
    text += "[" + sheet->Name + "]\n";
    for (const auto &[key, cell] : sheet->Cells)
      text += CellName(TCellAddr::FromKey(key)) + " " + CellKindName(cell.Kind()) + " " +
              std::to_string(cell.Value.Number) + " " + cell.Value.Text + " =" + cell.Formula + " " +
              cell.FormatCode + "\n";
  }
  return text;
}

// prices.xlsx, its column of prices B2:B5 (three amounts and their sum) converted from the mode's
// Irish pounds to Deutsche Mark in each mode: the cells in memory, then the file written, every
// part the run did not reach byte for byte as it was, and read again; then undo gives back the
// workbook as it was read.
struct TPricesCase {
  const char *Mode;
  std::vector<std::string> Sheets;
  std::vector<ExpectedCell> Cells;
  std::size_t Changes, Dependents;
  std::vector<const char *> SameParts;
  const char *Unselected = nullptr; // a part whose sheet is no longer the selected tab, else the same
};

void PrintTo(const TPricesCase &c, std::ostream *out) {
  *out << c.Mode;
}

std::vector<TPricesCase> PricesCases() {
  const char *const ir = "[$IR£-1809]\\ #,##0.00";
  const char *const dm = "[$DM]\\ #,##0.00";
  const char *const dmPlain = "[$DM]#,##0.00";
  const char *const dmRed = "[$DM]#,##0.00;[RED]\"-\"[$DM]#,##0.00";
  return {
      {"Convert Selection",
       {"Prices", "Notes"},
       {{"Prices", "B2", "", 248.34, dm},
        {"Prices", "B3", "", 869.19, dmPlain},
        {"Prices", "B4", "", -187.5, dmRed},
        {"Prices", "B5", "SUM(B2:B4)", 930.03, "#,##0.00"},
        {"Prices", "C2", "", 0.21, "0.00%"},
        {"Prices", "D2", "B2*(1+C2)", 300.4914, dm}, // dependents: currency formats get the symbol
        {"Prices", "D4", "B4*(1+C4)", -187.5, dmRed},
        {"Prices", "D5", "SUM(D2:D4)", 1164.7113, "#,##0.00"},
        {"Notes", "B1", "Prices!$B$5", 930.03, "#,##0.00"}},
       9,
       5,
       {"xl/sharedStrings.xml", "docProps/app.xml", "docProps/core.xml", "xl/workbook.xml"}},
      {"Create New Sheet",
       {"Prices", "Prices DM", "Notes"},
       {{"Prices", "B2", "", 100, ir},
        {"Prices", "D2", "B2*(1+C2)", 121, ir},
        {"Prices DM", "B2", "", 248.34, dm},
        {"Prices DM", "B4", "", -187.5, dmRed},
        {"Prices DM", "B5", "SUM(B2:B4)", 930.03, "#,##0.00"},
        {"Prices DM", "D2", "B2*(1+C2)", 300.4914, dm},
        {"Prices DM", "D5", "SUM(D2:D4)", 1164.7113, "#,##0.00"},
        {"Notes", "B1", "Prices!$B$5", 374.5, "#,##0.00"}},
       8,
       4,
       {"xl/sharedStrings.xml", "docProps/app.xml", "xl/worksheets/sheet2.xml"},
       "xl/worksheets/sheet1.xml"},
      {"Insert A New Row/Column",
       {"Prices", "Notes"},
       {{"Prices", "B2", "", 100, ir},
        {"Prices", "C2", "", 248.34, dm},
        {"Prices", "C3", "", 869.19, dmPlain},
        {"Prices", "C4", "", -187.5, dmRed},
        {"Prices", "C5", "", 930.03, "#,##0.00"}, // the sum's value, as a constant
        {"Prices", "D2", "", 0.21, "0.00%"},
        {"Prices", "E2", "B2*(1+D2)", 121, ir}, // references moved with their cells
        {"Prices", "E5", "SUM(E2:E4)", 469, "#,##0.00"},
        {"Notes", "B1", "Prices!$B$5", 374.5, "#,##0.00"}},
       4,
       0,
       {"xl/sharedStrings.xml", "docProps/app.xml", "xl/worksheets/sheet2.xml"}},
  };
}

class SheetMacroPrices : public SheetMacroTest, public ::testing::WithParamInterface<TPricesCase> {};

TEST_P(SheetMacroPrices, EachModeOnThePricesWorkbookWritesBackAndReadsAgain) {
  const TPricesCase &c = GetParam();
  TempFolder folder;
  const std::string original = TempFolder::Read(WorkbookFile("prices.xlsx"));
  const std::string asRead = Contents(*LoadWorkbookBytes("prices.xlsx", original));
  Book = LoadWorkbookBytes("prices.xlsx", original);
  TUndoStack undo(*Book);
  const bool insert = std::string(c.Mode) == "Insert A New Row/Column";
  AnswerOptions("Deutsche Mark", c.Mode, true, insert ? std::optional(Qt::Key_Return) : std::nullopt);
  const auto options = AskRunOptions(Converter);
  ASSERT_TRUE(options.has_value());
  TOleSheetConverter converter(Converter);
  const TRunResult result = RunConversion(*Book, {0, At("B2"), At("B5")}, converter, *options, &undo);
  EXPECT_FALSE(result.Stopped);
  EXPECT_TRUE(result.Warnings.empty());
  EXPECT_EQ(c.Changes, result.Changes.size());
  EXPECT_EQ(c.Dependents, std::size_t(std::count_if(result.Changes.begin(), result.Changes.end(),
                                                    [](const TCellChange &x) { return x.Dependent; })));
  std::vector<std::string> sheets;
  for (const auto &sheet : Book->Sheets)
    sheets.push_back(sheet->Name);
  EXPECT_EQ(c.Sheets, sheets);
  EXPECT_EQ(c.Sheets[std::size_t(result.Sheet)], c.Sheets[std::size_t(Book->ActiveSheet)]);
  ExpectCells(*Book, c.Cells);

  const std::string file = folder.File("converted.xlsx");
  SaveWorkbook(*Book, file);
  const std::string bytes = TempFolder::Read(file);
  VerifyPackage(file, bytes);
  const TXlsxPackage before("prices.xlsx", original), after(file, bytes);
  for (const char *part : c.SameParts)
    EXPECT_EQ(before.ReadRaw(part), after.ReadRaw(part)) << part;
  if (c.Unselected != nullptr) {
    EXPECT_EQ(before.Read(c.Unselected), SelectedAgain(after.Read(c.Unselected))) << c.Unselected;
  }
  const auto again = LoadWorkbook(file);
  EXPECT_EQ(again->ActiveSheet, Book->ActiveSheet); // the copy of a new sheet's run is the active tab
  std::vector<std::string> sheetsAgain;
  for (const auto &sheet : again->Sheets)
    sheetsAgain.push_back(sheet->Name);
  EXPECT_EQ(c.Sheets, sheetsAgain);
  ExpectCells(*again, c.Cells);

  ASSERT_TRUE(undo.CanUndo());
  undo.Undo();
  EXPECT_FALSE(undo.CanUndo()); // the run was one step
  EXPECT_EQ(asRead, Contents(*Book));
}

INSTANTIATE_TEST_SUITE_P(Modes, SheetMacroPrices, ::testing::ValuesIn(PricesCases()),
                         [](const ::testing::TestParamInfo<TPricesCase> &info) {
                           std::string name;
                           for (const char *m = info.param.Mode; *m != 0; ++m)
                             if (std::isalnum(static_cast<unsigned char>(*m)))
                               name += *m;
                           return name;
                         });

// formats.xlsx: a value under each of 35 formats a spreadsheet program wrote. Converted in place:
// every number but ratios, dates and times (and the text); the formats' currency signs become the
// target's, wherever the format writes them; a currency written as text stays. Written back and
// read again, the workbook holds what the run left in memory.
TEST_F(SheetMacroTest, EveryFormatOfTheFormatsWorkbook) {
  Book = LoadWorkbook(WorkbookFile("formats.xlsx"));
  AnswerOptions("Deutsche Mark", "Convert Selection", true);
  const auto options = AskRunOptions(Converter);
  ASSERT_TRUE(options.has_value());
  TOleSheetConverter converter(Converter);
  const TRunResult result = RunConversion(*Book, {0, At("B1"), At("B35")}, converter, *options);
  std::set<int> rows;
  for (const TCellChange &change : result.Changes)
    rows.insert(change.Cell.Addr.Row + 1);
  const std::set<int> kept = {7, 20, 23, 24, 25, 26, 27, 28, 29, 32, 33}; // %, text, dates and times
  for (int row = 1; row <= 35; ++row)
    EXPECT_EQ(!kept.count(row), rows.count(row) == 1) << "row " << row;
  struct Case {
    const char *Cell;
    double Value;
    const char *Format;
  };
  const Case cases[] = {
      {"B1", 3065.75, "General"},
      {"B12", 247.1, "\"USD \"#,##0.00"},
      {"B13", 30.55, "[$DM]#,##0.00"},
      {"B14", 3065.75, "[$DM]\\ #,##0.00"},
      {"B15", 3065.75, "#,##0.00\\ [$DM]"},
      {"B16", 248.34, "[$DM]#,##0.00"},
      {"B19", 0, "0.00;\\(0.00\\);\"zero\""},
      {"B31", -3065.91, "[$DM]#,##0.00_);[RED]\"(\"[$DM]#,##0.00\\)"},
      {"B34", -13.66, "[$DM]#,##0.00;\"-\"[$DM]#,##0.00"},
      {"B35", 17.38, "[$DM]#,##0.00"},
      {"B7", 0.1234, "0.00%"},
      {"B23", 36160, "yyyy\\-mm\\-dd"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Cell);
    const TCell *cell = Book->Sheet(0).Find(At(c.Cell));
    ASSERT_NE(nullptr, cell);
    EXPECT_NEAR(c.Value, cell->Value.Number, 1e-9);
    EXPECT_EQ(c.Format, cell->FormatCode);
  }
  TempFolder folder;
  const std::string file = folder.File("formats.xlsx");
  SaveWorkbook(*Book, file);
  VerifyPackage(file, TempFolder::Read(file));
  EXPECT_EQ(Contents(*Book), Contents(*LoadWorkbook(file)));
}

TEST_F(SheetMacroTest, NoToTheInsertQuestionChangesNothing) {
  Book = LoadWorkbook(WorkbookFile("prices.xlsx"));
  const std::string asRead = Contents(*Book);
  TUndoStack undo(*Book);
  AnswerOptions("Deutsche Mark", "Insert A New Row/Column", true, Qt::Key_Escape);
  const auto options = AskRunOptions(Converter);
  ASSERT_TRUE(options.has_value());
  TOleSheetConverter converter(Converter);
  const TRunResult result = RunConversion(*Book, {0, At("B2"), At("B5")}, converter, *options, &undo);
  EXPECT_TRUE(result.Stopped);
  EXPECT_TRUE(result.Changes.empty());
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_EQ(asRead, Contents(*Book));
}

// A text file holds one sheet: a new sheet is refused before anything changes; converting in
// place writes the text file back with the new values, which read again as they were written.
TEST_F(SheetMacroTest, TheOrdersTextFileConvertsInPlaceButGetsNoNewSheet) {
  TempFolder folder;
  Book = LoadWorkbook(WorkbookFile("orders.csv"));
  const std::string asRead = Contents(*Book);
  TOleSheetConverter converter(Converter);
  Converter.Put("ShowOptions", false);
  const TSelection prices{0, At("B2"), At("B5")};
  EXPECT_THROW(RunConversion(*Book, prices, converter, {TRunMode::NewSheet, true}, nullptr, true),
               ESingleSheetFile);
  EXPECT_EQ(asRead, Contents(*Book));
  AnswerOptions("Deutsche Mark", "Convert Selection", true);
  const auto options = AskRunOptions(Converter);
  ASSERT_TRUE(options.has_value());
  const TRunResult result = RunConversion(*Book, prices, converter, *options, nullptr, true);
  EXPECT_EQ(3u, result.Changes.size());
  const std::string file = folder.File("orders.csv");
  SaveWorkbook(*Book, file);
  const auto again = LoadWorkbook(file);
  struct Case {
    const char *Cell;
    TValue Value;
  };
  const Case cases[] = {{"B2", TValue::MakeNumber(248.34)},
                        {"B3", TValue::MakeNumber(870.43)},
                        {"B4", TValue::MakeNumber(-187.5)},
                        {"A3", TValue::MakeText("Training, advanced")},
                        {"C3", TValue::MakeText("two\r\nlines")}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Cell);
    const TCell *cell = again->Sheet(0).Find(At(c.Cell));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(c.Value, cell->Value);
  }
  EXPECT_EQ(nullptr, again->Sheet(0).Find(At("B5")));
}

TEST(SheetMacroNames, TheCopysNameIsAValidUniqueSheetName) {
  TWorkbook book;
  for (const char *name : {"Prices", "prices dm", "Prices DM (2)", "Thirty one characters long name"})
    book.AddSheet(name);
  struct Case {
    const char *Sheet, *Symbol, *Name;
  };
  const Case cases[] = {
      {"Notes", "DM", "Notes DM"},
      {"Notes", "IR£", "Notes IR£"},
      {"Prices", "DM", "Prices DM (3)"},             // taken regardless of case, and (2)
      {"Notes", "a/b\\c?d*e:f[g]", "Notes abcdefg"}, // characters names may not hold
      {"Thirty one characters long name", "EUR", "Thirty one characters long (2)"}, // cut, then taken
      {"Thirty one characters long nam", "€", "Thirty one characters long nam"},    // no blank at the end
      {"Thirty one characters long na", "€", "Thirty one characters long na €"},
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "'EUR", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}, // nor an apostrophe
      {"Twenty nine characters 𝔸𝔸𝔸", "XY", "Twenty nine characters 𝔸𝔸𝔸 X"},       // 𝔸 counts two
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.Name, CopySheetName(book, c.Sheet, c.Symbol)) << c.Sheet << " / " << c.Symbol;
}

TEST(SheetMacroNumbers, WrittenPlainAndReadBack) {
  struct Case {
    double Value;
    const char *Text;
  };
  const Case written[] = {
      {100, "100"}, {-1234.5, "-1234.5"}, {1e20, "100000000000000000000"}, {1e-7, "0.0000001"}, {0.1, "0.1"}};
  for (const Case &c : written) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Text, PlainNumberText(c.Value));
  }
  struct Read {
    const char *Text;
    bool Ok;
    double Value;
  };
  const Read read[] = {{"1,270.37", true, 1270.37}, {"1.27E+03", true, 1270}, {"-5.5", true, -5.5},
                       {"Converted", false, 0},     {"", false, 0},           {"12 DM", false, 0}};
  for (const Read &r : read) {
    SCOPED_TRACE(r.Text);
    double value = 0;
    EXPECT_EQ(r.Ok, ReadResultNumber(r.Text, value));
    if (r.Ok) {
      EXPECT_DOUBLE_EQ(r.Value, value);
    }
  }
}

} // namespace
