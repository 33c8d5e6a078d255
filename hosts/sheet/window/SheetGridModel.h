#pragma once
// One sheet of a workbook as the grid shows it: each cell's text through its number format, in
// the colour of its format's section, numbers to the right; editing gives what the user typed.
#include <QAbstractTableModel>

#include "sheet/Workbook.h"

class TSheetGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TSheetGridModel(QObject *parent = nullptr);

  void SetSheet(TWorkbook *book, int sheet);
  int Sheet() const { return FSheet; }
  void Refresh(); // every cell may show something new

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
  // The user typed `text` into a cell (the window makes it an undoable edit).
  void CellEdited(TCellAddr addr, QString text);

private:
  TWorkbook *FBook = nullptr;
  int FSheet = 0;
  int FRows = 0;
  int FCols = 0;
};

// What the formula bar and a cell's editor start from: "=" and the formula, or the constant.
std::string CellInputText(const TCell *cell);
