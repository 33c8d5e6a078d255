#pragma once
// What ties a story read from a .docx main part back to the part's XML, so that a save rewrites
// only the paragraphs that changed: each story paragraph's Source is an index into Paragraphs,
// each run's Anchor an index into Anchors.
#include "document/CharProps.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace document {

struct DocxAnchor {
  pugi::xml_node Run; // the w:r element
  int Paragraph = -1; // the file paragraph (index into DocxMap::Paragraphs) it stands in
  CharProps Direct;   // the formatting the element had when it was read
  // Characters that are an element of their own (a picture, a note reference, a symbol), by
  // offset in the element's text: they are copied, never rewritten from the character.
  std::vector<std::pair<std::size_t, pugi::xml_node>> Atoms;
  pugi::xml_node After; // new text after the last character goes after this node
};

struct DocxMap {
  std::vector<pugi::xml_node> Paragraphs;
  std::vector<std::size_t> Starts; // where each paragraph's element begins in the part
  std::vector<DocxAnchor> Anchors;
  std::vector<std::size_t> FirstAnchor; // the anchors of paragraph i are FirstAnchor[i] to FirstAnchor[i+1]
};

} // namespace document
