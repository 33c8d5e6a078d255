#include "recognizer/AmtBackwardReaderU.h"

#include <algorithm>

#include "recognizer/AmtCharScanU.h"

// ---- reading ----------------------------------------------------------------------------------

void TAmtBackwardReader::ReadTo(int pos) {
  if (pos >= FMinRead)
    return;
  FMinRead = pos;
  if (FNotedDownTo > pos)
    NoteSkipsDownTo(StretchEnd(pos));
  // Only ever further toward the start: every skip character noted is passed once.
  std::size_t count = static_cast<std::size_t>(FSkipsRead);
  while (count < FSkipsBack.size() && FSkipsBack[count] >= pos)
    ++count;
  FSkipsRead = static_cast<int>(count);
}

int TAmtBackwardReader::SkipsFrom(int pos) {
  if (FNotedDownTo > pos)
    NoteSkipsDownTo(StretchEnd(pos));
  // The positions asked about lie close together (within an attempt, or the next one): the
  // answer is walked to from the last one.
  const std::size_t from = FSkipCursor;
  std::size_t count = from;
  while (count > 0 && FSkipsBack[count - 1] < pos)
    --count;
  while (count < FSkipsBack.size() && FSkipsBack[count] >= pos)
    ++count;
  FSkipCursor = count;
  CountReads(static_cast<int>(count > from ? count - from : from - count)); // work, as reads are
  return static_cast<int>(count);
}

int TAmtBackwardReader::SkipsFromFar(int readTo) const {
  if (readTo <= FMinRead)
    return FSkipsRead;
  const auto found = std::partition_point(FSkipsBack.begin(), FSkipsBack.end(),
                                          [readTo](int skip) { return skip >= readTo; });
  return static_cast<int>(found - FSkipsBack.begin());
}

int TAmtBackwardReader::StretchEnd(int pos) const {
  // A caller after the number before a symbol reads a few characters from the end of its text:
  // the stretch looked at begins short and grows with what the scan has read, so a whole sentence
  // is not searched for the few characters read.
  const int read = FLength + 1 - pos;
  return std::max(pos - std::clamp(read, ShortStretch, Stretch), 1);
}

void TAmtBackwardReader::NoteSkipsDownTo(int pos) {
  // Skip characters are looked for once, as the furthest position read moves toward the start,
  // both at once and sixteen characters at a time. The first character is read as it is, never
  // stepped over.
  const TAmtStarters &chars = StarterChars();
  const std::uint8_t first = chars[4], second = chars[5] != 0 ? chars[5] : chars[4]; // 0: an unused place
  const int low = std::max(pos, 2), end = std::min(FNotedDownTo, FLength + 1);
  if (first != 0 && end > low)
    AmtFindAllBackward(FBytes, low, end, first, second, FSkipsBack);
  FNotedDownTo = pos;
}

bool TAmtBackwardReader::IsStarter(int pos) const {
  // Every notation ends in digits, and only the grouped digits take a separator as their last
  // character; they read on only over digits, separators and skip characters.
  const TClass cls = ClassAt(pos);
  if (cls == cDigit || cls == cSkip)
    return true;
  if (cls != cThousand)
    return false;
  const TClass next = ClassAt(pos - 1);
  return next == cDigit || next == cThousand || next == cSkip;
}

int TAmtBackwardReader::SkipHopeless(int start) const {
  // The attempt that begins at start reads start - 1 first; the one at which an attempt can get
  // anywhere is returned. Prose has a number a sentence or so away; a table, a character or two.
  constexpr int Near = 4;
  int pos = start - 1;
  for (int k = 0; k < Near && pos >= 1; ++k, --pos)
    if (IsStarter(pos))
      return pos + 1;
  const TAmtStarters &chars = StarterChars(); // the thousands separator and two skip characters
  while (pos >= 1) {
    pos = AmtFindLastOf(FBytes, pos, chars[3], chars[4], chars[5]);
    if (pos < 1)
      break;
    if (IsStarter(pos))
      return pos + 1;
    --pos; // a separator with nothing to read before it, or a character 0
  }
  return 1;
}

// ---- grouped digits ---------------------------------------------------------------------------

void TAmtBackwardReader::BuildGroupRun(int p) {
  // The run to the left of p is read once: every attempt that begins inside it (a hostile
  // "1,1,1,..." begins one after every match) reads its answer from here.
  int first = p, pos = p;
  for (TClass cls = ClassAt(pos); cls == cDigit || cls == cThousand; cls = ClassAt(pos)) {
    first = pos;
    pos = Prev(pos);
  }
  TGroupRun &run = FRun;
  run.First = first;
  run.Last = p;
  run.Before = pos;
  run.LeadingSep = ClassAt(first) == cThousand;
  const int size = p - first + 1;
  CountReads(size);
  run.Seps.clear();
  run.CountBefore.resize(static_cast<std::size_t>(size) + 1);
  run.DigitsBefore.resize(static_cast<std::size_t>(size) + 1);
  int count = 0, digits = 0;
  for (int i = 0; i < size; ++i) {
    run.CountBefore[static_cast<std::size_t>(i)] = count;
    run.DigitsBefore[static_cast<std::size_t>(i)] = digits;
    const TClass cls = ClassAt(first + i); // skip characters between them count for nothing
    if (cls == cDigit) {
      ++count;
      ++digits;
    } else if (cls == cThousand) {
      ++count;
      run.Seps.push_back(first + i);
    }
  }
  run.CountBefore[static_cast<std::size_t>(size)] = count;
  run.DigitsBefore[static_cast<std::size_t>(size)] = digits;
  // The group right of every separator kept (a leading one is dropped) up to the next one.
  const std::size_t seps = run.Seps.size(), kept = run.LeadingSep ? 1 : 0;
  run.BadGroupsBefore.assign(seps + 1, 0);
  int bad = 0;
  for (std::size_t j = 0; j < seps; ++j) {
    run.BadGroupsBefore[j] = bad;
    if (j >= kept && j + 1 < seps) {
      const int group = run.DigitsBefore[static_cast<std::size_t>(run.Seps[j + 1] - first)] -
                        run.DigitsBefore[static_cast<std::size_t>(run.Seps[j] - first + 1)];
      bad += group % 3 != 0 ? 1 : 0;
    }
  }
  run.BadGroupsBefore[seps] = bad;
}

bool TAmtBackwardReader::ShortGroupedAt(int p, TGrouped &grouped) {
  if (FRun.First != 0 && p >= FRun.First && p <= FRun.Last)
    return false;
  // Leftward, each separator met checks the group right of it, unless it turns out to be the
  // first character of the run, which is dropped.
  constexpr int Longest = 32;
  int pos = p, left = p, reads = 0, count = 0, digits = 0;
  bool bad = false, pendingBad = false, lastWasSep = false;
  for (TClass cls = ClassAt(pos); cls == cDigit || cls == cThousand; cls = ClassAt(pos)) {
    if (++reads > Longest)
      return false;
    lastWasSep = cls == cThousand;
    if (lastWasSep) {
      bad = bad || pendingBad;
      pendingBad = digits % 3 != 0;
      digits = 0;
    } else {
      ++digits;
    }
    ++count;
    left = pos;
    pos = Prev(pos);
  }
  grouped.Stop = pos;
  grouped.Valid = ClassAt(p) == cDigit && !bad && (lastWasSep || !pendingBad);
  const int kept = lastWasSep ? 1 : 0;
  grouped.Piece = {left + kept, p + 1, count - kept};
  return true;
}

TAmtBackwardReader::TGrouped TAmtBackwardReader::GroupedAt(int p) {
  if (TGrouped grouped; ShortGroupedAt(p, grouped))
    return grouped;
  if (!(FRun.First != 0 && p >= FRun.First && p <= FRun.Last))
    BuildGroupRun(p);
  const TGroupRun &run = FRun;
  TGrouped grouped;
  grouped.Stop = run.Before;
  // A separator where the scan began is refused; every group right of a kept separator must
  // have a multiple of three digits, the leftmost group any number.
  if (ClassAt(p) != cDigit)
    return grouped;
  const auto after = static_cast<std::size_t>(p - run.First + 1);
  const int kept = run.LeadingSep ? 1 : 0;
  const int last =
      static_cast<int>(std::upper_bound(run.Seps.begin(), run.Seps.end(), p) - run.Seps.begin()) - 1;
  if (last >= kept) {
    const auto lastSep = static_cast<std::size_t>(last);
    const int partial = run.DigitsBefore[after] -
                        run.DigitsBefore[static_cast<std::size_t>(run.Seps[lastSep] - run.First + 1)];
    if (run.BadGroupsBefore[lastSep] != 0 || partial % 3 != 0)
      return grouped;
  }
  grouped.Valid = true;
  grouped.Piece = {run.First + kept, p + 1, run.CountBefore[after] - kept};
  return grouped;
}
