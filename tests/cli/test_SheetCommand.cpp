// valutrix sheet: the spreadsheet add-in's run in batch, on the shared workbooks written by a real
// spreadsheet program: each mode, the options over the mode's settings, the file written back and
// read again with every part the run did not reach byte for byte as it was, and the refusals.
#include "CommandRunner.h"
#include "cli/SheetCommand.h"
#include "sheet/WorkbookFile.h"
#include "sheet/XlsxPackage.h"

#include "../support/ExpectCells.h"
#include "../support/SelectedTab.h"
#include "../support/SharedPackets.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

std::string Workbook(const std::string &name) {
  return std::string(VALUTRIX_SHARED_TESTDATA_DIR) + "/workbooks/" + name;
}

// SetUp copies the shared packets into a data folder of this test, and Run adds --data with that
// folder to every command, so each run reads its data from the copy.
struct SheetCommandTest : ::testing::Test {
  TempFolder Folder;
  std::string Data = Folder.File("data");
  void SetUp() override { CopyPackets(Data, DataFolderFiles); }

  TCommandRun Run(std::vector<std::string> args) {
    args.push_back("--data");
    args.push_back(Data);
    return RunCommand(RunSheetCommand, std::move(args));
  }
};

TEST_F(SheetCommandTest, EachModeOnThePricesWorkbookWritesBackAndReadsAgain) {
  // Number formats the source cells carry, reused in the expected cells.
  const char *const ir = "[$IR£-1809]\\ #,##0.00";
  const char *const dm = "[$DM]\\ #,##0.00";
  const char *const dmRed = "[$DM]#,##0.00;[RED]\"-\"[$DM]#,##0.00";
  struct Case {
    std::vector<std::string> Options;
    std::string Printed;
    std::vector<std::string> Sheets;
    std::vector<ExpectedCell> Cells;
    std::vector<const char *> SameParts;
    const char *Unselected = nullptr; // a part whose sheet is no longer the selected tab, else the same
  };
  // Parts that no case may change, checked in addition to each case's own list.
  const std::vector<const char *> outside = {"xl/sharedStrings.xml", "docProps/app.xml", "docProps/core.xml",
                                             "_rels/.rels"};
  // In the first case, --json lists each converted cell and then each formula whose value follows,
  // with its before and after values and its format. D2 follows B2 through B2*(1+C2): 100 × 1.21 =
  // 121 before and 248.34 × 1.21 = 300.4914 after, left unrounded. In the second, D5 = 300.4914 +
  // 1051.7199 − 75.5 = 1276.7113. The third accepts a quoted sheet name and a unit in lower case.
  // The fourth accepts a reversed range and puts the converted values in a new column, so the old
  // D column becomes E.
  const Case cases[] = {
      {{"--range", "Prices!B2:B5", "--to", "Deutsche Mark", "--json"},
       "{\"cell\":\"Prices!B2\",\"before\":100,\"after\":248.34,\"format\":\"[$DM]\\\\ "
       "#,##0.00\",\"dependent\":false}\n"
       "{\"cell\":\"Prices!B3\",\"before\":350,\"after\":869.19,\"format\":\"[$DM]#,##0.00\",\"dependent\":"
       "false}\n"
       "{\"cell\":\"Prices!B4\",\"before\":-75.5,\"after\":-187.5,\"format\":\"[$DM]#,##0.00;[RED]\\\"-\\\"[$"
       "DM]#,##0.00\","
       "\"dependent\":false}\n"
       "{\"cell\":\"Prices!B5\",\"before\":374.5,\"after\":930.03,\"format\":\"#,##0.00\",\"dependent\":"
       "false}\n"
       "{\"cell\":\"Prices!D2\",\"before\":121,\"after\":300.4914,\"format\":\"[$DM]\\\\ "
       "#,##0.00\",\"dependent\":true}\n"
       "{\"cell\":\"Prices!D3\",\"before\":423.5,\"after\":1051.7199,\"format\":\"[$DM]#,##0.00\","
       "\"dependent\":true}\n"
       "{\"cell\":\"Prices!D4\",\"before\":-75.5,\"after\":-187.5,\"format\":\"[$DM]#,##0.00;[RED]\\\"-\\\"[$"
       "DM]#,##0.00\","
       "\"dependent\":true}\n"
       "{\"cell\":\"Notes!B1\",\"before\":374.5,\"after\":930.03,\"format\":\"#,##0.00\",\"dependent\":true}"
       "\n"
       "{\"cell\":\"Prices!D5\",\"before\":469,\"after\":1164.7113,\"format\":\"#,##0.00\",\"dependent\":"
       "true}\n",
       {"Prices", "Notes"},
       {{"Prices", "B2", "", 248.34, dm},
        {"Prices", "D4", "B4*(1+C4)", -187.5, dmRed},
        {"Notes", "B1", "Prices!$B$5", 930.03, "#,##0.00"}},
       {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "[Content_Types].xml"}},
      // Only the dependents in the range get the symbol; the others' values still follow.
      {{"--range", "B2:B3", "--to", "Deutsche Mark", "--no-dependents"},
       "2 cells converted\n",
       {"Prices", "Notes"},
       {{"Prices", "B3", "", 869.19, "[$DM]#,##0.00"},
        {"Prices", "D2", "B2*(1+C2)", 300.4914, ir},
        {"Prices", "D5", "SUM(D2:D4)", 1276.7113, "#,##0.00"},
        {"Notes", "B1", "Prices!$B$5", 1042.03, "#,##0.00"}},
       {"xl/workbook.xml"}},
      {{"--range", "'Prices'!B2:B5", "--to", "deutsche mark", "--new-sheet"},
       "4 cells converted (4 dependent formulas follow)\n",
       {"Prices", "Prices DM", "Notes"},
       {{"Prices", "B2", "", 100, ir},
        {"Prices DM", "B2", "", 248.34, dm},
        {"Prices DM", "D2", "B2*(1+C2)", 300.4914, dm},
        {"Notes", "B1", "Prices!$B$5", 374.5, "#,##0.00"}},
       {"xl/worksheets/sheet2.xml"},
       "xl/worksheets/sheet1.xml"},
      // The mode's units (Irish pound to euro), three decimals and a new currency format.
      {{"--range", "B5:B2", "--insert", "--insert-symbol", "--decimals", "3"},
       "4 cells converted\n",
       {"Prices", "Notes"},
       {{"Prices", "B2", "", 100, ir},
        {"Prices", "C2", "", 126.974, "[$€] #,##0.000"},
        {"Prices", "C5", "", 475.517, "[$€] #,##0.000"},
        {"Prices", "E5", "SUM(E2:E4)", 469, "#,##0.00"},
        {"Notes", "B1", "Prices!$B$5", 374.5, "#,##0.00"}},
       {"xl/worksheets/sheet2.xml", "xl/workbook.xml"}},
      // A range wider than tall gets new rows below it; a formula's value goes in as a constant.
      // References follow, and a sum whose range the new row falls into takes it in, as the
      // question before inserting warns.
      {{"--range", "B2:D2", "--insert", "--to", "Deutsche Mark"},
       "2 cells converted\n",
       {"Prices", "Notes"},
       {{"Prices", "B3", "", 248.34, dm},
        {"Prices", "D3", "", 300.49, dm},
        {"Prices", "D2", "B2*(1+C2)", 121, ir},
        {"Prices", "D4", "B4*(1+C4)", 423.5, "\\$#,##0.00"},
        {"Prices", "B6", "SUM(B2:B5)", 622.84, "#,##0.00"},
        {"Notes", "B1", "Prices!$B$6", 622.84, "#,##0.00"}},
       {}},
  };
  // The input is read once; every case writes the same out.xlsx, which the next case overwrites.
  const std::string original = TempFolder::Read(Workbook("prices.xlsx"));
  for (const Case &c : cases) {
    // The trace names a case by its range, the second option, and its last option.
    SCOPED_TRACE(c.Options[1] + " " + c.Options.back());
    const std::string out = Folder.File("out.xlsx");
    std::vector<std::string> args{Workbook("prices.xlsx"), out};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const TCommandRun run = Run(args);
    ASSERT_EQ(ExitOk, run.Status) << run.Err;
    EXPECT_EQ(c.Printed, run.Out);
    const std::string bytes = TempFolder::Read(out);
    VerifyPackage(out, bytes);
    const TXlsxPackage before("prices.xlsx", original), after(out, bytes);
    std::vector<const char *> same = c.SameParts;
    same.insert(same.end(), outside.begin(), outside.end());
    // Every part in the case's list and in outside must come back exactly as it was before the
    // run.
    for (const char *part : same)
      EXPECT_EQ(before.ReadRaw(part), after.ReadRaw(part)) << part;
    if (c.Unselected != nullptr) {
      // SelectedAgain is applied to the written part before it is compared with the original.
      EXPECT_EQ(before.Read(c.Unselected), SelectedAgain(after.Read(c.Unselected))) << c.Unselected;
    }
    const auto again = LoadWorkbook(out);
    // The new sheet is the saved file's active tab.
    EXPECT_EQ(again->Sheet(again->ActiveSheet).Name, c.Sheets[c.Unselected != nullptr ? 1 : 0]);
    std::vector<std::string> sheets;
    for (const auto &sheet : again->Sheets)
      sheets.push_back(sheet->Name);
    EXPECT_EQ(c.Sheets, sheets);
    ExpectCells(*again, c.Cells);
  }
}

// The text file converted into itself: the values written back, the rest of the file (its byte
// order mark, line ends, quoted fields) as it was.
TEST_F(SheetCommandTest, TheOrdersTextFileIsConvertedInPlace) {
  // The run works on a copy, because input and output are the same path and the command rewrites
  // it.
  const std::string file = Folder.File("orders.csv");
  const std::string original = TempFolder::Read(Workbook("orders.csv"));
  TempFolder::Write(file, original);
  const TCommandRun run = Run({file, file, "--range", "B1:C5", "--to", "Deutsche Mark"});
  ASSERT_EQ(ExitOk, run.Status) << run.Err;
  EXPECT_EQ("3 cells converted\n", run.Out);
  std::string expected = original;
  // Each old value replaces only its first occurrence, so the expected file differs from the
  // original in just those three numbers; note -75.50 comes back as -187.5, with no trailing zero.
  for (const auto &[from, to] : {std::pair{"100", "248.34"}, {"350.5", "870.43"}, {"-75.50", "-187.5"}}) {
    const std::size_t at = expected.find(from);
    ASSERT_NE(std::string::npos, at) << from;
    expected.replace(at, std::string(from).size(), to);
  }
  EXPECT_EQ(expected, TempFolder::Read(file));
}

// A sheet with comments copied: the copy is made without them, and the user is told so.
TEST_F(SheetCommandTest, ANewSheetSaysWhatItLeftOut) {
  // The input is the prices workbook written again with two added parts: a comments relationship
  // for sheet1 and an empty comments part.
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const TXlsxPackage prices("prices.xlsx", TempFolder::Read(Workbook("prices.xlsx")));
  const std::string in = Folder.File("commented.xlsx");
  TempFolder::Write(in,
                    prices.Write({{"xl/worksheets/_rels/sheet1.xml.rels",
                                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                   "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                                       rel + "comments\" Target=\"../comments1.xml\"/></Relationships>"},
                                  {"xl/comments1.xml", "<comments/>"}},
                                 {}));
  const std::string out = Folder.File("out.xlsx");
  const TCommandRun run = Run({in, out, "--range", "B2:B5", "--new-sheet"});
  ASSERT_EQ(ExitOk, run.Status) << run.Err;
  // The omission goes to standard error as a note while the run still succeeds; with no --to, the
  // copy is named after the mode's euro unit.
  EXPECT_EQ("valutrix sheet: The copy of the sheet \"Prices\" does not have its comments.\n", run.Err);
  EXPECT_EQ("4 cells converted (4 dependent formulas follow)\n", run.Out);
  EXPECT_EQ("Prices €", LoadWorkbook(out)->Sheet(1).Name);
}

TEST_F(SheetCommandTest, WrongUsageAndMissingThingsAreRefused) {
  const std::string in = Workbook("prices.xlsx");
  const std::string out = Folder.File("out.xlsx");
  const std::string notAWorkbook = Folder.File("text.xlsx");
  TempFolder::Write(notAWorkbook, "just text");
  struct Case {
    std::vector<std::string> Args;
    int Status;
    const char *Message;
  };
  // Usage errors come from the arguments alone, failures from what the run finds in the files or
  // the data; a missing --range is reported even before IN and OUT are checked.
  const Case cases[] = {
      {{in, out}, ExitUsage, "valutrix sheet: wants --range\n"},
      {{in, "--range", "B2"}, ExitUsage, "valutrix sheet: wants IN and OUT\n"},
      {{in, out, "--range", "B2:"}, ExitUsage, "--range wants cells such as A1:B9"},
      {{in, out, "--range", "B:B"}, ExitUsage, "--range wants cells"},
      {{in, out, "--range", "B2", "--new-sheet", "--insert"},
       ExitUsage,
       "--new-sheet and --insert exclude each other"},
      {{in, Folder.File("out.csv"), "--range", "B2", "--new-sheet"},
       ExitUsage,
       "a .csv file holds one sheet"},
      {{in, out, "--range", "B2", "--decimals", "19"}, ExitUsage, "--decimals wants"},
      {{in, out, "--range", "B2", "--colour"}, ExitUsage, "unknown option --colour"},
      {{in, out, "--range", "B2", "--to", "Dollar"},
       ExitFailure,
       "valutrix sheet: no unit \"Dollar\" in the mode"},
      {{in, out, "--range", "B2", "--mode", "Weight.cfg"}, ExitFailure, "no mode \"Weight.cfg\""},
      {{in, out, "--range", "Nowhere!B2"}, ExitFailure, "the workbook has no sheet \"Nowhere\""},
      {{Folder.File("missing.xlsx"), out, "--range", "B2"}, ExitFailure, "missing.xlsx"},
      {{notAWorkbook, out, "--range", "B2"}, ExitFailure, "text.xlsx"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Args.back());
    const TCommandRun run = Run(c.Args);
    EXPECT_EQ(c.Status, run.Status) << run.Err;
    EXPECT_NE(std::string::npos, run.Err.find(c.Message)) << run.Err;
    EXPECT_EQ("", run.Out);
    // Whatever the cause, nothing is printed and out.xlsx is never created.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

} // namespace
