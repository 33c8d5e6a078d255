#pragma once
// A data source links bound controls to a dataset: it tells them when the dataset's state changes
// (browse, edit, insert, closed), when the current row or a value changes (field nullptr: the whole
// row), and asks them to write pending edits into the fields before a post. A control subscribes
// with a handler and keeps the id to unsubscribe.
#include <functional>
#include <map>

#include "ClientDataSet.h"

class TDataSource {
public:
  using TNotifyHandler = std::function<void(TDataSource &)>;
  using TDataChangeHandler = std::function<void(TDataSource &, TField *)>;

  explicit TDataSource(TClientDataSet *dataSet = nullptr);
  ~TDataSource();
  TDataSource(const TDataSource &) = delete;
  TDataSource &operator=(const TDataSource &) = delete;

  TClientDataSet *DataSet() const { return FDataSet; }
  void SetDataSet(TClientDataSet *dataSet);
  TDataSetState State() const;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);

  // The form's own handlers, as the designer wires them.
  TNotifyHandler OnStateChange;
  TDataChangeHandler OnDataChange;
  TNotifyHandler OnUpdateData;

  // Bound controls' handlers.
  int SubscribeStateChange(TNotifyHandler handler);
  int SubscribeDataChange(TDataChangeHandler handler);
  int SubscribeUpdateData(TNotifyHandler handler);
  void Unsubscribe(int id);

private:
  friend class TClientDataSet;
  void StateChanged();
  void FireStateChange();
  void DataChanged(TField *field);
  void UpdateData();
  void DataSetDestroyed() { FDataSet = nullptr; }

  TClientDataSet *FDataSet = nullptr;
  bool FEnabled = true;
  int FNextId = 1;
  std::map<int, TNotifyHandler> FStateHandlers;
  std::map<int, TDataChangeHandler> FDataHandlers;
  std::map<int, TNotifyHandler> FUpdateHandlers;
};
