#include "qt/AddinUi.h"

#include "qt/ModalDriver.h"
#include "qt/QtPorts.h"

#include <QDialog>
#include <QMessageBox>

namespace {

class TOwnLoopModal : public IModalHook {
public:
  TModalResult RunModal(QDialog &dialog) override {
    const int result = dialog.exec();
    return result == QDialog::Rejected ? mrCancel : result;
  }
};

class TOwnLoopMessages : public IMessagePort {
public:
  TModalResult ShowMessageBox(const TMessageRequest &request) override {
    TBuiltMessageBox built = BuildMessageBox(request);
    built.Box->exec();
    return built.ResultOf(built.Box->clickedButton(), request.Buttons);
  }
};

} // namespace

void InstallAddinUi() {
  static TOwnLoopModal modal;
  static TOwnLoopMessages messages;
  static TQtCursorPort cursor;
  // The ports live in the platform's shared libraries, one set for the host and its add-ins. A
  // host that answers dialogs and messages itself (a scripted user, a test double) keeps doing
  // so: the library's own loops stand in only where the process has none of its own.
  if (IModalHook *host = SetModalHook(&modal))
    SetModalHook(host);
  // Installed over the defaults: the window system's defaults, set when a part of the library first
  // needs the application object, would show message boxes in a way only a program can.
  TUiPorts ports;
  ports.Messages = &messages;
  ports.Cursor = &cursor;
  const TUiPorts host = InstallUiPorts(ports);
  if (host.Messages || host.Clipboard || host.Help || host.Cursor || host.Instance)
    InstallUiPorts(host);
}
