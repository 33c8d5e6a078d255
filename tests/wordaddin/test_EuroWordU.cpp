// The search and convert engine over small documents of the document host: what is found and
// selected, and the text and formatting an Append or a Replace leaves.
#include "EngineHost.h"

#include "sysutils/TextUtils.h"

#include <functional>

namespace {

using TSetup = std::function<void(EngineHost &)>;
// A setup that changes nothing, for cases that run with the engine's starting values and the
// host's own separators.
const TSetup Defaults = [](EngineHost &) {};

// Returns a setup that raises one character: it selects the range [position, position + 1), sets
// Superscript on that selection's font, then collapses the selection. For "Pay IR£ 1.5*103 now."
// position 14 is the final "3", so the recognizer sees "1.5*10" with a raised exponent "3".
TSetup RaiseCharacter(int position) {
  return [position](EngineHost &h) {
    h.Host.SetBounds(position, position + 1);
    h.Host.Sel().Object("Font").Put("Superscript", true);
    // Collapsing to 0 puts the cursor back at the document's start, so the following FindNext
    // searches the whole text rather than from the raised character.
    h.Host.SetBounds(0, 0);
  };
}

} // namespace

// The state of an engine right after construction, before it is connected to any host.
TEST(EuroWord, StartsWithTheDocumentedValues) {
  tZelEuroConvert convert;
  TAmtNumberParser parser;
  TEuroWord engine(convert, parser);
  EXPECT_FALSE(engine.Connected);
  EXPECT_FALSE(engine.FreeMode);
  EXPECT_EQ(engine.FoundSymbolPosition, spBefore);
  EXPECT_EQ(engine.SymbolPosition, spDefault);
  EXPECT_EQ(engine.SearchDirection, sdDown);
  EXPECT_EQ(engine.SymbolSearchMode, ssmBeforeAfter);
  EXPECT_EQ(engine.EndLine, -1);
  EXPECT_EQ(engine.EndColumn, -1);
  EXPECT_EQ(engine.OpenParenthesis, "{**");
  EXPECT_EQ(engine.CloseParenthesis, "**}");
  EXPECT_FALSE(engine.UseSymbol);
  EXPECT_TRUE(engine.FoundText.empty());
  EXPECT_TRUE(engine.Spacing.empty());
}

// Each case gives the document text, a setup run before the search, the text left selected, the
// amount text handed to the converter, whether that amount is valid, and the side of the amount
// the symbol was found on.
TEST(EuroWord, FindNextSelectsTheWholeAmount) {
  struct Case {
    const char *What;
    const char *Text;
    TSetup Setup;
    const char *Selected, *Found;
    bool Valid;
    int SymbolSide;
  } const cases[] = {
      {"symbol, space, number", "Pay IR£ 100 now.\r", Defaults, "IR£ 100", " 100", true, spBefore},
      {"symbol, tab, grouped number", "Pay IR£\t1,234.50 now.\r", Defaults, "IR£\t1,234.50", "\t1,234.50", true,
       spBefore},
      {"other case of the symbol", "Pay ir£7 now.\r", Defaults, "ir£7", "7", true, spBefore},
      {"number, space, symbol", "It was 100 IR£ then.\r", Defaults, "100 IR£", "100 ", true, spAfter},
      {"letters after the symbol: the next one", "An IR£abc, then IR£ 20.\r", Defaults, "IR£ 20", " 20", true,
       spBefore},
      {"a word between: unmatched, the next one", "IR£ is 5. Then IR£ 30.\r", Defaults, "IR£ 30", " 30", true,
       spBefore},
      {"already converted", "Pay IR£ 100 (€ 50.00) now.\r", Defaults, "IR£ 100", "Converted", false, spBefore},
      {"already converted, symbol after", "Pay 100 IR£ (50.00 €) now.\r", Defaults, "100 IR£", "Converted",
       false, spAfter},
      {"mode Before ignores a number before", "It was 100 IR£ then IR£ 3.\r",
       [](EngineHost &h) { h.Engine.SymbolSearchMode = ssmBefore; }, "IR£ 3", " 3", true, spBefore},
      {"mode After ignores a number after", "IR£ 3 and 4 IR£.\r",
       [](EngineHost &h) { h.Engine.SymbolSearchMode = ssmAfter; }, "4 IR£", "4 ", true, spAfter},
      {"decimal comma", "Pay IR£ 1.234,5 now.\r",
       [](EngineHost &h) {
         h.Parser.SetDecimalSeparator(U',');
         h.Parser.SetThousandSeparator(U'.');
       },
       "IR£ 1.234,5", " 1.234,5", true, spBefore},
      {"exponent notation", "Pay IR£ 1.5E3 now.\r", Defaults, "IR£ 1.5E3", " 1.5E3", true, spBefore},
      {"power of ten with a raised exponent", "Pay IR£ 1.5*103 now.\r", RaiseCharacter(14),
       "IR£ 1.5*103", " 1.5*103", true, spBefore},
      {"power of ten, symbol after", "It was 2*103 IR£.\r", RaiseCharacter(11), "2*103 IR£", "2*103 ", true,
       spAfter},
      {"the same digits not raised: no exponent", "Pay IR£ 1.5*103 now.\r", Defaults, "IR£ 1.5",
       " 1.5", true, spBefore},
  };
  // A new host for each case, so no selection, pass or converter state carries over from the
  // previous text.
  for (const Case &c : cases) {
    EngineHost h(c.Text);
    c.Setup(h);
    // FindNext returns false when it stopped on an amount; true means the search was abandoned, as
    // the end-of-document cases below show.
    EXPECT_FALSE(h.FindNext()) << c.What;
    EXPECT_EQ(h.Selected(), c.Selected) << c.What;
    // The found text is written with the unit's symbol as the unit has it.
    EXPECT_EQ(UpperCase(h.Engine.FoundText), UpperCase(c.Selected)) << c.What;
    // The converter gets the number together with the spacing that separated it from the symbol: "
    // 100" for "IR£ 100", "100 " for "100 IR£". For an amount already followed by its conversion
    // it gets "Converted" and is not valid.
    EXPECT_EQ(h.Convert.AmountText(), c.Found) << c.What;
    EXPECT_EQ(h.Convert.Valid(), c.Valid) << c.What;
    EXPECT_EQ(h.Engine.FoundSymbolPosition, c.SymbolSide) << c.What;
    // Every text here holds a findable amount before its end, so no question or notice is raised.
    EXPECT_TRUE(h.Ui.MessagesShown.empty()) << c.What;
  }
}

// Marked() writes the document with its formatting: "<Font:x>" for a character in another font and
// "^" before a raised character. Selected() after the insert is the written text. For an append,
// that text starts with the space before the opening parenthesis.
TEST(EuroWord, AppendAndReplaceWriteTheConversion) {
  struct Case {
    const char *What;
    const char *Text;
    TSetup Setup;
    bool Append;
    const char *After;
    const char *Selected;
  } const cases[] = {
      {"append, symbol before", "Pay IR£ 100 now.\r", Defaults, true, "Pay IR£ 100 (€ 50.00) now.",
       " (€ 50.00)"},
      {"replace, symbol before", "Pay IR£ 100 now.\r", Defaults, false, "Pay € 50.00 now.", "€ 50.00"},
      {"append keeps a tab", "Pay IR£\t100 now.\r", Defaults, true, "Pay IR£\t100 (€\t50.00) now.",
       " (€\t50.00)"},
      {"append, no spacing", "Pay IR£100 now.\r", Defaults, true, "Pay IR£100 (€50.00) now.", " (€50.00)"},
      {"append, symbol after", "It was 100 IR£ then.\r", Defaults, true, "It was 100 IR£ (50.00 €) then.",
       " (50.00 €)"},
      {"replace, symbol after", "It was 100 IR£ then.\r", Defaults, false, "It was 50.00 € then.", "50.00 €"},
      {"descriptor After over a symbol before", "Pay IR£ 100 now.\r",
       [](EngineHost &h) { h.Engine.SymbolPosition = spAfter; }, true, "Pay IR£ 100 (50.00 €) now.",
       " (50.00 €)"},
      {"descriptor Before over a symbol after", "It was 100 IR£ then.\r",
       [](EngineHost &h) { h.Engine.SymbolPosition = spBefore; }, false, "It was € 50.00 then.", "€ 50.00"},
      {"without the symbol", "Pay IR£ 100 now.\r", [](EngineHost &h) { h.Engine.UseSymbol = false; }, true,
       "Pay IR£ 100 ( 50.00) now.", " ( 50.00)"},
      {"a symbol font on the first character only", "Pay IR£ 100 now.\r",
       [](EngineHost &h) {
         // Only the first character of the two-letter target symbol gets the symbol font, as
         // "<Symbol:E>U" in the expected text shows.
         h.Convert.SetToSymbol("EU");
         h.Convert.ToSymbolFont = "Symbol";
       },
       true, "Pay IR£ 100 (<Symbol:E>U 50.00) now.", " (EU 50.00)"},
      {"a symbol font, symbol after", "It was 100 IR£ then.\r",
       [](EngineHost &h) {
         h.Convert.SetToSymbol("EU");
         h.Convert.ToSymbolFont = "Symbol";
       },
       false, "It was 50.00 <Symbol:E>U then.", "50.00 EU"},
      {"power of ten: the exponent raised", "Pay IR£ 1000 now.\r", [](EngineHost &h) { h.Convert.SetStyle(2); },
       true, "Pay IR£ 1000 (€ 5.000*10^2) now.", " (€ 5.000*102)"},
      {"power of ten, replaced, symbol after", "It was 3000000 IR£ then.\r",
       [](EngineHost &h) { h.Convert.SetStyle(2); }, false, "It was 1.500*10^6 € then.", "1.500*106 €"},
      {"letter exponent: nothing raised", "Pay IR£ 1000 now.\r", [](EngineHost &h) { h.Convert.SetStyle(3); },
       true, "Pay IR£ 1000 (€ 5.000E02) now.", " (€ 5.000E02)"},
      {"a raised amount: the conversion is not", "Pay IR£ 100 now.\r",
       [](EngineHost &h) {
         // Positions 8 to 10 are the digits "100". They are raised before the search, and the
         // appended conversion is expected in plain characters.
         h.Host.SetBounds(8, 11);
         h.Host.Sel().Object("Font").Put("Superscript", true);
         h.Host.SetBounds(0, 0);
       },
       true, "Pay IR£ ^1^0^0 (€ 50.00) now.", " (€ 50.00)"},
  };
  // ASSERT rather than EXPECT on the find: Insert works on the found amount, so a case that finds
  // nothing is stopped there.
  for (const Case &c : cases) {
    EngineHost h(c.Text);
    c.Setup(h);
    ASSERT_FALSE(h.FindNext()) << c.What;
    // true appends the conversion after the amount; false replaces the amount with it.
    h.Insert(c.Append);
    EXPECT_EQ(h.Marked(), c.After) << c.What;
    EXPECT_EQ(h.Selected(), c.Selected) << c.What;
  }
}

// Each insert style flag is paired with the font property the host reports for it.
TEST(EuroWord, TheTextStyleGoesOnTheInsertedTextOnly) {
  struct Case {
    TInsertStyle Style;
    const char *Attribute;
  } const cases[] = {
      {{.Bold = true}, "Bold"},           {{.Italic = true}, "Italic"},
      {{.StrikeOut = true}, "StrikeThrough"}, {{.SmallCaps = true}, "SmallCaps"},
      {{.Superscript = true}, "Superscript"}, {{.Subscript = true}, "Subscript"},
      {{.Underline = true}, "Underline"},
  };
  for (const Case &c : cases) {
    EngineHost h("Pay IR£ 100 now.\r");
    h.Engine.Style = c.Style;
    ASSERT_FALSE(h.FindNext());
    h.Insert(true);
    // After Insert the selection is the inserted text, so its font carries the attribute.
    EXPECT_NE(h.Host.Sel().Object("Font").Get(c.Attribute).AsInt(), 0) << c.Attribute;
    // Positions 0 to 11 cover "Pay IR£ 100", the text that was there before the append.
    h.Host.SetBounds(0, 11); // the amount itself is untouched
    EXPECT_EQ(h.Host.Sel().Object("Font").Get(c.Attribute).AsInt(), 0) << c.Attribute;
  }
}

TEST(EuroWord, AnEditedSelectionIsNotWrittenTo) {
  EngineHost h("Pay IR£ 100 now.\r");
  ASSERT_FALSE(h.FindNext());
  // Positions 4 to 9 no longer match what FindNext selected, and the expected text shows that
  // Insert then writes nothing.
  h.Host.SetBounds(4, 9); // the user selected something else
  h.Insert(true);
  EXPECT_EQ(h.Marked(), "Pay IR£ 100 now.");
}

// Each FindNext starts after the previous amount and its conversion, so the "(€ 0.50)" just
// appended is not taken for a new amount.
TEST(EuroWord, SuccessiveFindsWalkTheDocumentAndAppendsAreNotFoundAgain) {
  EngineHost h("A IR£ 1, B 2 IR£. C IR£ 3.\r");
  ASSERT_FALSE(h.FindNext());
  h.Insert(true);
  ASSERT_FALSE(h.FindNext());
  EXPECT_EQ(h.Selected(), "2 IR£");
  h.Insert(false);
  ASSERT_FALSE(h.FindNext());
  EXPECT_EQ(h.Selected(), "IR£ 3");
  h.Insert(true);
  EXPECT_EQ(h.Marked(), "A IR£ 1 (€ 0.50), B 1.00 €. C IR£ 3 (€ 1.50).");
}

// The cursor at 17 is past both amounts. After an upward append it is left at 11, the start of
// "IR£ 2", so the next upward search never meets the appended text. After the second append it is
// left at 2, the start of "IR£ 1".
TEST(EuroWord, UpwardAppendLeavesTheCursorBeforeTheAmount) {
  EngineHost h("A IR£ 1. B IR£ 2.\r");
  h.Engine.SearchDirection = sdUp;
  h.Host.SetBounds(17, 17);
  ASSERT_FALSE(h.FindNext());
  EXPECT_EQ(h.Selected(), "IR£ 2");
  h.Insert(true);
  EXPECT_EQ(h.Host.Bounds(), "11,11");
  ASSERT_FALSE(h.FindNext());
  EXPECT_EQ(h.Selected(), "IR£ 1");
  h.Insert(true);
  EXPECT_EQ(h.Marked(), "A IR£ 1 (€ 0.50). B IR£ 2 (€ 1.00).");
  EXPECT_EQ(h.Host.Bounds(), "2,2");
}

// From position 20, inside "The end", both amounts lie behind a downward search. From 0 both lie
// ahead of an upward one, so each of these searches reaches an edge first.
TEST(EuroWord, AtTheEndOfTheDocument) {
  struct Case {
    const char *What;
    std::uint8_t Direction;
    int Start;
    TModalResult Answer; // mrNone: nothing asked
    const char *Question;
    bool Aborted;
    const char *Selected;
  } const cases[] = {
      {"down, No: quiet end", sdDown, 20, mrNo,
       "Valutrix has reached the end of the document. Do you want to continue searching at the begining?", true,
       ""},
      {"down, Yes: from the start", sdDown, 20, mrYes,
       "Valutrix has reached the end of the document. Do you want to continue searching at the begining?", false,
       "IR£ 1"},
      {"up, Yes: from the end", sdUp, 0, mrYes,
       "Valutrix has reached the beginning of the document. Do you want to continue searching at the end?",
       false, "IR£ 2"},
      {"up, No", sdUp, 0, mrNo,
       "Valutrix has reached the beginning of the document. Do you want to continue searching at the end?",
       true, ""},
      {"all: never asks", sdAll, 20, mrNone, "", false, "IR£ 1"},
  };
  for (const Case &c : cases) {
    EngineHost h("A IR£ 1. B IR£ 2. The end.\r");
    h.Engine.SearchDirection = c.Direction;
    h.Host.SetBounds(c.Start, c.Start);
    // With mrNone no message is expected at all, and Verify checks that none was shown.
    if (c.Answer != mrNone)
      h.Ui.ExpectMessage({c.Question, TMsgDlgType::mtConfirmation, mbYesNo, 0}, c.Answer);
    // The return value of FindNext is the abort flag itself.
    EXPECT_EQ(h.FindNext(), c.Aborted) << c.What;
    EXPECT_EQ(h.Selected(), c.Selected) << c.What;
    // An abandoned search leaves the converter with no amount text and not valid.
    if (c.Aborted) {
      EXPECT_EQ(h.Convert.AmountText(), "") << c.What;
      EXPECT_FALSE(h.Convert.Valid()) << c.What;
    }
    h.Ui.Verify();
  }
}

// An amount the recognizer reads otherwise than the document writes it ("1,.5" read as 1.5)
// cannot be selected by its text, not even where the document holds that text further on: it is
// passed over as unmatched, in both directions, and the search goes on to the end.
TEST(EuroWord, AnAmountReadOtherwiseThanWrittenIsPassedOver) {
  // Positions: "IR£1,.5" starts at 2 and "IR£1.5" spans 15 to 21, so a search from 0 going down or
  // from 24 going up selects the same amount.
  struct Case {
    const char *What;
    std::uint8_t Direction;
    int Start;
    const char *Question;
  } const cases[] = {
      {"down", sdDown, 0,
       "Valutrix has reached the end of the document. Do you want to continue searching at the begining?"},
      {"up", sdUp, 24,
       "Valutrix has reached the beginning of the document. Do you want to continue searching at the end?"},
  };
  for (const Case &c : cases) {
    EngineHost h("A IR£1,.5 x. B IR£1.5 y.\r");
    h.Engine.SearchDirection = c.Direction;
    h.Host.SetBounds(c.Start, c.Start);
    EXPECT_FALSE(h.FindNext()) << c.What;
    EXPECT_EQ(h.Selected(), "IR£1.5") << c.What;
    EXPECT_EQ(h.Host.Bounds(), "15,21") << c.What;
    h.Ui.ExpectMessage({c.Question, TMsgDlgType::mtConfirmation, mbYesNo, 0}, mrNo);
    // The next search passes over the unmatched amount, reaches the edge and is answered No, so it
    // returns true.
    EXPECT_TRUE(h.FindNext()) << c.What;
    h.Ui.Verify();
    // Nothing was inserted, so the document is unchanged.
    EXPECT_EQ(h.Marked(), "A IR£1,.5 x. B IR£1.5 y.") << c.What;
  }
}

// With sdAll a pass runs once around the whole document and stops where it began, without asking
// at the end.
TEST(EuroWord, AWrappedPassEndsAtItsStartWithTheFinishedMessage) {
  EngineHost h("A IR£ 1. B IR£ 2. C IR£ 3.\r");
  h.Engine.SearchDirection = sdAll;
  h.Host.SetBounds(12, 12); // inside the second symbol: the pass starts at line 1, column 13
  // "IR£ 2" begins at 11, before the cursor at 12, so the first find is "IR£ 3".
  ASSERT_FALSE(h.FindNext());
  EXPECT_EQ(h.Selected(), "IR£ 3");
  ASSERT_FALSE(h.FindNext()); // past the end: on from the start, without a question
  EXPECT_EQ(h.Selected(), "IR£ 1");
  EXPECT_TRUE(h.Engine.Wrapped);
  ASSERT_FALSE(h.FindNext()); // begins before the start point: still in the pass
  EXPECT_EQ(h.Selected(), "IR£ 2");
  h.Ui.ExpectInformation("Valutrix has finished searching the document");
  // The pass ends with the information message, the cursor is put back where the pass began, and
  // Wrapped is cleared.
  EXPECT_TRUE(h.FindNext()); // the next one lies past the start of the pass
  EXPECT_EQ(h.Host.Bounds(), "12,12");
  EXPECT_FALSE(h.Engine.Wrapped);
  h.Ui.Verify();
}

// With no symbol anywhere, an sdAll pass goes round once and only gives the finished message.
TEST(EuroWord, ADocumentWithoutTheSymbolEndsQuietlyInAllDirection) {
  EngineHost h("Nothing here.\r");
  h.Engine.SearchDirection = sdAll;
  h.Host.SetBounds(3, 3);
  h.Ui.ExpectInformation("Valutrix has finished searching the document");
  EXPECT_TRUE(h.FindNext());
  EXPECT_EQ(h.Host.Bounds(), "3,3");
  h.Ui.Verify();
}

TEST(EuroWord, APassContinuesOnlyWhileTheCursorStaysWhereItWasLeft) {
  EngineHost h("A IR£ 1. B IR£ 2.\r");
  ASSERT_FALSE(h.FindNext());
  EXPECT_EQ(h.Engine.StartLine, 1);
  EXPECT_EQ(h.Engine.StartColumn, 1);
  ASSERT_FALSE(h.FindNext());
  EXPECT_EQ(h.Engine.StartColumn, 1); // the same pass
  h.Host.SetBounds(5, 5);             // somebody moved the cursor: a new pass begins there
  ASSERT_FALSE(h.FindNext());
  EXPECT_EQ(h.Engine.StartColumn, 6);
  EXPECT_FALSE(h.Engine.Wrapped);
}

// In the host text, "\r" ends a paragraph, "|" ends a cell and "#" ends a table row. The table
// starts at position 4, so 6 to 10 covers the first row's second and third cells.
TEST(EuroWord, FreeModeAsksAndTakesTheTableColumns) {
  struct Case {
    const char *What;
    int Start, End;
    TModalResult Answer;
    bool Free, InTable;
    int First, Last;
    const char *After;
  } const cases[] = {
      {"no selection: nothing asked", 2, 2, mrNone, false, false, 0, 0, "2,2"},
      {"No: collapsed to the start", 1, 3, mrNo, false, false, 0, 0, "1,1"},
      {"Yes outside a table", 1, 3, mrYes, true, false, 0, 0, "1,3"},
      {"Yes over two table columns", 6, 10, mrYes, true, true, 2, 3, "6,10"},
  };
  for (const Case &c : cases) {
    // Top¶ 1 | 2 | 3 | row 1 | 2 | 3 | row ¶
    EngineHost h("Top\r1|2|3|#1|2|3|#\r");
    h.Host.SetBounds(c.Start, c.End);
    if (c.Answer != mrNone)
      h.Ui.ExpectMessage({"You have selected some text !\r\nDo you want to go into Free Number Selection Mode ?",
                          TMsgDlgType::mtConfirmation, mbYes | mbNo | mbHelp, 69000},
                         c.Answer);
    // DetectFreeMode both returns and stores whether free mode was chosen. A No collapses the
    // selection to its start.
    EXPECT_EQ(h.Engine.DetectFreeMode(), c.Free) << c.What;
    EXPECT_EQ(h.Engine.FreeMode, c.Free) << c.What;
    EXPECT_EQ(h.Engine.InTable, c.InTable) << c.What;
    EXPECT_EQ(h.Engine.TableFirstColumn, c.First) << c.What;
    EXPECT_EQ(h.Engine.TableLastColumn, c.Last) << c.What;
    EXPECT_EQ(h.Host.Bounds(), c.After) << c.What;
    h.Ui.Verify();
  }
}

TEST(EuroWord, FreeItemsAreFoundOnlyInTheSelectedColumns) {
  EngineHost h("Top\r1|2|3|#1|2|3|#\r");
  // Positions 6 to 9 are "2|3", which gives columns 2 and 3 as the selected range.
  h.Host.SetBounds(6, 9); // the cell "2" and the cell "3" of the first row
  h.Ui.ExpectConfirmation("You have selected some text !\r\nDo you want to go into Free Number Selection Mode ?",
                          mrYes);
  ASSERT_TRUE(h.Engine.DetectFreeMode());
  h.Host.SetBounds(4, 4);
  // LocateFreeItem searches from the cursor for the item text in the given column, and selects it
  // there.
  h.Engine.LocateFreeItem("2", 2);
  EXPECT_EQ(h.Host.Bounds(), "6,7");
  h.Engine.LocateFreeItem("3", 3);
  EXPECT_EQ(h.Host.Bounds(), "8,9");
  h.Engine.LocateFreeItem("1", 1); // the first column was not selected
  // An item in an unselected column sets the converter's amount text to "Not Found" followed by
  // the item, and leaves it not valid.
  EXPECT_EQ(h.Convert.AmountText(), "Not Found1");
  EXPECT_FALSE(h.Convert.Valid());
  // Back to the start of the table, so the lookup of "2" lands on the first row's cell again
  // before the conversion is written.
  h.Host.SetBounds(4, 4);
  h.Engine.LocateFreeItem("2", 2);
  h.Engine.InsertConversion(true); // free mode: one space between symbol and value
  EXPECT_EQ(h.Marked(), "Top¶1|2 (€ 1.00)|3||1|2|3||");
}
