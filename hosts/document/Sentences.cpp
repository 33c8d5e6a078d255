#include "document/Sentences.h"

#include "document/CaseFold.h"

namespace document {
namespace {

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t';
}

bool IsCloser(char32_t c) {
  switch (c) {
  case U'"':
  case U'\'':
  case U')':
  case U']':
  case U'}':
  case 0x2019:
  case 0x201D:
  case 0xBB:
  case 0x203A:
    return true;
  default:
    return false;
  }
}

bool IsTerminator(char32_t c) {
  return c == U'.' || c == U'!' || c == U'?';
}

} // namespace

bool SentenceBeginsAt(std::u32string_view text, std::size_t k) {
  if (k == 0 || k >= text.size())
    return false;
  // Most characters follow no blank: that settles them before the letter classes are asked.
  char32_t next = text[k];
  if (!IsBlank(text[k - 1]) || IsBlank(next) || IsDigit(next) || IsLowerLetter(next))
    return false;
  std::size_t j = k - 1;
  while (j > 0 && IsBlank(text[j]))
    --j;
  while (j > 0 && IsCloser(text[j]))
    --j;
  return IsTerminator(text[j]);
}

// A sentence begins only after a blank: the scans below test that in the loop itself, and ask the
// whole question only there.
std::size_t SentenceStart(std::u32string_view text, std::size_t i) {
  for (std::size_t k = i < text.size() ? i : text.size(); k > 0; --k)
    if (IsBlank(text[k - 1]) && SentenceBeginsAt(text, k))
      return k;
  return 0;
}

std::size_t SentenceEnd(std::u32string_view text, std::size_t i) {
  for (std::size_t k = i + 1; k < text.size(); ++k)
    if (IsBlank(text[k - 1]) && SentenceBeginsAt(text, k))
      return k;
  return text.size();
}

} // namespace document
