#include "document/TextFile.h"

#include "dataset/AtomicFile.h"
#include "document/DocumentError.h"
#include "document/PlainStory.h"
#include "sysutils/Encoding.h"

namespace document {
namespace {

// The byte offset of the first invalid UTF-8 sequence, or npos.
std::size_t InvalidUtf8At(const std::string &s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size())
      return i;
    if (n >= 2 && c < 0xC2)
      return i; // overlong
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
        return i;
    if (n == 3) {
      unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
      if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0))
        return i; // overlong, surrogate
    }
    if (n == 4) {
      unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
      if ((c == 0xF0 && c1 < 0x90) || c > 0xF4 || (c == 0xF4 && c1 >= 0x90))
        return i;
    }
    i += n;
  }
  return std::string::npos;
}

} // namespace

TextFile::TextFile(const std::string &fileName, const std::string &bytes) {
  std::string text = bytes;
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    FBom = true;
    text.erase(0, 3);
  }
  std::size_t bad = InvalidUtf8At(text);
  if (bad != std::string::npos)
    RefuseDocument(fileName, "", "not UTF-8 text (byte " + std::to_string(bad + (FBom ? 3 : 0)) + ")");
  std::u32string chars = Utf8ToU32(text);
  if (chars.find(U'\a') != std::u32string::npos)
    RefuseDocument(fileName, "", "the text holds the control character 7");
  std::u32string line;
  bool endSeen = false;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (c != U'\r' && c != U'\n') {
      line.push_back(c);
      continue;
    }
    bool crlf = c == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n';
    if (!endSeen)
      FLineEnd = crlf ? "\r\n" : c == U'\r' ? "\r" : "\n";
    endSeen = true;
    if (crlf)
      ++i;
    FLines.push_back(std::move(line));
    line.clear();
  }
  FFinalLineEnd = !chars.empty() && line.empty() && endSeen;
  if (!FFinalLineEnd || FLines.empty())
    FLines.push_back(std::move(line));
}

TextFile TextFile::Open(const std::string &fileName) {
  try {
    return TextFile(fileName, ReadWholeFile(fileName));
  } catch (const EDocumentError &) {
    throw;
  } catch (const Exception &e) {
    throw EDocumentError(e.Message());
  }
}

Story TextFile::ReadStory() const {
  return PlainStory(FLines);
}

std::string TextFile::BytesWith(const Story &story) const {
  std::string out = FBom ? "\xEF\xBB\xBF" : "";
  bool first = true;
  for (const Paragraph &p : story.Paragraphs()) {
    if (!p.Live)
      continue;
    if (!first)
      out += FLineEnd;
    first = false;
    out += U32ToUtf8(p.Text);
  }
  if (FFinalLineEnd)
    out += FLineEnd;
  return out;
}

void TextFile::Save(const Story &story, const std::string &fileName) const {
  WriteFileAtomically(fileName, BytesWith(story));
}

} // namespace document
