#pragma once
// The user-interface ports: message boxes, the clipboard, help and the busy cursor, plus the
// single-instance check. Product code that is not a window calls the free functions below; a GUI
// program installs the Qt implementations as the defaults, and a test installs a scripted double
// on top of them, so the same code answers a test without a screen.
#include <string>

// Kinds of message box, as the product's windows use them.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// Buttons of a message box: a set of flags.
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYes = 1u << 0;
constexpr TMsgDlgButtons mbNo = 1u << 1;
constexpr TMsgDlgButtons mbOK = 1u << 2;
constexpr TMsgDlgButtons mbCancel = 1u << 3;
constexpr TMsgDlgButtons mbHelp = 1u << 4;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// How a modal message box or dialog was closed. The values are those the original windows used,
// so a dialog can close itself with any of them.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

// One message box as asked for by the product.
struct TMessageRequest {
  std::string Text;
  TMsgDlgType Type = TMsgDlgType::mtInformation;
  TMsgDlgButtons Buttons = mbOK;
  int HelpContext = 0; // opened by the Help button when Buttons holds mbHelp
};

std::string MsgDlgTypeName(TMsgDlgType type);     // "information", "confirmation", ...
std::string ModalResultName(TModalResult result); // "OK", "Yes", "No", "Cancel", ...
// The result a box gives when the user closes it without choosing: Cancel, else No, else OK.
TModalResult SafestAnswer(TMsgDlgButtons buttons);

class IMessagePort {
public:
  virtual ~IMessagePort() = default;
  virtual TModalResult ShowMessageBox(const TMessageRequest &request) = 0;
};

class IClipboardPort {
public:
  virtual ~IClipboardPort() = default;
  virtual std::string GetClipboardText() = 0;
  virtual void SetClipboardText(const std::string &text) = 0;
  virtual void ClearClipboard() = 0;
};

class IHelpPort {
public:
  virtual ~IHelpPort() = default;
  virtual void ShowHelp(int context) = 0;
};

class ICursorPort {
public:
  virtual ~ICursorPort() = default;
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
};

class IInstancePort {
public:
  virtual ~IInstancePort() = default;
  // True when no other process registered under key runs; otherwise asks that one to come to
  // the front and returns false.
  virtual bool IsFirstInstance(const std::string &key) = 0;
};

// The process-wide ports. An installed port overrides the default one; with neither, a fallback
// that needs no screen is used (stderr for messages, a clipboard in memory, no help, no cursor,
// every instance first).
struct TUiPorts {
  IMessagePort *Messages = nullptr;
  IClipboardPort *Clipboard = nullptr;
  IHelpPort *Help = nullptr;
  ICursorPort *Cursor = nullptr;
  IInstancePort *Instance = nullptr;
};

// Ports of the running platform (the GUI program sets them once at start).
void SetDefaultUiPorts(const TUiPorts &ports);
// Ports that override the defaults (a test double); returns the ones it replaces.
TUiPorts InstallUiPorts(const TUiPorts &ports);

IMessagePort &MessagePort();
IClipboardPort &ClipboardPort();
IHelpPort &HelpPort();
ICursorPort &CursorPort();
IInstancePort &InstancePort();

// The product's calls.
TModalResult MessageDlg(const std::string &text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext = 0);
void ShowMessage(const std::string &text); // information with OK
std::string ClipboardText();
void SetClipboardText(const std::string &text);
void ClearClipboard();
void ShowHelpContext(int context);

// The hourglass for the lifetime of the object, also when an error passes.
class TBusyCursor {
public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor &) = delete;
  TBusyCursor &operator=(const TBusyCursor &) = delete;

private:
  ICursorPort &FPort; // the port that showed the hourglass takes it away
};
