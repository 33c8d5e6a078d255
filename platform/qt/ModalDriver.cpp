/*
 * Sends each modal dialog to the installed hook, held in one global pointer, or else to the
 * dialog's own event loop.
 */
#include "qt/ModalDriver.h"

#include <QDialog>
#include <QGuiApplication>

namespace {
IModalHook *GHook = nullptr;
}

IModalHook *SetModalHook(IModalHook *hook) {
  IModalHook *previous = GHook;
  GHook = hook;
  return previous;
}

int ExecDialog(QDialog &dialog) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    qFatal("modal dialog %s (%s) shown without a scripted user on a platform without a screen",
           dialog.metaObject()->className(), qPrintable(dialog.windowTitle()));
  return dialog.exec();
}

TModalResult ShowModal(QDialog &dialog) {
  if (GHook)
    return GHook->RunModal(dialog);
  const int result = ExecDialog(dialog);
  // QDialog::Rejected is 0, so Esc or the close box gives mrCancel; any other done() code passes
  // through unchanged.
  return result == QDialog::Rejected ? mrCancel : result;
}
