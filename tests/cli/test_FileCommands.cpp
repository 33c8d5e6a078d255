/*
 * Tests the dump and pack commands together. Dump turns a packet file into JSON text on standard
 * output, and pack writes such a JSON document back out as a packet file. The tests check that a
 * dump survives a pack in both packed forms and that every field type keeps its value. They also
 * check that broken packets and broken documents fail with a message naming the cause. gtest
 * builds a new fixture for each test, so every test writes into its own temporary folder, and each
 * command run through RunCommand returns its exit status and both output streams.
 */
#include "cli/FileCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommandRunner.h"

#include "../support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Both the readable samples in GoodFiles and the broken-*.dat cases are read from here; the root
// comes from a macro defined at build time.
const fs::path Packets = fs::path(VALUTRIX_SHARED_TESTDATA_DIR) / "packets";

class FileCommands : public ::testing::Test {
protected:
  // Writes the text to a file of that name in the temporary folder and returns the full path, so a
  // test can hand it straight to a command as an argument.
  std::string Write(const std::string &name, const std::string &text) {
    TempFolder::Write(FRoot.File(name), text);
    return FRoot.File(name);
  }

  TempFolder FRoot;
  // Members are built in declaration order, so FRoot exists before its path is taken here;
  // declaring FDir first would read the path of a folder not yet made.
  const fs::path FDir{FRoot.Path()};
};

// Samples that must read without error; each is dumped, re-packed in both forms and dumped again
// below.
const char *const GoodFiles[] = {"Categories.Cfg", "Categories.Dat", "Currency.cfg", "Currency.dat",
                                 "Length.cfg",     "Length.dat",     "Valutrix.sin", "history.cfg"};

TEST_F(FileCommands, PackOfADumpDumpsTheSameInBothForms) {
  for (const char *name : GoodFiles) {
    SCOPED_TRACE(name);
    // This first dump is the reference text that every re-packed file must reproduce exactly.
    TCommandRun dump = RunCommand(RunDumpCommand, {(Packets / name).string()});
    ASSERT_EQ(dump.Status, ExitOk) << dump.Err;
    std::string json = Write(std::string(name) + ".json", dump.Out);
    // The same JSON is packed once per output extension, and each result must dump back to the
    // identical text.
    for (const char *ext : {".bin", ".xml"}) {
      std::string packed = (FDir / (std::string(name) + ext)).string();
      TCommandRun pack = RunCommand(RunPackCommand, {json, packed});
      ASSERT_EQ(pack.Status, ExitOk) << pack.Err;
      EXPECT_EQ(RunCommand(RunDumpCommand, {packed}).Out, dump.Out) << ext;
    }
  }
}

TEST_F(FileCommands, DumpWritesEveryKindOfValue) {
  // One field of each declared type, with a row of edge values (the most negative int8 and int64,
  // the largest uint32, an escaped quote, the earliest date, the last millisecond of a day) and a
  // row of nulls, so the null of every type is checked as well.
  std::string json = Write("kinds.json", R"({"fields":[
 {"name":"S","type":"string","size":5},{"name":"I8","type":"int8","size":0},
 {"name":"I64","type":"int64","size":0},{"name":"U32","type":"uint32","size":0},
 {"name":"B","type":"bool","size":0},{"name":"F","type":"float","size":0},
 {"name":"M","type":"money","size":0},{"name":"D","type":"date","size":0},
 {"name":"T","type":"time","size":0},{"name":"DT","type":"datetime","size":0},
 {"name":"Y","type":"bytes","size":0},{"name":"Memo","type":"memo","size":0}],
"rows":[
 {"S":"ab\"c","I8":-128,"I64":-9223372036854775808,"U32":4294967295,"B":false,"F":0.1,"M":-1.5,"D":"0001-01-01","T":"23:59:59.999","DT":"1998-05-12T15:34:30.680","Y":"00ff10","Memo":"6869"},
 {"S":null,"I8":null,"I64":null,"U32":null,"B":null,"F":null,"M":null,"D":null,"T":null,"DT":null,"Y":null,"Memo":null}]}
)");
  std::string packed = (FDir / "kinds.dat").string();
  ASSERT_EQ(RunCommand(RunPackCommand, {json, packed}).Status, ExitOk);
  TCommandRun dump = RunCommand(RunDumpCommand, {packed});
  ASSERT_EQ(dump.Status, ExitOk) << dump.Err;
  // A substring match lets the dump carry its field list around the rows; the values must come
  // back in field order and in the form written, e.g. 0.1 rather than a longer binary expansion.
  EXPECT_NE(dump.Out.find(R"({"S":"ab\"c","I8":-128,"I64":-9223372036854775808,"U32":4294967295,"B":false,)"
                          R"("F":0.1,"M":-1.5,"D":"0001-01-01","T":"23:59:59.999",)"
                          R"("DT":"1998-05-12T15:34:30.680","Y":"00ff10","Memo":"6869"})"),
            std::string::npos)
      << dump.Out;
  EXPECT_NE(dump.Out.find(R"({"S":null,"I8":null,"I64":null,"U32":null,"B":null,"F":null,"M":null,)"
                          R"("D":null,"T":null,"DT":null,"Y":null,"Memo":null})"),
            std::string::npos);
}

TEST_F(FileCommands, BrokenFilesFailWithTheFileAndTheFault) {
  struct Case {
    const char *file;
    const char *fault;
  };
  // Each case pairs a broken sample with part of the expected message; the empty case also needs
  // the file name before the message, and the missing file only its name.
  const Case cases[] = {
      {"broken-empty.dat", "broken-empty.dat: empty file"},
      {"broken-signature.dat", "bad signature"},
      {"broken-truncated-header.dat", "truncated header"},
      {"broken-truncated-row.dat", "truncated row 11"},
      {"broken-first-row-offset.dat", "first-row offset"},
      {"broken-field-count.dat", "field count 65535"},
      {"broken-row-count.dat", "row count 2147483647"},
      {"broken-string-length.dat", "truncated row 11"},
      {"no-such-file.dat", "no-such-file.dat"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    TCommandRun dump = RunCommand(RunDumpCommand, {(Packets / c.file).string()});
    EXPECT_EQ(dump.Status, ExitFailure);
    // A failed read prints nothing to standard output, not even the rows before the broken one.
    EXPECT_EQ(dump.Out, "");
    // rfind from position 0 can only match at the start, so this is a prefix check for the command
    // name.
    EXPECT_EQ(dump.Err.rfind("valutrix dump: ", 0), 0u) << dump.Err;
    EXPECT_NE(dump.Err.find(c.fault), std::string::npos) << dump.Err;
  }
}

TEST_F(FileCommands, PackRefusesBadDocumentsAndKeepsTheOldFile) {
  struct Case {
    const char *json;
    const char *message;
  };
  // Messages locate the problem: a parse error by line and column, a row by its 1-based number, a
  // field by name; the first text has 11 characters, so the end is hit at column 12.
  const Case cases[] = {
      {"{\"fields\":[", "line 1, column 12: unexpected end of text"},
      {"{\"rows\":[]}", "the document needs \"fields\" and \"rows\""},
      {R"({"fields":[{"name":"A","type":"decimal"}],"rows":[]})", "field \"A\": unknown type \"decimal\""},
      {R"({"fields":[{"name":"A","type":"int32"}],"rows":[{"B":1}]})", "row 1: there is no field \"B\""},
      {R"({"fields":[{"name":"A","type":"int32"}],"rows":[{"A":"x"}]})", "row 1, field \"A\": expected an integer"},
      {R"({"fields":[{"name":"D","type":"date"}],"rows":[{"D":"1998-13-01"}]})", "row 1, field \"D\": "},
      {R"({"fields":[{"name":"T","type":"time"}],"rows":[{"T":"24:00:00.000"}]})", "is not a time of day"},
      {R"({"fields":[{"name":"Y","type":"bytes"}],"rows":[{"Y":"0g"}]})", "is not lower-case hex"},
  };
  // The target is written once before all cases and must still hold this text after every refused
  // document, so pack must not touch the output until the whole document has been read and
  // checked.
  std::string target = Write("keep.dat", "old content");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    // bad.json is overwritten for each case, so only the target file carries over between
    // iterations.
    TCommandRun pack = RunCommand(RunPackCommand, {Write("bad.json", c.json), target});
    EXPECT_EQ(pack.Status, ExitFailure);
    EXPECT_NE(pack.Err.find(c.message), std::string::npos) << pack.Err;
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "old content");
  }
}

TEST_F(FileCommands, UsageAndHelp) {
  // A wrong argument count is a usage error rather than a failure: dump takes one path, and pack
  // refuses a single one.
  EXPECT_EQ(RunCommand(RunDumpCommand, {}).Status, ExitUsage);
  EXPECT_EQ(RunCommand(RunDumpCommand, {"a", "b"}).Status, ExitUsage);
  EXPECT_EQ(RunCommand(RunPackCommand, {"a"}).Status, ExitUsage);
  TCommandRun help = RunCommand(RunPackCommand, {"--help"});
  EXPECT_EQ(help.Status, ExitOk);
  EXPECT_EQ(help.Out.rfind("usage: valutrix pack IN.json OUT", 0), 0u);
  const std::string none = (FDir / "none.json").string();
  TCommandRun missing = RunCommand(RunPackCommand, {none, "out.dat"});
  EXPECT_EQ(missing.Status, ExitFailure);
  // The whole line is compared: the command prefix, the path, then an open-failure message that
  // repeats the path in quotes and ends with the system's reason.
  EXPECT_EQ(missing.Err, "valutrix pack: " + none + ": Cannot open file \"" + none + "\". No such file or directory\n");
}

} // namespace
