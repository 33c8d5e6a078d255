#include "AmtCharScanU.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::size_t AmtAsciiPrefix(const char *bytes, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t block;
    std::memcpy(&block, bytes + i, 8);
    if (block & 0x8080808080808080ULL)
      break;
  }
  while (i < count && static_cast<unsigned char>(bytes[i]) < 0x80)
    ++i;
  return i;
}

void AmtWidenAscii(char32_t *out, const char *bytes, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= count; i += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
    const __m128i lo = _mm_unpacklo_epi8(b, zero), hi = _mm_unpackhi_epi8(b, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi16(lo, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 4), _mm_unpackhi_epi16(lo, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpacklo_epi16(hi, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 12), _mm_unpackhi_epi16(hi, zero));
  }
#endif
  for (; i < count; ++i)
    out[i] = static_cast<unsigned char>(bytes[i]);
}

void AmtNarrowAppend(std::vector<std::uint8_t> &out, const char32_t *chars, std::size_t count) {
  std::size_t i = 0;
  const std::size_t at = out.size();
  out.resize(at + count);
  std::uint8_t *bytes = out.data() + at;
#if defined(__SSE2__)
  // Signed saturation to 16 bits, then unsigned saturation to 8: beyond 255 gives 255.
  for (; i + 16 <= count; i += 16) {
    const auto *block = reinterpret_cast<const __m128i *>(chars + i);
    const __m128i low = _mm_packs_epi32(_mm_loadu_si128(block), _mm_loadu_si128(block + 1));
    const __m128i high = _mm_packs_epi32(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < count; ++i)
    bytes[i] = static_cast<std::uint8_t>(std::min<char32_t>(chars[i], 255));
}

int AmtFindStarter(const std::uint8_t *bytes, int from, int last, const TAmtStarters &starters) {
  int pos = from;
#if defined(__SSE2__)
  const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
  __m128i s[6];
  for (std::size_t i = 0; i < 6; ++i)
    s[i] = _mm_set1_epi8(static_cast<char>(starters[i]));
  // Digits, separators and skip characters of the block at `at`; the result holds the signs.
  const auto classes = [&](const std::uint8_t *at, __m128i &digit, __m128i &seps, __m128i &skips) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    const __m128i offset = _mm_sub_epi8(block, zero);
    digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, nine), offset);
    seps = _mm_or_si128(_mm_cmpeq_epi8(block, s[2]), _mm_cmpeq_epi8(block, s[3]));
    skips = _mm_or_si128(_mm_cmpeq_epi8(block, s[4]), _mm_cmpeq_epi8(block, s[5]));
    return _mm_or_si128(_mm_cmpeq_epi8(block, s[0]), _mm_cmpeq_epi8(block, s[1]));
  };
  for (; pos + 15 <= last; pos += 16) {
    __m128i digit, seps, skips, nextDigit, nextSeps, nextSkips;
    const __m128i signs = classes(bytes + pos, digit, seps, skips);
    classes(bytes + pos + 1, nextDigit, nextSeps, nextSkips);
    const __m128i goesOn = _mm_or_si128(_mm_or_si128(nextDigit, nextSeps), nextSkips);
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(digit, skips), _mm_and_si128(_mm_or_si128(signs, seps), goesOn));
    if (const int mask = _mm_movemask_epi8(hit); mask != 0)
      return pos + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  return pos;
}
