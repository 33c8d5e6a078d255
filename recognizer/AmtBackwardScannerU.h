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

#include "recognizer/AmtNumberReaderU.h"
#include "recognizer/AmtParserU.h"

class TAmtBackwardScanner : public TAmtNumberReader {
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
  // A run of digits and separators, read leftward from Last to First; Before is the position read
  // after it (0 at the start of the text).
  struct TGroupRun {
    int First = 0; // 0 when none is known
    int Last = 0;
    int Before = 0;
    bool LeadingSep = false;          // a separator first: left to the text before the number
    std::vector<int> Seps;            // the separators, in text order
    std::vector<int> CountBefore;     // digits and separators in [First, First + i)
    std::vector<int> DigitsBefore;    // digits in [First, First + i)
    std::vector<int> BadGroupsBefore; // groups of other than 3n digits right of the kept Seps[< j]
  };
  // One read of the grouped digits ending at a position.
  struct TGrouped {
    bool Valid = false;
    int Stop = 0;
    TPiece Piece{};
  };
  // The digits a superscript format took before its first refusal, and where they ended.
  struct TSuperRun {
    int Count = 0;
    int Left = 0; // the leftmost digit taken
    int End = 0;  // the position that ended the run: a refused digit or another character
  };

  bool Applicable(const TAmtParser &parser);
  void StartText(const TAmtParser &parser);

  // The position read after pos, leftward: skip characters are stepped over, except the text's
  // first character, which is read; before it comes 0, the start of the text.
  int Prev(int pos) {
    CountReads(1);
    if (pos <= 1)
      return 0;
    --pos;
    while (pos > 1 && ClassAt(pos) == cSkip)
      --pos;
    return pos;
  }
  // The characters of class cls from pos leftward: returns the position that ended the run,
  // adds their number to count and sets left to the leftmost of them.
  int RunBack(TClass cls, int pos, int &count, int &left) {
    while (ClassAt(pos) == cls) {
      ++count;
      left = pos;
      pos = Prev(pos);
    }
    return pos;
  }
  // An optional sign at pos: its piece (empty at rightFrom when none) and the position read last.
  TPiece SignAt(int pos, int rightFrom, int &stop) {
    if (ClassAt(pos) == cSign) {
      stop = Prev(pos);
      return {pos, pos + 1, 1};
    }
    stop = pos;
    return {rightFrom, rightFrom, 0};
  }

  int SkipHopeless(int pos) const;
  bool IsStarter(int pos) const;
  // Skip characters from pos to the end of the text, all of which a scan that read pos stepped
  // over; asked about positions near the attempt being made.
  int SkipsFrom(int pos);
  // The scan has read to pos: FSkipsRead counts the skip characters right of it.
  void ReadTo(int pos);
  void NoteSkipsDownTo(int pos);
  int StretchEnd(int pos) const; // where skip characters are noted down to when pos is read

  TGrouped GroupedAt(int p);
  // A table's "12,500" read straight through, as GroupedAt would answer; false for a run already
  // read or a long one, left to GroupedAt.
  bool ShortGroupedAt(int p, TGrouped &grouped);
  void BuildGroupRun(int p);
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

  int FMinRead = 0;                    // every skip character right of it has been stepped over
  int FNotedDownTo = 0;                // positions from here on are looked at for skip characters
  std::vector<int> FSkipsBack;         // skip characters noted, from the end of the text on
  std::size_t FSkipCursor = 0;         // the count SkipsFrom answered last
  int FSkipsRead = 0;                  // skip characters from FMinRead on
  // Skip characters are noted a stretch at a time: as many characters as the scan has read from
  // the end, at least ShortStretch and at most Stretch.
  static constexpr int ShortStretch = 32;
  static constexpr int Stretch = 4096;
  TGroupRun FRun;
  std::array<TSuperRun, 4> FSuper{};

  std::array<TPiece, MaxElements> FMatch{};
  int FMatchCount = 0;
};
