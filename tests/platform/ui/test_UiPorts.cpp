/*
 * Tests the UI port layer: how a dialog is answered when no screen is present, and how installed
 * ports and defaults share the work. SafestAnswer picks the result that never means yes.
 * MessageDlg uses it when no message port answers, and the clipboard is then held in memory.
 * InstallUiPorts returns the ports it replaced, and a null slot falls through to the port set by
 * SetDefaultUiPorts. Port state is global, so each test that changes it installs the previous
 * ports again or resets the defaults before it ends.
 */
#include "ui/UiPorts.h"

#include "../../support/Raises.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(UiPorts, SafestAnswerNeverTakesAYes) {
  struct Case {
    TMsgDlgButtons Buttons;
    TModalResult Expected;
  };
  // Cancel wins over No when both are offered, so mbYesNoCancel gives mrCancel. An added Help
  // button changes nothing: mbYesNo | mbHelp still gives mrNo.
  const Case cases[] = {{mbOK, mrOk},           {mbYesNo, mrNo},          {mbYesNoCancel, mrCancel},
                        {mbOKCancel, mrCancel}, {mbYesNo | mbHelp, mrNo}, {mbOK | mbHelp, mrOk}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Buttons);
    EXPECT_EQ(c.Expected, SafestAnswer(c.Buttons));
  }
}

TEST(UiPorts, WithoutAScreenMessagesGiveTheSafestAnswerAndTheClipboardIsKeptInMemory) {
  EXPECT_EQ(mrNo, MessageDlg("Delete Gold ?", TMsgDlgType::mtConfirmation, mbYesNo));
  EXPECT_EQ(mrCancel, MessageDlg("Save?", TMsgDlgType::mtWarning, mbYesNoCancel));
  SetClipboardText("12.50");
  EXPECT_EQ("12.50", ClipboardText());
  ClearClipboard();
  EXPECT_EQ("", ClipboardText());
  EXPECT_TRUE(InstancePort().IsFirstInstance("Configuration-user"));
}

// Answers every box with mrYes, which no safest answer gives, so a returned mrYes shows that this
// port was reached.
class TRecordingPorts : public IMessagePort, public IHelpPort, public ICursorPort {
public:
  TModalResult ShowMessageBox(const TMessageRequest &request) override {
    Last = request;
    return mrYes;
  }
  void ShowHelp(int context) override { Help = context; }
  void BeginBusy() override { ++Depth; }
  void EndBusy() override { --Depth; }
  TMessageRequest Last;
  int Help = 0;
  int Depth = 0;
};

TEST(UiPorts, InstalledPortsOverrideDefaultsAndGiveThemBack) {
  TRecordingPorts defaults, installed;
  SetDefaultUiPorts(TUiPorts{&defaults, nullptr, &defaults, nullptr, nullptr});
  // Only the message slot is filled here, so help requests still reach the default port.
  const TUiPorts previous = InstallUiPorts(TUiPorts{&installed, nullptr, nullptr, nullptr, nullptr});

  EXPECT_EQ(mrYes, MessageDlg("Delete Gold ?", TMsgDlgType::mtConfirmation, mbYesNo, 4000));
  EXPECT_EQ("Delete Gold ?", installed.Last.Text);
  EXPECT_EQ(TMsgDlgType::mtConfirmation, installed.Last.Type);
  EXPECT_EQ(mbYesNo, installed.Last.Buttons);
  EXPECT_EQ(4000, installed.Last.HelpContext);
  ShowHelpContext(3000); // not overridden: the default port answers
  EXPECT_EQ(3000, defaults.Help);

  // Restores ports with no message slot, so ShowMessage falls through to the defaults.
  InstallUiPorts(previous);
  ShowMessage("Done");
  EXPECT_EQ("Done", defaults.Last.Text);
  EXPECT_EQ(mbOK, defaults.Last.Buttons);
  EXPECT_EQ(TMsgDlgType::mtInformation, defaults.Last.Type);
  SetDefaultUiPorts(TUiPorts{});
}

TEST(UiPorts, BusyCursorIsTakenAwayWhenAnErrorPasses) {
  TRecordingPorts cursor;
  const TUiPorts previous = InstallUiPorts(TUiPorts{nullptr, nullptr, nullptr, &cursor, nullptr});
  EXPECT_TRUE(Raises<std::runtime_error>(
      [&] {
        // Construction raises Depth to 1; destruction during unwinding lowers it back to 0.
        TBusyCursor busy;
        EXPECT_EQ(1, cursor.Depth);
        throw std::runtime_error("disk full");
      },
      "disk full"));
  EXPECT_EQ(0, cursor.Depth);
  InstallUiPorts(previous);
}

TEST(UiPorts, NamesOfResultsAndBoxKinds) {
  EXPECT_EQ("Yes", ModalResultName(mrYes));
  EXPECT_EQ("Cancel", ModalResultName(mrCancel));
  EXPECT_EQ("OK", ModalResultName(mrOk));
  EXPECT_EQ("confirmation", MsgDlgTypeName(TMsgDlgType::mtConfirmation));
  EXPECT_EQ("error", MsgDlgTypeName(TMsgDlgType::mtError));
}

} // namespace
