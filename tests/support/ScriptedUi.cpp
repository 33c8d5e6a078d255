/*
 * Keeps the test's expectations as a queue of steps. Each box or dialog the code under test shows
 * takes the front step, is checked against it and gets the step's answer; any mismatch is reported
 * through the reporter and answered with the box's safest answer, or Cancel for a dialog. The
 * constructor installs this object as all five ports and the destructor restores the previous set,
 * so the double must outlive every call it answers.
 */
#include "ScriptedUi.h"

namespace {

// Names the buttons present in a fixed order, joined by '/': mbNo|mbYes gives "Yes/No" whatever
// order the flags were combined in, and no buttons give an empty string.
std::string ButtonNames(TMsgDlgButtons buttons) {
  struct Name {
    TMsgDlgButtons Button;
    const char *Text;
  };
  static const Name names[] = {
      {mbYes, "Yes"}, {mbNo, "No"}, {mbOK, "OK"}, {mbCancel, "Cancel"}, {mbHelp, "Help"}};
  std::string text;
  for (const auto &n : names) {
    if (!(buttons & n.Button))
      continue;
    if (!text.empty())
      text += '/';
    text += n.Text;
  }
  return text;
}

// Only OK, Yes, No and Cancel can answer a box; any other result, including the step default
// mrNone, counts as no button and so fails.
bool IsButtonOf(TModalResult answer, TMsgDlgButtons buttons) {
  switch (answer) {
  case mrOk:
    return buttons & mbOK;
  case mrYes:
    return buttons & mbYes;
  case mrNo:
    return buttons & mbNo;
  case mrCancel:
    return buttons & mbCancel;
  default:
    return false;
  }
}

} // namespace

std::string DescribeMessage(const TMessageRequest &request) {
  std::string text =
      MsgDlgTypeName(request.Type) + " \"" + request.Text + "\" [" + ButtonNames(request.Buttons) + "]";
  // A zero help context adds nothing, so boxes without help read the same as before.
  if (request.HelpContext != 0)
    text += " help " + std::to_string(request.HelpContext);
  return text;
}

std::string TScriptedUi::TStep::Describe() const {
  if (IsDialog)
    return "dialog " + DialogClass;
  // A part-only step reads "holding", so a failure shows the text was a fragment; a step that
  // checks buttons is described in full instead, with its buttons and help context.
  std::string text = MsgDlgTypeName(Box.Type) + (PartOnly ? " holding \"" : " \"") + Box.Text + "\"";
  if (CheckButtons)
    text = DescribeMessage(Box);
  return text + " answered " + ModalResultName(Answer);
}

TScriptedUi::TScriptedUi(TFailureReporter reportFailure) : FReport(std::move(reportFailure)) {
  FPrevious = InstallUiPorts(TUiPorts{this, this, this, this, this});
}

TScriptedUi::~TScriptedUi() {
  // Unmet steps are reported before the ports are given back, while FReport is still usable.
  Verify();
  InstallUiPorts(FPrevious);
}

TScriptedUi &TScriptedUi::ExpectMessage(TMsgDlgType type, std::string text, TModalResult answer) {
  TStep step;
  step.Box.Type = type;
  step.Box.Text = std::move(text);
  step.Answer = answer;
  return AddMessageStep(std::move(step));
}

TScriptedUi &TScriptedUi::ExpectMessage(const TMessageRequest &box, TModalResult answer) {
  TStep step;
  step.Box = box;
  step.CheckButtons = true;
  step.Answer = answer;
  return AddMessageStep(std::move(step));
}

TScriptedUi &TScriptedUi::ExpectInformation(std::string text) {
  return ExpectMessage(TMsgDlgType::mtInformation, std::move(text), mrOk);
}

TScriptedUi &TScriptedUi::ExpectError(std::string text) {
  return ExpectMessage(TMsgDlgType::mtError, std::move(text), mrOk);
}

TScriptedUi &TScriptedUi::ExpectErrorContaining(std::string part) {
  TStep step;
  step.Box.Type = TMsgDlgType::mtError;
  step.Box.Text = std::move(part);
  step.PartOnly = true;
  step.Answer = mrOk;
  return AddMessageStep(std::move(step));
}

TScriptedUi &TScriptedUi::ExpectWarning(std::string text, TModalResult answer) {
  return ExpectMessage(TMsgDlgType::mtWarning, std::move(text), answer);
}

TScriptedUi &TScriptedUi::ExpectConfirmation(std::string text, TModalResult answer) {
  return ExpectMessage(TMsgDlgType::mtConfirmation, std::move(text), answer);
}

TScriptedUi &TScriptedUi::AddMessageStep(TStep step) {
  FSteps.push_back(std::move(step));
  return *this;
}

void TScriptedUi::AddDialogStep(std::string dialogClass, TDialogAnswer answer) {
  TStep step;
  step.IsDialog = true;
  step.DialogClass = std::move(dialogClass);
  step.DialogAnswer = std::move(answer);
  FSteps.push_back(std::move(step));
}

void TScriptedUi::Verify() {
  for (const auto &step : FSteps)
    Fail("expected " + step.Describe() + ", but it never came");
  FSteps.clear();
}

void TScriptedUi::Fail(const std::string &message) {
  ++FFailures;
  FReport(message);
}

bool TScriptedUi::TakeStep(const std::string &actual, TStep &step) {
  if (FSteps.empty()) {
    Fail("unexpected " + actual);
    return false;
  }
  // The front step is consumed even if it then fails to match, so a wrong box uses up its
  // expectation and the next box is compared with the step after it.
  step = std::move(FSteps.front());
  FSteps.pop_front();
  return true;
}

bool TScriptedUi::Matches(const TStep &step, const TMessageRequest &request) const {
  if (step.IsDialog || step.Box.Type != request.Type)
    return false;
  // Part-only steps accept any text containing Box.Text; other steps need the whole text to be
  // equal.
  if (step.PartOnly ? request.Text.find(step.Box.Text) == std::string::npos : step.Box.Text != request.Text)
    return false;
  return !step.CheckButtons ||
         (step.Box.Buttons == request.Buttons && step.Box.HelpContext == request.HelpContext);
}

TModalResult TScriptedUi::ShowMessageBox(const TMessageRequest &request) {
  // Recorded before any check, so unexpected and mismatched boxes also appear in MessagesShown.
  MessagesShown.push_back(request);
  const std::string actual = DescribeMessage(request);
  TStep step;
  if (!TakeStep(actual, step))
    return SafestAnswer(request.Buttons);
  if (!Matches(step, request)) {
    Fail("expected " + step.Describe() + ", got " + actual);
    return SafestAnswer(request.Buttons);
  }
  if (!IsButtonOf(step.Answer, request.Buttons)) {
    Fail("answer " + ModalResultName(step.Answer) + " is not a button of " + actual);
    return SafestAnswer(request.Buttons);
  }
  return step.Answer;
}

TModalResult TScriptedUi::AnswerDialog(const std::string &dialogClass, std::any dialog) {
  const std::string actual = "dialog " + dialogClass;
  TStep step;
  if (!TakeStep(actual, step))
    return mrCancel;
  // A message step met by a dialog fails here too; classes are compared by exact name.
  if (!step.IsDialog || step.DialogClass != dialogClass) {
    Fail("expected " + step.Describe() + ", got " + actual);
    return mrCancel;
  }
  return step.DialogAnswer(dialog);
}

void TScriptedUi::SetClipboardText(const std::string &text) {
  Clipboard = text;
  ++ClipboardWrites;
}

void TScriptedUi::ClearClipboard() {
  Clipboard.clear();
  ++ClipboardWrites;
}

void TScriptedUi::BeginBusy() {
  ++BusyDepth;
  ++BusyCount;
}

void TScriptedUi::EndBusy() {
  // An unmatched EndBusy is reported and leaves BusyDepth at zero rather than negative.
  if (BusyDepth == 0) {
    Fail("busy cursor taken away more often than it was shown");
    return;
  }
  --BusyDepth;
}

bool TScriptedUi::IsFirstInstance(const std::string &key) {
  // Every call is recorded, whatever the answer.
  InstanceKeys.push_back(key);
  return !OtherInstanceRunning;
}
