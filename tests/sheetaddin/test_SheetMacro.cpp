// A conversion run of the spreadsheet side through NsServer.so: the options asked in its dialog
// (answered with the keyboard), the numbers of a selection converted in place, their formats and
// those of dependent formulas rewritten, everything else left as it was.
#include "SheetMacro.h"

#include "com/ObjectCreation.h"

#include "QtTestUi.h"

#include "../support/ClassesScope.h"
#include "../support/Keyboard.h"
#include "AddinFixture.h"
#include "ModalWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The user picks the target unit and the mode in the options dialog, then presses OK or Cancel.
void AnswerOptions(const QString &to, const QString &mode, bool ok) {
  WhenModal([=](QWidget &d) {
    keyboard::Activate(d);
    keyboard::Choose(Control<QComboBox>(d, "dbcbAppend"), to);
    keyboard::Choose(Control<QComboBox>(d, "cbxConvertMode"), mode);
    keyboard::Click(Control<QPushButton>(d, ok ? "btnClose" : "BitBtn2"));
  });
}

TCellAddr At(const char *name) { return {name[1] - '1', name[0] - 'A'}; }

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
    Formula(1, "A1", "Prices!B1*3", "$0");  // on another sheet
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
  EXPECT_EQ(1, options->Mode);
  EXPECT_TRUE(options->ConvertDependencies);
  EXPECT_EQ(TVariant(false), Converter.Get("ShowOptions")); // off again for the cells
}

TEST_F(SheetMacroTest, SelectionConvertedInPlaceWithItsDependents) {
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
      {0, "B4", 0.5, "0.00%", "0.00%"},                      // a ratio
      {0, "B5", 45000, "yyyy-mm-dd", "yyyy-mm-dd"},          // a date
      {0, "B6", 1, "General", "General"},                    // a Boolean
      {0, "B7", 0, "0.0000000", "0.0000000"},                // converted, shown with 2 decimals
      {0, "C1", 249.34, "#,##0.00", "#,##0.00"},
      {0, "C2", 248.34, "[$DM] 0.00", "[$USD] 0.00"},
      {1, "A1", 745.02, "[$DM]0", "$0"},
  };
  for (const bool all : {true, false}) {
    SCOPED_TRACE(all ? "every dependent" : "dependents in the selection");
    Start(); // the same workbook and a fresh object for each
    AnswerOptions("Deutsche Mark", "Convert Selection", true);
    ASSERT_TRUE(AskRunOptions(Converter).has_value());
    const auto changes = ConvertInPlace(*Book, {0, At("B1"), At("B7")}, Converter, all);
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
}

TEST(SheetMacroNumbers, WrittenPlainAndReadBack) {
  struct Case {
    double Value;
    const char *Text;
  };
  const Case written[] = {{100, "100"}, {-1234.5, "-1234.5"}, {1e20, "100000000000000000000"},
                          {1e-7, "0.0000001"}, {0.1, "0.1"}};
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
