#pragma once
// What a user does in the mode selector: moves to the mode shown as displayName and closes the
// dialog with OK (Select) or Cancel. Returns the modal result the dialog ended with.
#include "UiPorts.h"
#include "frmCatSelectU.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QPushButton>

inline TModalResult ChooseMode(TfrmCatSelect &d, const QString &displayName, TModalResult result) {
  const QAbstractItemModel *model = d.DBGrid1->model();
  const auto rows = model->match(model->index(0, 0), Qt::DisplayRole, displayName, -1, Qt::MatchExactly);
  EXPECT_EQ(1, rows.size()) << displayName.toStdString();
  if (!rows.empty())
    d.DBGrid1->setCurrentIndex(rows.front());
  (result == mrOk ? d.btnSelect : d.BitBtn1)->click();
  return static_cast<TModalResult>(d.result());
}
