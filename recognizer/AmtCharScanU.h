#pragma once
// Bulk passes over a text for the recognizer, sixteen characters at a time where the processor
// allows: narrowing characters, or UTF-8, to a byte per character, and finding the next place
// where a number can begin; and widening a match's bytes back to characters.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Appends count characters as bytes: a character beyond 254 becomes 255, which begins nothing and
// belongs to no notation, so the bytes can stand for the text in every test the scanner makes.
void AmtNarrowAppend(std::vector<std::uint8_t> &out, const char32_t *chars, std::size_t count);

// The same for UTF-8 read as Utf8ToU32 reads it, into out, which has room for utf8.size() bytes:
// returns the number of characters; each character beyond 254 is added to beyond with its 1-based
// position, so the characters can be made again from the bytes.
std::size_t AmtNarrowUtf8(std::string_view utf8, std::uint8_t *out,
                          std::vector<std::pair<int, char32_t>> &beyond);

// The characters that begin an attempt besides the digits: the two signs, the two separators and
// two skip characters (an unused place may hold any byte: it only begins a few attempts in vain).
using TAmtStarters = std::array<std::uint8_t, 6>;

// The first position from `from` on, at most `last`, that the caller must look at one by one:
// where a digit or a skip character stands, or a sign or separator followed by a digit, separator
// or skip character; a sign or separator in the last place of a block of sixteen, whose follower
// is not looked at here; or, where fewer than sixteen places are left, the first of them.
// Every position before it begins nothing. bytes[last + 1] must be readable.
int AmtFindStarter(const std::uint8_t *bytes, int from, int last, const TAmtStarters &starters);

// The last position from `from` down to 1 that holds a digit or one of the bytes a, b and c; 0
// when there is none. bytes[0] must be readable.
int AmtFindLastOf(const std::uint8_t *bytes, int from, std::uint8_t a, std::uint8_t b, std::uint8_t c);

// Appends to out every position in [low, high) that holds the byte a or b, the highest first.
// bytes[0] to bytes[high - 1] must be readable.
void AmtFindAllBackward(const std::uint8_t *bytes, int low, int high, std::uint8_t a, std::uint8_t b,
                        std::vector<int> &out);

// count bytes widened to characters, for a match of a dozen characters at most as a rule: four at
// a time, without setting up a bulk copy. Reads and writes nothing beyond the count.
inline void AmtWidenShort(const std::uint8_t *in, char32_t *out, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    std::uint32_t four;
    std::memcpy(&four, in + i, sizeof four);
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(four));
    const __m128i chars = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), chars);
  }
#endif
  for (; i < count; ++i)
    out[i] = in[i];
}
