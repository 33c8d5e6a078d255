#pragma once
// The quick way to write a changed paragraph back: its original bytes with the changed run
// elements' text spliced in. Taken only where the result is exactly what printing the paragraph
// anew from the parsed part gives (DocxWriter), which is the case for the common edit of text
// typed or converted inside runs whose formatting stayed as it was, in a paragraph whose markup
// is written the way the XML printer writes it.
#include "document/DocxMap.h"
#include "document/Story.h"
#include "document/WordXml.h"

#include <string>
#include <string_view>
#include <vector>

namespace document {

// A run of a paragraph and where it starts in the paragraph's text.
struct RunPiece {
  const Run *R;
  std::size_t Offset;
};

// Whether the pieces that came from one file run element are that element's text, whole, with the
// formatting it was read with: then the element is kept as it is.
bool RunUnchanged(const DocxAnchor &a, const AnchorInfo &info, const std::vector<RunPiece> &pieces);

// Whether Markup (an element) reads back, parsed as every part is and printed raw, to the same
// bytes: tags with double-quoted attributes after single blanks, no empty elements written as a
// pair of tags, no comments, instructions or sections, only the entities the printer writes, no
// control characters.
bool PrintsAsParsed(std::string_view markup);

// Appends Para's element (the bytes Start to End of Xml) with its changed runs' text spliced in
// and returns true, when that is what printing it anew would give; else returns false and leaves
// Out alone.
bool SpliceParagraph(const std::string &xml, std::size_t start, std::size_t end, const WordNames &names,
                     const DocxMap &map, const Paragraph &para, const std::vector<AnchorInfo> &anchors,
                     std::string &out);

} // namespace document
