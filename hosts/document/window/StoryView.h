#pragma once
// The main story laid out for reading: a rich text document with its paragraphs, tables and
// character formatting (font, bold, italic, underline, strike, small caps, superscript and
// subscript), and the map between the story's positions and the text document's.
//
// Every character of a paragraph is one character here, so a selection maps both ways exactly.
// A paragraph's end mark is the end of its block; a row's end mark has no place of its own and
// maps to the end of the row's last paragraph. Cells go into tables row by row in the story's
// order; a table nested in a cell is shown as further rows of the table around it.
#include "document/Story.h"

#include <cstddef>
#include <vector>

class QTextDocument;

namespace document {

class PositionMap {
public:
  struct Entry {
    std::size_t Story = 0; // the paragraph's first position in the story
    int Text = 0;          // its first position in the text document
    int Length = 0;        // its characters
  };
  void Add(Entry entry) { FEntries.push_back(entry); }
  int ToText(std::size_t pos) const;
  std::size_t ToStory(int pos) const;

private:
  std::vector<Entry> FEntries; // in the order of both documents
};

// Fills target with the story; its old contents go.
PositionMap LayOutStory(const Story &story, QTextDocument &target);

} // namespace document
