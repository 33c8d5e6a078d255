#include "QtTestUi.h"

#include "qt/Application.h"
#include "GTestReporter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>

#include <cstdlib>

void EnsureTestApplication() {
  // Tests never need a screen; a test program started by hand behaves as under CTest.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application();
}

TQtTestUi::TQtTestUi()
    : TScriptedUi((EnsureTestApplication(), GTestReporter())), FPreviousHook(SetModalHook(this)) {}

TQtTestUi::~TQtTestUi() { SetModalHook(FPreviousHook); }

TModalResult TQtTestUi::RunModal(QDialog &dialog) {
  // Shown as ShowModal shows it, so that the dialog's show handlers have run.
  QPointer<QWidget> owner = QApplication::activeWindow();
  dialog.show();
  const TModalResult result =
      AnswerDialog(dialog.metaObject()->className(), std::any(&dialog));
  dialog.hide();
  dialog.setResult(result);
  // As a closing modal dialog hands the keyboard back to the window it was shown over; the next
  // keys of the test go there.
  if (owner && owner != &dialog && owner->isVisible() && QApplication::activeWindow() != owner) {
    owner->activateWindow();
    QDeadlineTimer deadline(2000);
    while (QApplication::activeWindow() != owner && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return result;
}
