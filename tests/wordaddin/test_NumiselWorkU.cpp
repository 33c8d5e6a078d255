// The dialog's working logic without a window: options turned into engine state, unit choice,
// Find Next, Append and Append All over small documents, and free number selection mode.
#include "AutomationHost.h"
#include "EngineHost.h"
#include "MarkedText.h"
#include "support/GTestReporter.h"
#include "sysutils/Exceptions.h"
#include "sysutils/NumberSettings.h"
#include "wordaddin/NumiselWorkU.h"

#include "../support/SeparatorGuard.h"

#include <gtest/gtest.h>

namespace {

const TUnitChoice IrishPound{"Irish Pound", "IR£", 0.787564, true, ""};
const TUnitChoice Euro{"Euro", "€", 1, true, ""};

struct WorkHost {
  explicit WorkHost(const std::string &text) : Host(text) {
    TDMConfigRec settings;
    settings.Decimals = 2;
    settings.Parentheses = "()";
    settings.SymbolSearchMode = ssmBeforeAfter;
    Work.ApplySettings(settings);
    Work.ChooseFindUnit(IrishPound);
    Work.ChooseReplaceUnit(Euro);
    Work.PrepareEngines();
    Work.SetUseSymbol(true);
    EXPECT_TRUE(Work.Engine.Connect(TVariant(Host.App.Dispatch())));
  }
  template <class F> bool Action(F f) { return EngineAction(Work.Engine, f); }
  std::string Selected() const { return Host.Sel().Get("Text").AsString(); }

  SeparatorGuard Separators;
  TTestUi Ui;
  AutomationHost Host;
  TNumiselWork Work;
};

} // namespace

TEST(NumiselWork, OptionsReachTheEngines) {
  SeparatorGuard separators;
  TNumiselWork work;
  struct Case {
    const char *Text;
    int Decimals;
  } const decimals[] = {{"0", 0}, {"12", 12}, {"", 2}, {"x", 2}, {"3", 3}};
  for (const Case &c : decimals) {
    EXPECT_EQ(work.SetDecimalsText(c.Text), c.Decimals) << c.Text;
    EXPECT_EQ(work.Convert.Decimals(), c.Decimals) << c.Text;
  }
  struct Parens {
    const char *Text, *Kept, *Open, *Close;
  } const parens[] = {{"()", "()", "(", ")"}, {"[]>", "[]", "[", "]"}, {"<", "<", "<", ""},
                      {"  ", "  ", " ", " "}, {"", "", "", ""},      {"«»", "«»", "«", "»"}};
  for (const Parens &c : parens) {
    EXPECT_EQ(work.SetParentheses(c.Text), c.Kept) << c.Text;
    EXPECT_EQ(work.Engine.OpenParenthesis, c.Open) << c.Text;
    EXPECT_EQ(work.Engine.CloseParenthesis, c.Close) << c.Text;
  }
  const std::pair<int, std::uint8_t> locations[] = {{0, spDefault}, {1, spBefore}, {2, spAfter}, {-1, spAfter}};
  for (auto [index, position] : locations) {
    work.SetDescriptorLocation(index);
    EXPECT_EQ(work.Engine.SymbolPosition, position) << index; // no item chosen: unchanged
  }
  work.SetSeparatorStyle(1);
  EXPECT_EQ(GetDecimalSeparator(), ',');
  EXPECT_EQ(GetThousandSeparator(), '.');
  EXPECT_EQ(work.Convert.DecimalSeparator, ',');
  EXPECT_EQ(work.Parser.DecimalSeparator(), U',');
  EXPECT_EQ(work.Parser.ThousandSeparator(), U'.');
  work.SetUseSymbol(false);
  EXPECT_TRUE(work.Engine.UseSymbol); // the check box counts in free mode only
  work.SetFreeMode(true);
  work.SetUseSymbol(false);
  EXPECT_FALSE(work.Engine.UseSymbol);
}

TEST(NumiselWork, SettingsOfAMode) {
  SeparatorGuard separators;
  TNumiselWork work;
  TDMConfigRec settings;
  settings.Decimals = 3;
  settings.DefaultAction = 1;
  settings.Parentheses = "[]";
  settings.SeparatorStyle = 1;
  settings.PadOneDecimal = true;
  settings.SymbolSearchMode = ssmAfter;
  settings.StyleFlags = 0x01 | 0x08 | 0x40;
  work.ApplySettings(settings);
  EXPECT_EQ(work.Engine.SymbolSearchMode, ssmBeforeAfter); // reaches the engine at Prepare
  work.PrepareEngines();
  EXPECT_EQ(work.Convert.Decimals(), 3);
  EXPECT_FALSE(work.AppendMode);
  EXPECT_EQ(work.Engine.OpenParenthesis, "[");
  EXPECT_EQ(work.DecimalChar, ',');
  EXPECT_TRUE(work.Convert.PadOneDecimal);
  EXPECT_EQ(work.Engine.SymbolSearchMode, ssmAfter);
  EXPECT_TRUE(work.Engine.Style.Bold);
  EXPECT_TRUE(work.Engine.Style.Superscript);
  EXPECT_TRUE(work.Engine.Style.Subscript);
  EXPECT_FALSE(work.Engine.Style.Italic);
  EXPECT_EQ(work.Engine.SearchDirection, sdDown);
}

TEST(NumiselWork, AFindUnitWithTheSameSymbolChangesNothing) {
  WorkHost h("Pay IR£ 100 now.\r");
  ASSERT_FALSE(h.Action([&] { h.Work.NextAmount(); }));
  ASSERT_TRUE(h.Work.Convert.Valid());
  const std::string result = h.Work.Convert.ResultText();
  EXPECT_FALSE(h.Work.ChooseFindUnit({"Other Pound", "IR£", 5, true, ""}));
  EXPECT_EQ(h.Work.Convert.FromValue(), IrishPound.Value);
  EXPECT_EQ(h.Work.Convert.ResultText(), result);
  EXPECT_EQ(h.Selected(), "IR£ 100");
  // Another symbol: the found amount is dropped and the place is searched again.
  EXPECT_TRUE(h.Work.ChooseFindUnit(Euro));
  EXPECT_FALSE(h.Work.Convert.Valid());
  EXPECT_EQ(h.Host.Bounds(), "4,4");
}

TEST(NumiselWork, AReplaceUnitInASymbolFontGivesTheFont) {
  TNumiselWork work;
  work.ChooseReplaceUnit({"Greek", "E", 2, false, "Symbol"});
  EXPECT_EQ(work.Convert.ToSymbolFont, "Symbol");
  EXPECT_EQ(work.Convert.ToSymbol(), "E");
  work.ChooseReplaceUnit(Euro);
  EXPECT_EQ(work.Convert.ToSymbolFont, "");
}

TEST(NumiselWork, IntelligentResultsAreWrittenAsTheAmountWas) {
  struct Case {
    const char *Text;
    int Result;
    const char *After;
  } const cases[] = {
      {"A IR£ 1,000.5 b.\r", rsIntelligent, "A IR£ 1,000.5(€ 1,270.37) b."},
      // The recognizer's plain format writes grouping, its exponent format two exponent digits.
      {"A IR£ 1000.5 b.\r", rsIntelligent, "A IR£ 1000.5(€ 1,270.37) b."},
      {"A IR£ 1.5E3 b.\r", rsIntelligent, "A IR£ 1.5E3(€ 1.905E03) b."},
      {"A IR£ 1.5E3 b.\r", rsNumber, "A IR£ 1.5E3(€ 1,904.61) b."},
  };
  for (const Case &c : cases) {
    WorkHost h(c.Text);
    h.Work.SetResultStyle(c.Result);
    EXPECT_FALSE(h.Action([&] { h.Work.NextAmount(); })) << c.Text;
    h.Ui.ExpectConfirmation(
        "Valutrix has reached the end of the document. Do you want to continue searching at the begining?", mrNo);
    EXPECT_TRUE(h.Action([&] { h.Work.AppendBody(); })) << c.Text; // written, then the end: No
    EXPECT_EQ(MarkedText(h.Host.Doc), c.After) << c.Text;
  }
}

// Finding an amount leaves its conversion calculated in the chosen style with the amount's own
// format: calculating again gives the same result, for each style and for amounts written in
// each notation.
TEST(NumiselWork, AFoundAmountIsConvertedAtOnceInTheChosenStyle) {
  const char *const texts[] = {"A IR£ 1,000.5 b.\r", "A IR£ 1.5E3 b.\r", "A 12 IR£ b.\r"};
  const int styles[] = {rsIntelligent, rsNumber, rsExponential, rsScientific};
  for (const char *text : texts)
    for (int style : styles) {
      WorkHost h(text);
      h.Work.SetResultStyle(style);
      ASSERT_FALSE(h.Action([&] { h.Work.NextAmount(); })) << text << " style " << style;
      ASSERT_TRUE(h.Work.Convert.Valid()) << text << " style " << style;
      const std::string found = h.Work.Convert.ResultText();
      h.Work.Convert.Calculate();
      EXPECT_EQ(found, h.Work.Convert.ResultText()) << text << " style " << style;
    }
}

// A search that reaches the end of the document, answered No, leaves no amount and no
// conversion, with the conversion calculating at once again, whatever was found before it: an
// amount, a converted one, an unmatched one, or nothing.
TEST(NumiselWork, ASearchEndingAtTheEndLeavesNoConversion) {
  const char *const texts[] = {"A IR£ 1. B\r", "A IR£ 1(€ 1.27). B\r", "A IR£ x. B\r", "No amount.\r"};
  for (const char *text : texts) {
    WorkHost h(text);
    h.Ui.ExpectConfirmation(
        "Valutrix has reached the end of the document. Do you want to continue searching at the begining?", mrNo);
    bool ended = false;
    for (int step = 0; step < 3 && !ended; ++step)
      ended = h.Action([&] { h.Work.NextAmount(); });
    ASSERT_TRUE(ended) << text;
    EXPECT_TRUE(h.Work.Convert.AutoCalculate) << text;
    EXPECT_FALSE(h.Work.Convert.Valid()) << text;
    EXPECT_EQ(h.Work.Convert.ResultText(), "") << text;
    EXPECT_EQ(h.Work.Convert.Amount(), 0) << text;
    h.Ui.Verify();
  }
}

TEST(NumiselWork, AppendAllEndsAtTheEndOfTheDocument) {
  struct Case {
    const char *Text;
    bool Append;
    TModalResult Answer;
    const char *After;
    int Written;
  } const cases[] = {
      {"A IR£ 1. B 2 IR£. C IR£ x.\r", true, mrNo, "A IR£ 1(€ 1.27). B 2 IR£(2.54 €). C IR£ x.", 2},
      {"A IR£ 1. B 2 IR£.\r", false, mrNo, "A € 1.27. B 2.54 €.", 2},
      // After a symbol "1,.5" is read as 1.5, a text not in the document: passed over. Before a
      // symbol, ".5" is read as written.
      {"A IR£ 1,.5 x. B 1,.5 IR£ y. C IR£ 2.\r", true, mrNo,
       "A IR£ 1,.5 x. B 1,.5 IR£(0.63 €) y. C IR£ 2(€ 2.54).", 2},
      {"No amount.\r", true, mrNo, "No amount.", 0},
      // Yes: on from the start, where only conversions are left; the second end ends the pass.
      {"A IR£ 1.\r", true, mrYes, "A IR£ 1(€ 1.27).", 1},
  };
  for (const Case &c : cases) {
    WorkHost h(c.Text);
    h.Work.AppendMode = c.Append;
    int written = 0, found = 0;
    h.Work.OnWritten = [&](const std::string &) { ++written; };
    h.Work.OnFound = [&] {
      if (++found > 10)
        Abort(); // the same amount again and again: fails below instead of never ending
    };
    h.Ui.ExpectConfirmation(
        "Valutrix has reached the end of the document. Do you want to continue searching at the begining?",
        c.Answer);
    if (c.Answer == mrYes)
      h.Ui.ExpectInformation("Valutrix has finished searching the document");
    EXPECT_TRUE(h.Action([&] { h.Work.AppendAll(); })) << c.Text;
    EXPECT_EQ(MarkedText(h.Host.Doc), c.After) << c.Text;
    EXPECT_EQ(written, c.Written) << c.Text;
    EXPECT_EQ(found, c.Written) << c.Text;
    h.Ui.Verify();
  }
}

// The numbers of a selection, one item each: a paragraph's end and a table row's end (as the
// clipboard gives it) end a number as a blank and a cell's tab do.
TEST(NumiselWork, FreeNumbersAreSplitAtParagraphsAndCells) {
  struct Case {
    std::string Text;
    std::vector<std::string> Numbers;
  };
  const Case cases[] = {
      {"1 2 3", {"1", "2", "3"}},
      {"10\r1 2", {"10", "1", "2"}},
      {"10\r\n1", {"10", "1"}},
      {"9 10\r11 12\r", {"9", "10", "11", "12"}},
      {"3.5\r7", {"3.5", "7"}},
      {"4\t5\r\n6\t7\r\n", {"4", "5", "6", "7"}},
  };
  for (const Case &c : cases) {
    WorkHost h("x\r");
    h.Work.CollectFreeNumbers(c.Text);
    std::vector<std::string> found;
    for (const auto &item : h.Work.FreeItems)
      found.push_back(item.Text);
    EXPECT_EQ(c.Numbers, found) << "selection text \"" << c.Text << '"';
  }
}

TEST(NumiselWork, FreeModeVisitsTheSelectedNumbersThenFinishes) {
  WorkHost h("Rates 12 and 3.5, then 7.\r");
  h.Host.SetBounds(6, 16); // "12 and 3.5"
  h.Ui.ExpectConfirmation("You have selected some text !\r\nDo you want to go into Free Number Selection Mode ?",
                          mrYes);
  ASSERT_TRUE(h.Work.Engine.DetectFreeMode());
  h.Work.SetFreeMode(true);
  h.Work.CollectFreeNumbers(h.Work.Engine.SelectionText());
  ASSERT_EQ(h.Work.FreeItems.size(), 2u);
  EXPECT_EQ(h.Host.Bounds(), "6,6");
  h.Work.SetUseSymbol(false);
  bool closed = false;
  h.Work.OnFreeFinished = [&] { closed = true; };
  EXPECT_FALSE(h.Action([&] { h.Work.NextAmount(); }));
  EXPECT_EQ(h.Selected(), "12");
  EXPECT_FALSE(h.Action([&] { h.Work.AppendBody(); }));
  EXPECT_EQ(h.Selected(), "3.5");
  EXPECT_FALSE(closed);
  // Writes the last conversion; the step after the last number finishes and closes.
  h.Ui.ExpectInformation("Finished searching to the end of the selected text");
  EXPECT_TRUE(h.Action([&] { h.Work.AppendBody(); }));
  EXPECT_TRUE(closed);
  EXPECT_EQ(MarkedText(h.Host.Doc), "Rates 12(15.24) and 3.5(4.44), then 7.");
  h.Ui.Verify();
}
