#pragma once
// What a user does in the mode selector: clicks the row of the mode shown as displayName and
// closes the dialog with the Select or the Cancel button. Returns the modal result the dialog
// ended with.
#include "ui/UiPorts.h"
#include "shared/frmCatSelectU.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTest>

#include "Keyboard.h"

inline TModalResult ChooseMode(TfrmCatSelect &d, const QString &displayName, TModalResult result) {
  keyboard::Activate(d);
  const QAbstractItemModel *model = d.DBGrid1->model();
  const auto rows = model->match(model->index(0, 0), Qt::DisplayRole, displayName, -1, Qt::MatchExactly);
  EXPECT_EQ(1, rows.size()) << displayName.toStdString();
  if (!rows.empty()) {
    d.DBGrid1->scrollTo(rows.front());
    QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      d.DBGrid1->visualRect(rows.front()).center());
  }
  keyboard::Click(result == mrOk ? d.btnSelect : d.BitBtn1);
  return static_cast<TModalResult>(d.result());
}
