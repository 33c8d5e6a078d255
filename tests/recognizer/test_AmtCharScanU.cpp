// The bulk passes the number scanner makes over a text, against the same passes made one character
// at a time, over random texts of the characters numbers are made of and those around them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "recognizer/AmtCharScanU.h"
#include "sysutils/Encoding.h"

namespace {

// Signs, separators, skip characters, digits, and characters that begin nothing.
constexpr TAmtStarters Starters = {'+', '-', '.', ',', 10, 7};

bool IsDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }
bool IsSkip(std::uint8_t byte) { return byte == Starters[4] || byte == Starters[5]; }
bool IsSep(std::uint8_t byte) { return byte == Starters[2] || byte == Starters[3]; }
bool IsSign(std::uint8_t byte) { return byte == Starters[0] || byte == Starters[1]; }

// Where a number can begin, one character at a time.
bool MustLook(const std::vector<std::uint8_t> &bytes, int pos) {
  const std::uint8_t byte = bytes[static_cast<std::size_t>(pos)];
  const std::uint8_t next = bytes[static_cast<std::size_t>(pos) + 1];
  if (IsDigit(byte) || IsSkip(byte))
    return true;
  return (IsSign(byte) || IsSep(byte)) && (IsDigit(next) || IsSep(next) || IsSkip(next));
}

// bytes[0] and the byte after the last are the ends, as the parser lays out a text.
std::vector<std::uint8_t> RandomBytes(std::mt19937 &random, int length, int numberEvery) {
  static const std::string letters = "abcxyz EX*\t;:()%";
  static const std::string numberish = "0123456789+-.,\n\a";
  std::uniform_int_distribution<int> pick(0, 1 << 20);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length) + 2, 255);
  for (int i = 1; i <= length; ++i) {
    const int roll = pick(random);
    if (roll % numberEvery == 0)
      bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(numberish[static_cast<std::size_t>(roll / 7) % numberish.size()]);
    else if (roll % 29 == 0)
      bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(200 + roll % 55); // beyond ASCII
    else
      bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(letters[static_cast<std::size_t>(roll / 7) % letters.size()]);
  }
  return bytes;
}

TEST(AmtCharScan, FindStarterPassesOverNothingThatCanBeginANumber) {
  std::mt19937 random(20261213);
  int skippedFar = 0;
  for (int round = 0; round < 20000; ++round) {
    const int length = std::uniform_int_distribution<int>(1, 200)(random);
    const int numberEvery = std::uniform_int_distribution<int>(2, 300)(random);
    const std::vector<std::uint8_t> bytes = RandomBytes(random, length, numberEvery);
    const int from = std::uniform_int_distribution<int>(1, length)(random);
    const int found = AmtFindStarter(bytes.data(), from, length, Starters);
    int first = from; // the first place one must look at, length + 1 when there is none
    while (first <= length && !MustLook(bytes, first))
      ++first;
    const std::string text(bytes.begin() + 1, bytes.end() - 1);
    ASSERT_GE(found, from) << "text \"" << text << "\" from " << from;
    ASSERT_LE(found, first) << "text \"" << text << "\" from " << from;
    // Where nothing begins, all but the last few places are passed over in bulk, up to a sign or
    // separator whose follower lies in the next block.
    if (first > length) {
      const std::uint8_t at = bytes[static_cast<std::size_t>(found)];
      ASSERT_TRUE(found > length - 16 || IsSign(at) || IsSep(at))
          << "text \"" << text << "\" from " << from << " found " << found;
      skippedFar += found - from > 32 ? 1 : 0;
    }
  }
  EXPECT_GT(skippedFar, 100); // the texts give the bulk search long stretches to pass over
}

TEST(AmtCharScan, FindAllBackwardListsEveryPlaceOfEitherByteFromTheHighest) {
  std::mt19937 random(1312);
  for (int round = 0; round < 5000; ++round) {
    const int length = std::uniform_int_distribution<int>(0, 120)(random);
    const std::vector<std::uint8_t> bytes = RandomBytes(random, length, 3);
    const int low = std::uniform_int_distribution<int>(0, length + 1)(random);
    const int high = std::uniform_int_distribution<int>(low, length + 2)(random);
    // The two skip characters, or one of them given twice.
    const std::uint8_t a = Starters[4], b = round % 3 == 0 ? a : Starters[5];
    std::vector<int> found{-1}; // appended to what is there
    AmtFindAllBackward(bytes.data(), low, high, a, b, found);
    std::vector<int> expected{-1};
    for (int pos = high - 1; pos >= low; --pos)
      if (bytes[static_cast<std::size_t>(pos)] == a || bytes[static_cast<std::size_t>(pos)] == b)
        expected.push_back(pos);
    ASSERT_EQ(found, expected) << "text \"" << std::string(bytes.begin(), bytes.end()) << "\" in [" << low << ", "
                               << high << ")";
  }
}

TEST(AmtCharScan, NarrowingUtf8KeepsEveryCharacterInItsPlace) {
  // ASCII runs of every length around characters beyond it, invalid bytes and characters beyond
  // 254: each character becomes one byte (beyond 254: 255, noted with its position).
  std::mt19937 random(4711);
  const std::string pieces[] = {"a",    "7",        "Total 1,234.5 kg ", "é",          "中",
                                "\xC3", "\xC3\x28", "\xC0\xAE",          "\xFF",       "\xF0\x9F\x98\x80",
                                "ÿ",    "ߙ",        "\xDF\xBF",          "\xE2\x82", std::string(31, 'x'),
                                std::string(33, '9'), std::string(130, 'y')};
  for (int round = 0; round < 5000; ++round) {
    std::string utf8;
    for (int n = std::uniform_int_distribution<int>(0, 12)(random); n > 0; --n)
      utf8 += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    const std::u32string chars = Utf8ToU32(utf8);
    std::vector<std::uint8_t> out(utf8.size() + 1, 0);
    std::vector<std::pair<int, char32_t>> beyond;
    const std::size_t count = AmtNarrowUtf8(utf8, out.data(), beyond);
    ASSERT_EQ(count, chars.size()) << "text \"" << utf8 << "\"";
    std::vector<std::pair<int, char32_t>> expectedBeyond;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      ASSERT_EQ(out[i], std::min<char32_t>(chars[i], 255)) << "text \"" << utf8 << "\" at " << i;
      if (chars[i] >= 255)
        expectedBeyond.emplace_back(static_cast<int>(i) + 1, chars[i]);
    }
    ASSERT_EQ(beyond, expectedBeyond) << "text \"" << utf8 << "\"";
  }
}

TEST(AmtCharScan, NarrowingUtf8ReadsAWideCharacterAtEveryPlaceOfABlock) {
  // One character beyond ASCII, or an invalid byte, at every position of ASCII texts of every
  // length across the eight-, sixteen- and thirty-two-byte blocks (from 128 bytes on) and the last
  // sixteen read again:
  // the result is Utf8ToU32's, nothing is written beyond the room for the text, and nothing read
  // beyond its end (the bytes after it are wide characters that would change the result).
  struct Case {
    const char *name;
    std::string piece;
  };
  const Case cases[] = {
      {"two bytes", "é"},
      {"two bytes beyond 254", "ߙ"},
      {"three bytes", "中"},
      {"four bytes", "\xF0\x9F\x98\x80"},
      {"a lone lead byte", "\xC3"},
      {"a lead byte before ASCII", "\xC3("},
      {"a truncated three-byte character", "\xE2\x82"},
      {"an overlong form", "\xC0\xAE"},
      {"a byte never in UTF-8", "\xFF"},
      {"a lone continuation byte", "\x80"},
      {"two wide characters in a row", "éü"},
      {"the last character below 255, then 255", "þÿ"},
      {"the first two-byte character", "\xC2\x80"},
      {"a two-byte lead before a lead", "\xC3\xC3\xA9"},
  };
  const std::string after = "\xC3\xA9\xE4\xB8\xAD" "abcdefghijklmnopqrstuvwxyz0123456789\xFF";
  for (const Case &c : cases)
    for (std::size_t length = 0; length <= 170; ++length)
      for (std::size_t at = 0; at <= length; ++at) {
        std::string text(length, 'a');
        for (std::size_t i = 0; i < length; ++i)
          text[i] = static_cast<char>('0' + i % 43);
        text.insert(at, c.piece);
        const std::string stored = text + after;
        const std::string_view utf8(stored.data(), text.size());
        const std::u32string chars = Utf8ToU32(text);
        constexpr std::uint8_t Guard = 0xA5;
        std::vector<std::uint8_t> out(text.size() + 32, Guard);
        std::vector<std::pair<int, char32_t>> beyond;
        const std::size_t count = AmtNarrowUtf8(utf8, out.data(), beyond);
        const std::string where = std::string(c.name) + " at " + std::to_string(at) + " of " +
                                  std::to_string(length) + " ASCII bytes";
        ASSERT_EQ(count, chars.size()) << where;
        std::vector<std::pair<int, char32_t>> expectedBeyond;
        for (std::size_t i = 0; i < chars.size(); ++i) {
          ASSERT_EQ(out[i], std::min<char32_t>(chars[i], 255)) << where << ": character " << i;
          if (chars[i] >= 255)
            expectedBeyond.emplace_back(static_cast<int>(i) + 1, chars[i]);
        }
        ASSERT_EQ(beyond, expectedBeyond) << where;
        for (std::size_t i = text.size(); i < out.size(); ++i)
          ASSERT_EQ(out[i], Guard) << where << ": written beyond the room at " << i;
      }
}

} // namespace
