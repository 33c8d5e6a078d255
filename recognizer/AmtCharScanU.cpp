#include "AmtCharScanU.h"

#include <algorithm>
#include <cstring>

#include "Encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

std::size_t AmtNarrowUtf8(std::string_view utf8, std::uint8_t *out,
                          std::vector<std::pair<int, char32_t>> &beyond) {
  const std::size_t size = utf8.size();
  const char *in = utf8.data();
  std::size_t at = 0, count = 0; // never more characters than bytes: count <= at
  while (at < size) {
#if defined(__SSE2__)
    // Sixteen bytes are copied whatever they hold; those from the first non-ASCII byte on are
    // written over by what follows.
    while (at + 16 <= size) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + at));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out + count), block);
      const int high = _mm_movemask_epi8(block);
      const std::size_t ascii =
          high == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
      at += ascii;
      count += ascii;
      if (ascii < 16)
        break;
    }
    // The last few bytes of an ASCII text (a sentence's tail) as the last sixteen, read again,
    // rather than one at a time: while all of it is ASCII each byte lands at its own place. Only
    // where the block reaches back over every byte not yet read.
    if (count == at && at < size && size >= 16 && at + 16 > size) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + size - 16));
      if (_mm_movemask_epi8(block) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + size - 16), block);
        count = at = size;
      }
    }
#endif
    if (at == size)
      break;
    if (static_cast<unsigned char>(in[at]) < 0x80) {
      out[count++] = static_cast<std::uint8_t>(in[at++]);
      continue;
    }
    const char32_t ch = DecodeUtf8Char(utf8, at);
    if (ch >= 255)
      beyond.emplace_back(static_cast<int>(count) + 1, ch);
    out[count++] = static_cast<std::uint8_t>(std::min<char32_t>(ch, 255));
  }
  return count;
}

int AmtFindStarter(const std::uint8_t *bytes, int from, int last, const TAmtStarters &starters) {
  int pos = from;
#if defined(__SSE2__)
  const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
  __m128i s[6];
  for (std::size_t i = 0; i < 6; ++i)
    s[i] = _mm_set1_epi8(static_cast<char>(starters[i]));
  // The last place of a block: its follower lies in the next block and is taken to go on.
  const __m128i lastPlace = _mm_insert_epi16(_mm_setzero_si128(), 0xFF00, 7);
  for (; pos + 15 <= last; pos += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + pos));
    const __m128i offset = _mm_sub_epi8(block, zero);
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, nine), offset);
    const __m128i seps = _mm_or_si128(_mm_cmpeq_epi8(block, s[2]), _mm_cmpeq_epi8(block, s[3]));
    const __m128i skips = _mm_or_si128(_mm_cmpeq_epi8(block, s[4]), _mm_cmpeq_epi8(block, s[5]));
    const __m128i signs = _mm_or_si128(_mm_cmpeq_epi8(block, s[0]), _mm_cmpeq_epi8(block, s[1]));
    // What may follow a sign or separator, moved one place back onto it.
    const __m128i goesOn =
        _mm_or_si128(_mm_srli_si128(_mm_or_si128(_mm_or_si128(digit, seps), skips), 1), lastPlace);
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(digit, skips), _mm_and_si128(_mm_or_si128(signs, seps), goesOn));
    if (const int mask = _mm_movemask_epi8(hit); mask != 0)
      return pos + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  return pos;
}

int AmtFindLastOf(const std::uint8_t *bytes, int from, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  int pos = from;
#if defined(__SSE2__)
  const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
  const __m128i sa = _mm_set1_epi8(static_cast<char>(a)), sb = _mm_set1_epi8(static_cast<char>(b)),
                sc = _mm_set1_epi8(static_cast<char>(c));
  for (; pos >= 16; pos -= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + pos - 15));
    const __m128i offset = _mm_sub_epi8(block, zero);
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, nine), offset);
    const __m128i chars = _mm_or_si128(_mm_cmpeq_epi8(block, sa),
                                       _mm_or_si128(_mm_cmpeq_epi8(block, sb), _mm_cmpeq_epi8(block, sc)));
    if (const int mask = _mm_movemask_epi8(_mm_or_si128(digit, chars)); mask != 0)
      return pos - 15 + (31 - __builtin_clz(static_cast<unsigned>(mask)));
  }
#endif
  for (; pos >= 1; --pos) {
    const std::uint8_t byte = bytes[pos];
    if ((byte >= '0' && byte <= '9') || byte == a || byte == b || byte == c)
      return pos;
  }
  return 0;
}
