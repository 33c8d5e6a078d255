#include "dataset/DataSource.h"

TDataSource::TDataSource(TClientDataSet *dataSet) { SetDataSet(dataSet); }

// The links still bound are told, so their controls never reach back into a source that is gone.
TDataSource::~TDataSource() {
  const auto links = FLinks;
  for (TDataLink *link : links)
    link->SourceGone();
  if (FDataSet != nullptr)
    FDataSet->Detach(this);
}

// The dataset is being destroyed: the controls see the source go inactive. Nothing may escape a
// destructor, so a control's failure to show that is dropped.
void TDataSource::DataSetDestroyed() noexcept {
  FDataSet = nullptr;
  try {
    StateChanged();
  } catch (...) {
  }
}

void TDataSource::SetDataSet(TClientDataSet *dataSet) {
  if (dataSet == FDataSet)
    return;
  if (FDataSet != nullptr)
    FDataSet->Detach(this);
  FDataSet = dataSet;
  if (FDataSet != nullptr)
    FDataSet->Attach(this);
  StateChanged();
  DataChanged(nullptr);
}

TDataSetState TDataSource::State() const {
  return FDataSet != nullptr && FEnabled ? FDataSet->State() : TDataSetState::dsInactive;
}

void TDataSource::SetEnabled(bool enabled) {
  if (enabled == FEnabled)
    return;
  FEnabled = enabled;
  FireStateChange(); // bound controls see the source go inactive, or come back
}

int TDataSource::SubscribeStateChange(TNotifyHandler handler) {
  FStateHandlers.emplace(FNextId, std::move(handler));
  return FNextId++;
}

int TDataSource::SubscribeDataChange(TDataChangeHandler handler) {
  FDataHandlers.emplace(FNextId, std::move(handler));
  return FNextId++;
}

int TDataSource::SubscribeUpdateData(TNotifyHandler handler) {
  FUpdateHandlers.emplace(FNextId, std::move(handler));
  return FNextId++;
}

void TDataSource::Unsubscribe(int id) {
  FStateHandlers.erase(id);
  FDataHandlers.erase(id);
  FUpdateHandlers.erase(id);
}

// Handlers run on copies of the lists, so a handler may subscribe or unsubscribe.
void TDataSource::StateChanged() {
  if (FEnabled)
    FireStateChange();
}

void TDataSource::FireStateChange() {
  if (OnStateChange)
    OnStateChange(*this);
  const auto handlers = FStateHandlers;
  for (const auto &[id, handler] : handlers)
    handler(*this);
}

void TDataSource::DataChanged(TField *field) {
  if (!FEnabled)
    return;
  if (OnDataChange)
    OnDataChange(*this, field);
  const auto handlers = FDataHandlers;
  for (const auto &[id, handler] : handlers)
    handler(*this, field);
}

void TDataSource::UpdateData() {
  if (!FEnabled)
    return;
  if (OnUpdateData)
    OnUpdateData(*this);
  const auto handlers = FUpdateHandlers;
  for (const auto &[id, handler] : handlers)
    handler(*this);
}

// Links -------------------------------------------------------------------------------------------

void TDataLink::Bind(TDataSource *source) {
  if (FSource != nullptr) {
    for (const int id : FIds)
      FSource->Unsubscribe(id);
    std::erase(FSource->FLinks, this);
  }
  FIds.clear();
  FSource = source;
  if (FSource == nullptr)
    return;
  FSource->FLinks.push_back(this);
  FIds.push_back(FSource->SubscribeStateChange([this](TDataSource &s) {
    if (OnStateChange)
      OnStateChange(s);
  }));
  FIds.push_back(FSource->SubscribeDataChange([this](TDataSource &s, TField *field) {
    if (OnDataChange)
      OnDataChange(s, field);
  }));
  FIds.push_back(FSource->SubscribeUpdateData([this](TDataSource &s) {
    if (OnUpdateData)
      OnUpdateData(s);
  }));
}

void TDataLink::SourceGone() noexcept {
  FSource = nullptr;
  FIds.clear();
  try {
    if (OnSourceGone)
      OnSourceGone();
  } catch (...) {
    // Called from the source's destructor: the control shows what it can.
  }
}
