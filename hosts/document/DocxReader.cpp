/*
 * Walks a main part's body depth-first and appends one story paragraph for each w:p and one story
 * anchor for each run element that shows text, while DocxMap records the XML node, start offset
 * and anchor range behind each. Tables are flattened into the paragraph list. Each cell gets a
 * document-wide number and a grid column, its last paragraph gets the cell end mark, and a row's
 * last paragraph records the column past the row's end. Complex fields are tracked on the FFields
 * stack so that field code stays hidden. Every recursive step holds a Nesting, which bounds the
 * stack.
 */
#include "document/DocxReader.h"

#include "document/DocumentError.h"
#include "sysutils/Encoding.h"

#include <cstdlib>

namespace document {

DocxReader::DocxReader(const WordNames &names, const DocxStyles &styles, Story &story, DocxMap &map)
    : FNames(names), FStyles(styles), FStory(story), FMap(map) {}

// The destructor does not run when a constructor throws, so the count is undone here before
// refusing.
DocxReader::Nesting::Nesting(int &depth) : FDepth(depth) {
  if (++FDepth > MaxDepth) {
    --FDepth;
    throw EDocumentError("the elements nest deeper than " + std::to_string(MaxDepth) + " levels");
  }
}

// Room for every paragraph and run element under the body, counted in one pass without
// recursion (nesting is only checked by the reading itself): the story and the map are then
// filled in place instead of reallocated through a large document.
void DocxReader::Reserve(pugi::xml_node body) {
  std::size_t paragraphs = 0, runs = 0;
  // Pre-order walk without a stack: go down when there is a child, otherwise climb until some
  // ancestor below body has a next sibling; reaching body ends the walk.
  for (pugi::xml_node n = body.first_child(); n;) {
    if (FNames.Is(n, "p"))
      ++paragraphs;
    else if (FNames.Is(n, "r"))
      ++runs;
    if (pugi::xml_node down = n.first_child()) {
      n = down;
      continue;
    }
    while (n != body && !n.next_sibling())
      n = n.parent();
    n = n == body ? pugi::xml_node() : n.next_sibling();
  }
  // The extra paragraph is the lone end mark ReadBody adds to an empty body; FirstAnchor's extra
  // slot is its closing entry.
  FStory.Paragraphs().reserve(FStory.Paragraphs().size() + paragraphs + 1);
  FStory.Anchors().reserve(FStory.Anchors().size() + runs);
  FMap.Paragraphs.reserve(FMap.Paragraphs.size() + paragraphs);
  FMap.Starts.reserve(FMap.Starts.size() + paragraphs);
  FMap.FirstAnchor.reserve(FMap.FirstAnchor.size() + paragraphs + 1);
  FMap.Anchors.reserve(FMap.Anchors.size() + runs);
}

void DocxReader::ReadBody(pugi::xml_node body) {
  Reserve(body);
  Blocks(body, 0, 0);
  // Closing entry so FirstAnchor[i+1] exists for the last paragraph; paragraphs with 3 and 2
  // anchors give {0, 3, 5}.
  FMap.FirstAnchor.push_back(FMap.Anchors.size());
  if (FStory.Paragraphs().empty())
    FStory.Paragraphs().emplace_back(); // a story has its last mark
}

void DocxReader::Blocks(pugi::xml_node parent, int cell, int column) {
  Nesting nesting(FDepth);
  for (pugi::xml_node c : parent.children()) {
    if (FNames.Is(c, "p"))
      ParagraphElement(c, cell, column);
    else if (FNames.Is(c, "tbl"))
      Table(c);
    else if (FNames.Is(c, "sdt"))
      Blocks(FNames.Child(c, "sdtContent"), cell, column);
    else if (FNames.Is(c, "customXml"))
      Blocks(c, cell, column);
    else if (FNames.IsMc(c, "AlternateContent")) {
      // Only the first mc:Choice is read; mc:Fallback and any later choices are skipped.
      for (pugi::xml_node choice : c.children())
        if (FNames.IsMc(choice, "Choice")) {
          Blocks(choice, cell, column);
          break;
        }
    }
  }
}

void DocxReader::Rows(pugi::xml_node parent, std::vector<pugi::xml_node> &rows) {
  Nesting nesting(FDepth);
  for (pugi::xml_node c : parent.children()) {
    if (FNames.Is(c, "tr"))
      rows.push_back(c);
    else if (FNames.Is(c, "sdt"))
      Rows(FNames.Child(c, "sdtContent"), rows);
    else if (FNames.Is(c, "customXml"))
      Rows(c, rows);
  }
}

void DocxReader::Cells(pugi::xml_node parent, std::vector<pugi::xml_node> &cells) {
  Nesting nesting(FDepth);
  for (pugi::xml_node c : parent.children()) {
    if (FNames.Is(c, "tc"))
      cells.push_back(c);
    else if (FNames.Is(c, "sdt"))
      Cells(FNames.Child(c, "sdtContent"), cells);
    else if (FNames.Is(c, "customXml"))
      Cells(c, cells);
  }
}

void DocxReader::Table(pugi::xml_node table) {
  std::vector<pugi::xml_node> rows;
  Rows(table, rows);
  for (pugi::xml_node row : rows)
    Row(row);
}

namespace {
// Only values from 1 to 999 count; "0", "-2", "abc" or a missing attribute give Fallback.
int IntValue(const WordNames &names, pugi::xml_node element, int fallback) {
  pugi::xml_attribute val = names.Attr(element, "val");
  if (!val)
    return fallback;
  int v = std::atoi(val.value());
  return v > 0 && v < 1000 ? v : fallback;
}
} // namespace

void DocxReader::Row(pugi::xml_node row) {
  // Column counts grid columns before the current cell; a cell's GridColumn is column + 1. With
  // gridBefore 2 and cells spanning 3 and 1, the cells get 3 and 6, and RowEnds gets 7.
  int column = IntValue(FNames, FNames.Child(FNames.Child(row, "trPr"), "gridBefore"), 0);
  std::vector<pugi::xml_node> cells;
  Cells(row, cells);
  // A row with no cells adds nothing, not even a row end.
  if (cells.empty())
    return;
  for (pugi::xml_node tc : cells) {
    // Cell numbers run across the whole document from 1, so Cell 0 means outside any table.
    int cell = ++FCells;
    std::size_t before = FStory.Paragraphs().size();
    Blocks(tc, cell, column + 1);
    auto &paras = FStory.Paragraphs();
    // The last paragraph may belong to a table nested in this cell, which has another cell number;
    // the cell then still needs a mark of its own.
    if (paras.size() == before || paras.back().Cell != cell) {
      // A cell must end with a paragraph; one that does not still has its end mark.
      Paragraph mark;
      mark.Cell = cell;
      mark.GridColumn = column + 1;
      paras.push_back(mark);
    }
    paras.back().End = EndMark::Cell;
    column += IntValue(FNames, FNames.Child(FNames.Child(tc, "tcPr"), "gridSpan"), 1);
  }
  // The row end is stored on the paragraph that carries the row's last cell mark.
  FStory.Paragraphs().back().RowEnds.push_back(column + 1);
}

void DocxReader::ParagraphElement(pugi::xml_node p, int cell, int column) {
  Paragraph para;
  para.Cell = cell;
  para.GridColumn = cell ? column : 0;
  para.Source = static_cast<int>(FMap.Paragraphs.size());
  FMap.Paragraphs.push_back(p);
  FMap.FirstAnchor.push_back(FMap.Anchors.size());
  // offset_debug points at the element name, so one less is its '<'; 0 means the offset is not
  // known.
  FMap.Starts.push_back(p.offset_debug() > 0 ? static_cast<std::size_t>(p.offset_debug()) - 1 : 0);
  pugi::xml_node pPr = FNames.Child(p, "pPr");
  // Kept in a member so RunElement can look up the inherited formatting of each run in this
  // paragraph.
  FParagraphStyle = FNames.Attr(FNames.Child(pPr, "pStyle"), "val").value();
  para.Mark.Direct = ReadRunProps(FNames, FNames.Child(pPr, "rPr"));
  para.Mark.Inherited = FStyles.Inherited(FParagraphStyle, "");
  Inline(p, para, para.Source);
  FStory.Paragraphs().push_back(std::move(para));
}

// Marks the last anchor read inside a container so that text added after it is written after the
// container element rather than inside it. This only happens when that anchor is in this
// paragraph.
void DocxReader::CloseContainer(std::size_t anchorsBefore, pugi::xml_node after, int source) {
  if (FMap.Anchors.size() == anchorsBefore)
    return;
  DocxAnchor &last = FMap.Anchors.back();
  if (last.Paragraph != source)
    return; // a field that ends in another paragraph keeps new text inside
  last.After = after;
  FStory.Anchors().back().ClosesContainer = true;
}

void DocxReader::Inline(pugi::xml_node parent, Paragraph &para, int source) {
  Nesting nesting(FDepth);
  for (pugi::xml_node c : parent.children()) {
    if (FNames.Is(c, "r")) {
      RunElement(c, para, source);
    } else if (FNames.Is(c, "hyperlink") || FNames.Is(c, "ins") || FNames.Is(c, "moveTo") ||
               FNames.Is(c, "smartTag") || FNames.Is(c, "customXml") || FNames.Is(c, "fldSimple") ||
               FNames.Is(c, "dir") || FNames.Is(c, "bdo") || FNames.Is(c, "sdt")) {
      std::size_t before = FMap.Anchors.size();
      Inline(FNames.Is(c, "sdt") ? FNames.Child(c, "sdtContent") : c, para, source);
      CloseContainer(before, c, source);
    } else if (FNames.IsMc(c, "AlternateContent")) {
      for (pugi::xml_node choice : c.children())
        if (FNames.IsMc(choice, "Choice")) {
          Inline(choice, para, source);
          break;
        }
    }
  }
}

// While any begin has not reached its separate, FCodeLevels is above zero and Shown() hides
// content. A separate records where the result's anchors start. An end whose field never separated
// just drops its code level; otherwise, when it is in the paragraph where the field began, the
// result's last anchor closes after this run.
void DocxReader::Field(pugi::xml_node fldChar, pugi::xml_node run, int source) {
  std::string type = FNames.Attr(fldChar, "fldCharType").value();
  if (type == "begin") {
    FFields.push_back({true, 0, source});
    ++FCodeLevels;
  } else if (type == "separate" && !FFields.empty() && FFields.back().InCode) {
    FFields.back().InCode = false;
    FFields.back().AnchorsAtResult = FMap.Anchors.size();
    --FCodeLevels;
  } else if (type == "end" && !FFields.empty()) {
    OpenField field = FFields.back();
    FFields.pop_back();
    if (field.InCode)
      --FCodeLevels;
    else if (field.Source == source)
      CloseContainer(field.AnchorsAtResult, run, source);
  }
}

void DocxReader::RunContent(pugi::xml_node c, std::u32string &text, DocxAnchor &anchor) {
  auto atom = [&](char32_t ch) {
    // The atom's offset is its position in this run's text, taken before the character is
    // appended.
    anchor.Atoms.emplace_back(text.size(), c);
    text.push_back(ch);
  };
  if (FNames.Is(c, "t")) {
    // A control character written into the text (a line feed, a carriage return) shows as a
    // space; only the marks of the story may be 13 or 7.
    for (char32_t ch : Utf8ToU32(c.child_value()))
      text.push_back(ch < 0x20 && ch != U'\t' ? U' ' : ch);
  } else if (FNames.Is(c, "tab") || FNames.Is(c, "ptab"))
    text.push_back(U'\t');
  else if (FNames.Is(c, "cr"))
    text.push_back(U'\v');
  else if (FNames.Is(c, "br")) {
    std::string type = FNames.Attr(c, "type").value();
    // Any other break type, or none, is a line break.
    text.push_back(type == "page" ? U'\f' : type == "column" ? char32_t(14) : U'\v');
  } else if (FNames.Is(c, "noBreakHyphen"))
    text.push_back(char32_t(30));
  else if (FNames.Is(c, "softHyphen"))
    text.push_back(char32_t(31));
  else if (FNames.Is(c, "sym")) {
    // A symbol font's character; codes below 0x20 stand in its private area, as the fonts map them.
    unsigned long code = std::strtoul(FNames.Attr(c, "char").value(), nullptr, 16);
    // Codes below 0x20 or past the Unicode range keep only their low byte under 0xF000: "1F" gives
    // 0xF01F, while "28" stays 0x28.
    atom(static_cast<char32_t>(code < 0x20 || code > 0x10FFFF ? 0xF000 | (code & 0xFF) : code));
  } else if (FNames.Is(c, "drawing") || FNames.Is(c, "pict") || FNames.Is(c, "object"))
    atom(char32_t(1));
  else if (FNames.Is(c, "footnoteReference") || FNames.Is(c, "endnoteReference"))
    atom(char32_t(2));
}

void DocxReader::RunElement(pugi::xml_node r, Paragraph &para, int source) {
  pugi::xml_node rPr = FNames.Child(r, "rPr");
  DocxAnchor anchor;
  anchor.Run = r;
  anchor.Paragraph = source;
  anchor.Direct = ReadRunProps(FNames, rPr);
  std::u32string text;
  // The lambda takes itself so that mc:Choice content recurses. fldChar is handled even while
  // hidden, so nested fields inside code still balance.
  auto each = [&](pugi::xml_node c, auto &self) -> void {
    Nesting nesting(FDepth);
    if (FNames.Is(c, "fldChar"))
      Field(c, r, source);
    else if (FNames.IsMc(c, "AlternateContent")) {
      for (pugi::xml_node choice : c.children())
        if (FNames.IsMc(choice, "Choice")) {
          for (pugi::xml_node inner : choice.children())
            self(inner, self);
          break;
        }
    } else if (Shown())
      RunContent(c, text, anchor);
  };
  for (pugi::xml_node c : r.children())
    each(c, each);
  // A run showing no text, such as one holding only a fldChar or field code, gets neither a story
  // run nor an anchor.
  if (text.empty())
    return;
  // Story and map anchors are pushed together, so one index names both.
  int index = static_cast<int>(FMap.Anchors.size());
  std::string runStyle = FNames.Attr(FNames.Child(rPr, "rStyle"), "val").value();
  // Origin 0 and AfterAnchor false are what RunUnchanged looks for in a run left as read.
  para.Runs.push_back(
      Run{text.size(), anchor.Direct, FStyles.Inherited(FParagraphStyle, runStyle), index, 0, false});
  para.Text += text;
  FStory.Anchors().push_back({text.size(), false});
  FMap.Anchors.push_back(std::move(anchor));
}

} // namespace document
