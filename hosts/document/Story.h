#pragma once
// The main story of a document: paragraphs of characters with their runs of character formatting,
// addressed by positions counted from 0. Each character is one position; so is each paragraph's
// end mark (text 13, or 13 7 when it ends a table cell) and each row's end mark (13 7), which
// follows the cell end of the row's last cell on that paragraph's line. A line is a paragraph.
//
// Edits never cost the whole document: a ParagraphIndex finds paragraphs by position and by line
// in O(log n), and an edit touches only the paragraphs it spans. Deleting a paragraph mark merges
// the next paragraph into this one; the merged paragraph stays in the index, empty and off the
// lines, so nothing after it is renumbered by hand. Cell and row end marks are never deleted: a
// range that holds them clears the cells' text and keeps the table.
//
// Every edit records the paragraphs it changes into the open undo group; Undo and Redo swap them
// back. The file a story came from identifies its own elements through the runs' Anchor and
// Origin and the paragraphs' Source and Merged, so a writer can tell what changed.
#include "document/CharProps.h"
#include "document/ParagraphIndex.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace document {

struct Run {
  std::size_t Length = 0;
  CharProps Direct;         // formatting written on the run
  CharProps Inherited;      // what its styles and the document defaults give it
  int Anchor = -1;          // the file's run element the text came from; -1 for none
  long Origin = -1;         // offset of the run's first character in that element's text; -1 for new text
  bool AfterAnchor = false; // new text placed after the container (link, field, ...) of the anchor
  CharProps Effective() const { return Direct.Over(Inherited); }
  // Whether Next continues this run with the same formatting and origin.
  bool Joins(const Run &next) const;
};

enum class EndMark : char { Paragraph, Cell };

struct Paragraph {
  std::u32string Text;   // the characters, without the end mark
  std::vector<Run> Runs; // cover Text exactly, in order
  Run Mark;              // the formatting of the end mark (Length 0)
  EndMark End = EndMark::Paragraph;
  std::vector<int> RowEnds; // one per row end after the mark: the grid column it stands in
  int Cell = 0;             // the table cell holding the paragraph; 0 is the body
  int GridColumn = 0;       // that cell's first grid column, from 1; 0 outside tables
  int Source = -1;          // the file's paragraph element
  std::vector<int> Merged;  // the file's paragraphs whose text now ends this one, in order
  bool Changed = false;
  bool Live = true; // false once merged into the paragraph before it
  std::size_t Positions() const { return Live ? Text.size() + 1 + RowEnds.size() : 0; }
};

// What a file's run element holds, for the rule of where new text goes.
struct AnchorInfo {
  std::size_t Length = 0;       // characters of the element's text
  bool ClosesContainer = false; // its last character ends a link, field result, revision, ...
};

enum class PositionKind : char { Char, ParagraphMark, CellEnd, RowEnd };

class Story {
public:
  // Building: add paragraphs and anchors, then Finish.
  std::vector<Paragraph> &Paragraphs() { return FParagraphs; }
  std::vector<AnchorInfo> &Anchors() { return FAnchors; }
  void Finish();

  const std::vector<Paragraph> &Paragraphs() const { return FParagraphs; }
  const std::vector<AnchorInfo> &Anchors() const { return FAnchors; }
  std::size_t Size() const { return FIndex.Total(); }
  std::size_t Lines() const { return FIndex.Lines(); }

  struct Place {
    std::size_t Para;
    std::size_t Offset; // positions before pos in its paragraph
  };
  // The paragraph holding pos; Size() gives the last line's paragraph, past its last position.
  Place Locate(std::size_t pos) const;
  std::size_t StartOf(std::size_t para) const { return FIndex.Start(para); }
  std::size_t LineOf(std::size_t para) const { return FIndex.LinesBefore(para) + 1; }
  std::size_t ParagraphOfLine(std::size_t line) const { return FIndex.AtLine(line - 1); }
  PositionKind KindAt(std::size_t pos) const;

  // The text of [start, end): a cell or row end mark reads as the two characters 13 7.
  std::u32string Text(std::size_t start, std::size_t end) const;
  // The same text in UTF-8, made without the characters' intermediate copy.
  std::string Utf8Text(std::size_t start, std::size_t end) const;
  // Calls fn(char, position) for each character of Text(start, end), forward or backward, until
  // fn returns false.
  void Scan(std::size_t start, std::size_t end, bool forward,
            const std::function<bool(char32_t, std::size_t)> &fn) const;
  // As Scan, with fn called directly: for the searches, which visit every character they pass.
  template <class F> void ScanWith(std::size_t start, std::size_t end, bool forward, F &&fn) const;
  // Calls fn(text, from, to, base) for each live paragraph that [start, end) reaches, in order or
  // in reverse, until fn returns false: the paragraph's characters without its marks, the offsets
  // of the stretch of them inside the range (from may equal to) and the position of the first
  // character. A search for text without marks reads the characters in place this way.
  template <class F> void ForEachText(std::size_t start, std::size_t end, bool forward, F &&fn) const;

  // The run holding a character or, for a mark, the mark's formatting.
  const Run &RunAt(std::size_t pos) const;
  // Calls fn with each run (or mark) in [start, end) and the positions of it inside the range.
  void ForEachRun(std::size_t start, std::size_t end,
                  const std::function<void(const Run &, std::size_t)> &fn) const;

  // Inserts text (no paragraph, cell or row marks) at pos, formatted like Like.
  void Insert(std::size_t pos, std::u32string_view text, const Run &like);
  // The formatting new text at pos takes: the character before it, or the first after it.
  Run InsertionTemplate(std::size_t pos) const;
  void Delete(std::size_t start, std::size_t end);
  // Applies change to the direct formatting of the characters in [start, end); the second
  // argument of change is the inherited formatting.
  void Format(std::size_t start, std::size_t end,
              const std::function<void(CharProps &, const CharProps &)> &change);

  // Undo groups: every edit between BeginGroup and the matching EndGroup is one step; an edit
  // outside a group is a step of its own. Tag is handed back by Undo and Redo (the selection).
  void BeginGroup(std::pair<std::size_t, std::size_t> tag);
  void EndGroup();
  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  std::pair<std::size_t, std::size_t> Undo();
  std::pair<std::size_t, std::size_t> Redo();
  bool Modified() const { return FModified; }
  void SetModified(bool modified) { FModified = modified; }

private:
  struct Group {
    std::map<std::size_t, Paragraph> Saved;
    std::pair<std::size_t, std::size_t> Tag;
  };
  template <class Chars, class Mark>
  void ReadStretches(std::size_t start, std::size_t end, Chars &&chars, Mark &&mark) const;
  void Touch(std::size_t para);
  void Reindex(std::size_t para);
  std::size_t SplitRun(Paragraph &p, std::size_t offset); // index of the run starting at offset
  static void JoinRuns(Paragraph &p);
  void EraseText(std::size_t para, std::size_t from, std::size_t to);
  void MergeNext(std::size_t para);
  std::size_t NextLive(std::size_t para) const;
  void AutoGroupBegin();
  void AutoGroupEnd();
  std::pair<std::size_t, std::size_t> SwapGroup(std::vector<Group> &from, std::vector<Group> &to);

  std::vector<Paragraph> FParagraphs;
  std::vector<AnchorInfo> FAnchors;
  ParagraphIndex FIndex;
  std::vector<Group> FUndo, FRedo;
  Group FOpen;
  int FDepth = 0;
  bool FModified = false;
};

template <class F> void Story::ScanWith(std::size_t start, std::size_t end, bool forward, F &&fn) const {
  end = std::min(end, Size());
  if (start >= end)
    return;
  auto each = [&](std::size_t para, std::size_t from, std::size_t to) {
    const Paragraph &p = FParagraphs[para];
    std::size_t base = FIndex.Start(para);
    auto visit = [&](std::size_t off) {
      std::size_t pos = base + off;
      if (off < p.Text.size())
        return fn(p.Text[off], pos);
      bool twoChars = off > p.Text.size() || p.End == EndMark::Cell;
      if (!twoChars)
        return fn(U'\r', pos);
      return forward ? fn(U'\r', pos) && fn(U'\a', pos) : fn(U'\a', pos) && fn(U'\r', pos);
    };
    if (forward) {
      for (std::size_t off = from; off < to; ++off)
        if (!visit(off))
          return false;
    } else {
      for (std::size_t off = to; off > from; --off)
        if (!visit(off - 1))
          return false;
    }
    return true;
  };
  Place first = Locate(start), last = Locate(end - 1);
  if (forward) {
    for (std::size_t para = first.Para; para <= last.Para; para = NextLive(para)) {
      std::size_t from = para == first.Para ? first.Offset : 0;
      std::size_t to = para == last.Para ? last.Offset + 1 : FIndex.Length(para);
      if (!each(para, from, to) || para == last.Para)
        return;
    }
  } else {
    for (std::size_t para = last.Para;;) {
      std::size_t from = para == first.Para ? first.Offset : 0;
      std::size_t to = para == last.Para ? last.Offset + 1 : FIndex.Length(para);
      if (!each(para, from, to) || para == first.Para)
        return;
      para = FIndex.AtPosition(FIndex.Start(para) - 1);
    }
  }
}

template <class F> void Story::ForEachText(std::size_t start, std::size_t end, bool forward, F &&fn) const {
  end = std::min(end, Size());
  if (start >= end)
    return;
  // Only the end the search starts from is located: the other end is known by position when a
  // paragraph reaches it, so a backward search from the selection does not look up the story's start.
  auto visit = [&](std::size_t para, std::size_t base) {
    const std::u32string &text = FParagraphs[para].Text;
    const std::size_t from = std::min(start > base ? start - base : 0, text.size());
    const std::size_t to = std::min(end - base, text.size());
    return fn(std::u32string_view(text), from, std::max(from, to), base);
  };
  if (forward) {
    const Place first = Locate(start);
    std::size_t base = start - first.Offset;
    for (std::size_t para = first.Para;; para = FIndex.AtPosition(base)) {
      if (!visit(para, base) || base + FIndex.Length(para) >= end)
        return;
      base += FIndex.Length(para);
    }
  }
  const Place last = Locate(end - 1);
  std::size_t base = end - 1 - last.Offset;
  for (std::size_t para = last.Para;;) {
    if (!visit(para, base) || base <= start)
      return;
    para = FIndex.AtPosition(base - 1);
    base -= FIndex.Length(para);
  }
}

} // namespace document
