#pragma once
// The search and convert engine of the word-processor add-in. It walks through the host document
// one amount at a time, with the host's selection as its cursor: the host's own search finds the
// next occurrence of the find unit's symbol, the number recognizer reads the number written next
// to it (at most one sentence on either side is read), the conversion engine converts it, and
// the whole amount is left selected. On request it writes the conversion after the amount
// (Append) or in its place (Replace). In free number selection mode it steps through numbers
// collected beforehand from a passage the user had selected.
//
// It talks to the host only through its TZelWord. The conversion engine and the recognizer
// belong to the caller; the engine uses those two instances directly.
#include "wordaddin/zelWordU.h"

#include <cstdint>
#include <string>

class tZelEuroConvert;
class TAmtNumberParser;

// The character attributes given to inserted text; those that are off are left as they are.
struct TInsertStyle {
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false, SmallCaps = false,
       Superscript = false, Subscript = false;
};

// Search directions.
constexpr std::uint8_t sdDown = 0;
constexpr std::uint8_t sdUp = 1;
constexpr std::uint8_t sdAll = 2;

// Where the symbol stands: before or after the number; as a descriptor location also Default
// (the side it was found on).
constexpr std::uint8_t spBefore = 0;
constexpr std::uint8_t spAfter = 1;
constexpr std::uint8_t spDefault = 2;

// Where the number is looked for: the symbol precedes it, follows it, or either (before first).
constexpr std::uint8_t ssmBefore = 0;
constexpr std::uint8_t ssmAfter = 1;
constexpr std::uint8_t ssmBeforeAfter = 2;

// The status words of the amount text.
inline constexpr const char *UnmatchedText = "Unmatched";
inline constexpr const char *ConvertedText = "Converted";

class TEuroWord {
public:
  TEuroWord(tZelEuroConvert &convert, TAmtNumberParser &parser);

  bool Connect(const TVariant &app);
  // Asks whether a selection should be worked through in free number selection mode.
  bool DetectFreeMode();
  // Around every dialog action (Find Next, Append, Replace, their All forms), the end also when
  // the action ended by an abort or an error: a pass continues while the cursor stays where the
  // engine left it.
  void BeginOperation();
  void EndOperation();
  // Selects the next amount of the find unit; a silent abort when the pass is over or the user
  // does not want to continue at the other end.
  void FindNextAmount();
  void LocateFreeItem(const std::string &text, double value);
  void InsertConversion(bool append);
  void CollapseToStart() { Word.CollapseToStart(); }
  void CopySelection() { Word.CopySelection(); }
  std::string SelectionText() const { return Word.SelectionText(); }
  bool IsCharSuperscript(int index) const { return Word.IsCharSuperscript(index); }

  TZelWord Word;
  bool Connected = false;
  bool FreeMode = false;
  std::uint8_t FoundSymbolPosition = spBefore;
  std::uint8_t SymbolPosition = spDefault;
  std::string Spacing;
  bool InTable = false;
  int TableFirstColumn = 0;
  int TableLastColumn = 0;
  std::uint8_t SearchDirection = sdDown;
  int StartLine = 0;
  int StartColumn = 0;
  bool Wrapped = false;
  int EndLine = -1;
  int EndColumn = -1;
  std::string FoundText; // the amount as written, symbol and spacing included
  bool UseSymbol = false;
  std::string OpenParenthesis = "{**";
  std::string CloseParenthesis = "**}";
  std::uint8_t SymbolSearchMode = ssmBeforeAfter;
  TInsertStyle Style;
  std::string Inserted; // the text the last InsertConversion wrote; empty when it wrote none

private:
  tZelEuroConvert &FConvert;
  TAmtNumberParser &FParser;

  // Finds the next symbol in the search direction and reads the number beside it. False when
  // there is none before the end (or past the start of a wrapped pass); true with "Unmatched"
  // when the symbol has no number beside it.
  bool FindNextSymbol(const std::string &symbol, std::string &foundText, double &value);
  bool TrySymbolBefore(const std::string &symbol, std::string &foundText, std::string &fullText,
                       double &value);
  bool TrySymbolAfter(const std::string &symbol, std::string &foundText, std::string &fullText,
                      double &value);
  bool PassedStart() const;
  bool ReachedEnd();
  void RestoreStart() { Word.GoToPosition(StartLine, StartColumn); }
  bool InColumnRange() const;
  double MatchValue() const;
};
