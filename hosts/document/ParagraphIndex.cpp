/*
 * Keeps two Fenwick trees, over paragraph lengths and over line flags, with plain copies beside
 * them to compute deltas and running totals. Reset builds both; SetLength and SetLine add the
 * difference up the tree; AtPosition and AtLine descend it by halving steps, and AtPosition caches
 * its last answer, which SetLength clears.
 */
#include "document/ParagraphIndex.h"

namespace document {

void ParagraphIndex::Reset(const std::vector<std::size_t> &lengths, const std::vector<bool> &lines) {
  FHit = Hit{};
  FLength = lengths;
  FLine = lines;
  FTotal = 0;
  FLines = 0;
  std::size_t n = lengths.size();
  FLengthTree.assign(n + 1, 0);
  FLineTree.assign(n + 1, 0);
  // Linear build: each node passes its sum on to its parent.
  for (std::size_t i = 1; i <= n; ++i) {
    FLengthTree[i] += static_cast<long long>(lengths[i - 1]);
    FLineTree[i] += lines[i - 1] ? 1 : 0;
    FTotal += lengths[i - 1];
    FLines += lines[i - 1] ? 1 : 0;
    // i & (~i + 1) is the lowest set bit of i: for i = 6 it is 2, so node 6 passes its sum to node
    // 8.
    std::size_t parent = i + (i & (~i + 1));
    if (parent <= n) {
      FLengthTree[parent] += FLengthTree[i];
      FLineTree[parent] += FLineTree[i];
    }
  }
}

void ParagraphIndex::SetLength(std::size_t i, std::size_t length) {
  if (length == FLength[i])
    return;
  FHit = Hit{};
  Add(FLengthTree, i, static_cast<long long>(length) - static_cast<long long>(FLength[i]));
  FTotal = FTotal - FLength[i] + length;
  FLength[i] = length;
}

std::size_t ParagraphIndex::AtPosition(std::size_t pos) const {
  // A paragraph of length 0 never matches the cached hit.
  if (FHit.Valid && pos >= FHit.Start && pos - FHit.Start < FLength[FHit.Para])
    return FHit.Para;
  const std::size_t para = Search(FLengthTree, pos);
  FHit = {true, para, Prefix(FLengthTree, para)};
  return para;
}

void ParagraphIndex::SetLine(std::size_t i, bool line) {
  if (FLine[i] == line)
    return;
  Add(FLineTree, i, line ? 1 : -1);
  FLines = line ? FLines + 1 : FLines - 1;
  FLine[i] = line;
}

void ParagraphIndex::Add(Tree &tree, std::size_t i, long long delta) {
  // Node k sits one above paragraph i, since node 0 is unused.
  for (std::size_t k = i + 1; k < tree.size(); k += k & (~k + 1))
    tree[k] += delta;
}

std::size_t ParagraphIndex::Prefix(const Tree &tree, std::size_t n) {
  long long sum = 0;
  for (std::size_t k = n; k > 0; k -= k & (~k + 1))
    sum += tree[k];
  return static_cast<std::size_t>(sum);
}

std::size_t ParagraphIndex::Search(const Tree &tree, std::size_t value) const {
  std::size_t pos = 0;
  long long rest = static_cast<long long>(value);
  std::size_t step = 1;
  while (step * 2 < tree.size())
    step *= 2;
  for (; step > 0; step /= 2) {
    // Example with lengths 3, 0, 4 and value 3: step 2 sees node 2 = 3 ≤ 3, so pos becomes 2 and
    // rest 0; step 1 sees node 3 = 4 > 0. The result is paragraph 2, skipping the empty one.
    if (pos + step < tree.size() && tree[pos + step] <= rest) {
      pos += step;
      rest -= tree[pos];
    }
  }
  return pos; // entries 0..pos-1 sum to at most value, so entry pos holds it
}

} // namespace document
