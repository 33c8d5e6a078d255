#include "QtTestUi.h"

#include "Application.h"
#include "GTestReporter.h"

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
  dialog.show();
  const TModalResult result =
      AnswerDialog(dialog.metaObject()->className(), std::any(&dialog));
  dialog.hide();
  dialog.setResult(result);
  return result;
}
