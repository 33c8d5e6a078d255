/*
 * Tests for the text command, run in-process through RunCommand. The first test prints each
 * fixture document as JSON and compares its "text" and "runs" with a twin JSON file. The
 * comparison goes through a canonical form, so member order and whitespace do not matter. The
 * second test checks plain and escaped output for a temporary text file and for a document with a
 * table. The third test checks that each failure and usage error gives its exit status and message
 * on stderr, with nothing on stdout.
 */
#include "CommandRunner.h"
#include "sysutils/Json.h"
#include "cli/TextCommand.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Fixture documents lie in the "documents" folder under the shared test data directory.
std::string Document(const std::string &name) {
  return (std::filesystem::path(VALUTRIX_SHARED_TESTDATA_DIR) / "documents" / name).string();
}

// Binary mode keeps the bytes as stored, with no line-end translation. A file that cannot be
// opened yields an empty string, so ParseJson would then fail.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A JSON value written back in one canonical form, so two documents compare as values.
std::string Canonical(const TJsonValue &v) {
  switch (v.Kind()) {
  case TJsonValue::TKind::Null:
    return "null";
  case TJsonValue::TKind::Boolean:
    return v.AsBoolean() ? "true" : "false";
  case TJsonValue::TKind::Number:
    // The number's text is kept as written, so 1 and 1.0 compare as different values.
    return v.NumberText();
  case TJsonValue::TKind::String:
    return JsonQuote(v.AsString());
  case TJsonValue::TKind::Array: {
    std::string out = "[";
    for (const TJsonValue &item : v.Items())
      out += Canonical(item) + ",";
    return out + "]";
  }
  case TJsonValue::TKind::Object: {
    std::vector<std::string> members;
    for (const auto &[name, value] : v.Members())
      members.push_back(JsonQuote(name) + ":" + Canonical(value));
    // Sorting the "name:value" strings makes member order irrelevant. Duplicate names both stay in
    // the output.
    std::sort(members.begin(), members.end());
    std::string out = "{";
    for (const std::string &m : members)
      out += m + ",";
    return out + "}";
  }
  }
  return "";
}

} // namespace

TEST(TextCommand, JsonOfEachFixtureIsItsTwin) {
  for (const char *name : {"prices", "german", "objects"}) {
    TCommandRun run = RunCommand(RunTextCommand, {Document(std::string(name) + ".docx"), "--json"});
    ASSERT_EQ(run.Status, ExitOk) << name << ": " << run.Err;
    TJsonValue printed = ParseJson(run.Out),
               twin = ParseJson(ReadFile(Document(std::string(name) + ".json")));
    // Find is dereferenced without a check, so both the output and the twin must hold "text" and
    // "runs".
    EXPECT_EQ(Canonical(*printed.Find("text")), Canonical(*twin.Find("text"))) << name;
    EXPECT_EQ(Canonical(*printed.Find("runs")), Canonical(*twin.Find("runs"))) << name;
  }
}

TEST(TextCommand, PlainAndEscapedText) {
  TempFolder folder;
  std::string path = folder.File("t.txt");
  // The content has a tab, a form feed, a control byte, a backslash and two line breaks, and it
  // does not end with a line break.
  TempFolder::Write(path, "IR£ 1\tx\fy\x01\\\n\nend");
  TCommandRun plain = RunCommand(RunTextCommand, {path});
  EXPECT_EQ(plain.Status, ExitOk);
  // Plain output keeps every character and adds one final line break.
  EXPECT_EQ(plain.Out, "IR£ 1\tx\fy\x01\\\n\nend\n");
  TCommandRun escaped = RunCommand(RunTextCommand, {path, "--escaped"});
  // Escaped output shows each line break as \r, doubles the backslash and writes the control byte
  // as \x01. A \r is added at the end, followed by a real newline.
  EXPECT_EQ(escaped.Out, "IR£ 1\\tx\\fy\\x01\\\\r\\rend\\r\n");
  TCommandRun table = RunCommand(RunTextCommand, {"--escaped", Document("objects.docx")});
  // The option may come before the file. In escaped form, the table's cell ends show as \r\a
  // pairs.
  EXPECT_NE(table.Out.find("IR£ 4\\r\\a\\r\\a\\r\\a\\r\\aEnd.\\r\n"), std::string::npos) << table.Out;
  TCommandRun cells = RunCommand(RunTextCommand, {Document("objects.docx")});
  // In plain form, the same cell ends become empty lines.
  EXPECT_NE(cells.Out.find("IR£ 4\n\n\n\nEnd.\n"), std::string::npos) << cells.Out;
}

TEST(TextCommand, FailuresAndUsage) {
  TempFolder folder;
  std::string bad = folder.File("bad.docx");
  TempFolder::Write(bad, "this is not a package");
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Err;
  } const cases[] = {
      {{bad}, ExitFailure, "valutrix text: Cannot open \"" + bad + "\": not a zip package\n"},
      {{folder.File("none.docx")},
       ExitFailure,
       "valutrix text: Cannot open file \"" + folder.File("none.docx")},
      {{}, ExitUsage, "valutrix text: wants FILE\nusage: valutrix text FILE"},
      {{bad, "--json", "--escaped"}, ExitUsage, "valutrix text: --escaped and --json exclude each other\n"},
      {{bad, "--xml"}, ExitUsage, "valutrix text: unknown option --xml\n"},
      {{bad, bad}, ExitUsage, "valutrix text: one file at most\n"},
  };
  // The error text is compared as a prefix only, so a message such as "Cannot open file" may go on
  // after the quoted path. Stdout must stay empty on every failure.
  for (const Case &c : cases) {
    TCommandRun run = RunCommand(RunTextCommand, c.Args);
    EXPECT_EQ(run.Status, c.Status) << c.Err;
    EXPECT_EQ(run.Err.substr(0, c.Err.size()), c.Err);
    EXPECT_EQ(run.Out, "");
  }
  // --help writes the usage to stdout, not stderr.
  EXPECT_EQ(RunCommand(RunTextCommand, {"--help"}).Out.substr(0, 26), "usage: valutrix text FILE ");
}
