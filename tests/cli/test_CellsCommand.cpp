/*
 * These tests run the cells subcommand in-process on workbook fixtures and read its output one
 * line per cell. Lines splits each line at its tabs into sheet, cell, kind, value, formula, format
 * and shown text. The tests check chosen lines, the JSON form and a single sheet, CSV line breaks,
 * and every cell against a .shown.csv twin. They also check the exit status and error text for bad
 * files, sheets and arguments.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "cli/CellsCommand.h"
#include "CommandRunner.h"
#include "sysutils/Json.h"
#include "sheet/Csv.h"

namespace {

// Resolves a fixture name inside the shared test data's workbooks folder.
std::string Workbook(const std::string &name) { return std::string(VALUTRIX_SHARED_TESTDATA_DIR) + "/workbooks/" + name; }

// Splits the output at newlines, then each line at every tab; for example "a\t\tb" gives {"a", "",
// "b"}.
std::vector<std::vector<std::string>> Lines(const std::string &out) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // start moves just past each tab found, so two tabs in a row give an empty field.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    // The text after the last tab is the final field, which is empty if the line ends with a tab.
    fields.push_back(line.substr(start));
    lines.push_back(fields);
  }
  return lines;
}

TEST(CellsCommand, PrintsEveryCellWithItsKindValueFormulaAndFormat) {
  const TCommandRun run = RunCommand(RunCellsCommand, {Workbook("prices.xlsx")});
  ASSERT_EQ(run.Status, ExitOk) << run.Err;
  const auto lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 23u);
  struct Case {
    std::size_t Line;
    std::vector<std::string> Fields;
  };
  const Case cases[] = {
      {0, {"Prices", "A1", "text", "Item", "", "General", "Item"}},
      {6, {"Prices", "B2", "number", "100", "", "[$IR£-1809]\\ #,##0.00"}},
      {8, {"Prices", "D2", "formula", "121", "=B2*(1+C2)", "[$IR£-1809]\\ #,##0.00"}},
      {22, {"Notes", "B1", "formula", "374.5", "=Prices!$B$5", "#,##0.00"}},
  };
  for (const Case &c : cases)
    for (std::size_t i = 0; i < c.Fields.size(); ++i)
      EXPECT_EQ(lines[c.Line][i], c.Fields[i]) << "line " << c.Line << " field " << i;
}

TEST(CellsCommand, JsonAndOneSheet) {
  // The sheet is asked for in lower case, yet the rows report it as "Notes".
  const TCommandRun run = RunCommand(RunCellsCommand, {"--json", Workbook("prices.xlsx"), "--sheet", "notes"});
  ASSERT_EQ(run.Status, ExitOk) << run.Err;
  std::istringstream in(run.Out);
  // In JSON mode each output line holds one complete object.
  std::vector<TJsonValue> rows;
  for (std::string line; std::getline(in, line);)
    rows.push_back(ParseJson(line));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].Find("sheet")->AsString(), "Notes");
  EXPECT_EQ(rows[1].Find("cell")->AsString(), "B1");
  EXPECT_EQ(rows[1].Find("kind")->AsString(), "formula");
  EXPECT_EQ(rows[1].Find("value")->AsDouble(), 374.5);
  EXPECT_EQ(rows[1].Find("formula")->AsString(), "=Prices!$B$5");
  EXPECT_EQ(rows[1].Find("format")->AsString(), "#,##0.00");
  EXPECT_EQ(rows[0].Find("shown")->AsString(), "Rates as of 1998");
}

TEST(CellsCommand, CsvLineBreaksStayOnOneLine) {
  const TCommandRun run = RunCommand(RunCellsCommand, {Workbook("orders.csv")});
  ASSERT_EQ(run.Status, ExitOk) << run.Err;
  const auto lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 13u);
  // The cell's CR LF comes out as escaped backslash pairs, so the cell stays on one output line.
  EXPECT_EQ(lines[8], (std::vector<std::string>{"orders", "C3", "text", "two\\r\\nlines", "", "General", "two\\r\\nlines"}));
  EXPECT_EQ(lines[10], (std::vector<std::string>{"orders", "B4", "number", "-75.5", "", "General", "-75.5"}));
}

// Every cell of each fixture shows what the spreadsheet showed (its .shown.csv twin).
TEST(CellsCommand, CellsShowAsTheFixturesTwins) {
  struct Case {
    const char *File;
    const char *Sheet;
    const char *Shown;
  };
  const Case cases[] = {{"prices.xlsx", "Prices", "prices.Prices.shown.csv"},
                        {"prices.xlsx", "Notes", "prices.Notes.shown.csv"},
                        {"formats.xlsx", "Formats", "formats.shown.csv"}};
  for (const Case &c : cases) {
    const TCommandRun run = RunCommand(RunCellsCommand, {Workbook(c.File), "--sheet", c.Sheet});
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    // Reads in binary so the twin's own line endings reach ReadCsv unchanged.
    std::ifstream in(Workbook(c.Shown), std::ios::binary);
    const std::string shown((std::istreambuf_iterator<char>(in)), {});
    const auto twin = ReadCsv(c.Shown, shown);
    int compared = 0;
    for (const auto &fields : Lines(run.Out)) {
      const TCell *expected = twin->Sheet(0).Find(*ParseCellName(fields[1]));
      ASSERT_NE(expected, nullptr) << c.Shown << " " << fields[1];
      // A text cell is compared by its text; any other kind is compared by the source text as
      // written in the CSV.
      const std::string text = expected->Value.Kind == TValueKind::Text ? expected->Value.Text : expected->SourceText;
      EXPECT_EQ(fields[6], text) << c.Shown << " " << fields[1];
      ++compared;
    }
    // Counting the twin's non-empty cells means the output must also cover every twin cell, not
    // just hold cells the twin has.
    int twinCells = 0;
    for (const auto &[key, cell] : twin->Sheet(0).Cells)
      twinCells += cell.Kind() != TCellKind::Empty;
    EXPECT_EQ(compared, twinCells) << c.Shown;
  }
}

TEST(CellsCommand, RefusesBadFilesSheetsAndArguments) {
  struct Case {
    std::vector<std::string> Args;
    int Status;
    const char *Err;
  };
  const Case cases[] = {
      {{Workbook("prices.xlsx"), "--sheet", "Nowhere"}, ExitFailure, "has no sheet \"Nowhere\""},
      {{Workbook("README.md")}, ExitFailure, "README.md: not a zip package"},
      {{"/nonexistent/book.xlsx"}, ExitFailure, "valutrix cells: "},
      {{}, ExitUsage, "valutrix cells: wants FILE"},
      {{"a.xlsx", "--sheet"}, ExitUsage, "--sheet wants a sheet name"},
      {{"a.xlsx", "--bold"}, ExitUsage, "unknown option --bold"},
  };
  for (const Case &c : cases) {
    const TCommandRun run = RunCommand(RunCellsCommand, c.Args);
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    // Each message is matched as a substring of stderr.
    EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
  }
}

} // namespace
