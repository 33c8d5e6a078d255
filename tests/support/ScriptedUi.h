#pragma once
// The scripted user: a test states, before it acts, the message boxes and dialogs it expects, in
// order, each with what the user does there. While it lives, the double is the installed set of
// ports: it also keeps the clipboard in memory, records the help topics opened, counts the busy
// cursor and plays the other running instance.
//
// A box or dialog that was not expected (or not the next one expected) is reported at once and
// answered with the box's safest answer, so the code under test never waits for a user; expected
// ones that never came are reported by Verify, which the destructor runs.
//
// Failures go to a reporter; tests use the GoogleTest one from GTestReporter.h.
#include "ui/UiPorts.h"

#include <any>
#include <deque>
#include <functional>
#include <string>
#include <vector>

using TFailureReporter = std::function<void(const std::string &message)>;

class TScriptedUi : public IMessagePort,
                    public IClipboardPort,
                    public IHelpPort,
                    public ICursorPort,
                    public IInstancePort {
public:
  explicit TScriptedUi(TFailureReporter reportFailure);
  ~TScriptedUi() override;
  TScriptedUi(const TScriptedUi &) = delete;
  TScriptedUi &operator=(const TScriptedUi &) = delete;

  // A message box of this type and exact text; the user presses answer, which must be one of the
  // box's buttons.
  TScriptedUi &ExpectMessage(TMsgDlgType type, std::string text, TModalResult answer);
  // The same, and the box's buttons and help context must be exactly these.
  TScriptedUi &ExpectMessage(const TMessageRequest &box, TModalResult answer);
  TScriptedUi &ExpectInformation(std::string text); // answered OK
  TScriptedUi &ExpectError(std::string text);       // answered OK
  TScriptedUi &ExpectWarning(std::string text, TModalResult answer);
  TScriptedUi &ExpectConfirmation(std::string text, TModalResult answer);
  // An error box whose text holds part, for a text that also holds what changes from run to run
  // (a time, say); answered OK.
  TScriptedUi &ExpectErrorContaining(std::string part);

  // Reports every expected box or dialog that has not come, and forgets them.
  void Verify();
  bool AllDone() const { return FSteps.empty(); }
  int FailureCount() const { return FFailures; }

  // What the user saw, for assertions.
  std::vector<TMessageRequest> MessagesShown;
  std::vector<int> HelpShown;
  std::vector<std::string> InstanceKeys;
  int BusyDepth = 0; // hourglasses shown and not yet taken away
  int BusyCount = 0; // hourglasses shown in all
  int ClipboardWrites = 0;
  std::string Clipboard;
  bool OtherInstanceRunning = false; // what IsFirstInstance finds

  // The ports.
  TModalResult ShowMessageBox(const TMessageRequest &request) override;
  std::string GetClipboardText() override { return Clipboard; }
  void SetClipboardText(const std::string &text) override;
  void ClearClipboard() override;
  void ShowHelp(int context) override { HelpShown.push_back(context); }
  void BeginBusy() override;
  void EndBusy() override;
  bool IsFirstInstance(const std::string &key) override;

protected:
  // Modal dialogs belong to the GUI layer, which hands the dialog over type-erased.
  using TDialogAnswer = std::function<TModalResult(std::any &dialog)>;
  void AddDialogStep(std::string dialogClass, TDialogAnswer answer);
  TModalResult AnswerDialog(const std::string &dialogClass, std::any dialog);
  void Fail(const std::string &message);

private:
  struct TStep {
    bool IsDialog = false;
    TMessageRequest Box;
    bool CheckButtons = false;
    bool PartOnly = false; // Box.Text is a part of the text
    TModalResult Answer = mrNone;
    std::string DialogClass;
    TDialogAnswer DialogAnswer;
    std::string Describe() const;
  };
  TScriptedUi &AddMessageStep(TStep step);
  bool TakeStep(const std::string &actual, TStep &step);
  bool Matches(const TStep &step, const TMessageRequest &request) const;

  TFailureReporter FReport;
  std::deque<TStep> FSteps;
  TUiPorts FPrevious;
  int FFailures = 0;
};

// "confirmation \"Delete Gold ?\" [Yes/No]": how a box is named in failure messages.
std::string DescribeMessage(const TMessageRequest &request);
