#include "shared/fNewCatU.h"

#include "qt/ModalDriver.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include "../support/Keyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

TEST(NewModeDialog, AsksForNameAndDescription) {
  TQtTestUi ui;
  TfNewCat dialog;
  EXPECT_EQ("New Mode", dialog.windowTitle().toStdString());
  EXPECT_EQ(QSize(266, 165), dialog.size());
  EXPECT_EQ("Mode Name", dialog.Label1->text().toStdString());
  EXPECT_EQ("Description", dialog.Label2->text().toStdString());
  EXPECT_LT(dialog.Label1->y(), dialog.edtName->y()) << "each label stands over its edit";
  EXPECT_LT(dialog.edtName->y(), dialog.Label2->y());
  EXPECT_LT(dialog.Label2->y(), dialog.edtDescription->y());
  EXPECT_EQ("OK", dialog.BitBtn1->text().toStdString());
  EXPECT_TRUE(dialog.BitBtn1->isDefault());
  EXPECT_EQ("Cancel", dialog.BitBtn2->text().toStdString());
}

// The dialog is shown once per new mode: each time it opens empty and its buttons give the result.
TEST(NewModeDialog, ClearFieldsEmptiesWhatWasTypedBefore) {
  TQtTestUi ui;
  TfNewCat dialog;
  struct Case {
    const char *Button;
    TModalResult Result;
  };
  const Case cases[] = {{"OK", mrOk}, {"Cancel", mrCancel}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Button);
    dialog.ClearFields();
    // The new-mode dialog: it is empty; type Gold and Metal, press the case's button.
    ui.ExpectDialog<TfNewCat>([&](TfNewCat &d) {
      EXPECT_EQ("", d.edtName->text().toStdString());
      EXPECT_EQ("", d.edtDescription->text().toStdString());
      keyboard::Activate(d);
      keyboard::Type("Gold");
      keyboard::Tab();
      keyboard::Type("Metal");
      if (c.Result == mrOk)
        keyboard::Press(Qt::Key_Return); // OK is the default button
      else
        keyboard::Click(d.BitBtn2);
      return static_cast<TModalResult>(d.result());
    });
    EXPECT_EQ(c.Result, ShowModal(dialog));
    EXPECT_EQ("Gold", dialog.edtName->text().toStdString());
    EXPECT_EQ("Metal", dialog.edtDescription->text().toStdString());
  }
}

} // namespace
