#pragma once
// The number parser's shortcut for a backward scan: finds, from the end of a text, the same
// matches as the eleven number formats fed element by element, without feeding them. The word
// add-in scans backward for the number written before a unit's symbol, one sentence at a time.
//
// A backward scan meets each notation from its last character, and each element reads greedily
// leftward. Read right to left (D the decimal and S the thousands separator):
//   1 Int        digits sign?                 2 FInt      grouped sign?
//   3 Float      digits D digits sign?        4 FFloat    digits D grouped sign?
//   5 Decimal    digits D sign?
//   6 Exp1       digits sign? e digits D digits sign?
//   7 Exp2       digits sign? e D? digits sign?
//   8, 10        superscript-digits sign? "01" " "* mul " "* digits D digits sign?
//   9, 11        superscript-digits sign? "01" " "* mul " "* D? digits sign?
// (mul "*" for 8 and 9, x or X for 10 and 11). The grouped digits read the whole run of digits
// and separators to their left; the run is read once for every attempt that begins inside it, so
// a hostile "1,1,1,..." is read in time in proportion to its length. The exponent's digits are met
// first, and every superscript format asks the host about each of them in turn, as its element
// would: the same questions in the same order at the same positions.
//
// Like the element scan, an attempt that finds a match moves the scan to the end of the match less
// its length, skip characters inside it or not, and the count of skip characters stepped over
// includes every one right of the furthest character read.
#include <array>
#include <cstdint>
#include <vector>

#include "recognizer/AmtBackwardReaderU.h"
#include "recognizer/AmtParserU.h"

class TAmtBackwardScanner : public TAmtBackwardReader {
public:
  // formats: the parser's eleven number formats, in their order.
  explicit TAmtBackwardScanner(std::vector<TAmtFormat *> formats);

  // As TAmtScanShortcut::FindNext, for a backward scan: false leaves the scan to the formats.
  bool FindNext(TAmtParser &parser);
  void FillMatch(TAmtParser &parser);

private:
  static constexpr int MaxElements = 10;

  // What one format did in an attempt: done or failed, and the leftmost position it read.
  struct TOutcome {
    bool Done = false;
    int Stop = 0;
    int Length = 0;
  };
  // The digits a superscript format took before its first refusal, and where they ended.
  struct TSuperRun {
    int Count = 0;
    int Left = 0; // the leftmost digit taken
    int End = 0;  // the position that ended the run: a refused digit or another character
  };

  bool Applicable(const TAmtParser &parser);
  void StartText(const TAmtParser &parser);

  void SuperscriptRuns(const TAmtParser &parser, int first, int before, std::array<TSuperRun, 4> &runs);

  bool Attempt(TAmtParser &parser);
  // The formats that can match, or read further than Int, in an attempt whose digits follow a
  // character of class before, a bit for each in their order; Read need not be asked of others.
  struct TAttempt;
  unsigned WorthReading(const TAttempt &a, TClass before) const;
  void Conclude(TAmtParser &parser, int start, int readTo, int best, int length);

  // Each format's reading; with pieces, the winner's pieces in element order.
  TOutcome ReadInt(const TAttempt &a, TPiece *pieces);
  TOutcome ReadFInt(const TAttempt &a, TPiece *pieces);
  TOutcome ReadPointed(int format, const TAttempt &a, TPiece *pieces); // Float, FFloat, Decimal
  TOutcome ReadLetter(int format, const TAttempt &a, TPiece *pieces);  // Exp1, Exp2
  TOutcome ReadPower(int format, const TSuperRun &run, const TAttempt &a, TPiece *pieces);
  TOutcome Read(int format, const TAttempt &a, TPiece *pieces);
  // digits D digits, or D? digits, ending at p: the mantissa of a power or letter notation.
  TOutcome Mantissa(bool pointRequired, int p, int length, TPiece *pieces, int &count);

  std::vector<TAmtFormat *> FFormats;
  bool FOwnFormats = false;
  const TAmtParser *FParser = nullptr;
  std::uint64_t FTextSerial = 0;

  std::array<TSuperRun, 4> FSuper{};

  std::array<TPiece, MaxElements> FMatch{};
  int FMatchCount = 0;
};
