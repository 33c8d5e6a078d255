#include "document/Document.h"

#include "document/CaseFold.h"

#include "../../support/Raises.h"
#include "StoryMaker.h"
#include "sysutils/Exceptions.h"
#include "ui/UiPorts.h"

#include <gtest/gtest.h>

#include <random>

using namespace document;

namespace {

// 0         1         2
// 0123456789012345678901234567 8 9012345678
// Pay IR£ 100 now. Then ir£ 5.¶IRISH IR£¶
const char *const PriceText = "Pay IR£ 100 now. Then ir£ 5.\rIRISH IR£\r";

// 0         1         2
// 012345678901234567890123456 7890123456789012
// One two. Three four. Five.¶Next para here.¶
const char *const SentenceText = "One two. Three four. Five.\rNext para here.\r";

std::string Sel(const Document &d) {
  return std::to_string(d.Start()) + "," + std::to_string(d.End());
}

} // namespace

TEST(Document, FindAsTheAddInSearches) {
  struct Case {
    std::size_t Start, End;
    const char *Text;
    bool Forward;
    long Wrap;
    bool MatchCase, WholeWord;
    bool Found;
    const char *After;
  } const cases[] = {
      {0, 0, "IR£", true, 0, false, false, true, "4,7"},
      {4, 7, "IR£", true, 0, false, false, true, "22,25"},    // case-insensitive
      {4, 7, "IR£", true, 0, true, false, true, "35,38"},     // case-sensitive
      {4, 4, "IR£", true, 0, false, false, true, "4,7"},      // a match may start at the selection's end
      {35, 38, "IR£", true, 0, false, false, false, "35,38"}, // no wrap: the selection stays
      {35, 38, "IR£", true, 1, false, false, true, "4,7"},    // wrap: on at the start
      {7, 7, "IR£", false, 0, false, false, true, "4,7"},     // backward: a match may end at the start
      {4, 7, "IR£", false, 0, false, false, false, "4,7"},
      {4, 7, "IR£", false, 1, false, false, true, "35,38"},
      {0, 0, "now", true, 0, false, true, true, "12,15"},
      {0, 0, "no", true, 0, false, true, false, "0,0"}, // only inside "now"
      {0, 0, "IRISH", true, 0, false, true, true, "29,34"},
      {0, 0, "5.\rirish", true, 0, false, false, true, "26,34"}, // across a paragraph mark
      {38, 38, "5.\rirish", false, 0, false, false, true, "26,34"},
      {38, 38, "ir£", false, 0, false, true, true, "35,38"},
      {0, 0, "euro", true, 1, false, false, false, "0,0"},
      {0, 0, "", true, 0, false, false, false, "0,0"},
  };
  for (const Case &c : cases) {
    Document d(MakeStory(PriceText));
    d.Select(c.Start, c.End);
    FindRequest r;
    r.FindText = c.Text;
    r.Forward = c.Forward;
    r.Wrap = c.Wrap;
    r.MatchCase = c.MatchCase;
    r.MatchWholeWord = c.WholeWord;
    d.ClearFormatting();
    EXPECT_EQ(d.Execute(r), c.Found) << c.Text << " from " << c.Start << "," << c.End;
    EXPECT_EQ(d.Found(), c.Found) << c.Text;
    EXPECT_EQ(Sel(d), c.After) << c.Text << " from " << c.Start << "," << c.End;
  }
}

// A search reads far past its start: the match and the characters beside it that decide a whole
// word are found wherever they stand, in either direction, also deep into a long stretch.
TEST(Document, FindFarFromTheSelection) {
  struct Case {
    const char *Text;
    bool Forward, WholeWord;
    std::size_t Offset; // of the match after the padding; the padding's length is added
  } const cases[] = {
      {"cat", true, true, 13},     // " concat xcat cat.": only the last is a whole word
      {"cat", true, false, 4},     // inside "concat"
      {"cat", false, true, 13},    // backward from the end: the last one
      {"xcat", false, false, 8},   // backward, not a whole word
      {"cat.", true, true, 13},    // ends the paragraph
      {"concat", false, true, 1},  // the first, reached last going backward
  };
  for (std::size_t pad = 0; pad < 240; ++pad) {
    const std::string text = std::string(pad, 'y') + " concat xcat cat.\r";
    for (const Case &c : cases) {
      Document d(MakeStory(text));
      const std::size_t end = text.size() - 1;
      d.Select(c.Forward ? 0 : end, c.Forward ? 0 : end);
      FindRequest r;
      r.FindText = c.Text;
      r.Forward = c.Forward;
      r.MatchWholeWord = c.WholeWord;
      const std::size_t start = pad + c.Offset;
      ASSERT_TRUE(d.Execute(r)) << c.Text << " after " << pad;
      EXPECT_EQ(Sel(d), std::to_string(start) + "," + std::to_string(start + std::string(c.Text).size()))
          << c.Text << (c.Forward ? " forward" : " backward") << " after " << pad;
    }
  }
}

// The matches of Needle in the story, in document order, found the plain way: every position's
// characters in a row (a cell or row end reads as two), compared one by one after folding.
std::vector<TextRange> AllMatches(const Story &s, const std::u32string &needle, bool matchCase) {
  std::vector<std::pair<char32_t, std::size_t>> chars;
  s.Scan(0, s.Size(), true, [&](char32_t c, std::size_t pos) {
    chars.push_back({matchCase ? c : FoldCase(c), pos});
    return true;
  });
  std::vector<TextRange> matches;
  for (std::size_t i = 0; i + needle.size() <= chars.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < needle.size() && same; ++k)
      same = chars[i + k].first == (matchCase ? needle[k] : FoldCase(needle[k]));
    if (same)
      matches.push_back({chars[i].second, chars[i + needle.size() - 1].second + 1});
  }
  return matches;
}

// Text without marks is searched in each paragraph's characters in place: on stories of
// paragraphs, cells, rows and merged paragraphs, from every selection, in both directions, with
// and without case, a search selects what the plain search finds (forward the first match after
// the selection's end, backward the last before its start) or leaves the selection alone.
TEST(Document, FindInPlaceAgreesWithThePlainSearch) {
  static const char *const needles[] = {"a", "A", "ab", "éa", "É ", "£b", "a a", "bbb", "AbA"};
  std::mt19937 random(11);
  for (int round = 0; round < 120; ++round) {
    const std::string made = RandomStoryText(random);
    Story story = MakeStory(made);
    const std::size_t cutAt = random() % story.Size();
    story.Delete(cutAt, cutAt + random() % 4);
    const std::size_t size = story.Size();
    Document d(std::move(story));
    for (const char *needle : needles)
      for (bool matchCase : {false, true}) {
        const std::vector<TextRange> matches = AllMatches(d.GetStory(), Utf8ToU32(needle), matchCase);
        for (bool forward : {true, false})
          for (std::size_t start = 0; start < size; ++start) {
            const std::size_t end = std::min(size, start + random() % 3);
            std::optional<TextRange> expected;
            for (const TextRange &m : matches) {
              if (forward && m.Start >= end) {
                expected = m;
                break;
              }
              if (!forward && m.End <= start)
                expected = m;
            }
            d.Select(start, end);
            FindRequest r;
            r.FindText = needle;
            r.Forward = forward;
            r.MatchCase = matchCase;
            const std::string shown = Shown(made) + " cut at " + std::to_string(cutAt) + ", \"" + needle + "\" " +
                                      (forward ? "forward" : "backward") + (matchCase ? " with case" : "") +
                                      " from " + std::to_string(start) + "," + std::to_string(end);
            ASSERT_EQ(d.Execute(r), expected.has_value()) << shown;
            const TextRange after = expected.value_or(TextRange{start, end});
            ASSERT_EQ(Sel(d), std::to_string(after.Start) + "," + std::to_string(after.End)) << shown;
          }
      }
  }
}

TEST(Document, FindOverTableMarksAndRefusedModes) {
  Document d(MakeStory("A|IR£ 8|#End\r"));
  FindRequest r;
  r.FindText = "8\r\aEnd";
  EXPECT_FALSE(d.Execute(r)); // the row end stands between them
  r.FindText = "8\r\a\r\aend";
  ASSERT_TRUE(d.Execute(r));
  EXPECT_EQ(Sel(d), "6,12");
  struct Case {
    bool FindRequest::*Flag;
    const char *Message;
  } const refused[] = {
      {&FindRequest::MatchWildcards, "Find with wildcards is not supported by this host"},
      {&FindRequest::MatchSoundsLike, "Find by sound is not supported by this host"},
      {&FindRequest::MatchAllWordForms, "Find of all word forms is not supported by this host"},
  };
  for (const Case &c : refused) {
    FindRequest bad;
    bad.FindText = "A";
    bad.*c.Flag = true;
    EXPECT_TRUE(Raises<Exception>([&] { d.Execute(bad); }, c.Message));
  }
}

TEST(Document, MovesByCharacterAndSentence) {
  struct Case {
    std::size_t Start, End;
    bool Right;
    long Unit, Count, Extend;
    long Moved;
    const char *After;
  } const cases[] = {
      {0, 0, true, 3, 1, 1, 1, "0,9"},     // extend right: the sentence and its blank
      {10, 10, false, 3, 1, 1, 1, "9,10"}, // extend left: to the start of its sentence
      {9, 9, false, 3, 1, 1, 1, "0,9"},    // at a sentence start: the one before
      {21, 21, true, 3, 1, 1, 1, "21,27"}, // the paragraph mark belongs to the last sentence
      {26, 26, true, 3, 1, 1, 1, "26,27"},
      {27, 27, false, 3, 1, 1, 1, "21,27"},
      {0, 0, true, 3, 2, 0, 2, "21,21"},
      {12, 12, false, 3, 1, 0, 1, "9,9"},
      {4, 8, true, 1, 1, 0, 1, "8,8"}, // the first step collapses the selection
      {4, 8, true, 1, 2, 0, 2, "9,9"},
      {4, 8, false, 1, 1, 0, 1, "4,4"},
      {5, 5, true, 1, 0, 0, 0, "5,5"},     // a count of 0 moves nothing
      {42, 42, true, 1, 1, 0, 0, "42,42"}, // never past the last paragraph mark
      {0, 0, false, 1, 3, 0, 0, "0,0"},
      {5, 5, true, 1, 3, 1, 3, "5,8"},
      {5, 5, false, 1, 2, 1, 2, "3,5"},
      {5, 5, true, 1, -2, 0, 2, "3,3"}, // a negative count goes the other way
  };
  for (const Case &c : cases) {
    Document d(MakeStory(SentenceText));
    d.Select(c.Start, c.End);
    long moved = c.Right ? d.MoveRight(c.Unit, c.Count, c.Extend) : d.MoveLeft(c.Unit, c.Count, c.Extend);
    EXPECT_EQ(moved, c.Moved) << c.Start << "," << c.End << (c.Right ? " right" : " left") << " unit "
                              << c.Unit;
    EXPECT_EQ(Sel(d), c.After) << c.Start << "," << c.End << (c.Right ? " right" : " left") << " unit "
                               << c.Unit << " count " << c.Count << " extend " << c.Extend;
  }
}

TEST(Document, ExtendingMovesTheActiveEnd) {
  Document d(MakeStory(SentenceText));
  d.Select(5, 5);
  d.MoveRight(1, 3, 1);
  d.MoveLeft(1, 1, 1);
  EXPECT_EQ(Sel(d), "5,7");
  d.Select(5, 5);
  d.MoveLeft(1, 2, 1);
  d.MoveRight(1, 1, 1);
  EXPECT_EQ(Sel(d), "4,5");
  EXPECT_THROW(d.MoveRight(4, 1, 0), Exception);
}

TEST(Document, StartEndHomeEndAndGoTo) {
  Document d(MakeStory(SentenceText));
  d.SetStart(30);
  EXPECT_EQ(Sel(d), "30,30"); // past the end moves the end too
  d.SetEnd(10);
  EXPECT_EQ(Sel(d), "10,10");
  d.SetEnd(500);
  EXPECT_EQ(Sel(d), "10,43");
  d.EndKey(6, 0);
  EXPECT_EQ(Sel(d), "42,42");
  d.HomeKey(6, 0);
  EXPECT_EQ(Sel(d), "0,0");
  struct Case {
    long Line;
    const char *After;
    long InfoLine, InfoColumn;
  } const cases[] = {{1, "0,0", 1, 1}, {2, "27,27", 2, 1}, {99, "27,27", 2, 1}, {0, "0,0", 1, 1}};
  for (const Case &c : cases) {
    d.Select(12, 14);
    d.GoTo(3, 1, c.Line);
    EXPECT_EQ(d.MoveRight(1, 0, 0), 0);
    EXPECT_EQ(Sel(d), c.After) << "line " << c.Line;
    EXPECT_EQ(d.Information(10), c.InfoLine);
    EXPECT_EQ(d.Information(9), c.InfoColumn);
  }
  d.GoTo(3, 1, 2);
  d.MoveRight(1, 4, 0);
  EXPECT_EQ(d.Information(9), 5);
}

TEST(Document, InformationInTables) {
  // 0123 4 5 6 7 8 9 1011 12..
  // Top¶ A ⌧ B ⌧ C ⌧ row  End¶
  Document d(MakeStory("Top\rA|B|C|#End\r"));
  struct Case {
    std::size_t Start, End;
    long InTable, First, Last;
  } const cases[] = {
      {0, 0, 0, -1, -1}, {4, 4, -1, 1, 1},   {6, 6, -1, 2, 2}, {4, 9, -1, 1, 3},
      {8, 10, -1, 3, 3}, {10, 10, -1, 4, 4}, {0, 5, 0, -1, 1}, {11, 11, 0, -1, -1},
  };
  for (const Case &c : cases) {
    d.Select(c.Start, c.End);
    EXPECT_EQ(d.Information(12), c.InTable) << c.Start << "," << c.End;
    EXPECT_EQ(d.Information(16), c.First) << c.Start << "," << c.End;
    EXPECT_EQ(d.Information(17), c.Last) << c.Start << "," << c.End;
  }
  d.Select(10, 10);
  EXPECT_EQ(d.Information(10), 4); // a row's end is on the line of its last paragraph
  EXPECT_EQ(d.Information(9), 3);
}

TEST(Document, InsertAfterTakesTheFormattingBeforeIt) {
  Document d(MakeStory(SentenceText));
  d.SetFontFlag({0, 3}, FontFlag::Bold, true);
  d.Select(3, 3);
  d.InsertAfter("XY");
  EXPECT_EQ(Sel(d), "3,5"); // the selection is the new text
  EXPECT_EQ(d.Text(), "XY");
  EXPECT_EQ(d.FontFlagValue({3, 5}, FontFlag::Bold), WdTrue);
  d.Select(0, 2);
  d.InsertAfter("!");
  EXPECT_EQ(Sel(d), "0,3"); // a selection grows over it
  EXPECT_EQ(d.TextOf({0, 8}), "On!eXY t");
  d.Select(0, 0);
  d.InsertAfter("<");
  EXPECT_EQ(d.FontFlagValue({0, 1}, FontFlag::Bold), WdTrue); // at a paragraph's start: the first character's
  d.Select(27 + 4, 27 + 4);
  struct Refused {
    const char *Text, *Message;
  } const refused[] = {
      {"a\rb", "A paragraph, cell or row mark cannot be inserted into the text"},
      {"a\nb", "A paragraph, cell or row mark cannot be inserted into the text"},
      {"x\a", "A paragraph, cell or row mark cannot be inserted into the text"},
      {"\x01", "The character 1 cannot be inserted into the text"},
      {"ok\x1b", "The character 27 cannot be inserted into the text"},
  };
  for (const Refused &r : refused) {
    EXPECT_TRUE(Raises<Exception>([&] { d.InsertAfter(r.Text); }, r.Message));
  }
  EXPECT_EQ(d.TextOf({30, 32}), "\rN"); // nothing was inserted
  d.InsertAfter("\t\v\f\x0e\x1e\x1f");  // breaks and special hyphens are text
  EXPECT_EQ(d.Text(), "\t\v\f\x0e\x1e\x1f");
}

TEST(Document, ReplaceTakesTheFormattingOfTheFirstDeletedCharacter) {
  Document d(MakeStory(SentenceText));
  d.SetFontFlag({4, 5}, FontFlag::Italic, true); // the "t" of "two"
  d.Select(4, 7);
  EXPECT_EQ(d.Delete(), 3);
  EXPECT_EQ(Sel(d), "4,4");
  d.InsertAfter("2");
  EXPECT_EQ(d.TextOf({0, 8}), "One 2. T");
  EXPECT_EQ(d.FontFlagValue({4, 5}, FontFlag::Italic), WdTrue);
  d.Select(0, 0);
  d.InsertAfter("x"); // an ordinary insertion after it is not affected
  EXPECT_EQ(d.FontFlagValue({0, 1}, FontFlag::Italic), WdFalse);
}

TEST(Document, DeleteOfAnInsertionPointAndOfTables) {
  Document d(MakeStory("Top\rA|B|C|#End\r"));
  d.Select(1, 1);
  EXPECT_EQ(d.Delete(), 1);
  EXPECT_EQ(Shown(d.TextOf({0, 20})), "Tp\\rA|B|C||End\\r");
  d.Select(3, 9);
  d.Delete();
  EXPECT_EQ(Shown(d.TextOf({0, 20})), "Tp\\r||||End\\r");
  EXPECT_EQ(Sel(d), "3,3");
  EXPECT_EQ(d.Information(12), WdTrue);
}

TEST(Document, CopyPutsOneCharacterPerPosition) {
  Document d(MakeStory("A|B|#x\vy\r"));
  d.Select(0, 100);
  EXPECT_EQ(d.CopyText(), "A\tB\t\r\nx\vy\r\n");
  d.Select(1, 3);
  EXPECT_EQ(d.CopyText(), "\tB");
}

TEST(Document, FontReadsEffectiveValuesAndMixedRanges) {
  Story story = MakeStory("Styled text\r");
  story.Paragraphs()[0].Runs[0].Inherited.Bold = true; // a style makes it bold
  story.Paragraphs()[0].Runs[0].Inherited.Font = "Serif";
  Document d(std::move(story));
  d.Select(0, 6);
  EXPECT_EQ(d.FontFlagValue(d.Selection(), FontFlag::Bold), WdTrue);
  EXPECT_EQ(d.FontName(d.Selection()), "Serif");
  d.SetFontFlag(d.Character(2), FontFlag::Bold, false);
  EXPECT_EQ(d.FontFlagValue(d.Selection(), FontFlag::Bold), WdUndefined);
  EXPECT_EQ(d.GetStory().RunAt(1).Direct.Bold, std::optional<bool>(false)); // written against the style
  d.SetFontName(d.Character(1), "Symbol");
  EXPECT_EQ(d.FontName(d.Selection()), "");
  EXPECT_EQ(d.FontName(d.Character(1)), "Symbol");

  d.SetFontFlag(d.Character(3), FontFlag::Subscript, true);
  d.SetFontFlag(d.Character(3), FontFlag::Superscript, true); // clears subscript
  EXPECT_EQ(d.FontFlagValue(d.Character(3), FontFlag::Subscript), WdFalse);
  EXPECT_EQ(d.FontFlagValue(d.Character(3), FontFlag::Superscript), WdTrue);
  d.SetFontFlag(d.Selection(), FontFlag::Superscript, false);
  EXPECT_EQ(d.FontFlagValue(d.Selection(), FontFlag::Superscript), WdFalse);

  d.SetUnderline(d.Character(4), 1);
  EXPECT_EQ(d.Underline(d.Character(4)), 1);
  EXPECT_EQ(d.Underline(d.Selection()), WdUndefined);
  EXPECT_EQ(d.CharacterCount(), 6);
  EXPECT_THROW(d.Character(7), Exception);
  EXPECT_THROW(d.Character(0), Exception);
}

TEST(Document, OneActionIsOneUndoStep) {
  Document d(MakeStory(PriceText));
  FindRequest r;
  r.FindText = "IR£ 100";
  d.BeginAction();
  ASSERT_TRUE(d.Execute(r));
  d.MoveRight(1, 1, 0);
  d.InsertAfter(" (€ 126.97)");
  d.SetFontFlag(d.Character(3), FontFlag::Superscript, true);
  d.EndAction();
  EXPECT_EQ(d.TextOf({0, 24}), "Pay IR£ 100 (€ 126.97) n");
  EXPECT_TRUE(d.Undo());
  EXPECT_EQ(d.TextOf({0, 16}), "Pay IR£ 100 now.");
  EXPECT_EQ(d.FontFlagValue({0, 20}, FontFlag::Superscript), WdFalse);
  EXPECT_EQ(Sel(d), "0,0");
  EXPECT_FALSE(d.Undo());
  EXPECT_TRUE(d.Redo());
  EXPECT_EQ(d.TextOf({0, 24}), "Pay IR£ 100 (€ 126.97) n");
  EXPECT_EQ(d.FontFlagValue({13, 14}, FontFlag::Superscript), WdTrue);
}
