#pragma once
// The data grid: a table over a data source's dataset that follows its cursor. The highlighted row
// is the dataset's current row; clicking a row or moving with the keys moves the cursor there, and
// the cursor moving elsewhere moves the highlight. Titles, a row indicator (the pointer at the
// current row, "I" while it is edited, "*" for a row being inserted) and row and column lines as
// the options say. A form may draw the cells itself.
//
//   TDBGrid DBGrid1;
//   DBGrid1.SetDataSource(&DataSource1);
//   DBGrid1.SetColumns({{"DisplayName", "Name", true, 262}});
//   DBGrid1.OnDrawColumnCell = [&](QPainter &canvas, const QRect &rect, const TDBGridCell &cell) {
//     canvas.fillRect(rect, canvas.brush());
//     canvas.drawText(rect.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, ...
//                     cell.Record.AsString("DisplayName"));
//   };
//   DBGrid1.OnDblClick = [&] { ... };
#include "qt/DBGridModel.h"

#include <QTableView>

#include <functional>
#include <vector>

class QPainter;

enum TDBGridOption : unsigned {
  dgEditing = 1,
  dgTitles = 2,
  dgIndicator = 4,
  dgColLines = 8,
  dgRowLines = 16,
  dgRowSelect = 32,
  dgAlwaysShowSelection = 64,
};
using TDBGridOptions = unsigned;

enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2 };
using TGridDrawState = unsigned;

// What a cell's drawing handler is given besides the painter and the cell's rectangle. The painter
// comes clipped to the cell with the brush, pen and font of its state (highlight for the current
// row); Record holds the values of the row being drawn, not of the dataset's current row.
struct TDBGridCell {
  int Row;
  int Column;
  const TDBGridColumn &ColumnDef;
  const TDBGridRecord &Record;
  QString Text; // what the default drawing writes
  TGridDrawState State;
};

using TDrawColumnCellEvent =
    std::function<void(QPainter &canvas, const QRect &rect, const TDBGridCell &cell)>;

class TDBGrid : public QTableView {
  Q_OBJECT
public:
  static constexpr TDBGridOptions DefaultOptions =
      dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection;

  explicit TDBGrid(QWidget *parent = nullptr);
  ~TDBGrid() override;

  void SetDataSource(TDataSource *source) { FModel->SetDataSource(source); }
  TDataSource *DataSource() const { return FModel->DataSource(); }
  // The columns to show; none shows every field titled with its name.
  void SetColumns(std::vector<TDBGridColumn> columns);
  const std::vector<TDBGridColumn> &Columns() const { return FModel->Columns(); }
  TDBGridOptions Options() const { return FOptions; }
  void SetOptions(TDBGridOptions options);
  // With dgEditing: rows for which this answers true cannot be edited.
  void SetReadOnlyRow(std::function<bool(int row)> readOnly) { FModel->ReadOnlyRow = std::move(readOnly); }
  TDBGridModel &Model() { return *FModel; }

  TDrawColumnCellEvent OnDrawColumnCell; // through the guard; the default drawing when unset
  std::function<void()> OnDblClick;      // a double click on a row, through the guard

  // Fills the cell with the painter's brush and writes the cell's text.
  static void DefaultDrawColumnCell(QPainter &canvas, const QRect &rect, const TDBGridCell &cell);
  // Draws one cell as the grid does: the form's handler or the default drawing, then the lines.
  void DrawCell(QPainter &painter, const QRect &rect, const QModelIndex &index, bool selected);

protected:
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
  void FollowCursor();
  void ApplyColumnWidths();
  void DrawLines(QPainter &painter, const QRect &rect) const;

  TDBGridModel *FModel; // a Qt child of the grid
  TDBGridOptions FOptions = 0;
  bool FFollowing = false;
};
