#include "recognizer/AmtCharScanU.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "sysutils/Encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VX_AMT_WIDE_BLOCKS 1
#endif

namespace {

// An accented Latin letter (two bytes of UTF-8, a character below 255) where a block of ASCII
// stops: taken as one byte, so that prose in a European language stays in the block loops; false
// for anything else, which is left to the one-character step. Reads only before size.
inline bool TakeLatin(const char *in, std::size_t size, std::uint8_t *out, std::size_t &at, std::size_t &count) {
  if (at + 1 >= size)
    return false;
  const auto lead = static_cast<unsigned char>(in[at]), next = static_cast<unsigned char>(in[at + 1]);
  if ((lead != 0xC2 && lead != 0xC3) || (next & 0xC0) != 0x80 || (lead == 0xC3 && next == 0xBF))
    return false; // U+00FF, as every character from 255 on, is noted apart
  out[count++] = static_cast<std::uint8_t>((lead & 0x1F) << 6 | (next & 0x3F));
  at += 2;
  return true;
}

#if defined(VX_AMT_WIDE_BLOCKS)
// Thirty-two bytes at a time where the processor has the instructions for it, asked once: the
// build itself assumes no more than sixteen. Only over a stretch long enough to repay setting
// them up: a sentence's few dozen characters are read sixteen at a time.
constexpr std::size_t WideFrom = 128;

// How far ahead of the blocks being read the long passes ask for the text: the processor's own
// prefetching leaves them waiting on loads of a long text (a fifth of the narrowing's time).
constexpr std::size_t ReadAhead = 512;

__attribute__((noinline)) bool WideBlocks() {
  static const bool wide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return wide;
}

// Copies ASCII from in[at] to out[count] thirty-two bytes at a time, and the accented Latin
// letters between (TakeLatin), as far as the blocks go; at and count move on together.
__attribute__((target("avx2"))) void CopyAscii32(const char *in, std::size_t size, std::uint8_t *out,
                                                 std::size_t &atRef, std::size_t &countRef) {
  // In locals: a store through out may alias any byte, the caller's at and count too, which would
  // be stored and loaded again around every block.
  std::size_t at = atRef, count = countRef;
  while (at + 32 <= size) {
    if (at + ReadAhead < size)
      _mm_prefetch(in + at + ReadAhead, _MM_HINT_T0);
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + at));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + count), block); // written over from a wider byte on
    const auto high = static_cast<unsigned>(_mm256_movemask_epi8(block));
    if (high == 0) {
      at += 32;
      count += 32;
      continue;
    }
    const auto ascii = static_cast<std::size_t>(__builtin_ctz(high));
    at += ascii;
    count += ascii;
    if (!TakeLatin(in, size, out, at, count))
      break; // anything else is read one character at a time
  }
  atRef = at;
  countRef = count;
}

// AmtFindStarter over blocks of thirty-two; each byte's follower is read as it is (a second load
// one byte on), so a block's last place needs no guess. True with pos at a place to look at;
// false with pos where fewer than thirty-two bytes are left.
__attribute__((target("avx2"), noinline)) bool FindStarter32(const std::uint8_t *bytes, int &posRef, int last,
                                                   const TAmtStarters &starters) {
  int pos = posRef; // in a register, not stored back at every block
  const __m256i zero = _mm256_set1_epi8('0'), nine = _mm256_set1_epi8(9);
  const __m256i s[6] = {_mm256_set1_epi8(static_cast<char>(starters[0])), _mm256_set1_epi8(static_cast<char>(starters[1])),
                        _mm256_set1_epi8(static_cast<char>(starters[2])), _mm256_set1_epi8(static_cast<char>(starters[3])),
                        _mm256_set1_epi8(static_cast<char>(starters[4])), _mm256_set1_epi8(static_cast<char>(starters[5]))};
// Written out, not as helpers: a helper taking these registers would need the instructions too.
#define VX_AMT_DIGITS(block)                                                                        \
  _mm256_cmpeq_epi8(_mm256_min_epu8(_mm256_sub_epi8(block, zero), nine), _mm256_sub_epi8(block, zero))
#define VX_AMT_EITHER(block, a, b) _mm256_or_si256(_mm256_cmpeq_epi8(block, a), _mm256_cmpeq_epi8(block, b))
  for (; pos + 31 <= last; pos += 32) { // bytes[pos + 32] is at most bytes[last + 1]
    if (pos + static_cast<int>(ReadAhead) < last)
      _mm_prefetch(reinterpret_cast<const char *>(bytes + pos + ReadAhead), _MM_HINT_T0);
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + pos));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + pos + 1));
    const __m256i skips = VX_AMT_EITHER(block, s[4], s[5]);
    const __m256i goesOn = _mm256_or_si256(_mm256_or_si256(VX_AMT_DIGITS(next), VX_AMT_EITHER(next, s[2], s[3])),
                                           VX_AMT_EITHER(next, s[4], s[5]));
    const __m256i signOrSep = _mm256_or_si256(VX_AMT_EITHER(block, s[0], s[1]), VX_AMT_EITHER(block, s[2], s[3]));
    const __m256i hit =
        _mm256_or_si256(_mm256_or_si256(VX_AMT_DIGITS(block), skips), _mm256_and_si256(signOrSep, goesOn));
    if (const int mask = _mm256_movemask_epi8(hit); mask != 0) {
      posRef = pos + __builtin_ctz(static_cast<unsigned>(mask));
      return true;
    }
  }
  posRef = pos;
  return false;
#undef VX_AMT_DIGITS
#undef VX_AMT_EITHER
}
#endif

} // namespace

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

namespace {

// Copies ASCII from in[at] to out[count] while eight bytes at a time are ASCII, then up to the
// first byte beyond it in the next eight; at and count move on together. Reads nothing at or
// beyond size, and writes no further than out[count + (size - at)), the room left.
inline void CopyAscii8(const char *in, std::size_t size, std::uint8_t *out, std::size_t &at, std::size_t &count) {
  constexpr std::uint64_t High = 0x8080808080808080u;
  while (at + 8 <= size) {
    std::uint64_t eight;
    std::memcpy(&eight, in + at, sizeof eight);
    std::memcpy(out + count, &eight, sizeof eight); // bytes from the first one beyond ASCII on are written over
    const std::uint64_t high = eight & High;
    if (high != 0) {
      // The first byte in memory is the lowest on a little-endian machine, the highest otherwise.
      const int bit = std::endian::native == std::endian::little ? __builtin_ctzll(high) : __builtin_clzll(high);
      const auto ascii = static_cast<std::size_t>(bit / 8);
      at += ascii;
      count += ascii;
      return;
    }
    at += 8;
    count += 8;
  }
}

template <bool Wide>
std::size_t NarrowUtf8(std::string_view utf8, std::uint8_t *out, std::vector<std::pair<int, char32_t>> &beyond) {
  const std::size_t size = utf8.size();
  const char *in = utf8.data();
  std::size_t at = 0, count = 0; // never more characters than bytes: count <= at
  while (at < size) {
#if defined(VX_AMT_WIDE_BLOCKS)
    if constexpr (Wide)
      CopyAscii32(in, size, out, at, count);
#endif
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
      if (ascii < 16 && !TakeLatin(in, size, out, at, count))
        break;
    }
    // The last few bytes of a sentence as the last sixteen, read again, rather than a few at a
    // time: when all sixteen are ASCII, those already read were copied a byte each, so the block
    // lands where they did, however many characters before them were wider.
    if (at < size && size >= 16 && at + 16 > size) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + size - 16));
      if (_mm_movemask_epi8(block) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + count - (at - (size - 16))), block);
        count += size - at;
        break;
      }
    }
#endif
    if (at == size) // the blocks took a letter at the very end
      break;
    // Short of a block (the blocks stop only at a byte beyond ASCII): eight bytes, then one.
    if (static_cast<unsigned char>(in[at]) < 0x80) {
      CopyAscii8(in, size, out, at, count);
      while (at < size && static_cast<unsigned char>(in[at]) < 0x80)
        out[count++] = static_cast<std::uint8_t>(in[at++]);
      if (at == size)
        break;
    }
    // Latin letters with accents are two bytes, read here; anything else, and every invalid
    // sequence, as Utf8ToU32 reads it.
    const auto lead = static_cast<unsigned char>(in[at]);
    char32_t ch = 0;
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < size && (static_cast<unsigned char>(in[at + 1]) & 0xC0) == 0x80) {
      ch = static_cast<char32_t>((lead & 0x1F) << 6 | (static_cast<unsigned char>(in[at + 1]) & 0x3F));
      at += 2;
    } else {
      ch = DecodeUtf8Char(utf8, at);
    }
    if (ch >= 255)
      beyond.emplace_back(static_cast<int>(count) + 1, ch);
    out[count++] = static_cast<std::uint8_t>(std::min<char32_t>(ch, 255));
  }
  return count;
}

} // namespace

std::size_t AmtNarrowUtf8(std::string_view utf8, std::uint8_t *out,
                          std::vector<std::pair<int, char32_t>> &beyond) {
#if defined(VX_AMT_WIDE_BLOCKS)
  if (utf8.size() >= WideFrom && WideBlocks())
    return NarrowUtf8<true>(utf8, out, beyond);
#endif
  return NarrowUtf8<false>(utf8, out, beyond);
}

int AmtFindStarter(const std::uint8_t *bytes, int from, int last, const TAmtStarters &starters) {
  int pos = from;
#if defined(VX_AMT_WIDE_BLOCKS)
  if (last - pos >= static_cast<int>(WideFrom) && WideBlocks() && FindStarter32(bytes, pos, last, starters))
    return pos;
#endif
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

void AmtFindAllBackward(const std::uint8_t *bytes, int low, int high, std::uint8_t a, std::uint8_t b,
                        std::vector<int> &out) {
  int end = high; // positions below it are still to be looked at
#if defined(__SSE2__)
  const __m128i sa = _mm_set1_epi8(static_cast<char>(a)), sb = _mm_set1_epi8(static_cast<char>(b));
  // The sixteen bytes below end (from 0, when fewer are left); places outside [low, end) are left
  // out of the mask. Every byte from 0 to high - 1 is readable.
  while (end > low && high >= 16) {
    const int start = std::max(end - 16, 0);
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + start));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, sa), _mm_cmpeq_epi8(block, sb))));
    mask &= (1u << (end - start)) - 1;
    if (start < low)
      mask &= ~((1u << (low - start)) - 1);
    while (mask != 0) {
      const int bit = 31 - __builtin_clz(mask);
      out.push_back(start + bit);
      mask &= ~(1u << bit);
    }
    end = start;
  }
#endif
  for (int pos = end - 1; pos >= low; --pos)
    if (bytes[pos] == a || bytes[pos] == b)
      out.push_back(pos);
}
