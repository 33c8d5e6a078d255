#pragma once
// Writes a story back into the main part it was read from. Only the paragraphs the story changed
// are written anew; every other byte of the part is copied. A changed paragraph keeps its
// element, its properties and everything between its runs (links, fields, revisions, bookmarks,
// comment anchors); a run element whose text or formatting changed is replaced by one run element
// per stretch of the same formatting, each a copy of the old run's properties with only the
// changed ones rewritten, and a picture, note reference or symbol is copied as the element it was.
//
// Where new text goes: into the run element of the character before it, so it takes that run's
// properties and stays inside its link, field result, revision or bookmark; but new text after
// the last character of a link, field result, content control, smart tag or revision goes right
// after that container, so a field stays a field whose result can be updated and an inserted
// revision does not claim text it did not insert.
//
// The reading stays untouched: a save writes from copies of the paragraphs, so every save compares
// the story with the file as it was opened.
#include "document/DocxMap.h"
#include "document/Story.h"
#include "document/WordXml.h"

#include <string>

namespace document {

// How a changed paragraph is written: printed anew from the parsed part, or (where that gives
// the same bytes, see DocxSplice.h) as its original bytes with the changed runs' text spliced in.
enum class ParagraphPrinting { SpliceWherePossible, PrintAnew };

// The main part Xml (as read) with the story's changed paragraphs written anew; Spliced, when
// given, counts the paragraphs written by splicing.
std::string WriteMainPart(const std::string &xml, const WordNames &names, const DocxMap &map, const Story &story,
                          ParagraphPrinting printing = ParagraphPrinting::SpliceWherePossible,
                          std::size_t *spliced = nullptr);
// The end (past the closing tag) of the element that begins at Start in well-formed XML.
std::size_t ElementEnd(const std::string &xml, std::size_t start);

} // namespace document
