// Characters, Range and Font called by name as the add-in formats an amount's characters.
#include "AutomationHost.h"

#include <gtest/gtest.h>

namespace {

// "1.5x109" takes positions 5 to 11, so bounds 5,12 select exactly the amount.
const char *const Text = "Rate 1.5x109 today.\r";

// The selection is fetched again on each call, so the index counts within the bounds as they are
// now.
TOleObject CharFont(const AutomationHost &host, int index) {
  return host.Sel().Object("Characters").Object("Item", {std::int32_t(index)}).Object("Font");
}

} // namespace

TEST(RangeObjects, CharactersAreThePositionsOfTheSelectionFromOne) {
  AutomationHost host(Text);
  host.SetBounds(5, 12);
  TOleObject characters = host.Sel().Object("Characters");
  // Bounds 5,12 hold 7 characters: item 1 is "1" at 5, item 4 is "x" at 8 and item 7 is "9" at 11.
  // Indexes 0, 8 and -1 lie outside 1 to Count, and each one raises.
  EXPECT_EQ(characters.Get("Count"), TVariant(std::int32_t(7)));
  struct Case {
    int Index;
    const char *Text;
    int Start;
  } const cases[] = {{1, "1", 5}, {4, "x", 8}, {7, "9", 11}};
  for (const Case &c : cases) {
    TOleObject item = characters.Object("Item", {std::int32_t(c.Index)});
    EXPECT_EQ(item.Get("Text"), TVariant(c.Text)) << c.Index;
    EXPECT_EQ(item.Get("Start"), TVariant(std::int32_t(c.Start))) << c.Index;
    EXPECT_EQ(item.Get("End"), TVariant(std::int32_t(c.Start + 1))) << c.Index;
  }
  for (int bad : {0, 8, -1})
    EXPECT_THROW(characters.Object("Item", {std::int32_t(bad)}), EOleException) << bad;
}

TEST(RangeObjects, SuperscriptExponentAndFontOfOneCharacter) {
  AutomationHost host(Text);
  host.SetBounds(5, 12);
  CharFont(host, 7).Put("Superscript", true); // the add-in's SetCharSuperscript(7)
  CharFont(host, 1).Put("Name", "Symbol");
  EXPECT_EQ(CharFont(host, 7).Get("Superscript").AsBool(), true);
  EXPECT_EQ(CharFont(host, 6).Get("Superscript"), TVariant(std::int32_t(0)));
  EXPECT_EQ(CharFont(host, 7).Get("Superscript"), TVariant(std::int32_t(-1)));
  EXPECT_EQ(CharFont(host, 1).Get("Name"), TVariant("Symbol"));
  // Over the whole selection the values are mixed.
  TOleObject font = host.Sel().Object("Font");
  // Only item 7 is superscript and only item 1 is Symbol. Over the whole range superscript
  // therefore reads 9999999, the mixed value, and Name reads empty.
  EXPECT_EQ(font.Get("Superscript"), TVariant(std::int32_t(9999999)));
  EXPECT_EQ(font.Get("Name"), TVariant(""));
  // Subscript clears superscript; the add-in's ClearSuperscript clears the whole selection.
  CharFont(host, 7).Put("Subscript", true);
  EXPECT_EQ(CharFont(host, 7).Get("Superscript"), TVariant(std::int32_t(0)));
  EXPECT_EQ(CharFont(host, 7).Get("Subscript"), TVariant(std::int32_t(-1)));
  // Item 6 is made superscript so that the put on the whole selection has more than one character
  // to clear.
  CharFont(host, 6).Put("Superscript", true);
  font.Put("Superscript", false);
  EXPECT_EQ(font.Get("Superscript"), TVariant(std::int32_t(0)));
}

TEST(RangeObjects, ApplyStyleSetsEachAttributeOnTheSelection) {
  struct Case {
    const char *Member;
    TVariant Value, Read;
  } const cases[] = {
      {"Bold", true, std::int32_t(-1)},
      {"Italic", true, std::int32_t(-1)},
      {"Underline", std::int32_t(1), std::int32_t(1)},
      {"StrikeThrough", true, std::int32_t(-1)},
      {"SmallCaps", true, std::int32_t(-1)},
      {"Superscript", true, std::int32_t(-1)},
      {"Subscript", true, std::int32_t(-1)},
      {"Bold", false, std::int32_t(0)},
  };
  // Each case gets a new host, so no earlier put leaks into the next. Underline is put and read as
  // 1, while the boolean members read -1. With Bold false both the formatted and the wider range
  // read 0, because no character differs.
  for (const Case &c : cases) {
    AutomationHost host(Text);
    host.SetBounds(0, 4);
    host.Sel().Object("Font").Put(c.Member, c.Value);
    EXPECT_EQ(host.Sel().Object("Font").Get(c.Member), c.Read) << c.Member;
    host.SetBounds(0, 6); // one character more, not formatted: mixed, or all off
    TVariant wider = host.Sel().Object("Font").Get(c.Member);
    EXPECT_EQ(wider, c.Read == TVariant(std::int32_t(0)) ? c.Read : TVariant(std::int32_t(9999999)))
        << c.Member;
  }
}

TEST(RangeObjects, FontOfTheSelectionFollowsTheSelection) {
  AutomationHost host(Text);
  host.SetBounds(0, 4);
  TOleObject font = host.Sel().Object("Font"); // held across moves, as a caller may
  font.Put("Bold", true);
  host.SetBounds(5, 8);
  EXPECT_EQ(font.Get("Bold"), TVariant(std::int32_t(0)));
  font.Put("Italic", true);
  host.SetBounds(0, 4);
  // The italic put at 5,8 never reached "Rate", while the bold put made earlier on it still holds.
  EXPECT_EQ(font.Get("Italic"), TVariant(std::int32_t(0)));
  EXPECT_EQ(font.Get("Bold"), TVariant(std::int32_t(-1)));
}

TEST(RangeObjects, ARangeLeftPastTheEndAnswersAnError) {
  AutomationHost host(Text);
  // Bounds 15,19 cover "day.", so item 4 is the "." at 18.
  host.SetBounds(15, 19);
  TOleObject last = host.Sel().Object("Characters").Object("Item", {std::int32_t(4)});
  host.SetBounds(0, 12);
  // Deleting 12 characters leaves 8, so the held range at 18 lies past the end. It raises instead
  // of reading some other character, and the selection collapses to an empty insertion point.
  host.Sel().Call("Delete");
  EXPECT_THROW(last.Get("Text"), EOleSysError);
  EXPECT_THROW(last.Object("Font").Get("Bold"), EOleSysError);
  EXPECT_EQ(host.Sel().Get("Text"), TVariant(""));
}
