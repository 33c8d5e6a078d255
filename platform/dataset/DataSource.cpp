#include "DataSource.h"

TDataSource::TDataSource(TClientDataSet *dataSet) { SetDataSet(dataSet); }

// Going away tells nobody: the controls bound to it are going away too.
TDataSource::~TDataSource() {
  if (FDataSet != nullptr)
    FDataSet->Detach(this);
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
