/*
 * Serves one sheet of a workbook to a Qt table view. The grid's size comes from the sheet's
 * farthest used cell plus spare rows and columns. Each cell's text, colour and alignment are read
 * from the workbook on every request, not cached. SetSheet must run before anything shows, since
 * rowCount and columnCount answer 0 while no book is set. Edits are not written here: setData only
 * emits CellEdited for the window to apply, and Refresh then asks the view to repaint every cell.
 */
#include "sheet/window/SheetGridModel.h"

#include <QColor>

#include "sheet/CellDisplay.h"
#include "sheet/FormulaEval.h"

namespace {

// Room past the last used cell, so the user can type beyond the data.
constexpr int SpareRows = 50;
constexpr int SpareCols = 10;

// Only these eight names give a colour. An indexed name such as "Color12" or an empty name gives
// an invalid QColor, which data turns into no foreground, so the view's own colour applies.
QColor SectionColour(const std::string &name) {
  static const std::pair<const char *, const char *> named[] = {
      {"Black", "#000000"}, {"Blue", "#0000FF"}, {"Cyan", "#00FFFF"}, {"Green", "#00FF00"},
      {"Magenta", "#FF00FF"}, {"Red", "#FF0000"}, {"White", "#FFFFFF"}, {"Yellow", "#FFFF00"}};
  for (const auto &[key, colour] : named)
    if (name == key)
      return QColor(colour);
  return {};
}

} // namespace

// A null cell, an empty one in the sheet, starts the editor blank.
std::string CellInputText(const TCell *cell) {
  if (cell == nullptr)
    return "";
  if (cell->IsFormula())
    return "=" + cell->Formula;
  return ValueText(cell->Value);
}

TSheetGridModel::TSheetGridModel(QObject *parent) : QAbstractTableModel(parent) {}

// Example: cells up to row index 9 and column index 3 give FRows = 10 + 50 = 60 and FCols = max(4
// + 10, 26) = 26, so columns A to Z always show. Both are capped at MaxRows and MaxCols. With a
// null book, rowCount and columnCount still answer 0.
void TSheetGridModel::SetSheet(TWorkbook *book, int sheet) {
  beginResetModel();
  FBook = book;
  FSheet = sheet;
  FRows = FCols = 0;
  if (FBook != nullptr)
    for (const auto &[key, cell] : FBook->Sheet(FSheet).Cells) {
      const TCellAddr a = TCellAddr::FromKey(key);
      FRows = std::max(FRows, a.Row + 1);
      FCols = std::max(FCols, a.Col + 1);
    }
  FRows = std::min(FRows + SpareRows, MaxRows);
  FCols = std::min(std::max(FCols + SpareCols, 26), MaxCols);
  endResetModel();
}

// With no rows or columns, index(-1, -1) would be invalid, so nothing is signalled.
void TSheetGridModel::Refresh() {
  if (FRows > 0 && FCols > 0)
    emit dataChanged(index(0, 0), index(FRows - 1, FCols - 1));
}

int TSheetGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() || !FBook ? 0 : FRows; }

int TSheetGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() || !FBook ? 0 : FCols; }

QVariant TSheetGridModel::data(const QModelIndex &index, int role) const {
  if (!FBook || !index.isValid())
    return {};
  const TCell *cell = FBook->Sheet(FSheet).Find({index.row(), index.column()});
  switch (role) {
  case Qt::DisplayRole:
    return cell ? QString::fromStdString(ShownValue(*cell, FBook->Date1904).Text) : QString();
  case Qt::EditRole:
    return QString::fromStdString(CellInputText(cell));
  case Qt::ForegroundRole: {
    if (!cell)
      return {};
    const QColor colour = SectionColour(ShownValue(*cell, FBook->Date1904).Colour);
    return colour.isValid() ? QVariant(colour) : QVariant();
  }
  // Numbers go right, booleans and errors centre, and text and empty cells go left.
  case Qt::TextAlignmentRole:
    if (cell && (cell->Value.Kind == TValueKind::Number))
      return int(Qt::AlignRight | Qt::AlignVCenter);
    if (cell && (cell->Value.Kind == TValueKind::Boolean || cell->Value.Kind == TValueKind::Error))
      return int(Qt::AlignCenter);
    return int(Qt::AlignLeft | Qt::AlignVCenter);
  default:
    return {};
  }
}

QVariant TSheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return {};
  // Columns are named by letter; row section 0 shows as "1".
  return orientation == Qt::Horizontal ? QString::fromStdString(ColumnName(section)) : QString::number(section + 1);
}

Qt::ItemFlags TSheetGridModel::flags(const QModelIndex &index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

// Returns true once the signal is emitted. The workbook changes in the CellEdited handler, and a
// failure there is not reported back through this return value.
bool TSheetGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!FBook || !index.isValid() || role != Qt::EditRole)
    return false;
  emit CellEdited({index.row(), index.column()}, value.toString());
  return true;
}
