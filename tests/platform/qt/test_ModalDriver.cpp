/*
 * Tests TQtTestUi's modal driver. A test queues the dialogs and messages it expects, each with an
 * answer. ShowModal, MessageDlg and ShowMessage then take their answers from the queue in the
 * order stated. A dialog that was not expected, or that comes in place of a different expectation,
 * raises a non-fatal failure and is answered mrCancel. An expectation still queued when the
 * TQtTestUi is destroyed fails then.
 */
#include "qt/ModalDriver.h"
#include "QtTestUi.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A small dialog like the product's: an edit filled in when shown, OK and Cancel buttons.
class TfAskName : public QDialog {
  Q_OBJECT
public:
  TfAskName() : edtName(new QLineEdit(this)), btnOK(new QPushButton("OK", this)) {
    // done(mrOk) ends the modal run with that result, so pressing OK inside an answer closes the
    // dialog as a user's click would.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  }
  QLineEdit *edtName;
  QPushButton *btnOK;
  int ShowCount = 0;

protected:
  // Each show counts and fills the edit, so an answer seeing "typed at show" proves it ran after
  // the dialog was shown.
  void showEvent(QShowEvent *event) override {
    ++ShowCount;
    edtName->setText("typed at show");
    QDialog::showEvent(event);
  }
};

class TfOther : public QDialog {
  Q_OBJECT
};

TEST(ModalDriver, ExpectedDialogIsAnsweredFullyCreatedAndShown) {
  TQtTestUi ui;
  ui.ExpectDialog<TfAskName>([](TfAskName &d) {
    EXPECT_EQ("typed at show", d.edtName->text().toStdString());
    EXPECT_TRUE(d.isVisible());
    d.edtName->setText("Gold");
    return mrOk;
  });
  TfAskName dialog;
  EXPECT_EQ(mrOk, ShowModal(dialog));
  EXPECT_EQ("Gold", dialog.edtName->text().toStdString());
  // The dialog is hidden again after the answer, and ShowCount of 1 shows it was shown exactly
  // once.
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(1, dialog.ShowCount);
}

TEST(ModalDriver, AnswerCanPressTheDialogsOwnButton) {
  TQtTestUi ui;
  ui.ExpectDialog<TfAskName>([](TfAskName &d) {
    d.btnOK->click();
    // Returns the result that the button's done call stored.
    return static_cast<TModalResult>(d.result());
  });
  TfAskName dialog;
  EXPECT_EQ(mrOk, ShowModal(dialog));
}

TEST(ModalDriver, DialogsAndMessagesComeInTheStatedOrder) {
  TQtTestUi ui;
  ui.ExpectConfirmation("Delete Gold ?", mrYes);
  ui.ExpectDialog<TfAskName>(mrCancel);
  ui.ExpectInformation("Done");
  EXPECT_EQ(mrYes, MessageDlg("Delete Gold ?", TMsgDlgType::mtConfirmation, mbYesNo));
  TfAskName dialog;
  EXPECT_EQ(mrCancel, ShowModal(dialog));
  ShowMessage("Done");
  EXPECT_TRUE(ui.AllDone());
}

TEST(ModalDriver, UnexpectedDialogFailsAtOnceAndIsCancelled) {
  EnsureTestApplication();
  TfAskName dialog;
  // The TQtTestUi is built inside the block, so failures raised by its destructor are caught by
  // the surrounding check.
  EXPECT_NONFATAL_FAILURE(
      {
        TQtTestUi ui;
        EXPECT_EQ(mrCancel, ShowModal(dialog));
      },
      "unexpected dialog TfAskName");
  EXPECT_NONFATAL_FAILURE(
      {
        TQtTestUi ui;
        ui.ExpectDialog<TfOther>(mrOk);
        EXPECT_EQ(mrCancel, ShowModal(dialog));
      },
      "expected dialog TfOther, got dialog TfAskName");
  EXPECT_NONFATAL_FAILURE(
      {
        TQtTestUi ui;
        ui.ExpectInformation("Done");
        EXPECT_EQ(mrCancel, ShowModal(dialog));
      },
      "expected information \"Done\" answered OK, got dialog TfAskName");
}

TEST(ModalDriver, ExpectedDialogThatNeverCameFailsAtTheEnd) {
  // Nothing is shown, so the failure comes from the TQtTestUi destructor at the end of the block.
  EXPECT_NONFATAL_FAILURE(
      {
        TQtTestUi ui;
        ui.ExpectDialog<TfAskName>(mrOk);
      },
      "expected dialog TfAskName, but it never came");
}

} // namespace

#include "test_ModalDriver.moc"
