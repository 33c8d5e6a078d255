/*
 * Implements the story's editing and reading over its paragraph vector, with ParagraphIndex
 * mapping positions to paragraphs. An edit first touches a paragraph, which saves a copy into the
 * open undo group, then changes its text and runs, marks it Changed and reindexes it; Undo and
 * Redo swap saved copies back in. Edits nest: the outermost AutoGroupBegin opens a group, and the
 * matching end pushes it onto the undo stack only if something was saved, clearing redo. Reads and
 * edits over a range locate the first paragraph and step with NextLive, which passes over
 * paragraphs merged away to length 0.
 */
#include "document/Story.h"

#include "sysutils/Encoding.h"
#include "sysutils/Exceptions.h"

#include <algorithm>
#include <utility>

namespace document {

// Besides equal formatting, anchor and place, two runs read from the file must be contiguous in
// their anchor's text (Origin 4 with Length 3 joins Origin 7), and a new run (Origin < 0) joins
// only another new one.
bool Run::Joins(const Run &next) const {
  if (Direct != next.Direct || Inherited != next.Inherited || Anchor != next.Anchor ||
      AfterAnchor != next.AfterAnchor)
    return false;
  if (Origin < 0 || next.Origin < 0)
    return Origin < 0 && next.Origin < 0;
  return Origin + static_cast<long>(Length) == next.Origin;
}

void Story::Finish() {
  std::vector<std::size_t> lengths;
  std::vector<bool> lines;
  for (const Paragraph &p : FParagraphs) {
    lengths.push_back(p.Positions());
    lines.push_back(p.Live);
  }
  FIndex.Reset(lengths, lines);
}

// A position at or past the end maps to the offset just past the last live paragraph, found as the
// last line.
Story::Place Story::Locate(std::size_t pos) const {
  if (FIndex.Count() == 0)
    throw Exception("The document has no paragraphs");
  if (pos >= Size()) {
    std::size_t last = FIndex.AtLine(FIndex.Lines() - 1);
    return {last, FIndex.Length(last)};
  }
  std::size_t para = FIndex.AtPosition(pos);
  return {para, pos - FIndex.Start(para)};
}

PositionKind Story::KindAt(std::size_t pos) const {
  Place at = Locate(pos);
  const Paragraph &p = FParagraphs[at.Para];
  if (at.Offset < p.Text.size())
    return PositionKind::Char;
  if (at.Offset == p.Text.size())
    return p.End == EndMark::Cell ? PositionKind::CellEnd : PositionKind::ParagraphMark;
  // Offsets past the mark are row ends that follow a cell end.
  return PositionKind::RowEnd;
}

void Story::Scan(std::size_t start, std::size_t end, bool forward,
                 const std::function<bool(char32_t, std::size_t)> &fn) const {
  ScanWith(start, end, forward, fn);
}

template <class Chars, class Mark>
void Story::ReadStretches(std::size_t start, std::size_t end, Chars &&chars, Mark &&mark) const {
  // A stretch of a paragraph's characters is handed over at once; only its marks one by one.
  end = std::min(end, Size());
  if (start >= end)
    return;
  const Place first = Locate(start), last = Locate(end - 1);
  // Each paragraph gives its characters as one view, then each mark position: offset Text.size()
  // is the paragraph or cell mark, and any offsets past it are row ends.
  for (std::size_t para = first.Para;; para = NextLive(para)) {
    const Paragraph &p = FParagraphs[para];
    const std::size_t from = para == first.Para ? first.Offset : 0;
    // to is exclusive: in the last paragraph it is one past the last position asked for.
    const std::size_t to = para == last.Para ? last.Offset + 1 : FIndex.Length(para);
    if (from < std::min(to, p.Text.size()))
      chars(std::u32string_view(p.Text).substr(from, std::min(to, p.Text.size()) - from));
    for (std::size_t off = std::max(from, p.Text.size()); off < to; ++off)
      mark(off > p.Text.size() || p.End == EndMark::Cell); // a cell or row end reads as 13 7
    if (para == last.Para)
      return;
  }
}

std::u32string Story::Text(std::size_t start, std::size_t end) const {
  std::u32string text;
  ReadStretches(
      start, end, [&](std::u32string_view chars) { text += chars; },
      [&](bool cellOrRow) { text += cellOrRow ? U"\r\a" : U"\r"; });
  return text;
}

std::string Story::Utf8Text(std::size_t start, std::size_t end) const {
  std::string text;
  ReadStretches(
      start, end, [&](std::u32string_view chars) { AppendUtf8(text, chars); },
      [&](bool cellOrRow) { text += cellOrRow ? "\r\a" : "\r"; });
  return text;
}

const Run &Story::RunAt(std::size_t pos) const {
  Place at = Locate(pos);
  const Paragraph &p = FParagraphs[at.Para];
  // The mark and any row ends take the mark's run.
  if (at.Offset >= p.Text.size())
    return p.Mark;
  std::size_t off = 0;
  for (const Run &r : p.Runs) {
    if (at.Offset < off + r.Length)
      return r;
    off += r.Length;
  }
  return p.Mark;
}

void Story::ForEachRun(std::size_t start, std::size_t end,
                       const std::function<void(const Run &, std::size_t)> &fn) const {
  end = std::min(end, Size());
  if (start >= end)
    return;
  Place first = Locate(start), last = Locate(end - 1);
  for (std::size_t para = first.Para;; para = NextLive(para)) {
    const Paragraph &p = FParagraphs[para];
    std::size_t from = para == first.Para ? first.Offset : 0;
    std::size_t to = para == last.Para ? last.Offset + 1 : p.Positions();
    std::size_t off = 0;
    for (const Run &r : p.Runs) {
      std::size_t a = std::max(from, off), b = std::min(to, off + r.Length);
      if (a < b)
        fn(r, b - a);
      off += r.Length;
    }
    // All mark positions in range go out as one call with the mark run; e.g. from 0 and to 7 over
    // a text of 5 gives a count of 2 (the mark and one row end).
    if (to > p.Text.size())
      fn(p.Mark, to - std::max(from, p.Text.size()));
    if (para == last.Para)
      return;
  }
}

std::size_t Story::NextLive(std::size_t para) const {
  // The position right after this paragraph belongs to the next live one, because AtPosition never
  // lands on a length-0 paragraph; at the story's end the paragraph count is returned.
  std::size_t end = FIndex.Start(para) + FIndex.Length(para);
  return end < Size() ? FIndex.AtPosition(end) : FParagraphs.size();
}

Run Story::InsertionTemplate(std::size_t pos) const {
  Place at = Locate(pos);
  const Paragraph &p = FParagraphs[at.Para];
  std::size_t offset = std::min(at.Offset, p.Text.size());
  Run like = p.Mark;
  // At a paragraph's start new text takes the first run's formatting (the mark's in an empty
  // paragraph), and never goes after an anchor.
  if (offset == 0) {
    if (!p.Runs.empty())
      like = p.Runs.front();
    like.AfterAnchor = false;
    like.Origin = -1;
    return like;
  }
  std::size_t off = 0;
  for (const Run &r : p.Runs) {
    // With <=, an offset on a run boundary picks the run before it, so text typed after a
    // character takes that character's formatting.
    if (offset <= off + r.Length) {
      like = r;
      long last = r.Origin < 0 ? -1 : r.Origin + static_cast<long>(offset - off) - 1;
      // After the last character of an anchor that closes a container, new text goes after the
      // container; e.g. an anchor of Length 5, run Origin 2 and offset - off = 3 give last = 4,
      // and 4 + 1 == 5.
      if (r.Anchor >= 0 && last >= 0 && static_cast<std::size_t>(last) + 1 == FAnchors[r.Anchor].Length &&
          FAnchors[r.Anchor].ClosesContainer)
        like.AfterAnchor = true;
      break;
    }
    off += r.Length;
  }
  // The template is a new run and is never tied to original text.
  like.Origin = -1;
  return like;
}

std::size_t Story::SplitRun(Paragraph &p, std::size_t offset) {
  std::size_t off = 0;
  for (std::size_t i = 0; i < p.Runs.size(); ++i) {
    // An offset already on a run boundary splits nothing: the result is the index of the run
    // starting there, or Runs.size() at the end.
    if (off == offset)
      return i;
    Run &r = p.Runs[i];
    if (offset < off + r.Length) {
      Run tail = r;
      std::size_t head = offset - off;
      tail.Length = r.Length - head;
      // The tail keeps pointing at its own first original character: Origin 10 and Length 6, split
      // at head 2, become Origin 10 with Length 2 and Origin 12 with Length 4.
      if (tail.Origin >= 0)
        tail.Origin += static_cast<long>(head);
      r.Length = head;
      p.Runs.insert(p.Runs.begin() + static_cast<long>(i) + 1, tail);
      return i + 1;
    }
    off += r.Length;
  }
  return p.Runs.size();
}

void Story::JoinRuns(Paragraph &p) {
  // In place: each run either extends the last one kept or moves down next to it.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < p.Runs.size(); ++i) {
    Run &r = p.Runs[i];
    // Runs of length 0 are dropped.
    if (r.Length == 0)
      continue;
    if (kept > 0 && p.Runs[kept - 1].Joins(r)) {
      p.Runs[kept - 1].Length += r.Length;
      continue;
    }
    if (kept != i)
      p.Runs[kept] = std::move(r);
    ++kept;
  }
  p.Runs.resize(kept);
}

void Story::Insert(std::size_t pos, std::u32string_view text, const Run &like) {
  if (text.empty())
    return;
  // Marks come only from the paragraph structure, so \r and \a are refused before any group is
  // opened or any paragraph is touched.
  if (text.find_first_of(U"\r\a") != std::u32string_view::npos)
    throw Exception("A paragraph, cell or row mark cannot be inserted into the text");
  AutoGroupBegin();
  // A position past the end inserts at the end of the last live paragraph; an offset on the mark
  // or on a row end is clamped to just before the mark.
  Place at = Locate(std::min(pos, Size()));
  Touch(at.Para);
  Paragraph &p = FParagraphs[at.Para];
  std::size_t offset = std::min(at.Offset, p.Text.size());
  std::size_t i = SplitRun(p, offset);
  Run added = like;
  added.Length = text.size();
  added.Origin = -1;
  p.Runs.insert(p.Runs.begin() + static_cast<long>(i), added);
  p.Text.insert(offset, text);
  JoinRuns(p);
  p.Changed = true;
  Reindex(at.Para);
  AutoGroupEnd();
}

void Story::EraseText(std::size_t para, std::size_t from, std::size_t to) {
  Paragraph &p = FParagraphs[para];
  to = std::min(to, p.Text.size());
  // Only text is erased here; a covered mark is handled by MergeNext in Delete.
  if (from >= to)
    return;
  std::size_t a = SplitRun(p, from), b = SplitRun(p, to);
  p.Runs.erase(p.Runs.begin() + static_cast<long>(a), p.Runs.begin() + static_cast<long>(b));
  p.Text.erase(from, to - from);
  JoinRuns(p);
  p.Changed = true;
}

void Story::MergeNext(std::size_t para) {
  std::size_t next = NextLive(para);
  Paragraph &p = FParagraphs[para];
  // Only a plain paragraph mark merges, and only with a next live paragraph in the same cell.
  if (next >= FParagraphs.size() || p.End != EndMark::Paragraph || !p.RowEnds.empty() ||
      FParagraphs[next].Cell != p.Cell)
    return; // a cell, a row or the story's last mark stays
  Touch(next);
  Paragraph &n = FParagraphs[next];
  p.Text += n.Text;
  p.Runs.insert(p.Runs.end(), n.Runs.begin(), n.Runs.end());
  // The joined paragraph now ends with the next one's mark, so it takes that mark's run, its end
  // kind and its row ends.
  p.Mark = n.Mark;
  p.End = n.End;
  p.RowEnds = n.RowEnds;
  // Merged lists every source paragraph now inside this one, in order, including those the next
  // one had already absorbed.
  p.Merged.push_back(n.Source);
  p.Merged.insert(p.Merged.end(), n.Merged.begin(), n.Merged.end());
  p.Changed = true;
  JoinRuns(p);
  // The next paragraph stays in the vector as an empty dead slot; Reindex gives it length 0 and no
  // line, so positions pass it by.
  n = Paragraph{};
  n.Live = false;
  n.Changed = true;
  Reindex(next);
}

void Story::Delete(std::size_t start, std::size_t end) {
  end = std::min(end, Size());
  if (start >= end)
    return;
  AutoGroupBegin();
  Place first = Locate(start), last = Locate(end - 1);
  // Spans are gathered before any change, as erasing and merging would shift the positions that
  // Locate and NextLive rely on.
  std::vector<std::pair<std::size_t, std::pair<std::size_t, std::size_t>>> spans;
  for (std::size_t para = first.Para;; para = NextLive(para)) {
    std::size_t from = para == first.Para ? first.Offset : 0;
    std::size_t to = para == last.Para ? last.Offset + 1 : FIndex.Length(para);
    spans.push_back({para, {from, to}});
    if (para == last.Para)
      break;
  }
  // From the back, so a paragraph merges a next one that is already cut to what remains.
  for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
    std::size_t para = it->first;
    Touch(para);
    // Checked before erasing, while Text.size() still counts the text that the span covers.
    bool markCovered = it->second.second > FParagraphs[para].Text.size();
    EraseText(para, it->second.first, it->second.second);
    if (markCovered)
      MergeNext(para);
    Reindex(para);
  }
  AutoGroupEnd();
}

void Story::Format(std::size_t start, std::size_t end,
                   const std::function<void(CharProps &, const CharProps &)> &change) {
  end = std::min(end, Size());
  if (start >= end)
    return;
  AutoGroupBegin();
  Place first = Locate(start), last = Locate(end - 1);
  for (std::size_t para = first.Para;; para = NextLive(para)) {
    Paragraph &p = FParagraphs[para];
    std::size_t from = para == first.Para ? first.Offset : 0;
    std::size_t to = std::min(para == last.Para ? last.Offset + 1 : p.Positions(), p.Text.size());
    if (from < to) {
      // Only the runs can change: they alone are kept to compare, and the whole paragraph is
      // saved for undo only when the change did something.
      std::vector<Run> before = p.Runs;
      std::size_t a = SplitRun(p, from), b = SplitRun(p, to);
      for (std::size_t i = a; i < b; ++i)
        change(p.Runs[i].Direct, p.Runs[i].Inherited);
      JoinRuns(p);
      // The change counts only if run lengths or direct formatting differ after joining; change
      // sees Inherited read-only.
      if (p.Runs.size() != before.size() ||
          !std::equal(p.Runs.begin(), p.Runs.end(), before.begin(), [](const Run &x, const Run &y) {
            return x.Direct == y.Direct && x.Length == y.Length;
          })) {
        // A copy saved earlier in the group is older and wins; otherwise the paragraph as it was
        // before this call's splits is saved.
        if (!FOpen.Saved.count(para)) {
          Paragraph saved = p;
          saved.Runs = std::move(before);
          FOpen.Saved.emplace(para, std::move(saved));
        }
        p.Changed = true;
        // Set here because Format does not call Reindex, the other place that sets it.
        FModified = true;
      }
    }
    if (para == last.Para)
      break;
  }
  AutoGroupEnd();
}

void Story::Reindex(std::size_t para) {
  FIndex.SetLength(para, FParagraphs[para].Positions());
  FIndex.SetLine(para, FParagraphs[para].Live);
  FModified = true;
}

void Story::Touch(std::size_t para) {
  // try_emplace keeps only the first copy in a group, the state before the group's first change,
  // which is what undo restores.
  FOpen.Saved.try_emplace(para, FParagraphs[para]);
}

void Story::BeginGroup(std::pair<std::size_t, std::size_t> tag) {
  // Only the outermost begin empties the group and sets its tag; nested ones only count depth.
  if (FDepth++ == 0)
    FOpen = Group{{}, tag};
}

void Story::EndGroup() {
  // An end without a begin is ignored, and inner ends only count down.
  if (FDepth == 0 || --FDepth > 0)
    return;
  if (!FOpen.Saved.empty()) {
    FUndo.push_back(std::move(FOpen));
    FRedo.clear();
  }
  FOpen = Group{};
}

// Inside an open group an edit joins it; otherwise it opens its own group tagged {0, 0}, so a lone
// edit is one undo step.
void Story::AutoGroupBegin() {
  if (FDepth == 0)
    BeginGroup({0, 0});
  else
    ++FDepth;
}

void Story::AutoGroupEnd() {
  EndGroup();
}

std::pair<std::size_t, std::size_t> Story::SwapGroup(std::vector<Group> &from, std::vector<Group> &to) {
  Group g = std::move(from.back());
  from.pop_back();
  for (auto &[para, saved] : g.Saved) {
    // The swap puts the saved copy in and keeps the current state in the group, so the same group
    // moved to the other stack reverses the step.
    std::swap(FParagraphs[para], saved);
    Reindex(para);
  }
  std::pair<std::size_t, std::size_t> tag = g.Tag;
  to.push_back(std::move(g));
  return tag;
}

std::pair<std::size_t, std::size_t> Story::Undo() {
  // {0, 0} is also the tag of automatic groups, so callers cannot tell an empty stack from one of
  // those.
  if (FUndo.empty())
    return {0, 0};
  return SwapGroup(FUndo, FRedo);
}

std::pair<std::size_t, std::size_t> Story::Redo() {
  if (FRedo.empty())
    return {0, 0};
  return SwapGroup(FRedo, FUndo);
}

} // namespace document
