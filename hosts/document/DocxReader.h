#pragma once
// Reads the main story of a .docx main part into a Story and the DocxMap that ties it to the XML.
//
// What the story holds, in document order:
//   body        := (p | tbl | sdt/sdtContent | customXml | mc:AlternateContent/mc:Choice)*
//   tbl         := tr*  (also inside sdt and customXml); tr := tc*; tc := body
//   p           := pPr? inline*; its end mark is 13, or 13 7 for a cell's last paragraph, and a
//                  row's end mark 13 7 follows its last cell's end mark
//   inline      := r | hyperlink | ins | moveTo | smartTag | customXml | sdt/sdtContent | fldSimple
//                  | dir | bdo | mc:AlternateContent/mc:Choice   (containers are read through)
//                  del and moveFrom are deleted text: not shown; bookmarks, comment ranges and
//                  everything else between runs are not characters and stay where they are
//   r           := rPr? (t | tab 9 | ptab 9 | br 11, page 12, column 14 | cr 11 | noBreakHyphen 30
//                  | softHyphen 31 | sym | drawing, pict, object 1 | footnoteReference,
//                  endnoteReference 2 | fldChar | instrText | ...)*
// A complex field (fldChar begin, code, separate, result, end) shows its result only; a simple
// field shows its runs. Text boxes inside pictures and mc:Fallback content are not part of the
// main story.
#include "document/DocxMap.h"
#include "document/DocxStyles.h"
#include "document/Story.h"
#include "document/WordXml.h"

#include <string>
#include <vector>

namespace document {

class DocxReader {
public:
  DocxReader(const WordNames &names, const DocxStyles &styles, Story &story, DocxMap &map);
  // Reads the body element of the main part's root; EDocumentError (without the file's name)
  // when its elements nest too deeply.
  void ReadBody(pugi::xml_node body);

private:
  void Reserve(pugi::xml_node body);
  void Blocks(pugi::xml_node parent, int cell, int column);
  void Table(pugi::xml_node table);
  void Rows(pugi::xml_node parent, std::vector<pugi::xml_node> &rows);
  void Cells(pugi::xml_node parent, std::vector<pugi::xml_node> &cells);
  void Row(pugi::xml_node row);
  void ParagraphElement(pugi::xml_node p, int cell, int column);
  void Inline(pugi::xml_node parent, Paragraph &para, int source);
  void RunElement(pugi::xml_node r, Paragraph &para, int source);
  void RunContent(pugi::xml_node child, std::u32string &text, DocxAnchor &anchor);
  void Field(pugi::xml_node fldChar, pugi::xml_node run, int source);
  void CloseContainer(std::size_t anchorsBefore, pugi::xml_node after, int source);
  bool Shown() const { return FCodeLevels == 0; }
  // Counts one level of nesting for as long as it lives; a document nested deeper than MaxDepth
  // is refused rather than read with an unbounded stack.
  struct Nesting {
    explicit Nesting(int &depth);
    ~Nesting() { --FDepth; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;
    int &FDepth;
  };
  static constexpr int MaxDepth = 200;

  const WordNames &FNames;
  const DocxStyles &FStyles;
  Story &FStory;
  DocxMap &FMap;
  std::string FParagraphStyle;
  struct OpenField {
    bool InCode;
    std::size_t AnchorsAtResult;
    int Source;
  };
  std::vector<OpenField> FFields;
  int FCodeLevels = 0;
  int FCells = 0;
  int FDepth = 0;
};

} // namespace document
