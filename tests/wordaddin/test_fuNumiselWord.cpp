// The add-in's dialog as the user meets it: shown modally over a small document in the document
// host, on a copy of the shared data folder (the currency mode: Irish Pound to Euro, two
// decimals, brackets "()"), driven with clicks and keys sent to the focused control.
#include "AutomationHost.h"
#include "qt/DBControls.h"
#include "MarkedText.h"
#include "QtTestUi.h"
#include "shared/dmuNumisel.h"
#include "shared/frmCatSelectU.h"
#include "shared/fuAboutUS.h"
#include "wordaddin/fuNumiselWord.h"
#include "sysutils/NumberSettings.h"

#include "../sheetaddin/AddinFixture.h"
#include "../support/Keyboard.h"
#include "../support/ModeSelectorAnswer.h"
#include "../support/Raises.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>

namespace {

using wordaddin::TfNumisel;

// Question shown when a downward search reaches the end of the document; the tests answer No,
// which ends the pass without wrapping round.
const std::string EndQuestion =
    "Valutrix has reached the end of the document. Do you want to continue searching at the begining?";
// Question asked as the dialog opens over a selection; Yes switches to free mode, where only the
// numbers inside the selection are visited, and No works on the whole document.
const std::string FreeModeQuestion =
    "You have selected some text !\r\nDo you want to go into Free Number Selection Mode ?";

// Fixture giving each test a fresh copy of the data folder, a scripted UI, the host and the
// dialog; call Start before Run. Data and Host are declared before Dialog, so the dialog, which
// keeps a pointer to Data and is connected to Host, is destroyed before either of them.
struct NumiselDialog : ::testing::Test {
  AddinDataFolder Folder;
  TQtTestUi Ui;
  std::unique_ptr<AutomationHost> Host;
  TdmEuro Data;
  std::unique_ptr<TfNumisel> Dialog;

  // The dialog connected to a document holding text and prepared, as the library's object does
  // when the host hands over its Application.
  void Start(const std::string &text) {
    // Start may be called more than once in a test; each call replaces the host and the dialog, so
    // every case begins on a new document.
    Host = std::make_unique<AutomationHost>(text);
    Dialog = std::make_unique<TfNumisel>();
    // DataModule must be set before Connect and Prepare, which read their settings through it.
    Dialog->DataModule = &Data;
    // An ASSERT inside a helper only leaves the helper, so a failed Connect skips Prepare but lets
    // the test go on.
    ASSERT_TRUE(Dialog->Connect(TVariant(Host->App.Dispatch())));
    Dialog->Prepare();
  }

  // Shows the dialog; steps act in it as the user, who then presses Esc if it is still open.
  void Run(const std::function<void(TfNumisel &)> &steps) {
    // Registers the handler that acts when a TfNumisel is shown modally; whatever it returns
    // becomes the dialog's modal result.
    Ui.ExpectDialog<TfNumisel>([&](TfNumisel &d) {
      keyboard::Activate(d);
      steps(d);
      // Steps that already closed the dialog, such as the last Find Next in free mode, skip the
      // closing Esc.
      if (d.isVisible()) {
        keyboard::Activate(d);
        keyboard::Press(Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << "Esc did not close the dialog";
      }
      // A rejected dialog is reported as mrCancel; any other result is passed through unchanged.
      return d.result() == QDialog::Rejected ? mrCancel : d.result();
    });
    // ShowDialog opens the dialog modally, which runs the handler above; Verify then checks the
    // scripted UI after the dialog has closed, including expectations queued inside the steps.
    Dialog->ShowDialog();
    Ui.Verify();
  }

  // Renders the host document with MarkedText; inner paragraph marks show as ¶ and the final one
  // is dropped, so "Sum 10\r1 and 2.\rEnd\r" reads "Sum 10¶1 and 2.¶End".
  std::string Document() { return MarkedText(Host->Doc); }
  // Reads the host's selection through automation, exactly as the add-in sees it.
  std::string Selected() const { return Host->Sel().Get("Text").AsString(); }
  static std::string Text(const QLabel *label) { return label->text().toStdString(); }

  static void ClickTab(TfNumisel &d, int index) {
    // The click lands on the middle of the tab's rectangle, so the tab changes through the tab
    // bar's own mouse handling.
    QTabBar *tabs = d.TabControl1->Tabs;
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    ASSERT_EQ(index, tabs->currentIndex());
  }
  // Presses a button by its access key (Alt and the underlined letter); the button goes down and
  // comes up clicked a moment later, as it does on the screen.
  static void AccessKey(TfNumisel &d, Qt::Key key) {
    keyboard::Press(key, Qt::AltModifier);
    // True while any button of the dialog is held down; after an access key the button stays down
    // until its delayed click fires.
    const auto anyDown = [&] {
      for (const QAbstractButton *button : d.findChildren<QAbstractButton *>())
        if (button->isDown())
          return true;
      return false;
    };
    // qWaitFor gives up after its default timeout and returns false, which fails the assertion.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !anyDown(); }));
  }
  // Clicks into an editable box, selects what it holds and types text over it.
  static void TypeInto(QComboBox *box, const QString &text) {
    // The click must give the combo box the focus, otherwise the keys below would go to another
    // control.
    keyboard::Click(box->lineEdit());
    ASSERT_EQ(box, QApplication::focusWidget());
    // Ctrl+A followed by Backspace empties the box, so the typed text replaces its contents
    // instead of being added to them.
    keyboard::Press(Qt::Key_A, Qt::ControlModifier);
    keyboard::Press(Qt::Key_Backspace);
    keyboard::Type(text);
  }
};

TEST_F(NumiselDialog, OpensWithTheModesSettingsAndTheOptionsClosed) {
  Start("Pay IR£ 100 now.\r");
  Run([&](TfNumisel &d) {
    EXPECT_EQ("Valutrix", d.windowTitle().toStdString());
    // The dialog opens at this fixed position on the screen.
    EXPECT_EQ(QPoint(280, 47), d.pos());
    EXPECT_EQ("Currencies  ", Text(d.lblMode));
    EXPECT_EQ("Irish Pound", d.dbcFind->Text());
    EXPECT_EQ("IR£", Text(d.lblFindCurr));
    EXPECT_EQ("Euro", d.dbcbAppend->Text());
    EXPECT_EQ("€", Text(d.lblAppCurr));
    EXPECT_EQ(0, d.TabControl1->Tabs->currentIndex());
    EXPECT_EQ("Append &All", d.btnReplaceAll->text().toStdString());
    EXPECT_EQ("()", d.cbxParentheses->currentText().toStdString());
    EXPECT_EQ("2", d.cbbDecimals->currentText().toStdString());
    EXPECT_EQ("Down", d.cmbSearchDirection->currentText().toStdString());
    EXPECT_EQ("Intelligent", d.cbxRepalseFormat->currentText().toStdString());
    EXPECT_EQ("Use Currency &Symbol", d.cbxUseSymbol->text().toStdString());
    EXPECT_FALSE(d.pnlFreeMode->isVisible());
    // The options panel starts closed; More opens it and the window grows, Less closes it.
    struct Case {
      const char *Caption;
      bool Open;
      int Height;
    } const steps[] = {{"More   ", false, 213}, {"Less   ", true, 296}, {"More   ", false, 213}};
    for (const Case &c : steps) {
      SCOPED_TRACE(c.Caption);
      EXPECT_EQ(c.Caption, d.btnMoreLess->text().toStdString());
      EXPECT_EQ(c.Open, d.pnlMore->isVisible());
      EXPECT_EQ(c.Height, d.frameGeometry().height());
      // The tab control follows the window height and stays 35 shorter than the frame in the
      // normal mode.
      EXPECT_EQ(c.Height - 35, d.TabControl1->height());
      keyboard::Click(d.btnMoreLess);
    }
    // FrontWindow points at the dialog while it is shown and is cleared after it closes, as the
    // check after Run shows.
    EXPECT_EQ(&d, d.FrontWindow);
    EXPECT_EQ(500, d.Timer1->interval());
    EXPECT_TRUE(d.Timer1->isActive());
  });
  EXPECT_EQ(nullptr, Dialog->FrontWindow);
  EXPECT_EQ("Pay IR£ 100 now.", Document()); // opening and closing changes nothing
}

// Tab 0 appends the conversion in brackets after the amount, while tab 1 writes it over the
// amount. Either way the search then moves on to the next amount.
TEST_F(NumiselDialog, FindNextAppendAndReplaceStepThroughTheDocument) {
  struct Case {
    const char *Name;
    int Tab;
    const char *After;    // the document after Find Next and one Append or Replace
    const char *Selected; // then selected: the next amount
  } const cases[] = {
      {"append", 0, "Pay IR£ 100(€ 126.97) and 50 IR£ today.", "50 IR£"},
      {"replace", 1, "Pay € 126.97 and 50 IR£ today.", "50 IR£"},
  };
  // Each case starts its own document, because the first case changes the text.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    Start("Pay IR£ 100 and 50 IR£ today.\r");
    Run([&](TfNumisel &d) {
      // The tab is chosen before Find Next, so that the Append button acts as either Append or
      // Replace.
      ClickTab(d, c.Tab);
      AccessKey(d, Qt::Key_F); // Find Next
      EXPECT_EQ("IR£ 100", Selected());
      EXPECT_EQ("IR£", Text(d.lblFoundSymbol));
      EXPECT_EQ("€", Text(d.lblReplaceSymbol));
      // The found value is compared with the converter's own text for the amount, not with a fixed
      // string.
      EXPECT_EQ(d.Work.Convert.AmountText(), Text(d.lblFoundValue));
      EXPECT_EQ("126.97", Text(d.lblReplaceValue));
      // The same button serves both tabs; only its caption changes.
      keyboard::Click(d.btnAppend);
      EXPECT_EQ(c.After, Document());
      EXPECT_EQ(c.Selected, Selected());
      // After the action the next amount, 50 IR£, has already been found and converted, so the
      // label shows 63.49.
      EXPECT_EQ("63.49", Text(d.lblReplaceValue));
      EXPECT_EQ(&d, d.FrontWindow);
    });
  }
}

// Tab 1 gives the Replace captions and hides the bracket choice. Tab 0 brings back the Append
// captions and the brackets, and Work.AppendMode follows the tab.
TEST_F(NumiselDialog, TheTabsRenameTheActions) {
  Start("No amount.\r");
  Run([&](TfNumisel &d) {
    struct Case {
      int Tab;
      const char *Label, *With, *Action, *All;
      bool Parentheses;
    } const cases[] = {{1, "Replace ", "Replace With", "&Replace", "Replace &All", false},
                       {0, "Append ", "Append With", "Appen&d", "Append &All", true}};
    // The bracket controls sit on the options panel, so they report not visible while the panel is
    // closed, whatever the tab.
    keyboard::Click(d.btnMoreLess); // the brackets are among the options
    for (const Case &c : cases) {
      SCOPED_TRACE(c.Tab);
      ClickTab(d, c.Tab);
      EXPECT_EQ(c.Label, Text(d.lblAppend));
      EXPECT_EQ(c.With, Text(d.lblAppendWith));
      EXPECT_EQ(c.Action, d.btnAppend->text().toStdString());
      EXPECT_EQ(c.All, d.btnReplaceAll->text().toStdString());
      EXPECT_EQ(c.Parentheses, d.cbxParentheses->isVisible());
      EXPECT_EQ(c.Parentheses, d.lblParentheses->isVisible());
      EXPECT_EQ(c.Tab == 0, d.Work.AppendMode);
    }
  });
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the tabs from whichever control has the focus, round from the
// last to the first; the Replace tab's action then replaces by its access key.
TEST_F(NumiselDialog, CtrlTabTurnsTheTabsFromAnyControl) {
  // The cases run in order, each starting from the tab the previous one left. Ctrl+Tab from tab 1
  // goes round to tab 0, because there are only two tabs.
  Start("Pay IR£ 100 and 50 IR£ today.\r");
  Run([&](TfNumisel &d) {
    struct Case {
      QWidget *Focus;
      Qt::KeyboardModifiers Modifiers;
      int Tab;
    } const cases[] = {
        {d.dbcFind, Qt::ControlModifier, 1},
        {d.cbbDecimals, Qt::ControlModifier, 0},
        {d.btnFindNext, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {d.cmbSearchDirection, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {d.dbcbAppend, Qt::ControlModifier | Qt::ShiftModifier, 1},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(c.Focus->objectName().toStdString() +
                   (c.Modifiers & Qt::ShiftModifier ? " Ctrl+Shift+Tab" : " Ctrl+Tab"));
      // Tab moves the focus along the tab chain until it reaches the control named in the case.
      while (QApplication::focusWidget() != c.Focus)
        keyboard::Tab();
      // Qt reports Shift+Tab as Key_Backtab, so Ctrl+Shift+Tab is sent that way.
      keyboard::Press(c.Modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, c.Modifiers);
      EXPECT_EQ(c.Tab, d.TabControl1->Tabs->currentIndex());
      EXPECT_EQ(c.Focus, QApplication::focusWidget()) << "the focus stays where it was";
      EXPECT_EQ(c.Tab == 0, d.Work.AppendMode);
    }
    // The last case leaves tab 1 selected, so after Alt+F finds "IR£ 100", Alt+R replaces it.
    AccessKey(d, Qt::Key_F);
    AccessKey(d, Qt::Key_R);
    EXPECT_EQ("Pay € 126.97 and 50 IR£ today.", Document());
  });
}

// Append All converts every amount in one pass. The symbol keeps the side it had in the found
// amount: "IR£ 1" gets "€ 1.27" and "2 IR£" gets "2.54 €". "IR£ x" has no number and is left
// alone.
TEST_F(NumiselDialog, AppendAllConvertsEveryAmountThenAsksAtTheEnd) {
  struct Case {
    const char *Text;
    const char *Direction;
    const char *After;
  } const cases[] = {
      {"A IR£ 1. B 2 IR£. C IR£ x.\r", "Down", "A IR£ 1(€ 1.27). B 2 IR£(2.54 €). C IR£ x."},
      {"No amount.\r", "Down", "No amount."},
      {"No amount.\r", "All", "No amount."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " " + c.Direction);
    Start(c.Text);
    Run([&](TfNumisel &d) {
      keyboard::Choose(d.cmbSearchDirection, c.Direction);
      // The expected message is queued before the click, because it appears during the click.
      // Searching All ends with a notice, while searching Down asks whether to wrap round.
      if (std::string(c.Direction) == "All")
        Ui.ExpectInformation("Valutrix has finished searching the document");
      else
        Ui.ExpectConfirmation(EndQuestion, mrNo);
      keyboard::Click(d.btnReplaceAll);
      EXPECT_EQ(c.After, Document());
      EXPECT_EQ(&d, d.FrontWindow);
      // Answering No, or closing the notice, ends the pass but leaves the dialog open.
      EXPECT_TRUE(d.isVisible()); // the silent end of the pass leaves the dialog open
    });
  }
}

TEST_F(NumiselDialog, DecimalsAreTypedAsDigitsOnly) {
  Start("Pay IR£ 100 now.\r");
  Run([&](TfNumisel &d) {
    struct Case {
      const char *Typed;
      const char *Shown;
      int Decimals;
    } const cases[] = {{"12", "12", 12}, {"ab", "", 2}, {"3x", "3", 3}, {"", "", 2}, {"0", "0", 0}};
    for (const Case &c : cases) {
      SCOPED_TRACE(c.Typed);
      TypeInto(d.cbbDecimals, QString::fromUtf8(c.Typed));
      EXPECT_EQ(c.Shown, d.cbbDecimals->currentText().toStdString());
      EXPECT_EQ(c.Decimals, d.Work.Convert.Decimals());
    }
    AccessKey(d, Qt::Key_F);
    // The last case set 0 decimals, so 126.97 is shown rounded to 127.
    EXPECT_EQ("127", Text(d.lblReplaceValue)); // no decimals, rounded
  });
}

// The bracket box keeps at most two characters, the first opening the conversion and the second
// closing it. "[]>" is cut to "[]", while "<" gives an opening bracket with nothing closing it.
TEST_F(NumiselDialog, BracketsAreCutToTwoCharacters) {
  struct Case {
    const char *Typed;
    const char *Kept;
    const char *After; // the document after one Append
  } const cases[] = {
      {"[]>", "[]", "Pay IR£ 100[€ 126.97] now."},
      {"<", "<", "Pay IR£ 100<€ 126.97 now."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Typed);
    Start("Pay IR£ 100 now.\r");
    Run([&](TfNumisel &d) {
      keyboard::Click(d.btnMoreLess);
      TypeInto(d.cbxParentheses, QString::fromUtf8(c.Typed));
      EXPECT_EQ(c.Kept, d.cbxParentheses->currentText().toStdString());
      keyboard::Click(d.btnFindNext);
      // The confirmation is queued after Find Next but before Append: the document holds one
      // amount, so it is Append's move to the next amount that reaches the end.
      Ui.ExpectConfirmation(EndQuestion, mrNo);
      keyboard::Click(d.btnAppend);
      EXPECT_EQ(c.After, Document());
    });
  }
  // The item of two spaces puts a space on either side of the conversion.
  Start("Pay IR£ 100 now.\r");
  Run([&](TfNumisel &d) {
    keyboard::Click(d.btnMoreLess);
    // The list item of two spaces is chosen rather than typed.
    keyboard::Choose(d.cbxParentheses, "  ");
    keyboard::Click(d.btnFindNext);
    Ui.ExpectConfirmation(EndQuestion, mrNo);
    keyboard::Click(d.btnAppend);
    // One space is written before the conversion and one after it, so a space now stands on either
    // side of "€ 126.97" as well as the original one before "now".
    EXPECT_EQ("Pay IR£ 100 € 126.97  now.", Document());
  });
}

// The amount 1,000 converts to 1,269.74, and the digit grouping is kept in the Number style.
// Default puts the symbol on the side the found amount uses, which is before here. After moves it
// behind the number, and the exponential style writes 1.270E03.
TEST_F(NumiselDialog, ResultStyleAndDescriptorLocationShapeTheConversion) {
  struct Case {
    const char *Result;
    const char *Location;
    const char *After;
  } const cases[] = {
      {"Number", "Default", "Pay IR£ 1,000(€ 1,269.74) now."},
      {"Number", "After", "Pay IR£ 1,000(1,269.74 €) now."},
      {"Exponential (scientific)", "Before", "Pay IR£ 1,000(€ 1.270E03) now."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Result) + " " + c.Location);
    Start("Pay IR£ 1,000 now.\r");
    Run([&](TfNumisel &d) {
      keyboard::Click(d.btnMoreLess);
      keyboard::Choose(d.cbxRepalseFormat, c.Result);
      keyboard::Choose(d.cbxCurrPos, c.Location);
      keyboard::Click(d.btnFindNext);
      Ui.ExpectConfirmation(EndQuestion, mrNo);
      keyboard::Click(d.btnAppend);
      EXPECT_EQ(c.After, Document());
    });
  }
}

TEST_F(NumiselDialog, UnitChoiceFlipAndSymbolFont) {
  Start("Pay IR£ 100 now.\r");
  Run([&](TfNumisel &d) {
    keyboard::Click(d.btnFindNext);
    const std::string result = Text(d.lblReplaceValue);
    // The unit already searched for: nothing changes, the amount stays selected.
    keyboard::Choose(d.dbcFind, "Irish Pound");
    EXPECT_EQ("IR£ 100", Selected());
    EXPECT_EQ(result, Text(d.lblReplaceValue));
    // Another unit: the place is searched again under it.
    keyboard::Choose(d.dbcFind, "Deutsche Mark");
    EXPECT_EQ("DM", Text(d.lblFindCurr));
    // Choosing another unit collapses the selection to 4, the start of the last match, and
    // searches from there; no DM amount follows, so the value label is emptied.
    EXPECT_EQ("4,4", Host->Bounds());
    EXPECT_EQ("", Text(d.lblReplaceValue));
    // Flip swaps the two units and their symbol labels.
    keyboard::Click(d.btnFlip);
    EXPECT_EQ("Euro", d.dbcFind->Text());
    EXPECT_EQ("Deutsche Mark", d.dbcbAppend->Text());
    EXPECT_EQ("€", Text(d.lblFindCurr));
    EXPECT_EQ("DM", Text(d.lblAppCurr));
    // A symbol drawn in a symbol font: the label and the written symbol carry that font.
    keyboard::Choose(d.dbcbAppend, "Euro (symbol font)");
    // A unit drawn in a symbol font gives that font both to the symbol label and to
    // Convert.ToSymbolFont, which the text written into the document uses.
    EXPECT_EQ("Markface", d.lblAppCurr->font().family().toStdString());
    EXPECT_EQ("Markface", d.Work.Convert.ToSymbolFont);
    keyboard::Choose(d.dbcbAppend, "Deutsche Mark");
    // Going back to a plain unit restores the label's usual font and empties ToSymbolFont.
    EXPECT_EQ("MS Sans Serif", d.lblAppCurr->font().family().toStdString());
    EXPECT_EQ("", d.Work.Convert.ToSymbolFont);
  });
}

TEST_F(NumiselDialog, ASymbolFontUnitIsWrittenInItsFont) {
  Start("Pay IR£ 100 now.\r");
  Run([&](TfNumisel &d) {
    keyboard::Choose(d.dbcbAppend, "Euro (symbol font)");
    keyboard::Click(d.btnFindNext);
    Ui.ExpectConfirmation(EndQuestion, mrNo);
    keyboard::Click(d.btnAppend);
    // MarkedText shows a run in another font between angle brackets, headed by the font name; here
    // that run is the symbol written in Markface.
    EXPECT_EQ("Pay IR£ 100(<Markface:é> 126.97) now.", Document());
  });
}

TEST_F(NumiselDialog, FreeModeVisitsTheSelectedNumbersAndFinishes) {
  Start("Rates 12 and 3.5, then 7.\r");
  // Positions 6 to 16 cover "12 and 3.5": "Rates " takes 0 to 5, and "5" sits at 15.
  Host->SetBounds(6, 16); // "12 and 3.5"
  // Queued before Run, because the free mode question is asked as the dialog opens over the
  // selection.
  Ui.ExpectConfirmation(FreeModeQuestion, mrYes);
  Run([&](TfNumisel &d) {
    EXPECT_EQ("Valutrix (Free Number Selection Mode)", d.windowTitle().toStdString());
    EXPECT_EQ("1 Lines Selected Containing 2 Numeric Values", Text(d.lblInfo));
    EXPECT_TRUE(d.pnlFreeMode->isVisible());
    EXPECT_FALSE(d.cmbSearchDirection->isVisible());
    EXPECT_FALSE(d.lblSearch->isVisible());
    EXPECT_FALSE(d.cbxNumberFormat->isEnabled());
    // Free mode hides the direction controls and shows its own panel, so the window is 243 high,
    // with the tab control 32 shorter. More still adds 83, giving 326.
    EXPECT_EQ(243, d.frameGeometry().height());
    EXPECT_EQ(243 - 32, d.TabControl1->height());
    keyboard::Click(d.btnMoreLess);
    EXPECT_EQ(326, d.frameGeometry().height());
    EXPECT_EQ(326 - 32, d.TabControl1->height());
    // The selection is collapsed to the start of the passage, and Find Next visits its numbers
    // from there.
    EXPECT_EQ("6,6", Host->Bounds()); // collapsed to the passage's start
    keyboard::Click(d.btnFindNext);
    EXPECT_EQ("12", Selected());
    keyboard::Click(d.btnFindNext);
    EXPECT_EQ("3.5", Selected());
    // The third Find Next finds no number left in the passage: it shows this notice and then
    // closes the dialog, so Run sends no Esc.
    Ui.ExpectInformation("Finished searching to the end of the selected text");
    keyboard::Click(d.btnFindNext);
    EXPECT_FALSE(d.isVisible());
  });
  // Visiting numbers in free mode leaves the text unchanged.
  EXPECT_EQ("Rates 12 and 3.5, then 7.", Document());
}

// A selection over paragraphs: the number ending one paragraph and the one starting the next are
// two numbers, visited in turn with Alt+F. The info line counts the paragraphs selected, the last
// one with or without its mark.
TEST_F(NumiselDialog, FreeModeOverParagraphsKeepsTheirNumbersApart) {
  // "Sum 10\r1 and 2.\rEnd\r" has its first mark at 6 and its second at 15. End 14 stops after
  // "2", End 16 takes the second mark as well, and End 7 takes only "Sum 10" and its mark, so only
  // "10" is counted.
  struct Case {
    int End;
    const char *Info;
  } const cases[] = {
      {14, "2 Lines Selected Containing 3 Numeric Values"}, // up to "2"
      {16, "2 Lines Selected Containing 3 Numeric Values"}, // with the last paragraph's mark
      {7, "1 Lines Selected Containing 1 Numeric Values"},  // the first paragraph and its mark
  };
  const std::vector<std::string> numbers = {"10", "1", "2"};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.End);
    Start("Sum 10\r1 and 2.\rEnd\r");
    Host->SetBounds(0, c.End);
    Ui.ExpectConfirmation(FreeModeQuestion, mrYes);
    Run([&](TfNumisel &d) {
      EXPECT_EQ(c.Info, Text(d.lblInfo));
      // The number of Alt+F presses follows the dialog's own FreeCount, so each case visits
      // exactly the numbers it counted.
      for (int i = 0; i < d.FreeCount; ++i) {
        AccessKey(d, Qt::Key_F);
        EXPECT_EQ(numbers[static_cast<std::size_t>(i)], Selected());
      }
    });
    EXPECT_EQ("Sum 10¶1 and 2.¶End", Document());
  }
}

TEST_F(NumiselDialog, FreeModeUsesTheSymbolOnlyWhenTicked) {
  struct Case {
    bool Tick;
    const char *After;
  } const cases[] = {{false, "Rates 12(15.24) and 3.5."}, {true, "Rates 12(€ 15.24) and 3.5."}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Tick);
    Start("Rates 12 and 3.5.\r");
    // Positions 6 to 8 select just "12".
    Host->SetBounds(6, 8);
    Ui.ExpectConfirmation(FreeModeQuestion, mrYes);
    Run([&](TfNumisel &d) {
      if (c.Tick)
        keyboard::Click(d.cbxUseSymbol);
      keyboard::Click(d.btnFindNext);
      // Queued before Append: after the only number is converted, the move to the next one reaches
      // the end of the selection.
      Ui.ExpectInformation("Finished searching to the end of the selected text");
      keyboard::Click(d.btnAppend);
      EXPECT_EQ(c.After, Document());
    });
  }
}

TEST_F(NumiselDialog, FreeModeInATableTakesTheCellsThroughTheClipboard) {
  // In this host's text, "|" ends a cell and "#" ends a row, giving rows Item/Price, A/1.5 and
  // B/2, followed by a paragraph "End 9.".
  Start("Item|Price|#A|1.5|#B|2|#End 9.\r");
  // The Price cells of rows A and B, found as the host finds text.
  const auto find = [&](const char *what) {
    // Uses the host's own Find to place the selection on a cell's text, then returns its start and
    // end.
    Host->Sel().Object("Find").Call("Execute", {}, {{"FindText", what}});
    EXPECT_EQ(what, Selected());
    return std::make_pair(Host->Sel().Get("Start").AsInt(), Host->Sel().Get("End").AsInt());
  };
  const int start = find("1.5").first;
  // The selection runs from the start of "1.5" to the end of "2", across two rows, and leaves out
  // the "9" after the table.
  Host->SetBounds(start, find("2").second);
  // The clipboard is given content beforehand, so the empty check below shows that the dialog
  // overwrote it and then cleared it.
  Ui.Clipboard = "kept?";
  Ui.ExpectConfirmation(FreeModeQuestion, mrYes);
  Run([&](TfNumisel &d) {
    EXPECT_TRUE(d.Work.Engine.InTable);
    EXPECT_EQ("", Ui.Clipboard); // the cells passed through it and it was cleared
    EXPECT_EQ(2, d.FreeCount);
    // Each table row counts as one line, so two rows give "2 Lines".
    EXPECT_EQ("2 Lines Selected Containing 2 Numeric Values", Text(d.lblInfo)) << "one line a row";
    keyboard::Click(d.btnFindNext);
    EXPECT_EQ("1.5", Selected());
    keyboard::Click(d.btnFindNext);
    EXPECT_EQ("2", Selected());
  });
}

TEST_F(NumiselDialog, AHostErrorDuringAnActionIsShownAndTheDialogStays) {
  Start("Pay IR£ 100 now.\r");
  Run([&](TfNumisel &d) {
    // Closing the link makes every later automation call fail, as the document going away would.
    Host->Link->Close(); // the document went away under the add-in
    Ui.ExpectError("The document this object belongs to has been closed");
    keyboard::Click(d.btnFindNext);
    // The error is shown as a message and the action's clean-up still runs: the dialog stays open
    // and becomes the front window again.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(&d, d.FrontWindow); // the action's end ran
  });
}

TEST_F(NumiselDialog, DecliningFreeModeWorksOnTheWholeDocument) {
  Start("Rates IR£ 12 and 3.5.\r");
  Host->SetBounds(6, 12);
  Ui.ExpectConfirmation(FreeModeQuestion, mrNo);
  Run([&](TfNumisel &d) {
    EXPECT_EQ("Valutrix", d.windowTitle().toStdString());
    // Declining free mode collapses the selection to its start, and the normal search then runs
    // downward from position 6.
    EXPECT_EQ("6,6", Host->Bounds());
    EXPECT_TRUE(d.cmbSearchDirection->isVisible());
    // The normal mode keeps the window at 213, the same height as with no selection.
    EXPECT_EQ(213, d.frameGeometry().height());
    keyboard::Click(d.btnFindNext);
    EXPECT_EQ("IR£ 12", Selected());
  });
}

TEST_F(NumiselDialog, ModeSwitchLoadsTheOtherModesSettings) {
  Start("A 10 ft wall.\r");
  Run([&](TfNumisel &d) {
    // The mode picker is answered by choosing "lengths" and pressing OK.
    Ui.ExpectDialog<TfrmCatSelect>([](TfrmCatSelect &s) { return ChooseMode(s, "lengths", mrOk); });
    keyboard::Click(d.btnMode);
    EXPECT_EQ(&d, d.FrontWindow);
    // A BusyDepth of 0 means each busy cursor shown while the mode loaded was taken down again.
    EXPECT_EQ(0, Ui.BusyDepth);
    EXPECT_EQ("lengths  ", Text(d.lblMode));
    EXPECT_EQ("Use Unit &Symbol", d.cbxUseSymbol->text().toStdString());
    EXPECT_EQ("Foot", d.dbcFind->Text());
    EXPECT_EQ("ft", Text(d.lblFindCurr));
    EXPECT_EQ("metre", d.dbcbAppend->Text());
    EXPECT_EQ("[]", d.cbxParentheses->currentText().toStdString());
    EXPECT_EQ("3", d.cbbDecimals->currentText().toStdString());
    // Loading the lengths mode also switches the number settings to a comma as the decimal
    // separator.
    EXPECT_EQ(',', GetDecimalSeparator()); // the mode writes "9.999,9"
    keyboard::Click(d.btnFindNext);
    EXPECT_EQ("10 ft", Selected());
  });
}

TEST_F(NumiselDialog, HelpAboutAndFormatting) {
  Start("Pay IR£ 100 now.\r");
  Run([&](TfNumisel &d) {
    keyboard::Click(d.SpeedButton1);
    keyboard::Press(Qt::Key_F1);
    // The help button and F1 both open the same help topic.
    EXPECT_EQ((std::vector<int>{69050, 69050}), Ui.HelpShown);
    Ui.ExpectDialog<TfAboutUS>([&](TfAboutUS &a) {
      EXPECT_EQ("Valutrix Word", a.lblTytle->text().toStdString());
      EXPECT_EQ("AmtWord.so", a.VersionFile);
      // The trademark label is placed 5 pixels to the right of the title's right edge.
      EXPECT_EQ(a.lblTytle->geometry().right() + 5, a.lblTm->x());
      // While the About box is open it is the front window; afterwards the dialog takes that place
      // again.
      EXPECT_EQ(&a, d.FrontWindow);
      return mrOk;
    });
    keyboard::Click(d.btnAbout);
    EXPECT_EQ(&d, d.FrontWindow);
    keyboard::Click(d.btnMoreLess);
    Ui.ExpectDialog<TfStylePicker>([&](TfStylePicker &p) {
      // FrontWindow is cleared while the style picker is open.
      EXPECT_EQ(nullptr, d.FrontWindow);
      keyboard::Activate(p);
      keyboard::Click(p.CheckBox1); // Bold
      // BitBtn1 closes the picker and keeps the Bold choice for the conversions written
      // afterwards.
      keyboard::Click(p.BitBtn1);
      return mrOk;
    });
    keyboard::Click(d.btnFormat);
    EXPECT_EQ(&d, d.FrontWindow);
    keyboard::Click(d.btnFindNext);
    Ui.ExpectConfirmation(EndQuestion, mrNo);
    keyboard::Click(d.btnAppend);
    EXPECT_EQ("Pay IR£ 100(€ 126.97) now.", Document());
    const auto bold = [&](std::size_t at) {
      return Host->Doc.FontFlagValue({at, at + 1}, document::FontFlag::Bold) == document::WdTrue;
    };
    // Position 10 is the last digit of "100" and position 12 is the "€", so only the written
    // conversion is bold.
    EXPECT_FALSE(bold(10)); // the amount keeps its style
    EXPECT_TRUE(bold(12));  // the conversion is bold
  });
}

TEST_F(NumiselDialog, UpdateDataRefreshesUnderTheHourglass) {
  Start("Pay IR£ 100 now.\r");
  Run([&](TfNumisel &d) {
    // The update must show the busy cursor exactly once and leave it taken down, so BusyCount
    // grows by one and BusyDepth ends at 0.
    const int before = Ui.BusyCount;
    keyboard::Click(d.btnUpdate);
    EXPECT_EQ(before + 1, Ui.BusyCount);
    EXPECT_EQ(0, Ui.BusyDepth);
    keyboard::Click(d.btnFindNext);
    EXPECT_EQ("IR£ 100", Selected());
  });
}

TEST_F(NumiselDialog, ADataLoadErrorLeavesPrepareWithItsMessage) {
  // Removing the currency file from this test's copy of the data folder makes Prepare fail while
  // loading its data.
  std::filesystem::remove(Folder.Data + "/Currency.dat");
  Host = std::make_unique<AutomationHost>("Pay IR£ 100 now.\r");
  Dialog = std::make_unique<TfNumisel>();
  Dialog->DataModule = &Data;
  ASSERT_TRUE(Dialog->Connect(TVariant(Host->App.Dispatch())));
  // Caught returns the EAmtDataLoadError thrown by Prepare, and its message must name the local
  // data that could not be opened.
  if (const auto e = Caught<EAmtDataLoadError>([&] { Dialog->Prepare(); })) {
    EXPECT_NE(std::string::npos, e->Message().find("Cannot open local data :")) << e->Message();
  }
  // The busy cursor is taken down even though Prepare threw.
  EXPECT_EQ(0, Ui.BusyDepth);
}

TEST_F(NumiselDialog, AnUnusableApplicationIsRefusedWithAMessage) {
  Dialog = std::make_unique<TfNumisel>();
  Dialog->DataModule = &Data;
  // An integer is no application: Connect shows this notice, returns false and leaves
  // WordApplication empty. No host is needed.
  Ui.ExpectInformation("Can't Connect to MS Word. \r\n\r\n Exiting Valutrix!");
  EXPECT_FALSE(Dialog->Connect(TVariant(std::int32_t(5))));
  EXPECT_TRUE(Dialog->WordApplication.IsEmpty());
}

} // namespace
