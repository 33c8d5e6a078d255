// valutrix numbers: the listing of the numbers in a text, its options and its usage errors.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/NumbersCommand.h"

namespace {

// Exit status and captured streams of one run made in this process.
struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

// Builds the command context over string streams, so the input can stand in for standard input and
// both outputs can be read back once the command returns.
TRun RunNumbers(std::vector<std::string> args, const std::string &input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  TCommandContext ctx{std::move(args), in, out, err};
  const int status = RunNumbersCommand(ctx);
  return {status, out.str(), err.str()};
}

// Shared tail of every match that carries no sign, exponent or pattern; cases that have one spell
// the whole object out.
const std::string PlainOutput =
    R"("output":{"kind":1,"pattern":"","showPlus":false,"mantissaPlus":false,"exponentPlus":false}})";

TEST(NumbersCommand, ListsEveryMatchAsOneJsonLine) {
  struct Case {
    std::vector<std::string> Args;
    std::string Input;
    std::string Out;
  };
  // Positions are 1-based character offsets: in 'Pay 1,234.56 or +3' the number starts at
  // character 5 and '+3' at 17. '-' or no text reads standard input, and --backward gives only the
  // last number. An exponent such as '2 * 103' reads as 2 × 10^3 = 2000 by default. With '5,12',
  // position 5 falls on the first '3', so '2*103' is read that way, but no listed position falls
  // in the second, which splits into 4 and 103.
  const Case cases[] = {
      {{"Pay 1,234.56 or +3"},
       "",
       R"({"position":5,"text":"1,234.56","value":1234.56,"format":"TAmtFmtFFloat",)" + PlainOutput + "\n" +
           R"({"position":17,"text":"+3","value":3,"format":"TAmtFmtInt","output":{"kind":1,"pattern":"","showPlus":true,"mantissaPlus":false,"exponentPlus":false}})" +
           "\n"},
      {{"-"},
       "x 1.5E+3\n",
       R"({"position":3,"text":"1.5E+3","value":1500,"format":"TAmtFmtExponential1","output":{"kind":3,"pattern":"%sE%s","showPlus":false,"mantissaPlus":false,"exponentPlus":true}})"
       "\n"},
      {{}, "7", R"({"position":1,"text":"7","value":7,"format":"TAmtFmtInt",)" + PlainOutput + "\n"},
      {{"--decimal", ",", "--thousands", ".", "1.234,5"},
       "",
       R"({"position":1,"text":"1.234,5","value":1234.5,"format":"TAmtFmtFFloat",)" + PlainOutput + "\n"},
      {{"--", "-5"},
       "",
       R"({"position":1,"text":"-5","value":-5,"format":"TAmtFmtInt",)" + PlainOutput + "\n"},
      {{"--backward", "1 and 2,000"},
       "",
       R"({"position":7,"text":"2,000","value":2000,"format":"TAmtFmtFInt",)" + PlainOutput + "\n"},
      {{"2 * 103"},
       "",
       R"({"position":1,"text":"2 * 103","value":2000,"format":"TAmtFmtExponential4","output":{"kind":2,"pattern":"%s * 10%s","showPlus":false,"mantissaPlus":false,"exponentPlus":false}})"
       "\n"},
      {{"--superscript", "none", "2*103"},
       "",
       R"({"position":1,"text":"2","value":2,"format":"TAmtFmtInt",)" + PlainOutput + "\n" +
           R"({"position":3,"text":"103","value":103,"format":"TAmtFmtInt",)" + PlainOutput + "\n"},
      {{"--superscript", "5,12", "2*103 4*103"},
       "",
       R"({"position":1,"text":"2*103","value":2000,"format":"TAmtFmtExponential4","output":{"kind":2,"pattern":"%s*10%s","showPlus":false,"mantissaPlus":false,"exponentPlus":false}})" +
           std::string("\n") + R"({"position":7,"text":"4","value":4,"format":"TAmtFmtInt",)" + PlainOutput +
           "\n" + R"({"position":9,"text":"103","value":103,"format":"TAmtFmtInt",)" + PlainOutput + "\n"},
      {{"no numbers"}, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Args.empty() ? std::string("(stdin)") : c.Args.back());
    const TRun run = RunNumbers(c.Args, c.Input);
    // A text with no numbers still succeeds, with empty output.
    EXPECT_EQ(run.Status, ExitOk);
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_EQ(run.Err, "");
  }
}

// The overflowing match is still listed, with a null value and the error text, and the scan goes
// on to the 2 after it; only the status reports the failure.
TEST(NumbersCommand, ANumberBeyondRangeIsReportedAndFails) {
  const TRun run = RunNumbers({"1e400 and 2"});
  EXPECT_EQ(run.Status, ExitFailure);
  EXPECT_EQ(
      run.Out,
      R"({"position":1,"text":"1e400","value":null,"error":"Floating point overflow","format":"TAmtFmtExponential2","output":{"kind":3,"pattern":"%se%s","showPlus":false,"mantissaPlus":false,"exponentPlus":false}})" +
          std::string("\n") + R"({"position":11,"text":"2","value":2,"format":"TAmtFmtInt",)" + PlainOutput +
          "\n");
}

TEST(NumbersCommand, RefusesWrongUsage) {
  struct Case {
    std::vector<std::string> Args;
    std::string Message;
  };
  // A bare '-5' is taken as an option, so a negative text needs '--' before it, as in the listing
  // test; '--decimal ,' clashes with the comma that '1,234.56' shows is the default thousands
  // separator.
  const Case cases[] = {
      {{"--decimal"}, "valutrix numbers: --decimal wants a value\n"},
      {{"--decimal", "ab", "1"}, "valutrix numbers: --decimal wants one character, not \"ab\"\n"},
      {{"--thousands", "5", "1"},
       "valutrix numbers: --thousands cannot be a digit, a sign, a space or a control character\n"},
      {{"--decimal", ",", "1"}, "valutrix numbers: the decimal and thousands separators must differ\n"},
      {{"--superscript", "1,x", "1"},
       "valutrix numbers: --superscript wants all, none or a list of positions such as 3,7; not \"1,x\"\n"},
      {{"--superscript", "0", "1"},
       "valutrix numbers: --superscript wants all, none or a list of positions such as 3,7; not \"0\"\n"},
      {{"--frobnicate"}, "valutrix numbers: unknown option --frobnicate\n"},
      {{"-5"}, "valutrix numbers: unknown option -5\n"},
      {{"1", "2"}, "valutrix numbers: one text at most; a text with spaces goes in quotes\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Args.front());
    const TRun run = RunNumbers(c.Args);
    EXPECT_EQ(run.Status, ExitUsage);
    EXPECT_EQ(run.Out, "");
    // The reason is the first line of standard error, up to and including its newline; the usage
    // text follows and is only checked to be present.
    EXPECT_EQ(run.Err.substr(0, run.Err.find('\n') + 1), c.Message);
    EXPECT_NE(run.Err.find("usage: valutrix numbers"), std::string::npos);
  }
}

TEST(NumbersCommand, RefusesATextThatIsNotUtf8) {
  // The text comes on standard input; a 0xff byte never occurs in UTF-8, so the whole run fails
  // and lists nothing, not even the 12 before it.
  const TRun run = RunNumbers({"-"}, "12 \xff 34");
  EXPECT_EQ(run.Status, ExitFailure);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "numbers: the text is not valid UTF-8\n");
}

TEST(NumbersCommand, HelpPrintsTheUsage) {
  const TRun run = RunNumbers({"--help"});
  EXPECT_EQ(run.Status, ExitOk);
  // --help is no error: the usage goes to standard output with a success status.
  EXPECT_EQ(run.Out.rfind("usage: valutrix numbers [--decimal C]", 0), 0u);
}

} // namespace
