// Selection and Find called by name with named arguments, exactly as the add-in calls them.
#include "AutomationHost.h"
#include "../../../support/Raises.h"
#include "support/GTestReporter.h"

#include <gtest/gtest.h>

namespace {

// 0         1         2
// 0123456789012345678901234567 8 9012345678
// Pay IR£ 100 now. Then ir£ 5.¶IRISH IR£¶
const char *const PriceText = "Pay IR£ 100 now. Then ir£ 5.\rIRISH IR£\r";

// 0         1         2
// 012345678901234567890123456 7890123456789012
// One two. Three four. Five.¶Next para here.¶
const char *const SentenceText = "One two. Three four. Five.\rNext para here.\r";

// Sel.Find.ClearFormatting, then Sel.Find.Execute with every argument named, as the add-in's
// forward and backward searches make them.
TVariant AddInFind(const AutomationHost &host, const std::string &text, bool forward, int wrap = 0) {
  host.Sel().Object("Find").Call("ClearFormatting");
  return host.Sel().Object("Find").Call("Execute", {},
                                        {{"FindText", text},
                                         {"Forward", forward},
                                         {"Wrap", std::int32_t(wrap)},
                                         {"Format", false},
                                         {"MatchCase", false},
                                         {"MatchWholeWord", false},
                                         {"MatchWildcards", false},
                                         {"MatchSoundsLike", false},
                                         {"MatchAllWordForms", false}});
}

} // namespace

TEST(SelectionObject, FindByNameSelectsTheMatchOrLeavesTheSelection) {
  struct Case {
    int Start, End;
    const char *Text;
    bool Forward;
    int Wrap;
    bool Found;
    const char *After, *Selected;
  } const cases[] = {
      {0, 0, "IR£", true, 0, true, "4,7", "IR£"},
      {4, 7, "IR£", true, 0, true, "22,25", "ir£"},    // case-insensitive
      {35, 38, "IR£", true, 0, false, "35,38", "IR£"}, // no wrap: stays, never goes on at the start
      {35, 38, "IR£", true, 1, true, "4,7", "IR£"},    // wrap asked for: goes on at the start
      {22, 25, "IR£", false, 0, true, "4,7", "IR£"},   // backward
      {4, 7, "IR£", false, 0, false, "4,7", "IR£"},
      {10, 12, "euro", true, 0, false, "10,12", "0 "},
      {0, 0, "5.\rirish", true, 0, true, "26,34", "5.\rIRISH"}, // across a paragraph mark
  };
  for (const Case &c : cases) {
    AutomationHost host(PriceText);
    host.SetBounds(c.Start, c.End);
    TVariant result = AddInFind(host, c.Text, c.Forward, c.Wrap);
    EXPECT_EQ(result, TVariant(c.Found)) << c.Text << " from " << c.Start << "," << c.End;
    EXPECT_EQ(host.Sel().Object("Find").Get("Found"), TVariant(c.Found)) << c.Text;
    EXPECT_EQ(host.Bounds(), c.After) << c.Text << " from " << c.Start << "," << c.End;
    EXPECT_EQ(host.Sel().Get("Text"), TVariant(c.Selected)) << c.Text;
  }
}

TEST(SelectionObject, FindDefaultsAndRefusedModes) {
  AutomationHost host(PriceText);
  // Only the text: forward, no wrap, any case.
  EXPECT_EQ(host.Sel().Object("Find").Call("Execute", {}, {{"FindText", "irish"}}), TVariant(true));
  EXPECT_EQ(host.Bounds(), "29,34");
  EXPECT_EQ(host.Sel().Object("Find").Call("Execute", {}, {{"FindText", "ir£"}, {"MatchCase", true}}),
            TVariant(false));
  EXPECT_EQ(host.Bounds(), "29,34");
  struct Case {
    const char *Flag;
    const char *Message;
  } const refused[] = {
      {"MatchWildcards", "Find with wildcards is not supported by this host"},
      {"MatchSoundsLike", "Find by sound is not supported by this host"},
      {"MatchAllWordForms", "Find of all word forms is not supported by this host"},
  };
  for (const Case &c : refused) {
    const auto find = [&] {
      host.Sel().Object("Find").Call("Execute", {}, {{"FindText", "IR"}, {c.Flag, true}});
    };
    EXPECT_TRUE(Raises<EOleException>(find, c.Message)) << c.Flag;
    EXPECT_EQ(host.Bounds(), "29,34") << c.Flag;
  }
  // A name the word processor does not have is refused, not ignored.
  EXPECT_THROW(host.Sel().Object("Find").Call("Execute", {}, {{"FindWhat", "IR"}}), EOleSysError);
}

TEST(SelectionObject, MovesByNameWithUnitCountExtend) {
  struct Case {
    int Start, End;
    const char *Member;
    int Unit, Count, Extend;
    int Moved;
    const char *After;
  } const cases[] = {
      {0, 0, "MoveRight", 3, 1, 1, 1, "0,9"},   // extend to the end of the sentence
      {10, 10, "MoveLeft", 3, 1, 1, 1, "9,10"}, // extend to its start
      {4, 8, "MoveRight", 1, 1, 0, 1, "8,8"},   // the first step collapses
      {4, 8, "MoveLeft", 1, 1, 0, 1, "4,4"},
      {5, 5, "MoveRight", 1, 0, 0, 0, "5,5"}, // Count 0 moves nothing
      {5, 5, "MoveRight", 1, 3, 1, 3, "5,8"},
      {42, 42, "MoveRight", 1, 1, 0, 0, "42,42"},
  };
  for (const Case &c : cases) {
    AutomationHost host(SentenceText);
    host.SetBounds(c.Start, c.End);
    TVariant moved = host.Sel().Call(c.Member, {},
                                     {{"Unit", std::int32_t(c.Unit)},
                                      {"Count", std::int32_t(c.Count)},
                                      {"Extend", std::int32_t(c.Extend)}});
    EXPECT_EQ(moved, TVariant(std::int32_t(c.Moved))) << c.Member << " from " << c.Start << "," << c.End;
    EXPECT_EQ(host.Bounds(), c.After) << c.Member << " from " << c.Start << "," << c.End << " unit " << c.Unit
                                      << " count " << c.Count << " extend " << c.Extend;
  }
  AutomationHost host(SentenceText);
  host.Sel().Call("MoveRight"); // the word processor's defaults: one character, moving
  EXPECT_EQ(host.Bounds(), "1,1");
  EXPECT_THROW(host.Sel().Call("MoveRight", {}, {{"Unit", std::int32_t(4)}}), EOleException);
}

TEST(SelectionObject, BoundsAsTheAddInSetsThem) {
  AutomationHost host(SentenceText);
  host.Sel().Put("Start", std::int32_t(30));
  EXPECT_EQ(host.Bounds(), "30,30"); // past the end moves the end too
  host.Sel().Put("End", std::int32_t(10));
  EXPECT_EQ(host.Bounds(), "10,10"); // before the start moves the start too
  host.SetBounds(9, 14);
  EXPECT_EQ(host.Sel().Get("Text"), TVariant("Three"));
  host.Sel().Put("End", host.Sel().Get("Start")); // collapse to the start
  EXPECT_EQ(host.Bounds(), "9,9");
  EXPECT_EQ(host.Sel().Get("Text"), TVariant(""));
  host.Sel().Call("EndKey", {}, {{"Unit", std::int32_t(6)}});
  EXPECT_EQ(host.Bounds(), "42,42");
  host.Sel().Call("HomeKey", {}, {{"Unit", std::int32_t(6)}});
  EXPECT_EQ(host.Bounds(), "0,0");
}

TEST(SelectionObject, GoToALineThenMoveToItsColumn) {
  struct Case {
    int Line, Column;
    const char *After;
    int InfoLine, InfoColumn;
  } const cases[] = {
      {1, 1, "0,0", 1, 1}, // line 1 then a move of 0 characters
      {2, 1, "27,27", 2, 1},
      {2, 6, "32,32", 2, 6},
      {99, 1, "27,27", 2, 1}, // past the last line: the last line
  };
  for (const Case &c : cases) {
    AutomationHost host(SentenceText);
    host.SetBounds(12, 14);
    host.Sel().Call("GoTo", {},
                    {{"What", std::int32_t(3)},
                     {"Which", std::int32_t(1)},
                     {"Count", std::int32_t(c.Line)},
                     {"Name", ""}});
    host.Sel().Call(
        "MoveRight", {},
        {{"Unit", std::int32_t(1)}, {"Count", std::int32_t(c.Column - 1)}, {"Extend", std::int32_t(0)}});
    EXPECT_EQ(host.Bounds(), c.After) << "line " << c.Line << " column " << c.Column;
    EXPECT_EQ(host.Sel().Get("Information", {std::int32_t(10)}), TVariant(std::int32_t(c.InfoLine)));
    EXPECT_EQ(host.Sel().Get("Information", {std::int32_t(9)}), TVariant(std::int32_t(c.InfoColumn)));
  }
}

TEST(SelectionObject, InformationInAndOutOfTables) {
  // 0123 4 5 6 7 8 9 10 11..
  // Top¶ A ⌧ B ⌧ C ⌧ row End¶
  AutomationHost host("Top\rA|B|C|#End\r");
  struct Case {
    int Start, End;
    bool InTable;
    int First, Last;
  } const cases[] = {
      {0, 0, false, -1, -1}, {4, 4, true, 1, 1},   {6, 6, true, 2, 2},
      {4, 9, true, 1, 3},    {0, 5, false, -1, 1}, {11, 11, false, -1, -1},
  };
  for (const Case &c : cases) {
    host.SetBounds(c.Start, c.End);
    EXPECT_EQ(host.Sel().Get("Information", {std::int32_t(12)}), TVariant(c.InTable))
        << c.Start << "," << c.End;
    EXPECT_EQ(host.Sel().Get("Information", {std::int32_t(16)}), TVariant(std::int32_t(c.First)))
        << c.Start << "," << c.End;
    EXPECT_EQ(host.Sel().Get("Information", {std::int32_t(17)}), TVariant(std::int32_t(c.Last)))
        << c.Start << "," << c.End;
  }
  EXPECT_THROW(host.Sel().Get("Information", {std::int32_t(1)}), EOleException);
}

TEST(SelectionObject, InsertAfterDeleteAndCopy) {
  AutomationHost host(PriceText);
  TTestUi ui;
  host.SetBounds(11, 11);
  host.Sel().Call("InsertAfter", {"!"});
  EXPECT_EQ(host.Bounds(), "11,12"); // an insertion point becomes exactly the new text
  host.SetBounds(4, 7);
  host.Sel().Call("InsertAfter", {}, {{"Text", " 1"}});
  EXPECT_EQ(host.Bounds(), "4,9"); // a selection grows over it
  EXPECT_EQ(host.Sel().Get("Text"), TVariant("IR£ 1"));
  host.Sel().Call("Copy");
  EXPECT_EQ(ui.Clipboard, "IR£ 1");
  host.SetBounds(29, 32);
  host.Sel().Call("Copy"); // a paragraph mark goes to the clipboard as a line end
  EXPECT_EQ(ui.Clipboard, "5.\r\n");
  host.SetBounds(4, 9);
  EXPECT_EQ(host.Sel().Call("Delete"), TVariant(std::int32_t(5)));
  EXPECT_EQ(host.Bounds(), "4,4"); // collapsed where the text was
  host.SetBounds(0, 20);
  EXPECT_EQ(host.Sel().Get("Text"), TVariant("Pay  100! now. Then "));
  EXPECT_THROW(host.Sel().Call("InsertAfter"), EOleSysError); // the text is required
}
