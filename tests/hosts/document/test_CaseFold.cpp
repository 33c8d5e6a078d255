/*
 * Checks the one-character case folding and the letter and word-character tests against tables of
 * Latin, Greek and Cyrillic code points. FoldCase gives each code point's simple lowercase fold,
 * IsLowerLetter says whether it is already a lowercase letter, and IsWordChar accepts letters,
 * digits and underscore while rejecting spaces, punctuation, currency signs and control
 * characters.
 */
#include "document/CaseFold.h"

#include <gtest/gtest.h>

using namespace document;

TEST(CaseFold, FoldsOneToOne) {
  struct Case {
    // Lower is about the input itself: final sigma 0x3C2 is lower yet folds to 0x3C3, and the
    // micro sign 0xB5 folds to 0x3BC without counting as lower.
    char32_t In, Folded;
    bool Lower;
  } const cases[] = {
      {U'A', U'a', false},   {U'z', U'z', true},      {0xC4, 0xE4, false},   {0xE4, 0xE4, true},
      {0xD7, 0xD7, false}, // multiplication sign
      {0xDF, 0xDF, true},  // sharp s stays one character
      {0x178, 0xFF, false},  {0xFF, 0xFF, true},      {0x141, 0x142, false}, {0x142, 0x142, true},
      {0x130, 0x130, false}, // dotted capital I has no simple fold
      {0x3A3, 0x3C3, false}, {0x3C2, 0x3C3, true},    {0x416, 0x436, false}, {0x401, 0x451, false},
      {0xB5, 0x3BC, false},  {0x20AC, 0x20AC, false}, {U'5', U'5', false},   {0xA3, 0xA3, false},
  };
  for (const Case &c : cases) {
    // The code point is printed in hex so a failing row can be found in the table.
    EXPECT_EQ(FoldCase(c.In), c.Folded) << "U+" << std::hex << static_cast<unsigned>(c.In);
    EXPECT_EQ(IsLowerLetter(c.In), c.Lower) << "U+" << std::hex << static_cast<unsigned>(c.In);
  }
}

TEST(CaseFold, WordCharacters) {
  for (char32_t c : {U'a', U'Z', U'0', U'_', char32_t(0xE9), char32_t(0x416)})
    EXPECT_TRUE(IsWordChar(c)) << static_cast<unsigned>(c);
  for (char32_t c : {U' ', U'.', U'\r', char32_t(0xA3), char32_t(0x20AC), char32_t(7)})
    EXPECT_FALSE(IsWordChar(c)) << static_cast<unsigned>(c);
}
