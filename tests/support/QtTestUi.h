#pragma once
// The scripted user of a GUI test (library vx_qt_testing). Besides the message boxes of
// TScriptedUi it expects modal dialogs: each comes fully created and shown to its answer, which
// fills in controls like a user and returns the modal result the dialog closes with.
//
//   TQtTestUi ui;  // first: makes the application and installs the ports and the modal driver
//   ui.ExpectDialog<TfNewCat>([](TfNewCat &d) {
//     d.edtName->setText("Gold");
//     return mrOk;
//   });
//   ui.ExpectConfirmation("Delete Gold ?", mrYes);
//
// Failures are GoogleTest failures; a dialog or box not expected is answered Cancel at once.
#include "qt/ModalDriver.h"
#include "ScriptedUi.h"

#include <QDialog>

#include <any>
#include <string>
#include <utility>

class TQtTestUi : public TScriptedUi, private IModalHook {
public:
  TQtTestUi();
  ~TQtTestUi() override;

  // The next thing the user meets is a dialog of class T (exactly); answer(T&) -> TModalResult.
  template <class T, class F> TQtTestUi &ExpectDialog(F answer) {
    AddDialogStep(T::staticMetaObject.className(),
                  [answer = std::move(answer)](std::any &dialog) -> TModalResult {
                    T *d = qobject_cast<T *>(std::any_cast<QDialog *>(dialog));
                    return d ? answer(*d) : mrCancel;
                  });
    return *this;
  }
  // A dialog of a library the program loads while it runs, whose class the test cannot name: by
  // its class name, answered as a QDialog.
  template <class F> TQtTestUi &ExpectDialogNamed(std::string className, F answer) {
    AddDialogStep(std::move(className), [answer = std::move(answer)](std::any &dialog) -> TModalResult {
      return answer(*std::any_cast<QDialog *>(dialog));
    });
    return *this;
  }
  // The same for a dialog the user just closes with result.
  template <class T> TQtTestUi &ExpectDialog(TModalResult result) {
    return ExpectDialog<T>([result](T &) { return result; });
  }

private:
  TModalResult RunModal(QDialog &dialog) override;
  IModalHook *FPreviousHook;
};

// Makes the QApplication of a test on the offscreen platform when there is none yet.
void EnsureTestApplication();
