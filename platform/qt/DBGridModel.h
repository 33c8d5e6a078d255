#pragma once
// The rows of a data source's dataset as a table model for the data grid.
//
// Rows are read when the view asks for them, a block at a time, in place (the dataset's cursor does
// not move), and kept until the dataset tells of a change, so a table of thousands of rows costs
// only the rows on the screen. The current row is always read as it is now, so a row being edited
// or inserted shows the values being typed. An inserted row is shown last.
#include "dataset/DataSource.h"

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One column of the grid: the field it shows and its title.
struct TDBGridColumn {
  std::string FieldName;
  QString Title; // the field's name when empty
  bool TitleBold = false;
  int Width = -1; // pixels; the grid's default when negative

  bool operator==(const TDBGridColumn &) const = default;
};

// One row as the grid read it: the text and the value of every field.
class TDBGridRecord {
public:
  TDBGridRecord() = default;
  // The dataset's current row, as the fields read it (a record being edited with its new values).
  explicit TDBGridRecord(TClientDataSet &dataSet);
  // Row recNo (1-based, in the dataset's order) as stored, read without moving the cursor.
  TDBGridRecord(TClientDataSet &dataSet, int recNo);

  // By field name, as TClientDataSet::FieldByName finds it; an unknown name raises its error.
  std::string AsString(std::string_view field) const;
  bool AsBoolean(std::string_view field) const; // blank is false; text reads "True"
  TVarValue Value(std::string_view field) const;
  bool IsNull(std::string_view field) const { return Value(field).IsNull(); }
  // By field position; blank for a position the row does not have.
  std::string Text(int field) const;

private:
  int IndexOf(std::string_view field) const;
  TClientDataSet *FDataSet = nullptr;
  std::vector<std::string> FTexts;
  std::vector<TVarValue> FValues;
};

class TDBGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TDBGridModel(QObject *parent = nullptr);
  ~TDBGridModel() override;

  void SetDataSource(TDataSource *source);
  TDataSource *DataSource() const { return FLink.Source(); }
  // The active dataset, or nullptr.
  TClientDataSet *DataSet() const;
  // The columns to show; none shows every field titled with its name.
  void SetColumns(std::vector<TDBGridColumn> columns);
  // The columns shown now.
  const std::vector<TDBGridColumn> &Columns() const { return FShown; }

  // The row of the dataset's cursor (the inserted row while inserting), or -1.
  int CurrentRow() const;
  // The values of row; nullptr when the row cannot be read now (the dataset is being edited).
  const TDBGridRecord *Record(int row) const;
  // Moves the dataset's cursor to row, storing a record being edited first.
  void MoveTo(int row);

  // Editing through the grid: off unless set; ReadOnlyRow may refuse single rows.
  void SetEditing(bool editing);
  std::function<bool(int row)> ReadOnlyRow;
  // True while the model follows a change: moves the view makes meanwhile are its own.
  bool Busy() const { return FBusy; }
  // Runs after the model followed the dataset, so the view can move its highlight.
  std::function<void()> OnFollowed;

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
  void StateChanged();
  void DataChanged(TField *field);
  void Follow(bool valuesMayHaveChanged);
  void ShowCurrentRowChanged();
  void ShowIndicatorMoved();
  int CountRows() const;
  std::vector<TDBGridColumn> ShownColumns() const;
  int FieldIndex(int column) const;
  bool CanRead() const;
  void ReadBlock(int row) const;
  QString Indicator() const;

  TDataLink FLink; // safe whichever of grid and source goes first
  std::vector<TDBGridColumn> FColumns; // as set
  std::vector<TDBGridColumn> FShown;
  std::vector<int> FFieldIndexes; // of the shown columns; -1 for a field the table lacks
  int FRowCount = 0;
  bool FEditing = false;
  int FIndicatorRow = -1;
  bool FInserting = false;    // the last row is the one being inserted
  bool FBusy = false; // following a change: the dataset's notices are our own
  mutable std::unordered_map<int, TDBGridRecord> FRows;
  mutable TDBGridRecord FLive;
};
