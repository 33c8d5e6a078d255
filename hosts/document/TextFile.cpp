/*
 * Turns a file's bytes into lines of characters while remembering each line's terminator and
 * whether a byte-order mark came first. ReadStory hands the lines to a PlainStory, and BytesWith
 * walks the story's live paragraphs back into bytes, giving each one the end recorded for its file
 * line. Open and Save wrap the file I/O, and Open reports other library exceptions as
 * EDocumentError.
 */
#include "document/TextFile.h"

#include "sysutils/AtomicFile.h"
#include "sysutils/Utf8Text.h"
#include "document/DocumentError.h"
#include "document/PlainStory.h"
#include "sysutils/Encoding.h"

namespace document {
TextFile::TextFile(const std::string &fileName, const std::string &bytes) {
  std::string text = bytes;
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    FBom = true;
    text.erase(0, 3);
  }
  std::size_t bad = FindInvalidUtf8(text);
  if (bad != std::string::npos)
    RefuseDocument(fileName, "", "not UTF-8 text (byte " + std::to_string(bad + (FBom ? 3 : 0)) + ")");
  std::u32string chars = Utf8ToU32(text);
  // The story reads cell and row end marks as 13 7, so a 7 in the text is refused.
  if (chars.find(U'\a') != std::u32string::npos)
    RefuseDocument(fileName, "", "the text holds the control character 7");
  std::u32string line;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (c != U'\r' && c != U'\n') {
      line.push_back(c);
      continue;
    }
    // A CR directly followed by LF is one line end, and the LF is skipped; "a\r\nb\n" gives lines
    // "a" and "b" with ends "\r\n" and "\n".
    bool crlf = c == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n';
    FEnds.push_back(crlf ? "\r\n" : c == U'\r' ? "\r" : "\n");
    if (crlf)
      ++i;
    FLines.push_back(std::move(line));
    line.clear();
  }
  // A trailing line without an end gets an empty end, and an empty file still yields one empty
  // line; a file ending in a line break gets no extra empty line.
  if (!line.empty() || FLines.empty()) {
    FLines.push_back(std::move(line));
    FEnds.emplace_back();
  }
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
  for (const Paragraph &p : story.Paragraphs()) {
    if (!p.Live)
      continue;
    out += U32ToUtf8(p.Text);
    // Merged lists the joined lines in order, so the last one supplies the end; a paragraph with
    // no file line (-1) ends with LF.
    int line = p.Merged.empty() ? p.Source : p.Merged.back(); // its end mark is that line's
    out += line >= 0 && static_cast<std::size_t>(line) < FEnds.size() ? FEnds[static_cast<std::size_t>(line)]
                                                                      : "\n";
  }
  return out;
}

void TextFile::Save(const Story &story, const std::string &fileName) const {
  WriteFileAtomically(fileName, BytesWith(story));
}

} // namespace document
