#pragma once
// The quick way to write a changed paragraph back: its original bytes with the changed run
// elements' text spliced in. Taken only where the result is exactly what printing the paragraph
// anew from the parsed part gives (DocxWriter), which is the case for the common edit of text
// typed or converted inside runs whose formatting stayed as it was, in a paragraph whose markup
// is written the way the XML printer writes it.
#include "document/DocxMap.h"
#include "document/Story.h"
#include "document/WordXml.h"

#include <span>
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
bool RunUnchanged(const DocxAnchor &a, const AnchorInfo &info, std::span<const RunPiece> pieces);

// The end of the element at Start of Xml when it reads back, parsed as every part is and printed
// raw, to the same bytes: tags with double-quoted attributes after single blanks, no empty
// elements written as a pair of tags, no comments, instructions or sections, only the entities
// the printer writes, no control characters. npos when it does not (or is cut off).
std::size_t PrintedElementEnd(std::string_view xml, std::size_t start);

// Splices the changed paragraphs of one part, reusing its room from one paragraph to the next.
class ParagraphSplicer {
public:
  ParagraphSplicer(const std::string &xml, const WordNames &names, const DocxMap &map,
                   const std::vector<AnchorInfo> &anchors);
  // Appends Para's element (which begins at Start of the part) with its changed runs' text
  // spliced in and returns where the element ends, when that is what printing it anew would
  // give; else returns npos and leaves Out alone.
  std::size_t Write(std::size_t start, const Paragraph &para, std::string &out);

private:
  struct Splice {
    std::size_t Start, End;           // the old run element
    std::size_t PropsStart, PropsEnd; // its properties, copied when they say anything
    std::u32string_view Text;         // the new text
  };
  bool Plan(const Paragraph &para);
  bool Respell(const DocxAnchor &a, std::span<const RunPiece> pieces, const Paragraph &para);
  void AppendRun(const Splice &s, std::string &out) const;

  const std::string &FXml;
  const WordNames &FNames;
  const DocxMap &FMap;
  const std::vector<AnchorInfo> &FAnchors;
  const std::string FRunOpen, FTextOpen, FClose; // "<w:r>", "<w:t xml:space=...>", "</w:t></w:r>"
  std::vector<RunPiece> FPieces;
  std::vector<Splice> FSplices;
};

} // namespace document
