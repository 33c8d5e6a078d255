#pragma once
// Where each paragraph starts and which line it is, kept in two Fenwick trees over the paragraphs
// (their lengths in positions, and whether each is still a line), so that an edit, a position
// lookup and a line lookup each cost O(log n) in the number of paragraphs. A paragraph merged into
// the one before it stays in the index with length 0 and no line.
#include <cstddef>
#include <vector>

namespace document {

class ParagraphIndex {
public:
  void Reset(const std::vector<std::size_t> &lengths, const std::vector<bool> &lines);
  std::size_t Count() const { return FLength.size(); }
  std::size_t Length(std::size_t i) const { return FLength[i]; }
  bool IsLine(std::size_t i) const { return FLine[i]; }
  void SetLength(std::size_t i, std::size_t length);
  void SetLine(std::size_t i, bool line);

  std::size_t Start(std::size_t i) const { return i == FHit.Para && FHit.Valid ? FHit.Start : Prefix(FLengthTree, i); }
  std::size_t Total() const { return FTotal; }
  std::size_t LinesBefore(std::size_t i) const { return Prefix(FLineTree, i); }
  std::size_t Lines() const { return FLines; }
  // The paragraph holding position pos (< Total()).
  std::size_t AtPosition(std::size_t pos) const;
  // The paragraph of line n, counted from 0 (< Lines()).
  std::size_t AtLine(std::size_t n) const { return Search(FLineTree, n); }

private:
  using Tree = std::vector<long long>;
  static void Add(Tree &tree, std::size_t i, long long delta);
  static std::size_t Prefix(const Tree &tree, std::size_t n);    // sum of the first n entries
  std::size_t Search(const Tree &tree, std::size_t value) const; // first i with Prefix(i+1) > value

  // The paragraph found last by position, and where it starts: the calls an add-in makes while it
  // works on one amount ask about the same paragraph again and again. Any change of a length
  // forgets it. (A document and its index belong to one thread.)
  struct Hit {
    bool Valid = false;
    std::size_t Para = 0, Start = 0;
  };
  mutable Hit FHit;

  std::vector<std::size_t> FLength;
  std::vector<bool> FLine;
  Tree FLengthTree, FLineTree;
  // The sums of all lengths and lines, kept as they change: a selection is clamped to the
  // document's end on every call, which would otherwise walk the tree each time.
  std::size_t FTotal = 0, FLines = 0;
};

} // namespace document
