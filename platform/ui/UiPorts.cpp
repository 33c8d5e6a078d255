/*
 * Chooses, for each of five UI services, the port to call: an installed port, else a default port,
 * else a built-in fallback that needs no screen. The pointers live in one function-local
 * TPortState together with the fallback objects. Every accessor looks them up at call time, so
 * installing or replacing ports takes effect at the next call. The product's calls, such as
 * MessageDlg and ClipboardText, go through these accessors.
 */
#include "ui/UiPorts.h"

#include <iostream>

namespace {

// Without a screen a message goes to stderr and the box gives its safest answer, so a
// confirmation to delete or overwrite is never taken as a Yes.
class TConsoleMessages : public IMessagePort {
public:
  TModalResult ShowMessageBox(const TMessageRequest &request) override {
    std::cerr << MsgDlgTypeName(request.Type) << ": " << request.Text << '\n';
    return SafestAnswer(request.Buttons);
  }
};

class TMemoryClipboard : public IClipboardPort {
public:
  std::string GetClipboardText() override { return FText; }
  void SetClipboardText(const std::string &text) override { FText = text; }
  void ClearClipboard() override { FText.clear(); }

private:
  // Lives as long as the process, so text set without a screen can be read back by later calls.
  std::string FText;
};

class TNoHelp : public IHelpPort {
public:
  void ShowHelp(int) override {}
};

class TNoCursor : public ICursorPort {
public:
  void BeginBusy() override {}
  void EndBusy() override {}
};

class TAlwaysFirst : public IInstancePort {
public:
  bool IsFirstInstance(const std::string &) override { return true; }
};

struct TPortState {
  TUiPorts Installed;
  TUiPorts Defaults;
  TConsoleMessages ConsoleMessages;
  TMemoryClipboard MemoryClipboard;
  TNoHelp NoHelp;
  TNoCursor NoCursor;
  TAlwaysFirst AlwaysFirst;
};

TPortState &State() {
  // Built on first use, so the accessors also work when called during other static initialisation.
  static TPortState state;
  return state;
}

// The installed port wins over the default, and the default over the fallback. A null field in
// either set falls through to the next choice.
template <class I> I &Pick(I *installed, I *defaults, I &fallback) {
  if (installed)
    return *installed;
  return defaults ? *defaults : fallback;
}

} // namespace

std::string MsgDlgTypeName(TMsgDlgType type) {
  switch (type) {
  case TMsgDlgType::mtWarning:
    return "warning";
  case TMsgDlgType::mtError:
    return "error";
  case TMsgDlgType::mtInformation:
    return "information";
  case TMsgDlgType::mtConfirmation:
    return "confirmation";
  }
  // Reached only for a value outside the four named kinds.
  return "message";
}

std::string ModalResultName(TModalResult result) {
  switch (result) {
  case mrNone:
    return "None";
  case mrOk:
    return "OK";
  case mrCancel:
    return "Cancel";
  case mrAbort:
    return "Abort";
  case mrRetry:
    return "Retry";
  case mrIgnore:
    return "Ignore";
  case mrYes:
    return "Yes";
  case mrNo:
    return "No";
  }
  // Any other number is named by its digits; for example, 12 becomes "12".
  return std::to_string(result);
}

TModalResult SafestAnswer(TMsgDlgButtons buttons) {
  // Cancel is checked before No: mbYesNoCancel gives mrCancel, mbYesNo gives mrNo, and mbOKCancel
  // gives mrCancel.
  if (buttons & mbCancel)
    return mrCancel;
  if (buttons & mbNo)
    return mrNo;
  return mrOk;
}

void SetDefaultUiPorts(const TUiPorts &ports) { State().Defaults = ports; }

TUiPorts InstallUiPorts(const TUiPorts &ports) {
  // The whole set is replaced, not merged, and passing the returned set back restores what was
  // there before. The pointers are stored, not owned, so each installed object must outlive its
  // installation.
  TUiPorts previous = State().Installed;
  State().Installed = ports;
  return previous;
}

IMessagePort &MessagePort() {
  auto &s = State();
  return Pick(s.Installed.Messages, s.Defaults.Messages, static_cast<IMessagePort &>(s.ConsoleMessages));
}

IClipboardPort &ClipboardPort() {
  auto &s = State();
  return Pick(s.Installed.Clipboard, s.Defaults.Clipboard, static_cast<IClipboardPort &>(s.MemoryClipboard));
}

IHelpPort &HelpPort() {
  auto &s = State();
  return Pick(s.Installed.Help, s.Defaults.Help, static_cast<IHelpPort &>(s.NoHelp));
}

ICursorPort &CursorPort() {
  auto &s = State();
  return Pick(s.Installed.Cursor, s.Defaults.Cursor, static_cast<ICursorPort &>(s.NoCursor));
}

IInstancePort &InstancePort() {
  auto &s = State();
  return Pick(s.Installed.Instance, s.Defaults.Instance, static_cast<IInstancePort &>(s.AlwaysFirst));
}

TModalResult MessageDlg(const std::string &text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext) {
  return MessagePort().ShowMessageBox(TMessageRequest{text, type, buttons, helpContext});
}

void ShowMessage(const std::string &text) { MessageDlg(text, TMsgDlgType::mtInformation, mbOK); }

std::string ClipboardText() { return ClipboardPort().GetClipboardText(); }
void SetClipboardText(const std::string &text) { ClipboardPort().SetClipboardText(text); }
void ClearClipboard() { ClipboardPort().ClearClipboard(); }
void ShowHelpContext(int context) { HelpPort().ShowHelp(context); }

TBusyCursor::TBusyCursor() : FPort(CursorPort()) { FPort.BeginBusy(); }
TBusyCursor::~TBusyCursor() { FPort.EndBusy(); }
