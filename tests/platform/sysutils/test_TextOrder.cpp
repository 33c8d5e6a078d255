/*
 * Checks CompareTextIgnoringCase, an order for names written with Latin letters. Case plays no
 * part, and accented letters and ligatures sort with their base letters. An accent only breaks a
 * tie, with the plain letter first.
 */
#include "sysutils/TextOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Reduces any magnitude to -1, 0 or 1, since only the sign of the order is checked.
int Sign(int order) { return order < 0 ? -1 : (order > 0 ? 1 : 0); }

TEST(CompareTextIgnoringCase, CaseOfEveryDataFileLetterPlaysNoPart) {
  struct Case {
    const char *A;
    const char *B;
  };
  const Case cases[] = {
      {"éclat", "Éclat"}, {"ÖRE", "öre"},   {"Straße", "STRAßE"}, {"Œuvre", "œuvre"},
      {"Šilk", "šilk"},   {"Ÿves", "ÿves"}, {"Þór", "þór"},       {"Ærø", "æRØ"},
      {"Zloty", "zLOTY"}, {"", ""},         {"€uro", "€URO"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.A) + " / " + c.B);
    EXPECT_EQ(CompareTextIgnoringCase(c.A, c.B), 0);
    EXPECT_EQ(CompareTextIgnoringCase(c.B, c.A), 0);
  }
}

TEST(CompareTextIgnoringCase, AccentedLettersSortWithTheirBaseLetter) {
  struct Case {
    const char *Less;
    const char *Greater;
  };
  // Æ reads as "ae" and ß as "ss", each placed after the spelled-out form, so Straße falls between
  // Strasse and Strasser. Þ sorts after "th", and € sorts after Zed.
  const Case cases[] = {
      {"Öre", "zed"},         // Ö is an O, not a letter after z
      {"Ore", "Öre"},         // equal letters: the plain one first
      {"öre", "Orf"},         // the base letters decide before the accent
      {"Éclat", "Ecu"},       {"Äpfel", "apple"},  {"Äpfel", "Apple pie"}, {"Ægir", "Aeh"},
      {"Aegir", "Ægir"},      {"Strasse", "Straße"}, {"Straße", "Strasser"}, {"Çedi", "Cent"},
      {"Ñu", "Nv"},           {"Ørsted", "Oz"},     {"ab", "abé"},         {"Zloty", "Žloty"},
      {"Yen", "Ÿen"},         {"Ÿen", "Yeo"},       {"thing", "þing"},     {"Zed", "€"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Less) + " < " + c.Greater);
    EXPECT_EQ(Sign(CompareTextIgnoringCase(c.Less, c.Greater)), -1);
    EXPECT_EQ(Sign(CompareTextIgnoringCase(c.Greater, c.Less)), 1);
  }
}

TEST(CompareTextIgnoringCase, SortsAUnitListAsItsReadersExpect) {
  std::vector<std::string> names = {"zed", "Öre", "Euro", "écu", "Dollar", "Øre", "Ecu", "ångström", "Zloty"};
  // The lambda turns the three-way result into the less-than test that std::stable_sort needs.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string &a, const std::string &b) { return CompareTextIgnoringCase(a, b) < 0; });
  EXPECT_EQ(names, (std::vector<std::string>{"ångström", "Dollar", "Ecu", "écu", "Euro", "Öre", "Øre", "zed",
                                             "Zloty"}));
}

} // namespace
