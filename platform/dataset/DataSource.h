#pragma once
// A data source links bound controls to a dataset: it tells them when the dataset's state changes
// (browse, edit, insert, closed), when the current row or a value changes (field nullptr: the whole
// row), and asks them to write pending edits into the fields before a post. A control binds
// through a TDataLink, which is safe whichever of control, source and dataset goes first.
#include <functional>
#include <map>
#include <vector>

#include "dataset/ClientDataSet.h"

class TDataLink;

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

  // Handlers by id, for a listener that unsubscribes before the source goes (TDataLink does).
  int SubscribeStateChange(TNotifyHandler handler);
  int SubscribeDataChange(TDataChangeHandler handler);
  int SubscribeUpdateData(TNotifyHandler handler);
  void Unsubscribe(int id);

private:
  friend class TClientDataSet;
  friend class TDataLink;
  void StateChanged();
  void FireStateChange();
  void DataChanged(TField *field);
  void UpdateData();
  void DataSetDestroyed() noexcept;

  TClientDataSet *FDataSet = nullptr;
  bool FEnabled = true;
  int FNextId = 1;
  std::map<int, TNotifyHandler> FStateHandlers;
  std::map<int, TDataChangeHandler> FDataHandlers;
  std::map<int, TNotifyHandler> FUpdateHandlers;
  std::vector<TDataLink *> FLinks;
};

// A bound control's link to a data source. A link that goes away leaves its source; a source that
// goes away tells its links, which forget it and run OnSourceGone (the control then shows
// nothing); a dataset that goes away leaves its sources inactive and their links are told of the
// state. So no destruction order has to be kept by hand.
class TDataLink {
public:
  TDataLink() = default;
  ~TDataLink() { Bind(nullptr); }
  TDataLink(const TDataLink &) = delete;
  TDataLink &operator=(const TDataLink &) = delete;

  // Leaves the source it had and follows source (nullptr: none).
  void Bind(TDataSource *source);
  TDataSource *Source() const { return FSource; }
  TClientDataSet *DataSet() const { return FSource ? FSource->DataSet() : nullptr; }

  TDataSource::TNotifyHandler OnStateChange;
  TDataSource::TDataChangeHandler OnDataChange;
  TDataSource::TNotifyHandler OnUpdateData;
  std::function<void()> OnSourceGone;

private:
  friend class TDataSource;
  void SourceGone() noexcept;

  TDataSource *FSource = nullptr;
  std::vector<int> FIds;
};
