#pragma once
// Bound controls stand still while a piece of work moves through a dataset, and are told once at
// the end. Resume tells them and lets a failure of theirs reach the caller; when the scope is left
// without Resume (the work failed), the destructor resumes them and drops a failure of theirs, so
// the failure that ended the work is the one reported and the program is never ended by a throw
// from a destructor. Either way the controls are never left paused.
#include "dataset/ClientDataSet.h"

class TControlsPaused {
public:
  explicit TControlsPaused(TClientDataSet &data) : FData(&data) { FData->DisableControls(); }
  ~TControlsPaused() {
    if (FData == nullptr)
      return;
    try {
      Resume();
    } catch (...) {
      // The controls are resumed (the count goes down before they are told); what one of them
      // raised on the way out gives way to the failure being unwound.
    }
  }
  TControlsPaused(const TControlsPaused &) = delete;
  TControlsPaused &operator=(const TControlsPaused &) = delete;

  void Resume() {
    TClientDataSet *data = FData;
    FData = nullptr;
    if (data != nullptr)
      data->EnableControls();
  }

private:
  TClientDataSet *FData;
};
