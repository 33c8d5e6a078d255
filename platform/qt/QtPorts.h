#pragma once
// The Qt implementations of the user-interface ports: message boxes, the clipboard, the
// hourglass cursor and help. The application object installs them as the defaults.
#include "ui/UiPorts.h"

#include <QMessageBox>

#include <map>
#include <memory>

class THelpWindow;

// A message box as the product shows it: caption by kind ("Warning", "Error", "Information",
// "Confirm"), icon, text and buttons; the Help button opens the help topic and leaves the box
// open. Results gives the modal result of each button.
struct TBuiltMessageBox {
  std::unique_ptr<QMessageBox> Box;
  std::map<QAbstractButton *, TModalResult> Results;
  TModalResult ResultOf(QAbstractButton *clicked, TMsgDlgButtons buttons) const;
};
TBuiltMessageBox BuildMessageBox(const TMessageRequest &request);

class TQtMessagePort : public IMessagePort {
public:
  TModalResult ShowMessageBox(const TMessageRequest &request) override;
};

class TQtClipboardPort : public IClipboardPort {
public:
  std::string GetClipboardText() override;
  void SetClipboardText(const std::string &text) override;
  void ClearClipboard() override;
};

class TQtCursorPort : public ICursorPort {
public:
  void BeginBusy() override;
  void EndBusy() override;
};

// Opens one help window, created at first use, at the topic of a context number.
class TQtHelpPort : public IHelpPort {
public:
  TQtHelpPort();
  ~TQtHelpPort() override;
  void ShowHelp(int context) override;
  THelpWindow *Window() const { return FWindow.get(); }

private:
  std::unique_ptr<THelpWindow> FWindow;
};
