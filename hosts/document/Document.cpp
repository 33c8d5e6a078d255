/*
 * Edits and queries one Story through a selection held as FStart..FEnd, with FStartActive telling
 * which end an extending move shifts. Execute finds text and selects the match, the Move, HomeKey,
 * EndKey and GoTo calls reposition the selection, and Information answers questions about it.
 * InsertAfter and Delete edit at the selection, and the formatting calls read effective properties
 * and write direct ones against inherited ones. FReplaceFormat carries a deleted character's run
 * to the next InsertAfter at that same place; any Select elsewhere drops it. BeginAction and
 * EndAction bracket a group that Undo reverses as one step.
 */
#include "document/Document.h"

#include "document/CaseFold.h"
#include "document/Sentences.h"
#include "sysutils/Encoding.h"
#include "sysutils/Exceptions.h"
#include "sysutils/Format.h"
#include "ui/UiPorts.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace document {
namespace {

// The unit numbers Move, HomeKey and EndKey accept; other units throw.
constexpr long UnitCharacter = 1, UnitSentence = 3, UnitLine = 5, UnitStory = 6;

// The first place in [at, end) of text whose character may begin a match: the needle's first
// character, its capital, or any character beyond ASCII (which may fold to the first); end when
// none does. Nearly every place fails this, so four characters are looked at a time.
std::size_t NextCandidate(std::u32string_view text, std::size_t at, std::size_t end, char32_t first,
                          char32_t capital) {
#if defined(__SSE2__)
  // Each of the four 32-bit lanes is compared at once; movemask turns lane results into four bits,
  // so countr_zero gives the first hit. For example, with lanes "xAyz", first 'a' and capital 'A',
  // the hits are 0b0010 and the result is at+1.
  const __m128i firsts = _mm_set1_epi32(static_cast<int>(first));
  const __m128i capitals = _mm_set1_epi32(static_cast<int>(capital));
  // A lane is ASCII when none of its bits above the low seven is set; the inverted mask marks
  // lanes beyond ASCII as candidates.
  const __m128i beyondAscii = _mm_set1_epi32(~0x7F);
  const __m128i zero = _mm_setzero_si128();
  for (; at + 4 <= end; at += 4) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + at));
    const __m128i same = _mm_or_si128(_mm_cmpeq_epi32(chars, firsts), _mm_cmpeq_epi32(chars, capitals));
    const __m128i ascii = _mm_cmpeq_epi32(_mm_and_si128(chars, beyondAscii), zero);
    const unsigned hits = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same))) |
                          (~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(ascii))) & 0xFu);
    if (hits != 0)
      return at + static_cast<std::size_t>(std::countr_zero(hits));
  }
#endif
  // Finishes the fewer than four places the wide loop leaves, or every place without SSE2.
  for (; at < end; ++at)
    if (text[at] == first || text[at] == capital || text[at] >= 0x80)
      return at;
  return end;
}

struct UnderlineKind {
  const char *Name;
  long Value;
};
// Pairs the file's underline names with the numbers the host reports and accepts; lookups take the
// first entry that matches.
const UnderlineKind UnderlineKinds[] = {
    {"none", 0},          {"single", 1},           {"words", 2},
    {"double", 3},        {"dotted", 4},           {"thick", 6},
    {"dash", 7},          {"dotDash", 9},          {"dotDotDash", 10},
    {"wave", 11},         {"dottedHeavy", 20},     {"dashedHeavy", 23},
    {"dashDotHeavy", 25}, {"dashDotDotHeavy", 26}, {"wavyHeavy", 27},
    {"dashLong", 39},     {"wavyDouble", 43},      {"dashLongHeavy", 55},
};

// An unset underline reads as 0, the same as "none".
long UnderlineValue(const std::optional<std::string> &kind) {
  if (!kind)
    return 0;
  for (const UnderlineKind &k : UnderlineKinds)
    if (*kind == k.Name)
      return k.Value;
  return 1; // a kind this host does not number is still underlined
}

std::string UnderlineName(long value) {
  for (const UnderlineKind &k : UnderlineKinds)
    if (k.Value == value)
      return k.Name;
  // SetUnderline asks for the name first, so an unknown number throws before any run is formatted.
  throw Exception(Format("The underline kind %d is not known", {static_cast<int>(value)}));
}

// Reads effective properties; an unset Boolean counts as false.
bool FlagOf(const CharProps &p, FontFlag flag) {
  switch (flag) {
  case FontFlag::Bold:
    return p.Bold.value_or(false);
  case FontFlag::Italic:
    return p.Italic.value_or(false);
  case FontFlag::StrikeThrough:
    return p.Strike.value_or(false);
  case FontFlag::SmallCaps:
    return p.SmallCaps.value_or(false);
  case FontFlag::Superscript:
    return p.Vert == VertAlign::Superscript;
  case FontFlag::Subscript:
    return p.Vert == VertAlign::Subscript;
  }
  return false;
}

// Sets a Boolean property so that its effective value is Value, writing it on the run only where
// the styles do not already give it.
void SetBool(std::optional<bool> &direct, const std::optional<bool> &inherited, bool value) {
  // Example: with inherited Bold true and nothing direct, setting false writes false on the run.
  // Setting true again finds inherited true equal to the value, so the direct property is cleared
  // rather than written.
  if (direct.value_or(inherited.value_or(false)) == value)
    return;
  direct = inherited.value_or(false) == value ? std::nullopt : std::optional<bool>(value);
}

void SetVert(CharProps &direct, const CharProps &inherited, VertAlign vert, bool value) {
  // Vert is one field, so turning on one alignment replaces the other. Turning one off acts only
  // when it is in effect: Baseline overrides an inherited one, otherwise the direct value is
  // simply cleared.
  VertAlign effective = direct.Vert != VertAlign::Unset ? direct.Vert : inherited.Vert;
  if (value) {
    direct.Vert = inherited.Vert == vert ? VertAlign::Unset : vert; // clears the other one too
  } else if (effective == vert) {
    direct.Vert = inherited.Vert == vert ? VertAlign::Baseline : VertAlign::Unset;
  }
}

// Folds as FoldCase does, settling the ASCII letters of most text without a call.
char32_t Folded(char32_t c) {
  if (c < 0x80)
    return c >= U'A' && c <= U'Z' ? c + 32 : c;
  return FoldCase(c);
}

// Execute folds the needle once here, so the searches fold only the text.
std::u32string Fold(std::u32string text) {
  for (char32_t &c : text)
    c = FoldCase(c);
  return text;
}

} // namespace

Document::Document(Story story) : FStory(std::move(story)) {}

// A negative position becomes 0, and one past the story its size.
std::size_t Document::Clamp(long pos) const {
  if (pos < 0)
    return 0;
  return std::min(static_cast<std::size_t>(pos), FStory.Size());
}

// An insertion point never stands after the story's last paragraph mark.
std::size_t Document::LastInsertionPoint() const {
  // For example, a story of size 3 whose last position is its mark gives 2.
  return FStory.Size() == 0 ? 0 : FStory.Size() - 1;
}

void Document::Select(std::size_t start, std::size_t end) {
  // A format kept by Delete survives only a collapsed selection at its own place, so a Delete then
  // an InsertAfter there types in the deleted text's format.
  if (FReplaceFormat && (start != end || start != FReplaceFormat->first))
    FReplaceFormat.reset();
  FStart = std::min(start, FStory.Size());
  FEnd = std::max(FStart, std::min(end, FStory.Size()));
  // Every Select makes the end active; extending moves and HomeKey set the start active
  // afterwards.
  FStartActive = false;
}

void Document::SetStart(long start) {
  std::size_t s = Clamp(start);
  // The end is pushed to the new start if it would fall before it.
  Select(s, std::max(s, FEnd));
}

void Document::SetEnd(long end) {
  std::size_t e = Clamp(end);
  // The start is pulled back to the new end if it would lie after it.
  Select(std::min(FStart, e), e);
}

std::string Document::TextOf(TextRange range) const {
  return FStory.Utf8Text(range.Start, range.End);
}

std::string Document::Text() const {
  return TextOf(Selection());
}

// Text without marks only matches inside one paragraph, whose characters stand at consecutive
// positions: it is compared there in place, nearest the search's start first.
std::optional<TextRange> Document::FindInText(const std::u32string &needle, bool matchCase, bool forward,
                                              std::size_t from, std::size_t limit) const {
  // The needle is never empty here (Execute returns first), and it is already folded when case is
  // ignored.
  const std::size_t n = needle.size();
  // The first character is tested alone, by its own value before it is folded: most places fail
  // there. Ignoring case, an ASCII character can only begin a match as that character or its
  // capital, so only the others are folded.
  const char32_t first = needle[0];
  const char32_t capital = !matchCase && first >= U'a' && first <= U'z' ? first - 32 : first;
  auto matchesAt = [&](std::u32string_view text, std::size_t at) {
    const char32_t c = text[at];
    // Only a character beyond ASCII can fold to the needle's first character without being it or
    // its capital.
    if (c != first && c != capital && (matchCase || c < 0x80 || FoldCase(c) != first))
      return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((matchCase ? text[at + k] : Folded(text[at + k])) != needle[k])
        return false;
    return true;
  };
  std::optional<TextRange> found;
  FStory.ForEachText(from, limit, forward,
                     [&](std::u32string_view text, std::size_t a, std::size_t b, std::size_t base) {
                       // A stretch shorter than the needle holds no match; true moves on to the
                       // next stretch.
                       if (b - a < n)
                         return true;
                       // One loop per direction keeps the choice out of the scan of every place.
                       std::size_t at = forward ? a : b - n;
                       if (forward) {
                         for (;; ++at) {
                           // The limit b-n+1 keeps a candidate's match inside the stretch. With
                           // b=10 and n=3 candidates run to 7, and a return of 8 gives 11 > 10,
                           // ending the stretch.
                           at = NextCandidate(text, at, b - n + 1, first, capital);
                           if (at + n > b)
                             return true;
                           if (matchesAt(text, at))
                             break;
                         }
                       } else {
                         // The loop stops at a without testing it, so the check after it tests
                         // that last place, or retests a match it found.
                         while (at > a && !matchesAt(text, at))
                           --at;
                         if (!matchesAt(text, at))
                           return true;
                       }
                       // Stretch offsets become story positions through base, and false stops the
                       // walk at this nearest match.
                       found = TextRange{base + at, base + at + n};
                       return false;
                     });
  return found;
}

std::optional<TextRange> Document::FindFrom(const std::u32string &needle, const FindRequest &request,
                                            std::size_t from, std::size_t limit) const {
  // Whole-word tests need neighbouring characters, and a needle with marks may cross paragraphs,
  // so only the plain case takes the in-place search.
  if (!request.MatchWholeWord && needle.find_first_of(U"\r\a") == std::u32string::npos)
    return FindInText(needle, request.MatchCase, request.Forward, from, limit);
  // Each character is folded once, as it is scanned, rather than at every candidate it is in.
  struct Item {
    char32_t C;
    char32_t Folded;
    std::size_t Pos;
  };
  // A match needs only the last n characters scanned and the one before them: the older ones
  // are dropped from time to time, so a long search keeps a short list.
  const std::size_t n = needle.size();
  // When full, the oldest window-(n+1) items are erased, leaving the needle's length plus the one
  // before it. With n=3 the window is 72, and 68 are dropped at a time.
  const std::size_t window = 2 * (n + 1) + 64;
  std::vector<Item> items;
  items.reserve(window);
  std::size_t dropped = 0;
  std::optional<TextRange> found;
  bool forward = request.Forward;
  // A 0 at either end of the story, where IsWordChar is false, lets a match there count as a whole
  // word.
  auto charOutside = [&](bool before) -> char32_t {
    // The character just outside the scanned stretch, for whole-word matching.
    std::size_t at = before ? from : limit;
    if (before) {
      char32_t c = 0;
      if (at > 0)
        FStory.Scan(at - 1, at, false, [&](char32_t ch, std::size_t) {
          c = ch;
          return false;
        });
      return c;
    }
    char32_t c = 0;
    if (at < FStory.Size())
      FStory.Scan(at, at + 1, true, [&](char32_t ch, std::size_t) {
        c = ch;
        return false;
      });
    return c;
  };
  const char32_t outsideBefore = request.MatchWholeWord ? charOutside(true) : 0;
  const char32_t outsideAfter = request.MatchWholeWord ? charOutside(false) : 0;
  // Tests the candidate of n items at i (in scan order); in document order it is followed by
  // After and preceded by Before.
  auto test = [&](std::size_t i, char32_t before, char32_t after) {
    for (std::size_t k = 0; k < n; ++k) {
      if (items[i + (forward ? k : n - 1 - k)].Folded != needle[k])
        return false;
    }
    if (request.MatchWholeWord && (IsWordChar(before) || IsWordChar(after)))
      return false;
    std::size_t first = forward ? items[i].Pos : items[i + n - 1].Pos;
    std::size_t last = forward ? items[i + n - 1].Pos : items[i].Pos;
    found = TextRange{first, last + 1};
    return true;
  };
  auto push = [&](char32_t c, std::size_t pos) {
    // Dropped items are ones no later candidate can reach, and dropped records that the first item
    // kept is no longer the scan's first.
    if (items.size() == window) {
      const std::size_t drop = window - (n + 1);
      items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(drop));
      dropped += drop;
    }
    items.push_back({c, request.MatchCase ? c : FoldCase(c), pos});
    // A candidate is tested only once the item after it in scan order is known, since a whole-word
    // test needs that neighbour; push returns false to stop the scan on a match.
    if (items.size() <= n)
      return true;
    std::size_t i = items.size() - 1 - n;
    // A candidate at the very start of the scan has its scan-order predecessor outside the range:
    // the character before from going forward, or the one at limit going backward.
    char32_t edge = i == 0 && dropped == 0 ? (forward ? outsideBefore : outsideAfter) : items[i - 1].C;
    char32_t next = items.back().C;
    return forward ? !test(i, edge, next) : !test(i, next, edge);
  };
  FStory.ScanWith(from, limit, forward, push);
  // The last n items never got a following item, so they are tested here against the character
  // outside the range's far end.
  if (!found && items.size() >= n) {
    std::size_t i = items.size() - n;
    char32_t edge = i == 0 && dropped == 0 ? (forward ? outsideBefore : outsideAfter) : items[i - 1].C;
    forward ? test(i, edge, outsideAfter) : test(i, outsideBefore, edge);
  }
  return found;
}

bool Document::Execute(const FindRequest &request) {
  // Unsupported options throw before anything is searched or the found flag changes.
  if (request.MatchWildcards)
    throw Exception("Find with wildcards is not supported by this host");
  if (request.MatchSoundsLike)
    throw Exception("Find by sound is not supported by this host");
  if (request.MatchAllWordForms)
    throw Exception("Find of all word forms is not supported by this host");
  std::u32string needle = Utf8ToU32(request.FindText);
  if (!request.MatchCase)
    needle = Fold(std::move(needle));
  // Cleared first, so an empty needle or a failed search reports nothing found.
  FFound = false;
  if (needle.empty())
    return false;
  std::size_t size = FStory.Size();
  std::optional<TextRange> match;
  if (request.Forward) {
    match = FindFrom(needle, request, FEnd, size);
    // Only Wrap 1 wraps. The wrapped search reaches needle.size() past FEnd, so a match straddling
    // FEnd is found: with FEnd 10 and a needle of 3 it covers 0..13 and catches 9..12.
    if (!match && request.Wrap == 1)
      match = FindFrom(needle, request, 0, std::min(size, FEnd + needle.size()));
  } else {
    match = FindFrom(needle, request, 0, FStart);
    if (!match && request.Wrap == 1)
      match = FindFrom(needle, request, FStart > needle.size() ? FStart - needle.size() : 0, size);
  }
  if (!match)
    return false;
  Select(match->Start, match->End);
  FFound = true;
  return true;
}

std::size_t Document::SentenceStartOf(std::size_t pos) const {
  Story::Place at = FStory.Locate(pos);
  const Paragraph &p = FStory.Paragraphs()[at.Para];
  // A mark position is clamped to the text's end, giving the start of the last sentence.
  return FStory.StartOf(at.Para) + SentenceStart(p.Text, std::min(at.Offset, p.Text.size()));
}

std::size_t Document::SentenceEndOf(std::size_t pos) const {
  Story::Place at = FStory.Locate(pos);
  const Paragraph &p = FStory.Paragraphs()[at.Para];
  std::size_t end = at.Offset < p.Text.size() ? SentenceEnd(p.Text, at.Offset) : p.Text.size();
  // A sentence that ends the text, or a position on a mark, goes past the paragraph's marks to the
  // next paragraph's start.
  return FStory.StartOf(at.Para) + (end == p.Text.size() ? p.Positions() : end);
}

std::size_t Document::StepLeft(std::size_t pos, long unit) const {
  if (pos == 0)
    return 0;
  // Sentence steps look from pos-1, so a point already at a sentence's start reaches the previous
  // sentence's start.
  return unit == UnitCharacter ? pos - 1 : SentenceStartOf(pos - 1);
}

std::size_t Document::StepRight(std::size_t pos, long unit) const {
  if (pos >= FStory.Size())
    return FStory.Size();
  return unit == UnitCharacter ? pos + 1 : SentenceEndOf(pos);
}

long Document::Move(bool right, long unit, long count, long extend) {
  if (unit != UnitCharacter && unit != UnitSentence)
    throw Exception(
        Format("This host moves by character (1) or sentence (3), not by unit %d", {static_cast<int>(unit)}));
  // A negative count moves the other way.
  if (count < 0)
    return Move(!right, unit, -count, extend);
  long moved = 0;
  if (extend == 0) {
    std::size_t pos = right ? FEnd : FStart;
    // For example, with 4..9 selected, MoveRight(1, 1, 0) leaves a point at 9 and returns 1.
    if (FStart != FEnd && count > 0) {
      --count; // the first step collapses the selection
      ++moved;
    }
    for (; count > 0; --count, ++moved) {
      // A collapsing right move never passes the last insertion point; it stops early when a step
      // no longer moves, and the count returned is the number of steps taken.
      std::size_t next = right ? std::min(StepRight(pos, unit), LastInsertionPoint()) : StepLeft(pos, unit);
      if (next == pos)
        break;
      pos = next;
    }
    Select(pos, pos);
    return moved;
  }
  // Going right moves the start only in a selection whose start is active, and going left moves
  // the start for a point or an active start.
  bool moveStart = right ? (FStart != FEnd && FStartActive) : (FStart == FEnd || FStartActive);
  std::size_t pos = moveStart ? FStart : FEnd;
  for (; count > 0; --count, ++moved) {
    std::size_t next = right ? StepRight(pos, unit) : StepLeft(pos, unit);
    // The moving end stops at the fixed one, so a selection shrinks to a point rather than turning
    // over. With 4..9 and the end active, MoveLeft(1, 10, 1) steps to 4 and returns 5.
    if (moveStart && right)
      next = std::min(next, FEnd);
    if (!moveStart && !right)
      next = std::max(next, FStart);
    if (next == pos)
      break;
    pos = next;
  }
  std::size_t start = moveStart ? pos : FStart, end = moveStart ? FEnd : pos;
  Select(start, end);
  FStartActive = moveStart;
  return moved;
}

long Document::MoveLeft(long unit, long count, long extend) {
  return Move(false, unit, count, extend);
}
long Document::MoveRight(long unit, long count, long extend) {
  return Move(true, unit, count, extend);
}

long Document::HomeKey(long unit, long extend) {
  std::size_t target;
  // By line this host means the paragraph holding FStart.
  if (unit == UnitStory)
    target = 0;
  else if (unit == UnitLine)
    target = FStory.StartOf(FStory.Locate(FStart).Para);
  else
    throw Exception(
        Format("This host goes home by line (5) or story (6), not by unit %d", {static_cast<int>(unit)}));
  long moved = static_cast<long>(FStart - target);
  // Extending keeps FEnd and makes the start active.
  if (extend) {
    Select(target, FEnd);
    FStartActive = true;
  } else {
    Select(target, target);
  }
  return moved;
}

long Document::EndKey(long unit, long extend) {
  std::size_t target;
  if (unit == UnitStory) {
    target = LastInsertionPoint();
  } else if (unit == UnitLine) {
    Story::Place at = FStory.Locate(FEnd);
    // The line end is the end of the paragraph's text, before its mark.
    target = FStory.StartOf(at.Para) + FStory.Paragraphs()[at.Para].Text.size();
  } else {
    throw Exception(Format("This host goes to the end by line (5) or story (6), not by unit %d",
                           {static_cast<int>(unit)}));
  }
  long moved = static_cast<long>(target) - static_cast<long>(FEnd);
  // Extending never puts the end before FStart.
  if (extend)
    Select(FStart, std::max(FStart, target));
  else
    Select(target, target);
  return moved < 0 ? -moved : moved;
}

void Document::GoTo(long what, long which, long count) {
  if (what != 3)
    throw Exception(Format("This host goes to lines (3) only, not to item %d", {static_cast<int>(what)}));
  long lines = static_cast<long>(FStory.Lines());
  long current = static_cast<long>(FStory.LineOf(FStory.Locate(FStart).Para));
  long line;
  // Which 1 counts from the first line, 2 forward and 3 back from the current line, and -1 goes to
  // the last.
  switch (which) {
  case 1:
    line = count;
    break;
  case 2:
    line = current + count;
    break;
  case 3:
    line = current - count;
    break;
  case -1:
    line = lines;
    break;
  default:
    throw Exception(Format("The go-to direction %d is not known", {static_cast<int>(which)}));
  }
  line = std::clamp(line, 1L, lines); // past the last line, the last line
  std::size_t pos = FStory.StartOf(FStory.ParagraphOfLine(static_cast<std::size_t>(line)));
  Select(pos, pos);
}

long Document::GridColumnAt(std::size_t pos) const {
  Story::Place at = FStory.Locate(pos);
  const Paragraph &p = FStory.Paragraphs()[at.Para];
  // Positions past a paragraph's text are its marks; the k-th of them gives RowEnds[k-1]. With
  // text of size 4, offset 6 reads RowEnds[1].
  if (at.Offset > p.Text.size() && at.Offset - p.Text.size() <= p.RowEnds.size())
    return p.RowEnds[at.Offset - p.Text.size() - 1];
  // Otherwise the paragraph's own column, or -1 when it has none.
  return p.GridColumn > 0 ? p.GridColumn : -1;
}

long Document::Information(long type) const {
  Story::Place at = FStory.Locate(FStart);
  switch (type) {
  case 9:
    // One-based offset of FStart in its paragraph.
    return static_cast<long>(at.Offset) + 1;
  case 10:
    return static_cast<long>(FStory.LineOf(at.Para));
  case 12:
    return GridColumnAt(FStart) > 0 ? WdTrue : WdFalse;
  case 16:
    return GridColumnAt(FStart);
  case 17:
    // The column of the last selected character, or of the point itself.
    return GridColumnAt(FEnd > FStart ? FEnd - 1 : FEnd);
  default:
    throw Exception(Format("This host does not answer Information(%d)", {static_cast<int>(type)}));
  }
}

void Document::InsertAfter(const std::string &text) {
  std::u32string chars = Utf8ToU32(text);
  // The whole text is checked before anything changes, so a refused text leaves the document as it
  // was.
  if (chars.find_first_of(U"\r\n\a") != std::u32string::npos)
    throw Exception("A paragraph, cell or row mark cannot be inserted into the text");
  for (char32_t c : chars) {
    // Tab, line, page and column breaks and the special hyphens are text; other control
    // characters (and pictures or note references, which are objects) are not.
    bool control = c < 0x20 && c != U'\t' && c != U'\v' && c != U'\f' && c != 14 && c != 30 && c != 31;
    if (control || c == 0xFFFE || c == 0xFFFF)
      throw Exception(Format("The character %d cannot be inserted into the text", {static_cast<int>(c)}));
  }
  // An empty text changes neither the selection nor the kept format.
  if (chars.empty())
    return;
  std::size_t at = FEnd;
  Story::Place place = FStory.Locate(at);
  const Paragraph &p = FStory.Paragraphs()[place.Para];
  // An end standing on a mark inserts at the end of the paragraph's text instead.
  if (place.Offset > p.Text.size())
    at = FStory.StartOf(place.Para) + p.Text.size(); // not after a mark
  Run like =
      FReplaceFormat && FReplaceFormat->first == at ? FReplaceFormat->second : FStory.InsertionTemplate(at);
  FStory.Insert(at, chars, like);
  FReplaceFormat.reset();
  // After typing at a point the selection is the inserted text; otherwise it grows to take it in.
  // A point at 5 given "ab" selects 5..7.
  std::size_t start = FStart == FEnd ? at : FStart;
  Select(start, at + chars.size());
}

long Document::Delete() {
  std::size_t start = FStart, end = FEnd;
  // A point deletes the one position after it; at the story's end there is none and 0 is returned.
  if (start == end)
    end = std::min(start + 1, FStory.Size());
  if (start >= end)
    return 0;
  std::optional<Run> first;
  if (FStory.KindAt(start) == PositionKind::Char)
    first = FStory.RunAt(start);
  std::size_t before = FStory.Size();
  FStory.Delete(start, end);
  // Select comes before the kept format is stored, since a Select would otherwise drop it.
  Select(start, start);
  if (first) {
    first->Origin = -1;
    FReplaceFormat = std::make_pair(start, *first);
  }
  // The count is the change in the story's size, not end minus start.
  return static_cast<long>(before - FStory.Size());
}

std::string Document::CopyText() const {
  std::u32string out;
  FStory.Scan(FStart, FEnd, true, [&](char32_t c, std::size_t pos) {
    // Row and cell marks both hold \a; those are dropped, a cell end becomes a tab, and a
    // paragraph mark becomes CRLF.
    if (c == U'\a')
      return true;
    if (c != U'\r') {
      out.push_back(c);
    } else if (FStory.KindAt(pos) == PositionKind::CellEnd) {
      out.push_back(U'\t');
    } else {
      out += U"\r\n";
    }
    return true;
  });
  return U32ToUtf8(out);
}

void Document::Copy() const {
  SetClipboardText(CopyText());
}

long Document::CharacterCount() const {
  // A point counts as one character, the one after it, so Character(1) still exists.
  return FStart == FEnd ? 1 : static_cast<long>(FEnd - FStart);
}

TextRange Document::Character(long index) const {
  // Indexes are 1-based within the selection: with 4..9 selected, Character(2) is 5..6.
  if (index < 1 || index > CharacterCount() || FStart + static_cast<std::size_t>(index) > FStory.Size())
    throw Exception("The requested member of the collection does not exist.");
  std::size_t pos = FStart + static_cast<std::size_t>(index) - 1;
  return {pos, pos + 1};
}

// The characters whose formatting a range reads: an insertion point reads what typing there
// would get, the character before it.
TextRange Document::FormatRange(TextRange range) const {
  if (range.Start < range.End)
    return range;
  if (range.Start > 0)
    return {range.Start - 1, range.Start};
  // At the story's start the first character is read, and an empty story reads nothing.
  return {0, std::min<std::size_t>(1, FStory.Size())};
}

// Differing run values give WdUndefined, and no runs give 0.
template <class Get> long Document::Uniform(TextRange range, Get get) const {
  std::optional<long> value;
  bool mixed = false;
  TextRange r = FormatRange(range);
  FStory.ForEachRun(r.Start, r.End, [&](const Run &run, std::size_t) {
    long v = get(run.Effective());
    if (value && *value != v)
      mixed = true;
    value = v;
  });
  return mixed ? WdUndefined : value.value_or(0);
}

std::string Document::FontName(TextRange range) const {
  std::optional<std::string> name;
  bool mixed = false;
  TextRange r = FormatRange(range);
  FStory.ForEachRun(r.Start, r.End, [&](const Run &run, std::size_t) {
    std::string n = run.Effective().Font.value_or("");
    if (name && *name != n)
      mixed = true;
    name = n;
  });
  // Mixed fonts, like an unset one, read as an empty name.
  return mixed ? "" : name.value_or("");
}

void Document::SetFontName(TextRange range, const std::string &name) {
  // Written only when the effective font differs; unlike the flags, a direct font is never cleared
  // back to the inherited one.
  FStory.Format(range.Start, range.End, [&](CharProps &direct, const CharProps &inherited) {
    if (direct.Font.value_or(inherited.Font.value_or("")) != name)
      direct.Font = name;
  });
}

long Document::FontFlagValue(TextRange range, FontFlag flag) const {
  return Uniform(range, [&](const CharProps &p) { return FlagOf(p, flag) ? WdTrue : WdFalse; });
}

void Document::SetFontFlag(TextRange range, FontFlag flag, bool value) {
  FStory.Format(range.Start, range.End, [&](CharProps &direct, const CharProps &inherited) {
    switch (flag) {
    case FontFlag::Bold:
      SetBool(direct.Bold, inherited.Bold, value);
      break;
    case FontFlag::Italic:
      SetBool(direct.Italic, inherited.Italic, value);
      break;
    case FontFlag::StrikeThrough:
      SetBool(direct.Strike, inherited.Strike, value);
      break;
    case FontFlag::SmallCaps:
      SetBool(direct.SmallCaps, inherited.SmallCaps, value);
      break;
    case FontFlag::Superscript:
      SetVert(direct, inherited, VertAlign::Superscript, value);
      break;
    case FontFlag::Subscript:
      SetVert(direct, inherited, VertAlign::Subscript, value);
      break;
    }
  });
}

long Document::Underline(TextRange range) const {
  return Uniform(range, [](const CharProps &p) { return UnderlineValue(p.Underline); });
}

void Document::SetUnderline(TextRange range, long kind) {
  std::string name = UnderlineName(kind);
  FStory.Format(range.Start, range.End, [&](CharProps &direct, const CharProps &inherited) {
    // A direct underline, even "none", decides the current kind; a direct one is cleared when the
    // styles already give the requested kind.
    if (UnderlineValue(direct.Underline ? direct.Underline : inherited.Underline) == kind)
      return;
    if (UnderlineValue(inherited.Underline) == kind)
      direct.Underline.reset();
    else
      direct.Underline = name;
  });
}

void Document::BeginAction() {
  // The selection is recorded with the group; each BeginAction needs its EndAction before the
  // group is undone as one step.
  FStory.BeginGroup({FStart, FEnd});
}
void Document::EndAction() {
  FStory.EndGroup();
}

bool Document::Undo() {
  if (!FStory.CanUndo())
    return false;
  // The selection becomes the range the story reports for the undone group.
  auto [start, end] = FStory.Undo();
  FReplaceFormat.reset();
  Select(start, end);
  return true;
}

bool Document::Redo() {
  if (!FStory.CanRedo())
    return false;
  FStory.Redo();
  FReplaceFormat.reset();
  // The old selection is kept, clamped to the story's new size.
  Select(std::min(FStart, FStory.Size()), std::min(FEnd, FStory.Size()));
  return true;
}

} // namespace document
