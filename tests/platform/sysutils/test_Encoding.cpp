/*
 * Tests the text conversions between Windows-1252 bytes, UTF-8 and UTF-32. These include
 * Cp1252ToUtf8 and Utf8ToCp1252 with their check IsCp1252Representable, Utf8ToU32 and U32ToUtf8,
 * and the pieces AppendBytesAsChars, DecodeUtf8Char and AppendUtf8, each checked against the whole
 * conversions. Every byte from 0x00 to 0xFF must survive a round trip through UTF-8. Text that
 * Windows-1252 cannot hold raises EEncodingError naming the character or byte position, and
 * invalid UTF-8 read into UTF-32 becomes U+FFFD. Several tests vary the ASCII run lengths, because
 * ASCII is handled in blocks.
 */
#include "sysutils/Encoding.h"

#include "sysutils/Exceptions.h"

#include <gtest/gtest.h>

#include "../../support/Raises.h"

TEST(Cp1252ToUtf8, MapsEveryByte) {
  struct Case {
    unsigned char byte;
    const char *utf8;
  };
  // Bytes with no Windows-1252 character, such as 0x81, map to two-byte UTF-8 forms instead of
  // being refused, which the round trip test below relies on.
  const Case cases[] = {
      {'A', "A"},         {0x00, std::string(1, '\0').c_str()},
      {0x80, "€"},        {0x81, "\xC2\x81"},
      {0x82, "‚"},        {0x83, "ƒ"},
      {0x8A, "Š"},        {0x8C, "Œ"},
      {0x8D, "\xC2\x8D"}, {0x8E, "Ž"},
      {0x8F, "\xC2\x8F"}, {0x90, "\xC2\x90"},
      {0x91, "‘"},        {0x96, "–"},
      {0x97, "—"},        {0x99, "™"},
      {0x9C, "œ"},        {0x9D, "\xC2\x9D"},
      {0x9E, "ž"},        {0x9F, "Ÿ"},
      {0xA0, "\xC2\xA0"}, {0xA3, "£"},
      {0xE9, "é"},        {0xFF, "ÿ"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "byte " << int(c.byte));
    const std::string byte(1, static_cast<char>(c.byte));
    // For byte 0 the expected string is the one-byte input itself, since a null byte cannot be
    // compared through a C string.
    EXPECT_EQ(Cp1252ToUtf8(byte), c.byte == 0 ? byte : std::string(c.utf8));
  }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  // All 256 bytes go out to UTF-8 and back; the UTF-8 must be representable and must give back the
  // exact bytes.
  const std::string text = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsCp1252Representable(text));
  EXPECT_EQ(Utf8ToCp1252(text), all);
}

TEST(Utf8ToCp1252, ConvertsMixedText) {
  // The literal is split after \xA3 so that the following '1' is not read as a further hex digit
  // of that escape.
  EXPECT_EQ(Utf8ToCp1252("Price: 12 € or £10 – café"), "Price: 12 \x80 or \xA3"
                                                       "10 \x96 caf\xE9");
  EXPECT_EQ(Utf8ToCp1252(""), "");
  const std::string longAscii(1000, 'x');
  // Long ASCII runs on both sides of one non-ASCII character check that it lands at the right
  // place between them.
  EXPECT_EQ(Utf8ToCp1252(longAscii + "é" + longAscii), longAscii + "\xE9" + longAscii);
}

TEST(Utf8ToCp1252, RefusesWhatWindows1252CannotHold) {
  struct Case {
    const char *text;
    const char *message;
  };
  // The rows cover characters outside Windows-1252 and malformed UTF-8. U+0080 is refused even
  // though byte 0x80 exists. The malformed cases are a lone high byte, a truncated sequence, an
  // overlong form and an encoded surrogate, each reported at the position of its first byte.
  const Case cases[] = {
      {"abc中", "Character U+4E2D cannot be stored in a Windows-1252 text"},
      {"\xC2\x80", "Character U+0080 cannot be stored in a Windows-1252 text"},
      {"\xF0\x9F\x98\x80", "Character U+1F600 cannot be stored in a Windows-1252 text"},
      {"Ā", "Character U+0100 cannot be stored in a Windows-1252 text"},
      {"ab\xFF", "Invalid UTF-8 byte at position 2 cannot be stored in a Windows-1252 text"},
      {"\xC3", "Invalid UTF-8 byte at position 0 cannot be stored in a Windows-1252 text"},
      {"\xC0\xAF", "Invalid UTF-8 byte at position 0 cannot be stored in a Windows-1252 text"},
      {"\xED\xA0\x80", "Invalid UTF-8 byte at position 0 cannot be stored in a Windows-1252 text"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    // IsCp1252Representable must also reject each text that Utf8ToCp1252 raises on.
    EXPECT_FALSE(IsCp1252Representable(c.text));
    EXPECT_TRUE(Raises<EEncodingError>([&] { Utf8ToCp1252(c.text); }, c.message));
  }
}

TEST(Utf8ToU32, CountsCharactersAndReplacesInvalidBytes) {
  struct Case {
    const char *text;
    std::u32string expected;
  };
  // In each invalid row the number of U+FFFD equals the number of bytes, so a broken sequence
  // never swallows the bytes after its first.
  const Case cases[] = {
      {"", U""},
      {"abc", U"abc"},
      {"1 234,5 €", U"1 234,5 €"},
      {"中文", U"中文"},
      {"😀x", U"😀x"},
      {"a\x80"
       "b",
       U"a\uFFFDb"},                                     // stray continuation byte
      {"\xC3", U"\uFFFD"},                               // truncated sequence
      {"\xE2\x82", U"\uFFFD\uFFFD"},                     // truncated three-byte sequence, byte by byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8ToU32(c.text), c.expected);
  }
}

TEST(U32ToUtf8, EncodesAndReplacesImpossibleCharacters) {
  EXPECT_EQ(U32ToUtf8(U"a€😀中"), "a€😀中");
  // A surrogate and a number past U+10FFFF have no UTF-8 form, so each comes out as the three
  // bytes of U+FFFD.
  EXPECT_EQ(U32ToUtf8(std::u32string{0xD800}), "\xEF\xBF\xBD");
  EXPECT_EQ(U32ToUtf8(std::u32string{0x110000}), "\xEF\xBF\xBD");
  const std::string text = "Größe: 5 µm – ok";
  EXPECT_EQ(U32ToUtf8(Utf8ToU32(text)), text);
}

// ASCII runs are converted in blocks; the characters around and between them must come out in
// place, whatever the run lengths, including runs that end inside a block.
TEST(Utf8ToU32, MixedAsciiAndNonAsciiRunsOfEveryLength) {
  struct Case {
    std::size_t asciiRun;
    const char *between;
    std::u32string betweenChars;
  };
  // The run lengths sit at and around 16 and 256, so the runs end just before, at and after those
  // lengths.
  const Case cases[] = {
      {1, "é", U"é"},         {15, "€", U"€"},          {16, "😀", U"😀"},
      {17, "\xFF", U"\uFFFD"}, {255, "中", U"中"},        {256, "\xC3", U"\uFFFD"},
      {257, "ü", U"ü"},        {1000, "\x80", U"\uFFFD"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "run " << c.asciiRun << " then " << c.between);
    std::string ascii;
    for (std::size_t i = 0; i < c.asciiRun; ++i)
      ascii += static_cast<char>('!' + i % 90);
    const std::u32string asciiChars(ascii.begin(), ascii.end());
    const std::u32string converted = Utf8ToU32(ascii + c.between + ascii + c.between + "x");
    EXPECT_EQ(converted, asciiChars + c.betweenChars + asciiChars + c.betweenChars + U"x");
    // Rows whose middle decodes to U+FFFD cannot round trip, because the original bytes are lost.
    if (c.betweenChars != U"\uFFFD") {
      EXPECT_EQ(U32ToUtf8(converted), ascii + c.between + ascii + c.between + "x");
    }
  }
}

// The pieces of the conversion, put together by a caller, read a text exactly as Utf8ToU32 does.
TEST(Utf8ToU32, ItsPiecesReadTheTextAsTheWhole) {
  // The texts cover empty input, pure ASCII, valid and broken sequences mixed together, and a long
  // run before a surrogate.
  const std::string texts[] = {"", "plain ascii text of more than sixteen bytes",
                               "é1,5 €\xC3"
                               "7\xE2\x82 😀 \x80\xFF 中",
                               std::string(300, 'a') + "\xED\xA0\x80" + std::string(17, 'b')};
  for (const std::string &text : texts) {
    SCOPED_TRACE(text);
    std::u32string chars;
    std::size_t pos = 0;
    // This loop works the way a caller would: it copies each ASCII run with AppendBytesAsChars,
    // then reads one character with DecodeUtf8Char, which moves pos past what it read.
    while (pos < text.size()) {
      std::size_t run = 0;
      while (pos + run < text.size() && static_cast<unsigned char>(text[pos + run]) < 0x80)
        ++run;
      AppendBytesAsChars(chars, std::string_view(text).substr(pos, run));
      pos += run;
      if (pos < text.size())
        chars += DecodeUtf8Char(text, pos);
    }
    EXPECT_EQ(chars, Utf8ToU32(text));
  }
}

TEST(AppendBytesAsChars, AppendsEveryByteAsItsOwnNumber) {
  std::string bytes;
  for (int b = 0; b < 256; ++b)
    bytes += static_cast<char>(b);
  std::u32string out = U"head";
  // The input holds every byte twice, and each must come out as the char32_t of the same number, 0
  // to 255, after the four characters already there.
  AppendBytesAsChars(out, bytes + bytes);
  ASSERT_EQ(out.size(), 4u + 512u);
  EXPECT_EQ(out.substr(0, 4), U"head");
  for (std::size_t i = 0; i < 512; ++i)
    ASSERT_EQ(out[4 + i], static_cast<char32_t>(i % 256)) << "at " << i;
}

// A text appended at once comes out as its characters appended one by one: each kind of
// character (one to four bytes, a surrogate, numbers beyond the code range, one with the top
// bit set) at every place of ASCII runs around the eight characters narrowed at a time, after
// what the string already holds.
TEST(AppendUtf8, ATextIsItsCharactersOneByOne) {
  // 0xD800 and 0x110000 have no UTF-8 form, and 0x80000041 sets the top bit, so appending the
  // whole text must treat them exactly as appending one character at a time does.
  const char32_t others[] = {U'é', U'€', U'中', U'😀', 0xD800, 0x110000, 0x80000041};
  for (char32_t other : others)
    for (std::size_t length = 0; length <= 20; ++length)
      for (std::size_t at = 0; at <= length; ++at) {
        std::u32string text;
        for (std::size_t i = 0; i < length; ++i)
          text += static_cast<char32_t>('a' + i % 26);
        text.insert(at, 1, other);
        text += U"z";
        // The other character also goes first and 'z' last, so no text starts with an ASCII run.
        text.insert(0, 1, other);
        // Both strings start with "kept" to show that appending keeps what the string already
        // held.
        std::string whole = "kept", oneByOne = "kept";
        AppendUtf8(whole, text);
        for (char32_t c : text)
          AppendUtf8(oneByOne, c);
        EXPECT_EQ(whole, oneByOne) << "U+" << std::hex << static_cast<unsigned>(other) << std::dec << " at " << at
                                   << " of " << length;
      }
  // Pure ASCII of every length up to 40 covers runs shorter than, equal to and longer than the
  // eight characters narrowed at a time.
  for (std::size_t length = 0; length <= 40; ++length) {
    const std::u32string ascii(length, U'q');
    std::string whole = "x";
    AppendUtf8(whole, ascii);
    EXPECT_EQ(whole, "x" + std::string(length, 'q')) << length;
  }
}
