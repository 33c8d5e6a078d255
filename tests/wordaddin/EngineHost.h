#pragma once
// A small document in the document host, an engine connected to its Application by name, and a
// conversion from IR£ to € at 2 IR£ = 1 € with two decimals: what every engine test starts from.
#include "AmtParserNumbersU.h"
#include "AutomationHost.h"
#include "EuroWordU.h"
#include "sysutils/Exceptions.h"
#include "ui/GTestReporter.h"
#include "zelEuroConvert.h"

#include <gtest/gtest.h>

#include <string>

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

  // One dialog action: begun and ended around the call, also when it ends by an abort.
  template <class F> bool Action(F f) {
    bool aborted = false;
    Engine.BeginOperation();
    try {
      f();
    } catch (const EAbort &) {
      aborted = true;
    }
    Engine.EndOperation();
    return aborted;
  }
  bool FindNext() {
    return Action([&] { Engine.FindNextAmount(); });
  }
  void Insert(bool append) {
    Action([&] { Engine.InsertConversion(append); });
  }

  // The document's text with its marks: a raised character as ^c, a character in another font
  // as <Font:c>; paragraph marks as '¶' up to the last one,
// cell and row ends as '|'.
  std::string Marked() {
    document::Document &d = Host.Doc;
    const auto selection = d.Selection();
    d.EndKey(6, 0);
    const std::size_t end = static_cast<std::size_t>(d.End());
    d.Select(selection.Start, selection.End);
    std::string out;
    for (std::size_t i = 0; i < end; ++i) {
      const document::TextRange one{i, i + 1};
      std::string ch = d.TextOf(one);
      if (ch == "\r")
        ch = "¶";
      else if (ch == "\r\a") // the end of a cell or a row
        ch = "|";
      if (d.FontFlagValue(one, document::FontFlag::Superscript) == document::WdTrue)
        ch = "^" + ch;
      const std::string font = d.FontName(one);
      if (!font.empty())
        ch = "<" + font + ":" + ch + ">";
      out += ch;
    }
    return out;
  }
  std::string Selected() const { return Host.Sel().Get("Text").AsString(); }

  TTestUi Ui;
  AutomationHost Host;
  tZelEuroConvert Convert;
  TAmtNumberParser Parser;
  TEuroWord Engine{Convert, Parser};
};
