#pragma once
// The number parser's shortcut: finds, in a forward scan, the same matches as the eleven number
// formats fed element by element, without feeding them. The text is narrowed to a byte per
// character (the parser's own for a UTF-8 text); characters with which no attempt can get past
// its first character are passed over sixteen at a time, and at a place where one can begin the
// eleven notations are followed together, each digit run, group run and tail read once:
//   sign? ( digits [ D digits ] | grouped [ D digits ] | D digits )  then, after digits,
//   e sign? digits   or   " "* ("*" | x) " "* "10" sign? digits
// (D the decimal and S the thousands separator; grouped = (digit | S)+ checked in groups of three).
// Each format keeps its own greedy reading: where it stops reading and whether it finished decide,
// as in the element scan, the longest match (ties to the earlier format), where the attempt ended
// and so where the next one begins and which skip characters were stepped over. The character
// after the leading digits already settles which few formats can still read on (a thousands
// separator: the grouped ones; anything else: Int or Float and the one tail that character can
// begin), so an attempt follows only those; all eleven are weighed only for "digits D" with no
// digit after it.
//
// A superscript handler is asked exactly as the superscript elements ask it: for the same digits,
// in the same order, with the same positions. A backward scan is handed to TAmtBackwardScanner.
// Both decline (and the formats are fed as usual) when the separators or skip characters are ones
// the notations themselves use, and when the parser's format list has been changed (looked at
// when a text is set).
// The elements of the matching format get their characters only when they are asked for them.
#include <array>
#include <cstdint>
#include <vector>

#include "recognizer/AmtBackwardScannerU.h"
#include "recognizer/AmtNumberReaderU.h"
#include "recognizer/AmtParserU.h"

class TAmtNumberScanner : public TAmtScanShortcut, public TAmtNumberReader {
public:
  // formats: the parser's eleven number formats, in their order.
  explicit TAmtNumberScanner(std::vector<TAmtFormat *> formats);

  bool FindNext(TAmtParser &parser) override;
  void FillMatch(TAmtParser &parser) override;
  // Characters read since the text was set, in either direction.
  std::int64_t CharsRead() const { return TAmtNumberReader::CharsRead() + FBackward.CharsRead(); }

private:
  static constexpr int MaxElements = 10;

  // What one format did in an attempt: done or failed, and the position it stopped reading at.
  struct TOutcome {
    bool Done;
    int Stop;
    int Length;
  };
  // e sign? digits, or " "* mul " "* "10" sign? digits, read from one position.
  struct TTail {
    bool Done = false;
    int Stop = 0;
    int Length = 0;
    char32_t Mul = 0;             // '*' or 'x' for a multiplication tail whose sign matched
    int MulPos = 0;               // where the multiplication sign was looked for
    std::array<TPiece, 6> Pieces; // the first PieceCount are set
    int PieceCount = 0;
  };
  // A run of digits and thousands separators: the digits and separators read once for every
  // attempt that begins inside it.
  struct TGroupRun {
    int First = 0;         // its first position, 0 when none is known
    int End = 0;           // the position after it (the character that ended it)
    int TrailingSep = 0;   // the position of a separator that ends it, dropped from the data, or 0
    std::vector<int> Seps; // separators in the data, in text order
    std::vector<std::uint8_t> GroupsOkFrom; // every group right of Seps[j] has 3n digits
    std::vector<int> DigitsBefore;          // digits between a separator and the one before
  };

  bool Applicable(const TAmtParser &parser);
  void StartText(const TAmtParser &parser);

  int SuperscriptRun(int pos, int &count); // digits, each confirmed by the parser's handler

  bool Attempt(TAmtParser &parser);
  // Fill tail, which arrives failing, when its first character fits; its pieces go to pieces.
  void LetterTail(int pos, TTail &tail, TPiece *pieces);
  void MulTail(int pos, TTail &tail, TPiece *pieces);
  void Fail(TAmtParser &parser, int start, int first, int readTo);
  // The start of an attempt and the mantissa read: sign, digits and, where read, the decimal
  // separator and the digits after it.
  struct THead {
    int Start;
    TPiece Sign, Whole, Point, Fraction;
  };
  // Every format followed to its end and the longest match chosen: for "digits D" with no digit
  // after it, the one shape that the shorter readings below leave.
  bool AllFormats(TAmtParser &parser, int first, const THead &head);
  // "digits S...": Int against the grouped formats.
  bool GroupedNumber(TAmtParser &parser, const THead &head);
  // "digits" or "digits D digits", and the exponent tail that may follow at at.
  bool MantissaAndTail(TAmtParser &parser, const THead &head, bool fraction, int at);
  bool DecimalOnly(TAmtParser &parser, int start, int first, TPiece signPiece, int p);
  bool GroupedAt(int p, TPiece &data, int &end, bool &valid);
  void BuildGroupRun(int p);
  bool ShortGroupRun(int p, TPiece &data, int &end, bool &valid); // false: left to GroupedAt
  void Conclude(TAmtParser &parser, int startPos, int readTo, int best, int length);

  std::vector<TAmtFormat *> FFormats;
  bool FOwnFormats = false; // the parser's format list is the one this scanner was made for

  // The text being scanned, 1-based.
  const TAmtParser *FParser = nullptr;
  std::uint64_t FTextSerial = 0;

  int FReadBeforeAttempt = 0; // the furthest position read before the attempt being made
  TGroupRun FRun;

  // The pieces of the last match, one per element of the matching format.
  std::array<TPiece, MaxElements> FMatch{};
  int FMatchCount = 0;

  TAmtBackwardScanner FBackward; // scans from the end
  bool FBackwardMatch = false;   // the last match was the backward scanner's
};
