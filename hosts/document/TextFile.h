#pragma once
// A plain UTF-8 text file as a document: one paragraph a line. Each line's own end (CR LF, LF, CR,
// or none for a last line without one) and the byte-order mark are kept, so a save writes the file
// back as it was apart from the edits; lines joined by a deletion keep the end of the last one.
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
  std::vector<std::string> FEnds; // each line's end
  bool FBom = false;
};

} // namespace document
