#include "document/ParagraphIndex.h"

#include <gtest/gtest.h>

#include <random>

using namespace document;

// Checks the index against sums worked out by hand after random edits.
TEST(ParagraphIndex, AgreesWithPlainSumsAfterEdits) {
  std::mt19937 random(7);
  std::vector<std::size_t> lengths(37);
  std::vector<bool> lines(37, true);
  for (auto &l : lengths)
    l = 1 + random() % 9;
  ParagraphIndex index;
  index.Reset(lengths, lines);
  for (int round = 0; round < 200; ++round) {
    std::size_t i = random() % lengths.size();
    if (round % 5 == 0) {
      lengths[i] = 0;
      lines[i] = false;
      index.SetLength(i, 0);
      index.SetLine(i, false);
    } else {
      lengths[i] = 1 + random() % 20;
      lines[i] = true;
      index.SetLength(i, lengths[i]);
      index.SetLine(i, true);
    }
    std::size_t start = 0, line = 0;
    for (std::size_t k = 0; k < lengths.size(); ++k) {
      ASSERT_EQ(index.Start(k), start) << "round " << round << " paragraph " << k;
      ASSERT_EQ(index.LinesBefore(k), line);
      for (std::size_t pos = start; pos < start + lengths[k]; ++pos)
        ASSERT_EQ(index.AtPosition(pos), k);
      if (lines[k]) {
        ASSERT_EQ(index.AtLine(line), k);
      }
      start += lengths[k];
      line += lines[k] ? 1 : 0;
    }
    ASSERT_EQ(index.Total(), start);
    ASSERT_EQ(index.Lines(), line);
  }
}

// The paragraph found last is remembered: queries in any order, each edit (also one that merges a
// paragraph away, or sets a length it already has) followed at once by more queries, always
// answer as the plain sums do.
TEST(ParagraphIndex, RemembersNoStalePlaceAcrossEdits) {
  std::mt19937 random(3);
  std::vector<std::size_t> lengths(23);
  std::vector<bool> lines(23, true);
  for (auto &l : lengths)
    l = 1 + random() % 6;
  ParagraphIndex index;
  index.Reset(lengths, lines);
  auto startOf = [&](std::size_t k) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < k; ++i)
      start += lengths[i];
    return start;
  };
  for (int round = 0; round < 2000; ++round) {
    for (int query = 0; query < 3; ++query) {
      const std::size_t total = startOf(lengths.size());
      const std::size_t pos = random() % total;
      const std::size_t para = index.AtPosition(pos);
      ASSERT_LT(para, lengths.size());
      ASSERT_TRUE(startOf(para) <= pos && pos < startOf(para) + lengths[para])
          << "round " << round << ", position " << pos << " gave paragraph " << para;
      ASSERT_EQ(index.Start(para), startOf(para)) << "round " << round;
      const std::size_t k = random() % lengths.size();
      ASSERT_EQ(index.Start(k), startOf(k)) << "round " << round << ", paragraph " << k;
    }
    const std::size_t i = random() % lengths.size();
    const std::size_t length = round % 7 == 0 ? lengths[i] : random() % 5; // 0 merges it away
    if (length == 0 && startOf(lengths.size()) == lengths[i])
      continue; // the last positions stay
    lengths[i] = length;
    index.SetLength(i, length);
  }
}
