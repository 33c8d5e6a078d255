#include "qt/DBGrid.h"

#include "qt/Application.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints every cell through the grid, and stores an edited cell through the guard.
class TDBGridDelegate : public QStyledItemDelegate {
public:
  explicit TDBGridDelegate(TDBGrid &grid) : QStyledItemDelegate(&grid), FGrid(grid) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    FGrid.DrawCell(*painter, option.rect, index, option.state & QStyle::State_Selected);
  }

  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
    Application().Guard([&] { QStyledItemDelegate::setModelData(editor, model, index); });
  }

private:
  TDBGrid &FGrid;
};

// The indicator column is as narrow as the pointer it shows.
constexpr int IndicatorWidth = 12;

// The row indicator has one width whatever the rows hold. Qt's header would measure a couple of
// hundred rows for its size each time rows come or go, which made appending to a long table slow.
class TIndicatorHeader : public QHeaderView {
public:
  explicit TIndicatorHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionResizeMode(QHeaderView::Fixed);
    setFixedWidth(IndicatorWidth);
    setHighlightSections(false);
  }
  QSize sizeHint() const override { return {IndicatorWidth, defaultSectionSize()}; }
};

} // namespace

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), FModel(new TDBGridModel(this)) {
  setVerticalHeader(new TIndicatorHeader(this)); // a Qt child of the grid
  setModel(FModel);
  setItemDelegate(new TDBGridDelegate(*this)); // a Qt child of the grid
  setSelectionMode(QAbstractItemView::SingleSelection);
  setShowGrid(false); // row and column lines are drawn per cell, each as its option says
  setWordWrap(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setHighlightSections(false);
  FModel->OnFollowed = [this] { FollowCursor(); };
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] { ApplyColumnWidths(); });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) {
    if (OnDblClick)
      Application().Guard(OnDblClick);
  });
  SetOptions(DefaultOptions);
}

TDBGrid::~TDBGrid() {
  // The model outlives the view's own teardown; it must stop following the dataset first.
  FModel->OnFollowed = nullptr;
  FModel->SetDataSource(nullptr);
}

void TDBGrid::SetColumns(std::vector<TDBGridColumn> columns) {
  FModel->SetColumns(std::move(columns));
  ApplyColumnWidths();
}

void TDBGrid::ApplyColumnWidths() {
  const auto &columns = FModel->Columns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].Width >= 0)
      setColumnWidth(static_cast<int>(i), columns[i].Width);
}

void TDBGrid::SetOptions(TDBGridOptions options) {
  FOptions = options;
  FModel->SetEditing(options & dgEditing);
  setEditTriggers((options & dgEditing)
                      ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed
                      : QAbstractItemView::NoEditTriggers);
  // Tab goes from cell to cell only where cells are edited; a read-only grid is one control of its
  // window, and Tab leaves it for the next.
  setTabKeyNavigation(options & dgEditing);
  horizontalHeader()->setVisible(options & dgTitles);
  verticalHeader()->setVisible(options & dgIndicator);
  setSelectionBehavior((options & dgRowSelect) ? QAbstractItemView::SelectRows
                                               : QAbstractItemView::SelectItems);
  viewport()->update();
}

// Following the cursor ---------------------------------------------------------------------------

void TDBGrid::FollowCursor() {
  const int row = FModel->CurrentRow();
  if (row >= 0 && currentIndex().row() == row && selectionModel()->isSelected(currentIndex()))
    return;
  FFollowing = true;
  if (row < 0) {
    selectionModel()->clear();
  } else {
    const QModelIndex at = FModel->index(row, std::max(currentIndex().column(), 0));
    const auto command = (FOptions & dgRowSelect)
                             ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                             : QItemSelectionModel::ClearAndSelect;
    selectionModel()->setCurrentIndex(at, command);
    scrollTo(at);
  }
  FFollowing = false;
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  QTableView::currentChanged(current, previous);
  // The view moves its current row itself when rows go; only the user's moves move the cursor.
  if (FFollowing || FModel->Busy() || !current.isValid() || current.row() == FModel->CurrentRow())
    return;
  Application().Guard([&] { FModel->MoveTo(current.row()); });
  FollowCursor(); // the highlight goes back where the cursor is when the move was refused
}

// Drawing ---------------------------------------------------------------------------------------

void TDBGrid::DefaultDrawColumnCell(QPainter &canvas, const QRect &rect, const TDBGridCell &cell) {
  canvas.fillRect(rect, canvas.brush());
  canvas.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, cell.Text);
}

void TDBGrid::DrawCell(QPainter &painter, const QRect &rect, const QModelIndex &index, bool selected) {
  static const TDBGridRecord blank;
  const TDBGridRecord *record = FModel->Record(index.row());
  const bool shown = selected && (hasFocus() || (FOptions & dgAlwaysShowSelection));
  const TGridDrawState state =
      (shown ? gdSelected : 0u) | (hasFocus() && index.row() == currentIndex().row() ? gdFocused : 0u);
  const TDBGridCell cell{index.row(),
                         index.column(),
                         FModel->Columns()[static_cast<std::size_t>(index.column())],
                         record ? *record : blank,
                         FModel->data(index, Qt::DisplayRole).toString(),
                         state};
  painter.save();
  painter.setClipRect(rect);
  painter.setBrush(palette().brush(QPalette::Active, shown ? QPalette::Highlight : QPalette::Base));
  painter.setPen(palette().color(QPalette::Active, shown ? QPalette::HighlightedText : QPalette::Text));
  painter.setFont(font());
  if (OnDrawColumnCell)
    Application().Guard([&] { OnDrawColumnCell(painter, rect, cell); });
  else
    DefaultDrawColumnCell(painter, rect, cell);
  painter.restore();
  DrawLines(painter, rect);
}

void TDBGrid::DrawLines(QPainter &painter, const QRect &rect) const {
  const QColor color =
      QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, this)));
  painter.save();
  painter.setPen(color);
  if (FOptions & dgColLines)
    painter.drawLine(rect.topRight(), rect.bottomRight());
  if (FOptions & dgRowLines)
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.restore();
}
