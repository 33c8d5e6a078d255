#pragma once
// Stories for the document host's tests, written as text: "\r" ends a paragraph, "|" ends a table
// cell (the cell's grid column counts up along the row), "~" ends a paragraph inside a cell and
// "#" ends a row (it follows the row's
// last cell end). "This.\rA|B|#C|D|#End.\r" is a paragraph, a 2 x 2 table and a paragraph.
#include "document/Document.h"
#include "document/Story.h"
#include "sysutils/Encoding.h"

#include <string>

inline document::Story MakeStory(const std::string &utf8) {
  using namespace document;
  Story story;
  Paragraph p;
  int cells = 0, column = 0;
  bool inRow = false;
  auto end = [&](EndMark mark, bool inCell) {
    if (!p.Text.empty())
      p.Runs.push_back(Run{p.Text.size(), {}, {}, -1, -1, false});
    if (inCell) {
      if (!inRow) {
        inRow = true;
        column = 0;
      }
      if (p.Cell == 0)
        p.Cell = ++cells;
      p.GridColumn = column + 1;
    }
    p.End = mark;
    p.Source = static_cast<int>(story.Paragraphs().size());
    story.Paragraphs().push_back(p);
    Paragraph next;
    if (inCell && mark == EndMark::Paragraph) {
      next.Cell = p.Cell;
      next.GridColumn = p.GridColumn;
    }
    if (mark == EndMark::Cell)
      ++column;
    p = next;
  };
  for (char32_t c : Utf8ToU32(utf8)) {
    if (c == U'\r')
      end(EndMark::Paragraph, false);
    else if (c == U'~')
      end(EndMark::Paragraph, true);
    else if (c == U'|')
      end(EndMark::Cell, true);
    else if (c == U'#') {
      story.Paragraphs().back().RowEnds.push_back(column + 1);
      inRow = false;
    } else {
      p.Text.push_back(c);
    }
  }
  story.Finish();
  return story;
}

// The text of a story as Text reads it, with cell and row ends as "|" for readable failures.
inline std::string Shown(const std::string &text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\a') {
      out += "|";
      ++i;
    } else if (text[i] == '\r') {
      out += "\\r";
    } else {
      out += text[i];
    }
  }
  return out;
}

// A story text for MakeStory of a few paragraphs and table rows, drawn from letters that fold
// (a A É é), others (b £ space) and every kind of mark, always ending in a paragraph mark.
template <class Random> std::string RandomStoryText(Random &random) {
  static const char *const letters[] = {"a", "A", "b", "É", "é", "£", " "};
  auto text = [&] {
    std::string t;
    for (int n = static_cast<int>(random() % 7); n > 0; --n)
      t += letters[random() % std::size(letters)];
    return t;
  };
  std::string story;
  for (int blocks = 1 + static_cast<int>(random() % 4); blocks > 0; --blocks) {
    if (random() % 3 != 0) {
      story += text() + "\r";
      continue;
    }
    for (int cells = 1 + static_cast<int>(random() % 3); cells > 0; --cells)
      story += (random() % 4 == 0 ? text() + "~" : std::string()) + text() + "|";
    story += "#";
  }
  return story + text() + "\r";
}
