/*
 * Builds the recognizer benchmarks' texts from fixed seeds, so every run sees the same bytes.
 * Number writes one amount in one of eleven notations, and the prose and table generators call it
 * with the notation cycling from 0 to 10. MakeSentences cuts both texts into pieces with SplitInto
 * and interleaves them.
 */
#include "BenchTexts.h"

#include <algorithm>
#include <random>
#include <string_view>

namespace {

// Writes count random digits. The first comes from 1 + digit % 9, so it is 1 to 9 and never 0.
std::string Digits(std::mt19937 &random, int count) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string text;
  for (int i = 0; i < count; ++i)
    text += static_cast<char>('0' + (i == 0 ? 1 + digit(random) % 9 : digit(random)));
  return text;
}

// A number in notation n (0 to 10), '.' as decimal and ',' as thousands separator.
std::string Number(std::mt19937 &random, int n) {
  std::uniform_int_distribution<int> small(1, 4);
  const std::string d = Digits(random, small(random));
  switch (n) {
  case 0:
    return d; // 42
  case 1:
    // The group's first digit is overwritten with 0, which Digits never produces there: d "1" and
    // group "734" give "1,034".
    return d + "," + Digits(random, 3).replace(0, 1, "0"); // 1,034
  case 2:
    return "-" + d + "." + Digits(random, 2); // -3.14
  case 3:
    return d + ",500." + Digits(random, 2); // 12,500.25
  case 4:
    return "." + Digits(random, 2); // .5
  case 5:
    return d + ".5e-" + Digits(random, 1); // 1.5e-3
  case 6:
    return d + "E" + Digits(random, 1); // 15E3
  case 7:
    return d + ".5*10-" + Digits(random, 1); // 1.5*10-3
  case 8:
    return "+" + d + " * 10" + Digits(random, 1); // +15 * 103
  case 9:
    return d + ".25 x 10" + Digits(random, 1); // 2.25 x 105
  default:
    return d + "X10" + Digits(random, 1); // 15X103
  }
}

} // namespace

std::string MakeProseText(std::size_t bytes) {
  static const std::string_view words[] = {
      "the",   "amount",      "of",      "Euro", "was",     "converted", "into",  "pounds",  "and",
      "later", "transferred", "to",      "an",   "account", "which",     "holds", "several", "currencies",
      "for",   "our",         "clients", "in",   "Vienna",  "while",     "rates", "change",  "every",
      "day",   "invoice",     "payment", "é",    "über",    "total"};
  std::mt19937 random(4711);
  std::uniform_int_distribution<std::size_t> word(0, std::size(words) - 1);
  std::uniform_int_distribution<int> punctuation(0, 11);
  std::string text;
  text.reserve(bytes + 200);
  int notation = 0;
  while (text.size() < bytes) {
    std::size_t sentence = 0;
    // Words are added until their lengths plus one reach 95, and the comma's extra byte is not
    // counted, so a number follows about every 100 bytes.
    while (sentence < 95) {
      const std::string_view w = words[word(random)];
      text += w;
      sentence += w.size() + 1;
      const int p = punctuation(random);
      // One word in twelve ends with a comma and one in twelve with a full stop. MakeSentences
      // later splits the prose at these full stops.
      text += p == 0 ? ", " : p == 1 ? ". " : " ";
    }
    text += Number(random, notation);
    notation = (notation + 1) % 11;
    text += " ";
  }
  // Cuts the text to exactly bytes, so the last word or number may end partway.
  text.resize(bytes);
  return text;
}

std::string MakeTableText(std::size_t bytes) {
  std::mt19937 random(815);
  std::string text;
  text.reserve(bytes + 200);
  int notation = 0;
  while (text.size() < bytes) {
    for (int column = 0; column < 8; ++column) {
      text += Number(random, notation);
      // The notation runs on across rows: eight columns against eleven notations, so the second
      // row starts at notation 8.
      notation = (notation + 1) % 11;
      text += column == 7 ? "\r\n" : "\t";
    }
  }
  text.resize(bytes);
  return text;
}

namespace {

// The pieces of text between the ends of separator, each with its separator, until count.
void SplitInto(std::vector<std::string> &out, const std::string &text, std::string_view separator,
               std::size_t count) {
  // Each piece keeps its separator. Text after the last separator is dropped, and out ends with
  // fewer than count pieces if the text runs out first.
  std::size_t from = 0;
  while (out.size() < count) {
    const std::size_t end = text.find(separator, from);
    if (end == std::string::npos)
      return;
    out.emplace_back(text, from, end + separator.size() - from);
    from = end + separator.size();
  }
}

} // namespace

std::vector<std::string> MakeSentences(std::size_t count) {
  // About 90 bytes a prose sentence and a table row: enough text for count / 2 of each.
  const std::size_t bytes = count * 120;
  std::vector<std::string> prose, rows, sentences;
  SplitInto(prose, MakeProseText(bytes), ". ", count / 2);
  // With count 5, this gives 2 prose sentences and 3 rows.
  SplitInto(rows, MakeTableText(bytes), "\r\n", count - count / 2);
  // Alternates prose and rows. Once the shorter list ends, the rest of the longer one follows in
  // order.
  for (std::size_t i = 0; i < std::max(prose.size(), rows.size()); ++i) {
    if (i < prose.size())
      sentences.push_back(std::move(prose[i]));
    if (i < rows.size())
      sentences.push_back(std::move(rows[i]));
  }
  return sentences;
}
