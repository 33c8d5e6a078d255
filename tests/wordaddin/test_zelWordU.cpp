// The host wrapper against the document host's automation objects, reached by name exactly as
// the add-in reaches a word processor.
#include "AutomationHost.h"
#include "support/GTestReporter.h"
#include "wordaddin/zelWordU.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// 0         1         2
// 0123456789012345678901234567 8 9012345678
// Pay IR£ 100 now. Then ir£ 5.¶IRISH IR£¶
const char *const PriceText = "Pay IR£ 100 now. Then ir£ 5.\rIRISH IR£\r";

// Reads the selection's start and end through the wrapper and joins them as "start,end" for
// comparison.
std::string Bounds(const TZelWord &word) {
  int start = 0, end = 0;
  word.GetBounds(start, end);
  return std::to_string(start) + "," + std::to_string(end);
}

} // namespace

// Connect turns the host's smart cut and paste off and remembers the value it found, and the
// destructor writes that value back. With two Connects the second remembers the off value left by
// the first, so {true, 2} ends with the option off.
TEST(ZelWord, ConnectSwitchesTheOptionOffAndTheDestructorGivesItBack) {
  struct Case {
    bool Before;
    int Connects;
  } const cases[] = {{true, 1}, {false, 1}, {true, 2}};
  for (const Case &c : cases) {
    AutomationHost host("Text.\r");
    host.Doc.SetSmartCutPaste(c.Before);
    {
      TZelWord word;
      for (int i = 0; i < c.Connects; ++i)
        EXPECT_TRUE(word.Connect(TVariant(host.App.Dispatch())));
      EXPECT_TRUE(word.Connected);
      EXPECT_FALSE(host.Doc.SmartCutPaste());
      // A second Connect saves the value the first one left: off.
      EXPECT_EQ(word.SavedSmartCutPaste, c.Connects == 1 ? c.Before : false);
    }
    EXPECT_EQ(host.Doc.SmartCutPaste(), c.Connects == 1 ? c.Before : false)
        << "before " << c.Before << ", " << c.Connects << " connects";
  }
}

// A wrapper that never connected writes nothing to the host when destroyed: the change counter
// stays at 0.
TEST(ZelWord, ANeverConnectedWrapperLeavesTheHostAlone) {
  AutomationHost host("Text.\r");
  host.Doc.SetSmartCutPaste(false);
  int changes = 0;
  host.Link->BeforeChange = [&] { ++changes; };
  { TZelWord word; }
  EXPECT_FALSE(host.Doc.SmartCutPaste());
  EXPECT_EQ(changes, 0);
}

// Connect fails on an object without Options, on a string and on an empty variant. App() still
// returns what was passed in, later calls raise EOleSysError and destruction does not throw.
TEST(ZelWord, ConnectToSomethingElseFailsButKeepsTheObject) {
  AutomationHost host(PriceText);
  struct Case {
    const char *What;
    TVariant App;
  } const cases[] = {
      {"the Selection object (no Options)", TVariant(host.Sel().Dispatch())},
      {"a text", TVariant("Application")},
      {"empty", TVariant()},
  };
  for (const Case &c : cases) {
    auto word = std::make_unique<TZelWord>();
    EXPECT_FALSE(word->Connect(c.App)) << c.What;
    EXPECT_FALSE(word->Connected) << c.What;
    EXPECT_EQ(word->App(), c.App) << c.What;
    // Later operations fail with the host's error; destruction still finishes.
    EXPECT_THROW(word->SelectionText(), EOleSysError) << c.What;
    EXPECT_NO_THROW(word.reset()) << c.What;
  }
}

// Once the document is closed, each operation raises EOleSysError, yet destroying the wrapper
// still completes.
TEST(ZelWord, AClosedDocumentFailsOperationsAndDestructionStillFinishes) {
  auto host = std::make_unique<AutomationHost>(PriceText);
  auto word = std::make_unique<TZelWord>();
  ASSERT_TRUE(word->Connect(TVariant(host->App.Dispatch())));
  host->Link->Close();
  EXPECT_THROW(word->SelectionText(), EOleSysError);
  EXPECT_THROW(word->FindForward("IR£"), EOleSysError);
  EXPECT_NO_THROW(word.reset());
}

TEST(ZelWord, SelectionMovesAndSearches) {
  struct Case {
    const char *What;
    int Start, End;
    std::function<void(TZelWord &)> Act;
    const char *After;
    const char *Text;
  } const cases[] = {
      {"collapse to start", 4, 11, [](TZelWord &w) { w.CollapseToStart(); }, "4,4", ""},
      {"collapse to end", 4, 11, [](TZelWord &w) { w.CollapseToEnd(); }, "11,11", ""},
      {"sentence right", 4, 4, [](TZelWord &w) { w.ExtendSentenceRight(); }, "4,17", "IR£ 100 now. "},
      {"sentence left", 11, 11, [](TZelWord &w) { w.ExtendSentenceLeft(); }, "0,11", "Pay IR£ 100"},
      {"two characters right, extending", 4, 4, [](TZelWord &w) { w.MoveSelection(true, true, true, 2); },
       "4,6", "IR"},
      {"one character left, moving", 8, 8, [](TZelWord &w) { w.MoveSelection(false, false, true, 1); },
       "7,7", ""},
      {"set bounds", 0, 0, [](TZelWord &w) { w.SetBounds(8, 11); }, "8,11", "100"},
      {"find forward", 0, 0, [](TZelWord &w) { w.FindForward("ir£"); }, "4,7", "IR£"},
      {"find forward from a match", 4, 7, [](TZelWord &w) { w.FindForward("IR£"); }, "22,25", "ir£"},
      {"find backward", 22, 25, [](TZelWord &w) { w.FindBackward("IR£"); }, "4,7", "IR£"},
      // No wrap: the selection stays where it was.
      {"find forward, none left", 35, 38, [](TZelWord &w) { w.FindForward("IR£"); }, "35,38", "IR£"},
      {"find what is not there", 8, 11, [](TZelWord &w) { w.FindForward("euro"); }, "8,11", "100"},
      {"document start", 12, 14, [](TZelWord &w) { w.GoToDocumentStart(); }, "0,0", ""},
      {"document end", 12, 14, [](TZelWord &w) { w.GoToDocumentEnd(); }, "38,38", ""}, // before the last paragraph mark,
      {"go to 1,1", 12, 14, [](TZelWord &w) { w.GoToPosition(1, 1); }, "0,0", ""},
      {"go to 2,7", 12, 14, [](TZelWord &w) { w.GoToPosition(2, 7); }, "35,35", ""},
  };
  for (const Case &c : cases) {
    AutomationHost host(PriceText);
    TZelWord word;
    ASSERT_TRUE(word.Connect(TVariant(host.App.Dispatch())));
    host.SetBounds(c.Start, c.End);
    c.Act(word);
    EXPECT_EQ(Bounds(word), c.After) << c.What;
    EXPECT_EQ(word.SelectionText(), c.Text) << c.What;
    // HasSelection is true exactly when the selection holds text.
    EXPECT_EQ(word.HasSelection(), std::string(c.Text) != "") << c.What;
  }
}

TEST(ZelWord, FindSucceededTellsTheLastSearch) {
  AutomationHost host(PriceText);
  TZelWord word;
  ASSERT_TRUE(word.Connect(TVariant(host.App.Dispatch())));
  word.FindForward("IR£");
  EXPECT_TRUE(word.FindSucceeded());
  word.FindForward("nowhere");
  EXPECT_FALSE(word.FindSucceeded());
  // A failed search leaves the selection on the previous match at 4,7.
  EXPECT_EQ(Bounds(word), "4,7");
}

TEST(ZelWord, PositionAndTableInformation) {
  // Top¶ A | B | C | row End¶
  AutomationHost host("Top\rA|B|C|#End\r");
  TZelWord word;
  ASSERT_TRUE(word.Connect(TVariant(host.App.Dispatch())));
  struct Case {
    int Start, End;
    bool InTable;
    int First, Last, Line, Column;
  } const cases[] = {
      {0, 0, false, -1, -1, 1, 1},
      {2, 2, false, -1, -1, 1, 3},
      {4, 9, true, 1, 3, 2, 1},
      {6, 6, true, 2, 2, 3, 1}, // each cell starts a line
  };
  for (const Case &c : cases) {
    host.SetBounds(c.Start, c.End);
    EXPECT_EQ(word.InTable(), c.InTable) << c.Start << "," << c.End;
    EXPECT_EQ(word.TableFirstColumn(), c.First) << c.Start << "," << c.End;
    EXPECT_EQ(word.TableLastColumn(), c.Last) << c.Start << "," << c.End;
    int line = 0, column = 0;
    word.GetPosition(line, column);
    EXPECT_EQ(line, c.Line) << c.Start << "," << c.End;
    EXPECT_EQ(column, c.Column) << c.Start << "," << c.End;
    // SelectionLine and SelectionColumn agree with GetPosition for each case.
    EXPECT_EQ(word.SelectionLine(), c.Line);
    EXPECT_EQ(word.SelectionColumn(), c.Column);
  }
}

TEST(ZelWord, InsertDeleteAndCharacterFonts) {
  AutomationHost host(PriceText);
  TZelWord word;
  ASSERT_TRUE(word.Connect(TVariant(host.App.Dispatch())));
  host.SetBounds(11, 11);
  // Inserting at an insertion point leaves the selection on exactly the inserted text.
  word.InsertAfterSelection(" (x10^3)");
  EXPECT_EQ(word.SelectionText(), " (x10^3)"); // on an insertion point: exactly the inserted text
  // The character indices count within the selection, and the same index reaches the same
  // character through the host's Characters.Item.
  word.SetCharSuperscript(7);
  word.SetCharFontName(3, "Symbol");
  EXPECT_TRUE(word.IsCharSuperscript(7));
  EXPECT_FALSE(word.IsCharSuperscript(6));
  EXPECT_EQ(host.Sel().Object("Characters").Object("Item", {std::int32_t(3)}).Object("Font").Get("Name"),
            TVariant("Symbol"));
  EXPECT_EQ(host.Sel().Object("Characters").Object("Item", {std::int32_t(4)}).Object("Font").Get("Name"),
            TVariant(""));
  word.ClearSuperscript();
  EXPECT_FALSE(word.IsCharSuperscript(7));
  word.DeleteSelection();
  // Deleting the selection removes the inserted text, so the first 38 positions read as before the
  // insertion.
  host.SetBounds(0, 38); // the inserted text is gone again
  EXPECT_EQ(word.SelectionText(), "Pay IR£ 100 now. Then ir£ 5.\rIRISH IR£");
}

TEST(ZelWord, ApplyStyleTouchesOnlyTheAttributesAskedFor) {
  struct Case {
    bool Bold, Italic, Underline, Strike, SmallCaps, Super, Sub;
  } const cases[] = {
      {false, false, false, false, false, false, false}, {true, false, false, false, false, false, false},
      {false, true, true, false, false, false, false},   {false, false, false, true, true, false, false},
      {false, false, false, false, false, true, false},  {false, false, false, false, false, false, true},
  };
  // Names of the host's Font properties, in the same order as the fields of Case.
  const char *const names[] = {"Bold", "Italic", "Underline", "StrikeThrough", "SmallCaps", "Superscript",
                               "Subscript"};
  for (const Case &c : cases) {
    AutomationHost host(PriceText);
    TZelWord word;
    ASSERT_TRUE(word.Connect(TVariant(host.App.Dispatch())));
    host.SetBounds(8, 11);
    int changes = 0;
    host.Link->BeforeChange = [&] { ++changes; };
    word.ApplyStyle(c.Bold, c.Italic, c.Underline, c.Strike, c.SmallCaps, c.Super, c.Sub);
    const bool on[] = {c.Bold, c.Italic, c.Underline, c.Strike, c.SmallCaps, c.Super, c.Sub};
    int asked = 0;
    for (int i = 0; i < 7; ++i) {
      asked += on[i];
      TVariant value = host.Sel().Object("Font").Get(names[i]);
      // Underline is read as an integer, 1 or 0, and every other attribute as a bool.
      if (i == 2)
        EXPECT_EQ(value.AsInt(), on[i] ? 1 : 0) << names[i];
      else
        EXPECT_EQ(value.AsBool(), on[i]) << names[i];
    }
    // Each attribute that is on costs one change and an attribute that is off costs none, so the
    // counter equals the number asked for.
    EXPECT_EQ(changes, asked); // nothing is written for an attribute that is off
  }
}

TEST(ZelWord, CopyPutsTheSelectionOnTheClipboard) {
  AutomationHost host(PriceText);
  TTestUi ui;
  TZelWord word;
  ASSERT_TRUE(word.Connect(TVariant(host.App.Dispatch())));
  // Positions 4 to 11 hold "IR£ 100".
  host.SetBounds(4, 11);
  word.CopySelection();
  // CopySelection puts the selected text on the test UI's clipboard.
  EXPECT_EQ(ui.Clipboard, "IR£ 100");
}
