// valutrix document: whole documents converted as the word add-in's Append All converts them,
// on the shared fixtures written by a real word processor and on small text files.
#include "CommandRunner.h"
#include "cli/DocumentCommand.h"
#include "SampleData.h"
#include "document/DocumentFile.h"
#include "document/ZipPackage.h"

#include "../support/TempFolder.h"
#include "../wordaddin/MarkedText.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Full path of a shared test document under the documents folder of VALUTRIX_SHARED_TESTDATA_DIR.
// These documents are only read, and every output goes into Folder.
std::string Fixture(const std::string &name) {
  return (std::filesystem::path(VALUTRIX_SHARED_TESTDATA_DIR) / "documents" / name).string();
}

// Each test gets its own temporary folder, and SetUp fills its data subfolder through
// PackSampleFolder before any run.
struct DocumentCommandTest : ::testing::Test {
  TempFolder Folder;
  // Declared after Folder, so Folder is already constructed when this initializer calls
  // Folder.File.
  std::string Data = Folder.File("data");
  void SetUp() override { PackSampleFolder(Data); }

  // Appends --data Data after the case's own arguments, so every run reads that folder's modes.
  // This relies on options being accepted after the positional arguments.
  TCommandRun Run(std::vector<std::string> args) {
    args.push_back("--data");
    args.push_back(Data);
    return RunCommand(RunDocumentCommand, std::move(args));
  }
  // Reopens a written file and renders its text with MarkedText, the form the expectations below
  // are written in.
  std::string Marked(const std::string &file) {
    auto doc = document::DocumentFile::Open(file);
    return MarkedText(doc->GetDocument(), false);
  }
};

} // namespace

TEST_F(DocumentCommandTest, ThePriceListIsConvertedAmountByAmount) {
  const std::string out = Folder.File("prices.docx");
  // --json prints one line per amount found: the text found, whether it was converted, and the
  // text written.
  TCommandRun run = Run({Fixture("prices.docx"), out, "--json"});
  ASSERT_EQ(run.Status, ExitOk) << run.Err;
  // In document order, each with the notation, spacing and side of its own amount; the amount
  // already followed by its conversion is passed over, the symbol without a number is not listed.
  EXPECT_EQ(run.Out, "{\"found\":\" 100\",\"converted\":true,\"written\":\"(€ 126.97)\"}\n"
                     "{\"found\":\"1,234.50\",\"converted\":true,\"written\":\"(€1,567.49)\"}\n"
                     "{\"found\":\"250 \",\"converted\":true,\"written\":\"(317.43 €)\"}\n"
                     "{\"found\":\" 1.5x109\",\"converted\":true,\"written\":\"(€ 1.905x109)\"}\n"
                     "{\"found\":\" 2.5E6\",\"converted\":true,\"written\":\"(€ 3.174E06)\"}\n"
                     "{\"found\":\"Converted\",\"converted\":false,\"written\":\"\"}\n"
                     "{\"found\":\" 45.00\",\"converted\":true,\"written\":\"(€ 57.14)\"}\n"
                     "{\"found\":\" 12\",\"converted\":true,\"written\":\"(€ 15.24)\"}\n"
                     "{\"found\":\" 100.00\",\"converted\":true,\"written\":\"(€ 126.97)\"}\n"
                     "{\"found\":\" 21.00\",\"converted\":true,\"written\":\"(€ 26.66)\"}\n"
                     "{\"found\":\" 350.00\",\"converted\":true,\"written\":\"(€ 444.41)\"}\n"
                     "{\"found\":\" 73.50\",\"converted\":true,\"written\":\"(€ 93.33)\"}\n"
                     "{\"found\":\" 565.50\",\"converted\":true,\"written\":\"(€ 718.04)\"}\n");
  // Each written value is amount / 0.787564: 1,234.50 gives 1,567.49, 250 gives 317.43 and 350.00
  // gives 444.41.
  const std::string text = Marked(out);
  // The raised exponent of the power of ten is raised in the conversion too, and only it.
  EXPECT_NE(text.find("IR£ 1.5x10^9(€ 1.905x10^9) and"), std::string::npos) << text;
  EXPECT_NE(text.find("IR£ 100 (€ 126.97) stays"), std::string::npos) << text;
  EXPECT_NE(text.find("symbol without a number: IR£ alone."), std::string::npos) << text;
  EXPECT_NE(text.find("|IR£ 350.00(€ 444.41)|IR£ 73.50(€ 93.33)|"), std::string::npos) << text;
}

TEST_F(DocumentCommandTest, OptionsOverTheModesSettings) {
  // Worked numbers: with --decimals 0, 100 and 200 Irish Pound give 127 and 254. --find Euro --to
  // Irish Pound gives 126.97 × 0.787564 = 99.9966, so 100.00. With --separators ,. the amount
  // 1.000,5 is 1000.5 and gives 1.270,37. --parentheses takes the opening and then the closing
  // text, so " [" opens with a space and closes with '['.
  struct Case {
    std::vector<std::string> Options;
    const char *Text, *After, *Printed;
  } const cases[] = {
      {{}, "Pay IR£ 100 now.\n", "Pay IR£ 100(€ 126.97) now.", "1 amount converted\n"},
      {{"--action", "replace"}, "Pay IR£ 100 now.\n", "Pay € 126.97 now.", "1 amount converted\n"},
      {{"--parentheses", " ["}, "Pay IR£ 100 now.\n", "Pay IR£ 100 € 126.97[ now.", "1 amount converted\n"},
      {{"--parentheses", "[]", "--decimals", "0"}, "IR£ 100 and 200 IR£.\n", "IR£ 100[€ 127] and 200 IR£[254 €].",
       "2 amounts converted\n"},
      {{"--descriptor", "after"}, "Pay IR£ 100 now.\n", "Pay IR£ 100(126.97 €) now.", "1 amount converted\n"},
      {{"--find", "Euro", "--to", "Irish Pound"}, "Pay € 126.97 now.\n", "Pay € 126.97(IR£ 100.00) now.",
       "1 amount converted\n"},
      {{"--separators", ",."}, "Pay IR£ 1.000,5 now.\n", "Pay IR£ 1.000,5(€ 1.270,37) now.",
       "1 amount converted\n"},
      {{"--result", "number"}, "Pay IR£ 1.5E3 now.\n", "Pay IR£ 1.5E3(€ 1,904.61) now.", "1 amount converted\n"},
      {{"--result", "scientific"}, "Pay IR£ 100 now.\n", "Pay IR£ 100(€ 1.270E02) now.", "1 amount converted\n"},
      {{}, "No amounts at all.\n", "No amounts at all.", "0 amounts converted\n"},
  };
  for (const Case &c : cases) {
    // The input is rewritten for every case, so each case starts from its own Text.
    const std::string in = Folder.File("in.txt"), out = Folder.File("out.txt");
    TempFolder::Write(in, c.Text);
    std::vector<std::string> args = {in, out};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    TCommandRun run = Run(args);
    ASSERT_EQ(run.Status, ExitOk) << c.Text << run.Err;
    EXPECT_EQ(run.Out, c.Printed) << c.Text;
    // Printed counts the converted amounts and uses "amount" in the singular only for 1.
    EXPECT_EQ(Marked(out), c.After) << c.Text;
  }
}

TEST_F(DocumentCommandTest, InAndOutMayBeTheSameFile) {
  const std::string file = Folder.File("same.txt");
  TempFolder::Write(file, "Pay IR£ 100 now.\n");
  ASSERT_EQ(Run({file, file}).Status, ExitOk);
  EXPECT_EQ(Marked(file), "Pay IR£ 100(€ 126.97) now.");
  // Run again: the amount is now followed by its conversion and stays as it is.
  TCommandRun again = Run({file, file});
  EXPECT_EQ(again.Out, "0 amounts converted\n");
  EXPECT_EQ(Marked(file), "Pay IR£ 100(€ 126.97) now.");
}

TEST_F(DocumentCommandTest, RefusesWrongUsageAndBadInput) {
  const std::string txt = Folder.File("in.txt");
  TempFolder::Write(txt, "Pay IR£ 100 now.\n");
  // Usage errors exit with 2. A --find unit that is not in the mode, a missing input document and
  // an unknown --mode exit with 1, and each message must contain the given text.
  struct Case {
    std::vector<std::string> Args;
    int Status;
    const char *Message;
  } const cases[] = {
      {{txt}, ExitUsage, "wants IN and OUT"},
      {{txt, "a", "b"}, ExitUsage, "wants IN and OUT"},
      {{txt, "o.txt", "--action", "swap"}, ExitUsage, "--action wants one of append, replace, not \"swap\""},
      {{txt, "o.txt", "--result", "fancy"}, ExitUsage, "--result wants one of"},
      {{txt, "o.txt", "--result", "exponential"}, ExitUsage, "cannot be written into plain text"},
      {{txt, "o.txt", "--decimals", "x"}, ExitUsage, "--decimals wants a number of places from 0 to 18"},
      {{txt, "o.txt", "--separators", ".."}, ExitUsage, "--separators wants one of"},
      {{"--descriptor", "middle", txt, "o.txt"}, ExitUsage,
       "--descriptor wants one of default, before, after, not \"middle\""},
      {{txt, "o.txt", "--bogus"}, ExitUsage, "unknown option --bogus"},
      {{txt, Folder.File("o.txt"), "--find", "Zloty"}, ExitFailure, "no unit \"Zloty\" in this mode"},
      {{Folder.File("missing.docx"), Folder.File("o.docx")}, ExitFailure, "missing.docx"},
      {{txt, Folder.File("o.txt"), "--mode", "Nothing"}, ExitFailure, "Nothing"},
  };
  for (const Case &c : cases) {
    TCommandRun run = Run(c.Args);
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
  }
  // Only the --find and --mode cases name Folder.File("o.txt"), and both fail; the other cases
  // name a relative o.txt and stop as usage errors.
  EXPECT_FALSE(std::filesystem::exists(Folder.File("o.txt"))); // nothing written on a failure
}

TEST_F(DocumentCommandTest, TheGermanAndObjectFixturesKeepEverythingElse) {
  // german.docx converts 1.234,50 Deutsche Mark as 1234.50 / 1.95583 = 631.19 Euro, written with a
  // decimal comma. objects.docx expects the empty string, which every text contains, so only the
  // check below applies to it.
  struct Case {
    const char *File;
    std::vector<std::string> Options;
    const char *Expect;
  } const cases[] = {
      {"german.docx", {"--find", "Deutsche Mark", "--separators", ",."}, "DM 1.234,50(€ 631,19)"},
      {"objects.docx", {}, ""},
  };
  for (const Case &c : cases) {
    const std::string out = Folder.File(std::string("out-") + c.File);
    TCommandRun run = Run([&] {
      std::vector<std::string> args = {Fixture(c.File), out};
      args.insert(args.end(), c.Options.begin(), c.Options.end());
      return args;
    }());
    ASSERT_EQ(run.Status, ExitOk) << c.File << run.Err;
    const std::string before = Marked(Fixture(c.File)), after = Marked(out);
    EXPECT_NE(after.find(c.Expect), std::string::npos) << after;
    // A run that converts nothing must leave the text unchanged, and one that converts must only
    // add to it.
    if (run.Out == "0 amounts converted\n")
      EXPECT_EQ(after, before) << c.File;
    else
      EXPECT_GT(after.size(), before.size()) << c.File;
  }
}

namespace {

// The whole main story as the host reads it.
std::string StoryText(const std::string &file) {
  auto doc = document::DocumentFile::Open(file);
  document::Document &d = doc->GetDocument();
  d.EndKey(6, 0);
  // TextOf over the range from 0 to End() gives the plain story text that is compared below,
  // unlike the Marked form.
  return d.TextOf({0, static_cast<std::size_t>(d.End())});
}

// The texts written, in document order, from the --json lines.
std::vector<std::string> WrittenTexts(const std::string &json) {
  std::vector<std::string> written;
  const std::string key = "\"written\":\"";
  // Each search restarts one past the last key found, and the text runs to the next "}. For a line
  // with "written":"" the text is empty and is skipped, since nothing was written.
  for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
    const std::size_t start = at + key.size();
    const std::string text = json.substr(start, json.find("\"}", start) - start);
    if (!text.empty())
      written.push_back(text);
  }
  return written;
}

} // namespace

// Whatever is converted, the saved package keeps every part but the main story byte for byte,
// reopens, and reads as the original with only the written conversions added.
TEST_F(DocumentCommandTest, EveryFixtureKeepsWhatWasNotConverted) {
  struct Case {
    const char *File;
    std::vector<std::string> Options;
  } const cases[] = {
      {"prices.docx", {}},
      {"prices.docx", {"--descriptor", "after", "--parentheses", "[]"}},
      {"prices.docx", {"--result", "scientific"}},
      {"german.docx", {"--find", "Deutsche Mark", "--separators", ",."}},
      {"german.docx", {}},
      {"objects.docx", {}},
  };
  for (const Case &c : cases) {
    std::vector<std::string> args = {Fixture(c.File), Folder.File("out.docx"), "--json"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    std::string what = c.File;
    for (const std::string &o : c.Options)
      what += " " + o;
    TCommandRun run = Run(args);
    ASSERT_EQ(run.Status, ExitOk) << what << ": " << run.Err;
    const document::ZipPackage before(c.File, TempFolder::Read(Fixture(c.File)));
    const document::ZipPackage after("out.docx", TempFolder::Read(Folder.File("out.docx")));
    // The part list must match exactly and every part other than word/document.xml must be
    // byte-identical, so any change is confined to the main story.
    EXPECT_EQ(after.Parts(), before.Parts()) << what;
    for (const std::string &part : before.Parts()) {
      if (part != "word/document.xml") {
        EXPECT_TRUE(after.Has(part) && after.Read(part) == before.Read(part)) << what << ": " << part;
      }
    }
    std::string text = StoryText(Folder.File("out.docx"));
    std::size_t from = 0;
    // Each written text is erased where it is first found at or after the previous erasure, in
    // document order, and what remains must equal the original story. For example, erasing "(€
    // 126.97)" from "Pay IR£ 100(€ 126.97) now." leaves "Pay IR£ 100 now.".
    for (const std::string &written : WrittenTexts(run.Out)) {
      const std::size_t at = text.find(written, from);
      ASSERT_NE(at, std::string::npos) << what << ": " << written << " is not in " << text;
      text.erase(at, written.size());
      // from stays at the erasure point, because the text after it has moved left by the erased
      // length.
      from = at;
    }
    EXPECT_EQ(text, StoryText(Fixture(c.File))) << what;
  }
}

// The sample document that Document opens without a file holds an amount in every notation the
// add-in reads, so that every feature can be tried on it; each is found, read and converted as
// its notation says, from the find unit of the mode and from another.
TEST_F(DocumentCommandTest, TheSampleDocumentHoldsEveryNotation) {
#ifndef VALUTRIX_SAMPLE_DOCUMENT
  // Without VALUTRIX_SAMPLE_DOCUMENT defined there is no sample document to open, so the test is
  // skipped.
  GTEST_SKIP() << "the sample document is made only with the document window";
#else
  // Read through the host's model as Document reads it: the notations are in the text...
  const std::string sample = Marked(VALUTRIX_SAMPLE_DOCUMENT);
  const char *const notations[] = {
      "IR£ 100 per seat",        "IR£ 12,345.50 (grouped",     "DM 195,58 and",
      "DM 1.234.567,89 (decimal", "99,95 DM.",                  "IR£ 1.5x10^9 and",
      "IR£ 2.5E6;",              "3,1*10^4 DM.",               "costs 25 IR£, a poster IR£12.",
      "(IR£ 75)",                "IR£ 50 (€ 63.49), is passed", "the IR£ sign on its own",
      "Item|Price|Tax||Licence|IR£ 100.00|IR£ 21.00||Training|DM 1.350,00|DM 283,50||",
  };
  // Each notation must appear verbatim somewhere in the marked text, and a failure prints the
  // whole sample.
  for (const char *notation : notations)
    EXPECT_NE(sample.find(notation), std::string::npos) << notation << " is not in\n" << sample;
  // ...and the character formats are on the characters they are meant for.
  auto file = document::DocumentFile::Open(VALUTRIX_SAMPLE_DOCUMENT);
  document::Document &doc = file->GetDocument();
  struct Format {
    const char *Text;
    document::FontFlag Flag;
  } const formats[] = {
      {"DM 1.234.567,89", document::FontFlag::Bold},
      {"(grouped thousands)", document::FontFlag::Italic},
      {"struck", document::FontFlag::StrikeThrough},
      {"small caps", document::FontFlag::SmallCaps},
  };
  // Each formatted text is found by searching from the start of the document. The flag must be set
  // on the found selection and not on the character before it, so the format begins exactly at
  // that text.
  for (const Format &f : formats) {
    doc.Select(0, 0);
    document::FindRequest find;
    find.FindText = f.Text;
    ASSERT_TRUE(doc.Execute(find)) << f.Text;
    EXPECT_EQ(doc.FontFlagValue(doc.Selection(), f.Flag), document::WdTrue) << f.Text;
    EXPECT_NE(doc.FontFlagValue({doc.Selection().Start - 1, doc.Selection().Start}, f.Flag), document::WdTrue)
        << "the character before " << f.Text;
  }

  // Converted from the mode's find unit and from another, each amount with its own notation,
  // spacing and side; the one already converted is passed over.
  struct Case {
    std::vector<std::string> Options;
    const char *Json;
    std::vector<const char *> Written;
  } const cases[] = {
      {{},
       "{\"found\":\" 100\",\"converted\":true,\"written\":\"(€ 126.97)\"}\n"
       "{\"found\":\" 12,345.50\",\"converted\":true,\"written\":\"(€ 15,675.55)\"}\n"
       "{\"found\":\" 1.5x109\",\"converted\":true,\"written\":\"(€ 1.905x109)\"}\n"
       "{\"found\":\" 2.5E6\",\"converted\":true,\"written\":\"(€ 3.174E06)\"}\n"
       "{\"found\":\"25 \",\"converted\":true,\"written\":\"(31.74 €)\"}\n"
       "{\"found\":\"12\",\"converted\":true,\"written\":\"(€15.24)\"}\n"
       "{\"found\":\" 75\",\"converted\":true,\"written\":\"(€ 95.23)\"}\n"
       "{\"found\":\"Converted\",\"converted\":false,\"written\":\"\"}\n"
       "{\"found\":\" 100.00\",\"converted\":true,\"written\":\"(€ 126.97)\"}\n"
       "{\"found\":\" 21.00\",\"converted\":true,\"written\":\"(€ 26.66)\"}\n"
       "{\"found\":\" 565.50\",\"converted\":true,\"written\":\"(€ 718.04)\"}\n",
       {"IR£ 1.5x10^9(€ 1.905x10^9) and", "25 IR£(31.74 €), a poster IR£12(€15.24).", "(IR£ 75(€ 95.23))",
        "IR£ 50 (€ 63.49), is passed", "|IR£ 100.00(€ 126.97)|IR£ 21.00(€ 26.66)||"}},
      {{"--find", "Deutsche Mark", "--separators", ",."},
       "{\"found\":\" 195,58\",\"converted\":true,\"written\":\"(€ 100,00)\"}\n"
       "{\"found\":\" 1.234.567,89\",\"converted\":true,\"written\":\"(€ 631.224,54)\"}\n"
       "{\"found\":\"99,95 \",\"converted\":true,\"written\":\"(51,10 €)\"}\n"
       "{\"found\":\"3,1*104 \",\"converted\":true,\"written\":\"(1,585*104 €)\"}\n"
       "{\"found\":\" 1.350,00\",\"converted\":true,\"written\":\"(€ 690,24)\"}\n"
       "{\"found\":\" 283,50\",\"converted\":true,\"written\":\"(€ 144,95)\"}\n",
       {"3,1*10^4 DM(1,585*10^4 €).", "|DM 1.350,00(€ 690,24)|DM 283,50(€ 144,95)||"}},
  };
  // Both cases write to the same sample.docx, so each overwrites the previous output. The first,
  // with no options, converts the Irish Pound amounts. The second converts Deutsche Mark with
  // decimal commas, where 195,58 / 1.95583 = 99.9985 gives 100,00.
  for (const Case &c : cases) {
    std::vector<std::string> args = {VALUTRIX_SAMPLE_DOCUMENT, Folder.File("sample.docx"), "--json"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    // Labels a failure with the first option and its value, or "none"; args[4] exists whenever
    // args[3] does, since every option here takes a value.
    const std::string options = args.size() > 3 ? args[3] + " " + args[4] : "none";
    TCommandRun run = Run(args);
    ASSERT_EQ(run.Status, ExitOk) << options << ": " << run.Err;
    // The JSON is compared whole, so the order of the amounts and the one passed over are checked
    // as well.
    EXPECT_EQ(run.Out, c.Json) << options;
    const std::string text = Marked(Folder.File("sample.docx"));
    for (const char *written : c.Written)
      EXPECT_NE(text.find(written), std::string::npos) << options << ": " << written << " is not in\n" << text;
  }
#endif
}
