#include "document/Sentences.h"
#include "sysutils/Encoding.h"

#include <gtest/gtest.h>

using namespace document;

namespace {

// Splits a paragraph into its sentences, marked with "/" between them.
std::string Split(const std::string &utf8) {
  std::u32string text = Utf8ToU32(utf8);
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (SentenceBeginsAt(text, i))
      out += U"/";
    out.push_back(text[i]);
  }
  return U32ToUtf8(out);
}

} // namespace

TEST(Sentences, WhereSentencesEnd) {
  struct Case {
    const char *Text;
    const char *Split;
  } const cases[] = {
      {"One. Two", "One. /Two"},
      {"One! Two? Three", "One! /Two? /Three"},
      {"One.  \t Two", "One.  \t /Two"},                     // all blanks belong to the sentence before
      {"It costs 1.5 now", "It costs 1.5 now"},              // no space after the point
      {"See e.g. the list", "See e.g. the list"},            // a lower-case letter follows
      {"L. 10.000 were paid", "L. 10.000 were paid"},        // a digit follows
      {"He said \"Stop.\" Then", "He said \"Stop.\" /Then"}, // closing quote after the point
      {"(Done.) Next", "(Done.) /Next"},
      {"Ends with ’quote.’ Next", "Ends with ’quote.’ /Next"},
      {"Zahl. Über alles", "Zahl. /Über alles"}, // upper case beyond ASCII
      {"Zahl. über alles", "Zahl. über alles"},  // lower case beyond ASCII
      {"Wait... What", "Wait... /What"},
      {"A.\vB", "A.\vB"},          // a line break is not a blank
      {"One. (two", "One. /(two"}, // a bracket is neither digit nor lower case
      {". Start", ". /Start"},
      {"No end", "No end"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Split(c.Text), c.Split) << "text: " << c.Text;
}

TEST(Sentences, StartAndEndOfTheSentenceHoldingAnIndex) {
  const std::u32string text = U"One. Two three. Four";
  struct Case {
    std::size_t Index, Start, End;
  } const cases[] = {
      {0, 0, 5},    {3, 0, 5},    {4, 0, 5}, // the blank after "One." is in the first sentence
      {5, 5, 16},   {14, 5, 16},  {15, 5, 16},
      {16, 16, 20}, {19, 16, 20}, {20, 16, 20}, // the paragraph mark: the last sentence
  };
  for (const Case &c : cases) {
    EXPECT_EQ(SentenceStart(text, c.Index), c.Start) << "index " << c.Index;
    EXPECT_EQ(SentenceEnd(text, c.Index), c.End) << "index " << c.Index;
  }
  EXPECT_EQ(SentenceStart(U"", 0), 0u);
  EXPECT_EQ(SentenceEnd(U"", 0), 0u);
}
