/*
 * Adapts a dataset behind a data source to Qt's table model for the data grid. Link events from
 * the source go to StateChanged, DataChanged and the source-gone handler, which funnel into
 * Follow; Follow recounts rows and columns, tells the view by an insert, a removal, a reset or a
 * repaint, rebuilds the column-to-field map, moves the indicator and finally calls OnFollowed.
 * Rows other than the current one are read in place in blocks and cached in FRows; the current row
 * is always read live from the fields, so an edit in progress shows. FBusy, set while Follow runs,
 * makes link events raised meanwhile do nothing.
 */
#include "qt/DBGridModel.h"

#include "sysutils/TextUtils.h"

#include <QFont>

#include <algorithm>

namespace {

// Rows read at once when the view asks for one that is not read yet: about two screens.
constexpr int BlockRows = 64;

class TBusy {
public:
  // Restores the earlier value instead of clearing it, so a nested guard leaves the flag set for
  // the outer one.
  explicit TBusy(bool &flag) : FFlag(flag), FWas(flag) { FFlag = true; }
  ~TBusy() { FFlag = FWas; }
  TBusy(const TBusy &) = delete;
  TBusy &operator=(const TBusy &) = delete;

private:
  bool &FFlag;
  bool FWas;
};

bool Editing(const TClientDataSet &data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

} // namespace

// Record ----------------------------------------------------------------------------------------

TDBGridRecord::TDBGridRecord(TClientDataSet &dataSet) : FDataSet(&dataSet) {
  const int count = dataSet.FieldCount();
  FTexts.reserve(static_cast<std::size_t>(count));
  FValues.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const TField &field = dataSet.Fields(i);
    FTexts.push_back(field.AsString());
    FValues.push_back(field.Value());
  }
}

// recNo counts from 1; the row is read without moving the cursor.
TDBGridRecord::TDBGridRecord(TClientDataSet &dataSet, int recNo) : FDataSet(&dataSet) {
  const int count = dataSet.FieldCount();
  FTexts.reserve(static_cast<std::size_t>(count));
  FValues.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    FTexts.push_back(dataSet.RowText(recNo, i));
    FValues.push_back(dataSet.RowValue(recNo, i));
  }
}

int TDBGridRecord::IndexOf(std::string_view field) const {
  // A record with no dataset, such as a default-constructed one, has no fields to name.
  if (!FDataSet)
    throw EDatabaseError("Field '" + std::string(field) + "' not found");
  return FDataSet->FieldByName(field).Index();
}

// An index out of range, including the -1 of an unmapped column, reads as an empty text.
std::string TDBGridRecord::Text(int field) const {
  return field >= 0 && field < static_cast<int>(FTexts.size()) ? FTexts[static_cast<std::size_t>(field)]
                                                               : std::string();
}

std::string TDBGridRecord::AsString(std::string_view field) const {
  return Text(IndexOf(field));
}

TVarValue TDBGridRecord::Value(std::string_view field) const {
  const int index = IndexOf(field);
  return index < static_cast<int>(FValues.size()) ? FValues[static_cast<std::size_t>(index)] : TVarValue();
}

// Null is false, a text is true only when SameText matches it with "True", and any other value is
// true when it is not zero.
bool TDBGridRecord::AsBoolean(std::string_view field) const {
  const TVarValue value = Value(field);
  switch (value.Kind()) {
  case TVarValue::TKind::Null:
    return false;
  case TVarValue::TKind::Text:
    return SameText(value.AsString(), "True");
  default:
    return value.AsFloat() != 0;
  }
}

// Model: following the dataset ------------------------------------------------------------------

TDBGridModel::TDBGridModel(QObject *parent) : QAbstractTableModel(parent) {
  FLink.OnStateChange = [this](TDataSource &) { StateChanged(); };
  FLink.OnDataChange = [this](TDataSource &, TField *field) { DataChanged(field); };
  // A source that is gone leaves DataSet() null, so Follow counts no rows.
  FLink.OnSourceGone = [this] { Follow(true); }; // the grid empties
}

TDBGridModel::~TDBGridModel() = default;

void TDBGridModel::SetDataSource(TDataSource *source) {
  FLink.Bind(source);
  // Another source may hold other values, so cached rows are dropped.
  Follow(true);
}

void TDBGridModel::SetColumns(std::vector<TDBGridColumn> columns) {
  FColumns = std::move(columns);
  Follow(false);
}

// The cells are repainted so the view asks flags() again with the new setting.
void TDBGridModel::SetEditing(bool editing) {
  FEditing = editing;
  if (FRowCount > 0 && !FShown.empty())
    emit dataChanged(index(0, 0), index(FRowCount - 1, static_cast<int>(FShown.size()) - 1));
}

TClientDataSet *TDBGridModel::DataSet() const {
  TDataSource *source = FLink.Source();
  TClientDataSet *data =
      source && source->State() != TDataSetState::dsInactive ? source->DataSet() : nullptr;
  return data && data->Active() ? data : nullptr;
}

void TDBGridModel::StateChanged() {
  if (!FBusy)
    Follow(false);
}

void TDBGridModel::DataChanged(TField *field) {
  if (FBusy)
    return;
  // A change to one field only touches the current row; a null field means anything may have
  // changed, so the cache goes.
  if (field)
    ShowCurrentRowChanged();
  else
    Follow(true);
}

int TDBGridModel::CountRows() const {
  TClientDataSet *data = DataSet();
  if (!data)
    return 0;
  // While inserting, the new row is not yet in RecordCount, so it is counted as one extra row at
  // the end.
  return data->RecordCount() + (data->State() == TDataSetState::dsInsert ? 1 : 0);
}

std::vector<TDBGridColumn> TDBGridModel::ShownColumns() const {
  if (!FColumns.empty())
    return FColumns;
  std::vector<TDBGridColumn> all;
  if (TClientDataSet *data = DataSet())
    for (int i = 0; i < data->FieldCount(); ++i)
      all.push_back({data->Fields(i).FieldName(), {}, false, -1});
  return all;
}

// Rows already read stay while a record is edited or inserted: no other row can change then.
void TDBGridModel::Follow(bool valuesMayHaveChanged) {
  TBusy busy(FBusy);
  TClientDataSet *data = DataSet();
  const bool keepRows = data && Editing(*data);
  std::vector<TDBGridColumn> shown = ShownColumns();
  const int rows = CountRows();
  const bool inserting = data && data->State() == TDataSetState::dsInsert;
  // With 10 rows shown, an append gives 11 rows and inserts row 10; cancelling it gives 10 again
  // and removes row 10, the last.
  if (shown == FShown && inserting != FInserting && rows == FRowCount + (inserting ? 1 : -1)) {
    // Appending and cancelling an append add or take the last row only: no need to start over.
    if (inserting)
      beginInsertRows({}, FRowCount, FRowCount);
    else
      beginRemoveRows({}, rows, rows);
    FRowCount = rows;
    FInserting = inserting;
    inserting ? endInsertRows() : endRemoveRows();
  } else if (rows != FRowCount || shown != FShown) {
    beginResetModel();
    FRowCount = rows;
    FShown = std::move(shown);
    FInserting = inserting;
    // Keeping the cache while editing relies on no stored row changing until the record is posted.
    if (!keepRows)
      FRows.clear();
    endResetModel();
  } else {
    FInserting = inserting;
    if (valuesMayHaveChanged && !keepRows)
      FRows.clear();
    if (FRowCount > 0 && !FShown.empty())
      emit dataChanged(index(0, 0), index(FRowCount - 1, columnCount() - 1));
  }
  // Rebuilt on every path because a field's index can differ after the dataset changes, even with
  // the same columns.
  FFieldIndexes.clear();
  for (const TDBGridColumn &column : FShown) {
    TField *field = data ? data->FindField(column.FieldName) : nullptr;
    FFieldIndexes.push_back(field ? field->Index() : -1);
  }
  ShowIndicatorMoved();
  // The grid moves its highlight here, after the model is consistent again.
  if (OnFollowed)
    OnFollowed();
}

// Only the rows the indicator left and reached: asking the header about every row costs it a
// measurement of each.
void TDBGridModel::ShowIndicatorMoved() {
  const int row = CurrentRow();
  for (int changed : {FIndicatorRow, row})
    if (changed >= 0 && changed < FRowCount)
      emit headerDataChanged(Qt::Vertical, changed, changed);
  // Remembered so the next move can clear this row's indicator.
  FIndicatorRow = row;
}

void TDBGridModel::ShowCurrentRowChanged() {
  const int row = CurrentRow();
  if (row >= 0 && row < FRowCount && !FShown.empty())
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TDBGridModel::CurrentRow() const {
  TClientDataSet *data = DataSet();
  if (!data || FRowCount == 0)
    return -1;
  if (data->State() == TDataSetState::dsInsert)
    return FRowCount - 1;
  // RecNo counts from 1: a cursor on record 3 is row 2.
  return data->RecNo() - 1;
}

// Model: reading rows ---------------------------------------------------------------------------

// Rows are read in place, leaving the cursor, the bound controls and AfterScroll alone; the stored
// rows read the same while a record is edited or inserted, so the list stays whole meanwhile.
bool TDBGridModel::CanRead() const {
  return DataSet() != nullptr;
}

void TDBGridModel::ReadBlock(int row) const {
  TClientDataSet &data = *DataSet();
  // Rows 64 at a time starting on a multiple of 64: asking for row 130 reads rows 128 to 191, or
  // up to the last stored row.
  const int first = row / BlockRows * BlockRows;
  const int last = std::min(first + BlockRows, data.RecordCount());
  for (int r = first; r < last; ++r)
    if (!FRows.contains(r))
      FRows.emplace(r, TDBGridRecord(data, r + 1));
}

const TDBGridRecord *TDBGridModel::Record(int row) const {
  TClientDataSet *data = DataSet();
  if (!data || row < 0 || row >= FRowCount)
    return nullptr;
  // The current row is read from the fields each time, so values typed but not posted show; the
  // pointer stays valid only until the next call for the current row.
  if (row == CurrentRow()) {
    FLive = TDBGridRecord(*data);
    return &FLive;
  }
  // The row being inserted is beyond RecordCount and is never read from storage.
  if (!FRows.contains(row) && CanRead() && row < data->RecordCount())
    ReadBlock(row);
  const auto it = FRows.find(row);
  return it == FRows.end() ? nullptr : &it->second;
}

void TDBGridModel::MoveTo(int row) {
  TClientDataSet *data = DataSet();
  if (!data || row < 0 || row >= FRowCount || row == CurrentRow())
    return;
  // Leaving a record stores it, as moving the cursor would; the rows may move under an index.
  if (Editing(*data))
    data->Post();
  // After a post the current row may already be the target, and the inserted row cannot be reached
  // by record number.
  if (row < data->RecordCount() && row != CurrentRow())
    data->SetRecNo(row + 1);
}

// Model: Qt's side ------------------------------------------------------------------------------

int TDBGridModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : FRowCount;
}

int TDBGridModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FShown.size());
}

int TDBGridModel::FieldIndex(int column) const {
  return column >= 0 && column < static_cast<int>(FFieldIndexes.size())
             ? FFieldIndexes[static_cast<std::size_t>(column)]
             : -1;
}

QVariant TDBGridModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
    return {};
  const TDBGridRecord *record = Record(index.row());
  // A row that could not be read shows empty cells instead of failing.
  return record ? QString::fromStdString(record->Text(FieldIndex(index.column()))) : QString();
}

QString TDBGridModel::Indicator() const {
  TClientDataSet *data = DataSet();
  if (!data)
    return {};
  switch (data->State()) {
  case TDataSetState::dsEdit:
    return QStringLiteral("I");
  case TDataSetState::dsInsert:
    return QStringLiteral("*");
  default:
    return QString(QChar(0x25BA)); // the pointer at the current row
  }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical)
    return role == Qt::DisplayRole && section == CurrentRow() ? QVariant(Indicator()) : QVariant();
  if (section < 0 || section >= columnCount())
    return {};
  const TDBGridColumn &column = FShown[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole)
    return column.Title.isEmpty() ? QString::fromStdString(column.FieldName) : column.Title;
  if (role == Qt::FontRole && column.TitleBold) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  return {};
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags result = QAbstractTableModel::flags(index);
  TClientDataSet *data = DataSet();
  const int field = FieldIndex(index.column());
  // Editability depends on the grid option, the column having a field, that field not being
  // read-only, and the form's per-row test.
  if (!FEditing || !data || field < 0 || data->FieldDefs().Items(field).ReadOnly() ||
      (ReadOnlyRow && ReadOnlyRow(index.row())))
    return result;
  return result | Qt::ItemIsEditable;
}

// Editing a cell makes its row current, puts the dataset in edit and writes the field; the record
// is stored when the user leaves the row.
bool TDBGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
    return false;
  // Moving first may post the record being edited, so the value goes into the row the user edited,
  // not the previous one.
  MoveTo(index.row());
  TClientDataSet *data = DataSet();
  // The move can fail or land elsewhere; writing then would change the wrong record.
  if (!data || CurrentRow() != index.row())
    return false;
  data->Edit();
  data->Fields(FieldIndex(index.column())).SetAsString(value.toString().toStdString());
  return true;
}
