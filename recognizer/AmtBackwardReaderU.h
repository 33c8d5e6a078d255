#pragma once
// How a backward scan reads its text: leftward a character at a time, stepping over skip
// characters as the parser's own reading does; the skip characters right of the furthest position
// read, counted without walking them again; the grouped digits ("1,234,567") ending at a position,
// read once per run however many attempts begin inside it; and the characters at which an attempt
// cannot get anywhere, passed over in bulk.
#include <cstdint>
#include <vector>

#include "recognizer/AmtNumberReaderU.h"

class TAmtBackwardReader : public TAmtNumberReader {
protected:
  // One read of the grouped digits ending at a position.
  struct TGrouped {
    bool Valid = false;
    int Stop = 0;
    TPiece Piece{};
  };

  // Starts on a new text: nothing read, no skip character noted.
  void StartReading(const TAmtParser &parser) {
    StartBytes(parser);
    ForgetReading();
    FMinRead = FLength + 1;
  }
  // Forgets what was noted about the text (the classes changed), keeping how far it was read.
  void ForgetReading() {
    FRun.First = 0; // its storage is kept for the next run
    FSkipsBack.clear();
    FSkipCursor = FSkipsRead = 0;
    FNotedDownTo = FLength + 1;
  }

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

  // The position at which an attempt beginning at or left of start can get anywhere.
  int SkipHopeless(int pos) const;
  bool IsStarter(int pos) const;
  // Skip characters from pos to the end of the text, all of which a scan that read pos stepped
  // over; asked about positions near the attempt being made.
  int SkipsFrom(int pos);
  // The scan has read to pos: FSkipsRead counts the skip characters right of it.
  void ReadTo(int pos);
  // The scan passed over [from, to) in bulk, which holds no skip character: where the skip
  // characters are noted down to already reaches it, they count as noted down to from.
  void PassedWithoutSkips(int from, int to) {
    if (FNotedDownTo <= to && from < FNotedDownTo)
      FNotedDownTo = from;
  }
  // The skip characters from readTo on, which may lie far toward the start (a grouped run read
  // once and looked up since): looked for rather than walked to.
  int SkipsFromFar(int readTo) const;

  TGrouped GroupedAt(int p);

  int FMinRead = 0;            // every skip character right of it has been stepped over
  std::vector<int> FSkipsBack; // skip characters noted, from the end of the text on
  int FSkipsRead = 0;          // skip characters from FMinRead on

private:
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

  void NoteSkipsDownTo(int pos);
  int StretchEnd(int pos) const; // where skip characters are noted down to when pos is read
  // A table's "12,500" read straight through, as GroupedAt would answer; false for a run already
  // read or a long one, left to GroupedAt.
  bool ShortGroupedAt(int p, TGrouped &grouped);
  void BuildGroupRun(int p);

  int FNotedDownTo = 0;        // positions from here on are looked at for skip characters
  std::size_t FSkipCursor = 0; // the count SkipsFrom answered last
  // Skip characters are noted a stretch at a time: as many characters as the scan has read from
  // the end, at least ShortStretch and at most Stretch.
  static constexpr int ShortStretch = 32;
  static constexpr int Stretch = 4096;
  TGroupRun FRun;
};
