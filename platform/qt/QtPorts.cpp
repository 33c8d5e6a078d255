/*
 * Implements the message, clipboard, busy-cursor and help ports with Qt. A message request becomes
 * a QMessageBox whose buttons are added in a fixed order and mapped back to modal results; the box
 * runs through ExecDialog, and the clicked button is looked up in that map. Help is served by one
 * help window, created at first use and pointed at the current help folder on each call.
 */
#include "qt/QtPorts.h"

#include "qt/Application.h"
#include "qt/HelpWindow.h"
#include "qt/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>

namespace {

struct TKind {
  QString Caption;
  QMessageBox::Icon Icon;
};

TKind KindOf(TMsgDlgType type) {
  switch (type) {
  case TMsgDlgType::mtWarning:
    return {QStringLiteral("Warning"), QMessageBox::Warning};
  case TMsgDlgType::mtError:
    return {QStringLiteral("Error"), QMessageBox::Critical};
  case TMsgDlgType::mtConfirmation:
    return {QStringLiteral("Confirm"), QMessageBox::Question};
  case TMsgDlgType::mtInformation:
    break;
  }
  // mtInformation and any value outside the listed cases both reach the information caption and
  // icon.
  return {QStringLiteral("Information"), QMessageBox::Information};
}

// The product writes line breaks as "\r\n"; the box shows plain lines.
QString BoxText(const std::string &text) {
  QString t = QString::fromStdString(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

} // namespace

TModalResult TBuiltMessageBox::ResultOf(QAbstractButton *clicked, TMsgDlgButtons buttons) const {
  const auto it = Results.find(clicked);
  // Any click not found in Results, a null one included, takes SafestAnswer for the buttons
  // offered; the Help button is never in the map.
  return it == Results.end() ? SafestAnswer(buttons) : it->second;
}

TBuiltMessageBox BuildMessageBox(const TMessageRequest &request) {
  TBuiltMessageBox built;
  const TKind kind = KindOf(request.Type);
  built.Box = std::make_unique<QMessageBox>(kind.Icon, kind.Caption, BoxText(request.Text));
  struct Button {
    TMsgDlgButtons Flag;
    QMessageBox::StandardButton Standard;
    TModalResult Result;
  };
  // Buttons appear as Yes, No, OK, Cancel whatever order the flags were combined in, and the one
  // whose result equals SafestAnswer becomes the Esc button, so Esc and the fallback agree.
  static const Button order[] = {{mbYes, QMessageBox::Yes, mrYes},
                                 {mbNo, QMessageBox::No, mrNo},
                                 {mbOK, QMessageBox::Ok, mrOk},
                                 {mbCancel, QMessageBox::Cancel, mrCancel}};
  for (const auto &b : order) {
    if (!(request.Buttons & b.Flag))
      continue;
    QAbstractButton *button = built.Box->addButton(b.Standard);
    built.Results[button] = b.Result;
    if (b.Result == SafestAnswer(request.Buttons))
      built.Box->setEscapeButton(button);
  }
  if (request.Buttons & mbHelp) {
    QPushButton *help = built.Box->addButton(QStringLiteral("&Help"), QMessageBox::HelpRole);
    // The box closes on any of its buttons; Help only opens the topic and keeps it open.
    QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    // The context is copied into the lambda because the button can be clicked long after request
    // is gone.
    const int context = request.HelpContext;
    QObject::connect(help, &QAbstractButton::clicked, Guarded([context] { ShowHelpContext(context); }));
  }
  return built;
}

TModalResult TQtMessagePort::ShowMessageBox(const TMessageRequest &request) {
  TBuiltMessageBox built = BuildMessageBox(request);
  ExecDialog(*built.Box);
  return built.ResultOf(built.Box->clickedButton(), request.Buttons);
}

std::string TQtClipboardPort::GetClipboardText() {
  return QGuiApplication::clipboard()->text().toStdString();
}

void TQtClipboardPort::SetClipboardText(const std::string &text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TQtClipboardPort::ClearClipboard() { QGuiApplication::clipboard()->clear(); }

void TQtCursorPort::BeginBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void TQtCursorPort::EndBusy() { QApplication::restoreOverrideCursor(); }

TQtHelpPort::TQtHelpPort() = default;
TQtHelpPort::~TQtHelpPort() = default;

void TQtHelpPort::ShowHelp(int context) {
  const QString folder = QString::fromStdString(Application().HelpFolder());
  if (!FWindow)
    FWindow = std::make_unique<THelpWindow>(folder);
  FWindow->SetFolder(folder);
  FWindow->ShowTopic(context);
  FWindow->show();
  FWindow->raise();
  FWindow->activateWindow();
}
