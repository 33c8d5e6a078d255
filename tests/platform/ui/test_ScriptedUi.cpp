/*
 * Checks the scripted user-interface double. Expectations queued with the Expect calls answer
 * message boxes in order. A box that is unexpected or mismatched, or a step that is never used, is
 * reported through a failure callback. A box that fails gets the safest answer its buttons allow.
 * TTestUi also records clipboard, help, busy cursor and single-instance calls, and the earlier
 * ports return when it is destroyed, also for nested scripts.
 */
#include "GTestReporter.h"
#include "ScriptedUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scripted user whose failures are collected instead of failing this test, so the double's
// own verdicts can be checked.
struct TRecordedUi {
  // Failures is declared before Ui so that it is still alive when Ui's destructor reports steps
  // that never came.
  std::vector<std::string> Failures;
  TScriptedUi Ui{[this](const std::string &m) { Failures.push_back(m); }};
};

TEST(ScriptedUi, ExpectedBoxesAreAnsweredInOrder) {
  TRecordedUi r;
  // The Expect calls return the script so they chain, and each box is matched only against the
  // next step.
  r.Ui.ExpectConfirmation("Delete Gold ?", mrYes)
      .ExpectWarning("Do you want to save the changes you made?", mrCancel)
      .ExpectInformation("Operation Aborted: File name already in use!");

  EXPECT_EQ(mrYes, MessageDlg("Delete Gold ?", TMsgDlgType::mtConfirmation, mbYesNo));
  EXPECT_EQ(mrCancel,
            MessageDlg("Do you want to save the changes you made?", TMsgDlgType::mtWarning, mbYesNoCancel));
  ShowMessage("Operation Aborted: File name already in use!");

  // AllDone is true once every step is used, and Verify then reports nothing.
  EXPECT_TRUE(r.Ui.AllDone());
  r.Ui.Verify();
  EXPECT_TRUE(r.Failures.empty());
  // MessagesShown records every box, ShowMessage included, with its buttons.
  ASSERT_EQ(3u, r.Ui.MessagesShown.size());
  EXPECT_EQ(mbYesNoCancel, r.Ui.MessagesShown[1].Buttons);
}

TEST(ScriptedUi, UnexpectedOrMismatchedBoxFailsAtOnceWithTheSafestAnswer) {
  struct Case {
    const char *Name;
    TMsgDlgType Type;
    const char *Text;
    TMsgDlgButtons Buttons;
    TModalResult Expected;
    const char *Failure;
  };
  // The safest answers seen here are Cancel when offered, then No, then OK.
  const Case cases[] = {
      {"nothing expected", TMsgDlgType::mtConfirmation, "Delete Gold ?", mbYesNoCancel, mrCancel,
       "unexpected confirmation \"Delete Gold ?\" [Yes/No/Cancel]"},
      {"other text", TMsgDlgType::mtConfirmation, "Delete Silver ?", mbYesNo, mrNo,
       "expected confirmation \"Delete Gold ?\" answered Yes, got confirmation \"Delete Silver ?\" "
       "[Yes/No]"},
      {"other kind", TMsgDlgType::mtWarning, "Delete Gold ?", mbYesNo, mrNo,
       "expected confirmation \"Delete Gold ?\" answered Yes, got warning \"Delete Gold ?\" "
       "[Yes/No]"},
      {"answer not a button", TMsgDlgType::mtConfirmation, "Delete Gold ?", mbOK, mrOk,
       "answer Yes is not a button of confirmation \"Delete Gold ?\" [OK]"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TRecordedUi r;
    // Only the first case runs without a script.
    if (std::string(c.Name) != "nothing expected")
      r.Ui.ExpectConfirmation("Delete Gold ?", mrYes);
    EXPECT_EQ(c.Expected, MessageDlg(c.Text, c.Type, c.Buttons));
    ASSERT_EQ(1u, r.Failures.size());
    EXPECT_EQ(c.Failure, r.Failures[0]);
    // Verify runs after the mismatch to show that no pending step is left to report.
    r.Ui.Verify();
    EXPECT_EQ(1u, r.Failures.size()) << "the mismatched step is used up";
  }
}

// A text that begins with the time of day is matched by the rest; the kind of box still counts.
TEST(ScriptedUi, AnErrorIsMatchedByAPartOfItsText) {
  struct Case {
    TMsgDlgType Type;
    const char *Text;
    const char *Failure; // none when the box matches
  };
  const Case cases[] = {
      {TMsgDlgType::mtError, "10:04:59\r\nCannot open local data :/d\r\nExiting !!", nullptr},
      {TMsgDlgType::mtError, "Cannot open local data :/d", nullptr},
      {TMsgDlgType::mtError, "10:04:59\r\nCannot open local data :/e\r\nExiting !!",
       "expected error holding \"Cannot open local data :/d\" answered OK, got error \"10:04:59\r\nCannot "
       "open "
       "local data :/e\r\nExiting !!\" [OK]"},
      {TMsgDlgType::mtWarning, "Cannot open local data :/d",
       "expected error holding \"Cannot open local data :/d\" "
       "answered OK, got warning \"Cannot open local data :/d\" [OK]"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    TRecordedUi r;
    r.Ui.ExpectErrorContaining("Cannot open local data :/d");
    MessageDlg(c.Text, c.Type, mbOK);
    r.Ui.Verify();
    // A matching box leaves no failure, and a mismatch leaves exactly one.
    EXPECT_EQ(c.Failure ? std::vector<std::string>{c.Failure} : std::vector<std::string>{}, r.Failures);
  }
}

TEST(ScriptedUi, ExactBoxChecksButtonsAndHelpContext) {
  TRecordedUi r;
  // ExpectMessage checks the buttons and help context as well as the text and kind. The second
  // step differs from the later call only in Help and the help context.
  r.Ui.ExpectMessage(TMessageRequest{"Save?", TMsgDlgType::mtWarning, mbYesNoCancel | mbHelp, 4000}, mrNo);
  r.Ui.ExpectMessage(TMessageRequest{"Save?", TMsgDlgType::mtWarning, mbYesNoCancel, 0}, mrNo);
  EXPECT_EQ(mrNo, MessageDlg("Save?", TMsgDlgType::mtWarning, mbYesNoCancel | mbHelp, 4000));
  EXPECT_TRUE(r.Failures.empty());
  // mbYesNo | mbCancel | mbHelp is the same set as the first step's buttons, but the first step is
  // already used. It fails against the second step, and the answer is Cancel.
  EXPECT_EQ(mrCancel, MessageDlg("Save?", TMsgDlgType::mtWarning, mbYesNo | mbCancel | mbHelp, 4000));
  ASSERT_EQ(1u, r.Failures.size());
  EXPECT_EQ("expected warning \"Save?\" [Yes/No/Cancel] answered No, got warning \"Save?\" "
            "[Yes/No/Cancel/Help] help 4000",
            r.Failures[0]);
}

TEST(ScriptedUi, ExpectedBoxThatNeverCameFailsAtTheEnd) {
  std::vector<std::string> failures;
  {
    // The block ends the script's life, which is when the unused confirmation is reported.
    TScriptedUi ui([&](const std::string &m) { failures.push_back(m); });
    ui.ExpectError("Disk full").ExpectConfirmation("Delete Gold ?", mrNo);
    MessageDlg("Disk full", TMsgDlgType::mtError, mbOK);
    EXPECT_TRUE(failures.empty());
  }
  ASSERT_EQ(1u, failures.size());
  EXPECT_EQ("expected confirmation \"Delete Gold ?\" answered No, but it never came", failures[0]);
}

TEST(ScriptedUi, KeepsClipboardHelpCursorAndInstanceAndGivesThePortsBack) {
  {
    TTestUi ui;
    SetClipboardText("1,234.50");
    EXPECT_EQ("1,234.50", ClipboardText());
    ClearClipboard();
    EXPECT_EQ("", ui.Clipboard);
    // Both the set and the clear count as writes.
    EXPECT_EQ(2, ui.ClipboardWrites);
    ShowHelpContext(3000);
    ShowHelpContext(4000);
    EXPECT_EQ((std::vector<int>{3000, 4000}), ui.HelpShown);
    {
      TBusyCursor busy;
      // BusyDepth counts the cursors alive now, and BusyCount counts those ever taken.
      EXPECT_EQ(1, ui.BusyDepth);
    }
    EXPECT_EQ(0, ui.BusyDepth);
    EXPECT_EQ(1, ui.BusyCount);
    EXPECT_TRUE(InstancePort().IsFirstInstance("Configuration-ann"));
    // OtherInstanceRunning decides what IsFirstInstance answers, and each query's key is kept.
    ui.OtherInstanceRunning = true;
    EXPECT_FALSE(InstancePort().IsFirstInstance("Configuration-ann"));
    EXPECT_EQ(2u, ui.InstanceKeys.size());
  }
  // The fallback ports are back: a message without a script gives the safest answer.
  EXPECT_EQ(mrNo, MessageDlg("Delete Gold ?", TMsgDlgType::mtConfirmation, mbYesNo));
}

TEST(ScriptedUi, NestedScriptsRestoreTheOuterOne) {
  TTestUi outer;
  outer.ExpectInformation("outer");
  {
    TTestUi inner;
    inner.ExpectInformation("inner");
    ShowMessage("inner");
  }
  // With inner destroyed, the outer script is back and takes this box.
  ShowMessage("outer");
}

} // namespace
