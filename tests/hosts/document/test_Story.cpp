#include "document/Story.h"

#include "StoryMaker.h"

#include <gtest/gtest.h>

#include <random>

using namespace document;

namespace {
std::string TextOf(const Story &s, std::size_t a, std::size_t b) {
  return Shown(U32ToUtf8(s.Text(a, b)));
}
} // namespace

TEST(Story, MarksArePositionsAndCellEndsReadAsTwoCharacters) {
  Story s = MakeStory("Hi.\rA|B|#C~D|E|#End.\r");
  // H i . ¶ A ⌧ B ⌧ ⌧row C ¶ D ⌧ E ⌧ ⌧row E n d . ¶
  EXPECT_EQ(s.Size(), 4u + 2 + 2 + 1 + 2 + 2 + 2 + 1 + 5);
  EXPECT_EQ(TextOf(s, 0, s.Size()), "Hi.\\rA|B||C\\rD|E||End.\\r");
  struct Case {
    std::size_t Pos;
    PositionKind Kind;
    std::size_t Line, Column;
  } const cases[] = {
      {0, PositionKind::Char, 1, 1},           {3, PositionKind::ParagraphMark, 1, 4},
      {4, PositionKind::Char, 2, 1},           {5, PositionKind::CellEnd, 2, 2},
      {7, PositionKind::CellEnd, 3, 2},        {8, PositionKind::RowEnd, 3, 3}, // on its row's last line
      {10, PositionKind::ParagraphMark, 4, 2}, {12, PositionKind::CellEnd, 5, 2},
      {15, PositionKind::RowEnd, 6, 3},        {16, PositionKind::Char, 7, 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(s.KindAt(c.Pos), c.Kind) << "position " << c.Pos;
    Story::Place at = s.Locate(c.Pos);
    EXPECT_EQ(s.LineOf(at.Para), c.Line) << "position " << c.Pos;
    EXPECT_EQ(at.Offset + 1, c.Column) << "position " << c.Pos;
  }
  EXPECT_EQ(s.Lines(), 7u);
  EXPECT_EQ(TextOf(s, 5, 6), "|");
  EXPECT_EQ(TextOf(s, 2, 2), "");
}

TEST(Story, DeletingMarksMergesParagraphsButKeepsTables) {
  struct Case {
    const char *Story;
    std::size_t Start, End;
    const char *After;
    std::size_t Lines;
  } const cases[] = {
      {"One\rTwo\rThree\r", 2, 5, "Onwo\\rThree\\r", 2},
      {"One\rTwo\rThree\r", 0, 8, "Three\\r", 1},
      {"One\rA|B|#End\r", 1, 9, "O\\r|||End\\r", 4},          // cells cleared, marks kept
      {"One\rAB~CD|E|#End\r", 5, 8, "One\\rAD|E||End\\r", 4}, // paragraphs of one cell merge
      {"One\rA|B|#End\r", 3, 5, "One\\r|B||End\\r", 4},       // the mark before a table stays
      {"Last\r", 2, 5, "La\\r", 1},                           // the story's last mark stays
  };
  for (const Case &c : cases) {
    Story s = MakeStory(c.Story);
    s.Delete(c.Start, c.End);
    EXPECT_EQ(TextOf(s, 0, s.Size()), c.After) << c.Story << " [" << c.Start << ", " << c.End << ")";
    EXPECT_EQ(s.Lines(), c.Lines) << c.Story;
    EXPECT_TRUE(s.Modified());
  }
}

TEST(Story, UndoAndRedoRestoreTextRunsAndLines) {
  Story s = MakeStory("One\rTwo\rThree\r");
  s.BeginGroup({1, 2});
  s.Insert(1, U"xx", s.InsertionTemplate(1));
  s.Delete(3, 8);
  s.Format(0, 2, [](CharProps &p, const CharProps &) { p.Bold = true; });
  s.EndGroup();
  EXPECT_EQ(TextOf(s, 0, s.Size()), "Oxxo\\rThree\\r");
  EXPECT_EQ(s.Lines(), 2u);
  auto tag = s.Undo();
  EXPECT_EQ(tag, (std::pair<std::size_t, std::size_t>{1, 2}));
  EXPECT_EQ(TextOf(s, 0, s.Size()), "One\\rTwo\\rThree\\r");
  EXPECT_EQ(s.Lines(), 3u);
  EXPECT_FALSE(s.RunAt(0).Direct.Bold.has_value());
  EXPECT_FALSE(s.CanUndo());
  s.Redo();
  EXPECT_EQ(TextOf(s, 0, s.Size()), "Oxxo\\rThree\\r");
  EXPECT_EQ(s.RunAt(0).Direct.Bold, std::optional<bool>(true));
  EXPECT_FALSE(s.RunAt(2).Direct.Bold.has_value());
}

TEST(Story, SplitRunsKeepTheirOriginAndJoinAgain) {
  Story s = MakeStory("abcdef\r");
  s.Paragraphs()[0].Runs[0].Anchor = 4;
  s.Paragraphs()[0].Runs[0].Origin = 0;
  s.Format(2, 4, [](CharProps &p, const CharProps &) { p.Italic = true; });
  const auto &runs = s.Paragraphs()[0].Runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].Origin, 2);
  EXPECT_EQ(runs[2].Origin, 4);
  s.Format(2, 4, [](CharProps &p, const CharProps &) { p.Italic.reset(); });
  ASSERT_EQ(s.Paragraphs()[0].Runs.size(), 1u);
  EXPECT_EQ(s.Paragraphs()[0].Runs[0].Length, 6u);
}

// Formatting that changes nothing leaves no undo step and no changed paragraph; one that changes
// a run is one step, and its undo gives back the paragraph as it was, runs and all, unchanged for
// a save again.
TEST(Story, FormatIsUndoneToTheParagraphAsItWas) {
  struct Case {
    const char *Name;
    std::size_t Start, End;
    bool Italic;
    bool Changes;
    std::size_t RunsAfter; // in the first paragraph
  } const cases[] = {
      {"already italic", 1, 3, true, false, 3},
      {"not italic where it is not", 4, 6, false, false, 3},
      {"italic over the middle", 0, 4, true, true, 2},
      {"italic off in the middle", 2, 3, false, true, 3},
      {"across the paragraph mark", 5, 8, true, true, 4},
  };
  for (const Case &c : cases) {
    Story s = MakeStory("abcdef\rgh\r");
    s.Format(1, 3, [](CharProps &p, const CharProps &) { p.Italic = true; }); // a(bc)def
    while (s.CanUndo())
      s.Undo();
    s.Format(1, 3, [](CharProps &p, const CharProps &) { p.Italic = true; });
    const std::vector<document::Run> runs = s.Paragraphs()[0].Runs;
    for (Paragraph &p : s.Paragraphs())
      p.Changed = false; // as a save leaves them
    s.BeginGroup({0, 0});
    s.EndGroup(); // an empty group is no step
    const bool couldUndo = s.CanUndo();
    s.Format(c.Start, c.End, [&](CharProps &p, const CharProps &) {
      if (c.Italic)
        p.Italic = true;
      else
        p.Italic.reset();
    });
    EXPECT_EQ(s.Paragraphs()[0].Runs.size(), c.RunsAfter) << c.Name;
    EXPECT_EQ(s.CanUndo(), couldUndo || c.Changes) << c.Name;
    EXPECT_EQ(s.Paragraphs()[0].Changed || s.Paragraphs()[1].Changed, c.Changes) << c.Name;
    if (!c.Changes)
      continue;
    s.Undo();
    EXPECT_EQ(s.Paragraphs()[0].Runs.size(), runs.size()) << c.Name;
    for (std::size_t i = 0; i < runs.size() && i < s.Paragraphs()[0].Runs.size(); ++i) {
      EXPECT_EQ(s.Paragraphs()[0].Runs[i].Length, runs[i].Length) << c.Name << ", run " << i;
      EXPECT_EQ(s.Paragraphs()[0].Runs[i].Direct, runs[i].Direct) << c.Name << ", run " << i;
    }
    EXPECT_FALSE(s.Paragraphs()[0].Changed || s.Paragraphs()[1].Changed) << c.Name;
    EXPECT_EQ(U32ToUtf8(s.Text(0, s.Size())), "abcdef\rgh\r") << c.Name;
  }
}

// Text (and Utf8Text) copies each paragraph's characters at once and spells out only the marks: on
// stories of paragraphs, cells, rows and paragraphs merged by a deletion, every range reads as
// Scan visits it character by character.
TEST(Story, TextOfEveryRangeReadsAsScanVisitsIt) {
  std::mt19937 random(7);
  for (int round = 0; round < 150; ++round) {
    const std::string made = RandomStoryText(random);
    Story s = MakeStory(made);
    const std::size_t cutAt = random() % s.Size();
    s.Delete(cutAt, cutAt + random() % 4); // may merge paragraphs, which leaves dead ones behind
    for (std::size_t a = 0; a <= s.Size() + 1; ++a)
      for (std::size_t b = a; b <= s.Size() + 1; ++b) {
        std::u32string scanned;
        s.Scan(a, b, true, [&](char32_t c, std::size_t) {
          scanned.push_back(c);
          return true;
        });
        ASSERT_EQ(U32ToUtf8(s.Text(a, b)), U32ToUtf8(scanned))
            << Shown(made) << " cut at " << cutAt << ", range " << a << "," << b;
        ASSERT_EQ(s.Utf8Text(a, b), U32ToUtf8(scanned))
            << Shown(made) << " cut at " << cutAt << ", range " << a << "," << b << " in UTF-8";
      }
  }
}
