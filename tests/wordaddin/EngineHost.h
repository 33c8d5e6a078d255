#pragma once
// A small document in the document host, an engine connected to its Application by name, and a
// conversion from IR£ to € at 2 IR£ = 1 € with two decimals: what every engine test starts from.
#include "recognizer/AmtParserNumbersU.h"
#include "AutomationHost.h"
#include "wordaddin/EuroWordU.h"
#include "MarkedText.h"
#include "sysutils/Exceptions.h"
#include "support/GTestReporter.h"
#include "shared/zelEuroConvert.h"

#include <gtest/gtest.h>

#include <string>

// One dialog action on engine: begun and ended around the call, also when it ends by the silent
// abort; true when it did.
template <class F> bool EngineAction(TEuroWord &engine, F f) {
  bool aborted = false;
  engine.BeginOperation();
  try {
    f();
  } catch (const EAbort &) {
    aborted = true;
  }
  engine.EndOperation();
  return aborted;
}

struct EngineHost {
  explicit EngineHost(const std::string &text) : Host(text) {
    Convert.SetFromSymbol("IR£");
    Convert.SetToSymbol("€");
    Convert.SetFromValue(2);
    Convert.SetToValue(1);
    Convert.SetDecimals(2);
    Convert.SetStyle(1);
    Engine.OpenParenthesis = " (";
    Engine.CloseParenthesis = ")";
    Engine.UseSymbol = true;
    // The recognizer asks the document whether a digit is raised (a power-of-ten exponent).
    Parser.OnSuperscriptCheck = [this](char32_t, int position, bool &accept) {
      accept = Engine.IsCharSuperscript(position);
    };
    EXPECT_TRUE(Engine.Connect(TVariant(Host.App.Dispatch())));
  }

  template <class F> bool Action(F f) { return EngineAction(Engine, f); }
  bool FindNext() {
    return Action([&] { Engine.FindNextAmount(); });
  }
  void Insert(bool append) {
    Action([&] { Engine.InsertConversion(append); });
  }

  std::string Marked() { return MarkedText(Host.Doc); }
  std::string Selected() const { return Host.Sel().Get("Text").AsString(); }

  TTestUi Ui;
  AutomationHost Host;
  tZelEuroConvert Convert;
  TAmtNumberParser Parser;
  TEuroWord Engine{Convert, Parser};
};
