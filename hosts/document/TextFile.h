#pragma once
// A plain UTF-8 text file as a document: one paragraph a line. The file's own line end (CR LF,
// LF or CR, the first one met), its byte-order mark and whether its last line ends are kept, so a
// save writes the file back as it was apart from the edits.
#include "document/Story.h"

#include <string>

namespace document {

class TextFile {
public:
  // EDocumentError naming the file when the bytes are not UTF-8 text.
  TextFile(const std::string &fileName, const std::string &bytes);
  static TextFile Open(const std::string &fileName);
  Story ReadStory() const;
  std::string BytesWith(const Story &story) const;
  void Save(const Story &story, const std::string &fileName) const;

private:
  std::vector<std::u32string> FLines;
  std::string FLineEnd = "\r\n";
  bool FBom = false;
  bool FFinalLineEnd = false;
};

} // namespace document
