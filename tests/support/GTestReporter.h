#pragma once
// Reports a scripted user's failures as GoogleTest failures of the running test. For test
// programs only: product code never includes this header.
#include "ScriptedUi.h"

#include <gtest/gtest.h>

inline TFailureReporter GTestReporter() {
  return [](const std::string &message) { ADD_FAILURE() << "scripted user: " << message; };
}

// The scripted user of a Qt-free test.
class TTestUi : public TScriptedUi {
public:
  TTestUi() : TScriptedUi(GTestReporter()) {}
};
