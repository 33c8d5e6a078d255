#pragma once
// The working logic of the add-in's dialog, free of any window: the dialog owns one and routes
// its handlers here, and the command line's batch conversion drives the very same object, so
// both convert a document alike. It owns the add-in's single conversion engine, recognizer and
// search engine, turns a mode's settings and the user's options into their state, and does
// the bodies of Find Next, Append and Append All.
#include "recognizer/AmtParserNumbersU.h"
#include "shared/DMConfigRec.h"
#include "wordaddin/EuroWordU.h"
#include "shared/OutputFormatsU.h"
#include "shared/UnitChoice.h"
#include "shared/zelEuroConvert.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TdmEuro;

// Makes the unit named name (any case) the current row; false when there is none.
bool LocateUnit(TdmEuro &dm, const std::string &name);

// The character style of a mode's flags byte.
TInsertStyle InsertStyleFromFlags(std::uint8_t flags);

// A number collected from the passage selected for free number selection mode.
struct AFreeModeItem {
  std::string Text;
  double Value = 0;
  std::unique_ptr<TOutputFormat> OutputFormat;
};

// The "Result As" items: the format of the amount's own notation, or one of the engine's.
constexpr int rsIntelligent = 0;
constexpr int rsNumber = 1;
constexpr int rsExponential = 2;
constexpr int rsScientific = 3;

class TNumiselWork {
public:
  TNumiselWork();
  TNumiselWork(const TNumiselWork &) = delete;
  TNumiselWork &operator=(const TNumiselWork &) = delete;

  // The mode's settings that reach the engines at once (the dialog shows the rest).
  void ApplySettings(const TDMConfigRec &settings);
  // What Prepare hands on from the fields the settings filled.
  void PrepareEngines();

  // Option handlers; each returns what the dialog shows where that differs from its input.
  int SetDecimalsText(const std::string &text);              // 2 when the text is no number
  void SetSearchDirection(int index);                         // 0 Down, 1 Up, 2 All
  void SetResultStyle(int index);                             // rsIntelligent ... rsScientific
  std::string SetParentheses(const std::string &text);        // at most two characters kept
  void SetDescriptorLocation(int index);                      // 0 Default, 1 Before, 2 After; -1 none
  void SetUseSymbol(bool checked);                            // the check box counts in free mode only
  void SetSeparatorStyle(int index);                          // 0 "9,999.9", 1 "9.999,9"
  // False (and nothing changes) when the unit's symbol is the one already searched for.
  bool ChooseFindUnit(const TUnitChoice &unit);
  void ChooseReplaceUnit(const TUnitChoice &unit);

  // The action bodies, run between the engine's BeginOperation and EndOperation.
  void NextAmount();
  void AppendBody();
  void AppendAll();

  // Free number selection mode: the numbers of text (the selection as the host gave it), in
  // text order.
  void CollectFreeNumbers(const std::string &text);
  void SetFreeMode(bool freeMode);

  tZelEuroConvert Convert;
  TAmtNumberParser Parser;
  TEuroWord Engine{Convert, Parser};
  std::unique_ptr<TOutputFormat> FoundFormat;
  std::vector<AFreeModeItem> FreeItems;
  int FreeIndex = 0;
  bool FreeMode = false;
  bool AppendMode = true;
  char DecimalChar = '.';
  char ThousandChar = ',';
  bool PadOneDecimal = false;
  std::uint8_t SymbolSearchMode = ssmBefore;
  TInsertStyle Style;
  int ResultStyle = rsIntelligent;

  // Heard after each amount found and each conversion written (batch reports use them), and
  // when free mode has shown its last number (the dialog closes).
  std::function<void()> OnFound;
  std::function<void(const std::string &written)> OnWritten;
  std::function<void()> OnFreeFinished;

private:
  void NextFreeAmount();
};
