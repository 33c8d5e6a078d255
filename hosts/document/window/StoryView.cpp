#include "document/window/StoryView.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace document {

int PositionMap::ToText(std::size_t pos) const {
  if (FEntries.empty())
    return 0;
  auto it = std::upper_bound(FEntries.begin(), FEntries.end(), pos,
                             [](std::size_t p, const Entry &e) { return p < e.Story; });
  const Entry &e = it == FEntries.begin() ? *it : *(it - 1);
  std::size_t offset = pos < e.Story ? 0 : pos - e.Story;
  return e.Text + static_cast<int>(std::min<std::size_t>(offset, static_cast<std::size_t>(e.Length)));
}

std::size_t PositionMap::ToStory(int pos) const {
  if (FEntries.empty())
    return 0;
  auto it = std::upper_bound(FEntries.begin(), FEntries.end(), pos,
                             [](int p, const Entry &e) { return p < e.Text; });
  const Entry &e = it == FEntries.begin() ? *it : *(it - 1);
  int offset = std::clamp(pos - e.Text, 0, e.Length);
  return e.Story + static_cast<std::size_t>(offset);
}

namespace {

// What a reader sees for each character: control characters become the marks they stand for, one
// character each so that positions stay aligned.
QChar Shown(char32_t c) {
  switch (c) {
  case 11: // line break
  case 12: // page break
  case 14: // column break
    return QChar(QChar::LineSeparator);
  case 1: // a picture or other inline object
    return QChar(0x25A1);
  case 2: // a footnote or endnote reference
    return QChar('*');
  case 30: // non-breaking hyphen
    return QChar(0x2011);
  case 31: // soft hyphen
    return QChar(0x00AD);
  default:
    return c > 0xFFFF ? QChar(0xFFFD) : QChar(static_cast<char16_t>(c));
  }
}

QTextCharFormat FormatOf(const CharProps &props) {
  QTextCharFormat f;
  if (props.Font && !props.Font->empty())
    f.setFontFamilies({QString::fromStdString(*props.Font)});
  f.setFontWeight(props.Bold.value_or(false) ? QFont::Bold : QFont::Normal);
  f.setFontItalic(props.Italic.value_or(false));
  f.setFontUnderline(props.Underline && *props.Underline != "none");
  f.setFontStrikeOut(props.Strike.value_or(false));
  f.setFontCapitalization(props.SmallCaps.value_or(false) ? QFont::SmallCaps : QFont::MixedCase);
  if (props.Vert == VertAlign::Superscript)
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  else if (props.Vert == VertAlign::Subscript)
    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  return f;
}

class Layout {
public:
  Layout(const Story &story, QTextDocument &target) : FStory(story), FCursor(&target) {}

  PositionMap Run() {
    const auto &paras = FStory.Paragraphs();
    for (std::size_t i = 0; i < paras.size();) {
      if (!paras[i].Live)
        ++i;
      else if (paras[i].Cell == 0)
        Body(i++);
      else
        i = Table(i);
    }
    return std::move(FMap);
  }

private:
  const Story &FStory;
  QTextCursor FCursor;
  PositionMap FMap;
  bool FFreshBlock = true; // the cursor stands in an empty block that nothing uses yet

  void Body(std::size_t i) {
    if (!FFreshBlock)
      FCursor.insertBlock();
    FFreshBlock = false;
    Text(i);
  }

  void Text(std::size_t i) {
    const Paragraph &p = FStory.Paragraphs()[i];
    QTextBlockFormat block;
    block.setBottomMargin(p.Cell == 0 ? 6 : 0); // paragraphs apart, as on a page
    FCursor.setBlockFormat(block);
    FMap.Add({FStory.StartOf(i), FCursor.position(), static_cast<int>(p.Text.size())});
    std::size_t at = 0;
    for (const document::Run &run : p.Runs) {
      QString text;
      text.reserve(static_cast<qsizetype>(run.Length));
      for (std::size_t k = at; k < at + run.Length && k < p.Text.size(); ++k)
        text.append(Shown(p.Text[k]));
      FCursor.insertText(text, FormatOf(run.Effective()));
      at += run.Length;
    }
  }

  // The rows of the table starting at paragraph first: each row its cells, each cell its
  // paragraphs. Returns the paragraph after the table.
  std::size_t Table(std::size_t first) {
    const auto &paras = FStory.Paragraphs();
    std::vector<std::vector<std::vector<std::size_t>>> rows(1);
    int cell = 0;
    std::size_t i = first;
    for (; i < paras.size() && (!paras[i].Live || paras[i].Cell != 0); ++i) {
      if (!paras[i].Live)
        continue;
      if (rows.back().empty() || paras[i].Cell != cell)
        rows.back().emplace_back();
      cell = paras[i].Cell;
      rows.back().back().push_back(i);
      if (paras[i].End == EndMark::Cell)
        cell = 0; // the next paragraph starts a cell, even of the same number
      if (!paras[i].RowEnds.empty())
        rows.emplace_back();
    }
    if (rows.back().empty())
      rows.pop_back();
    std::size_t columns = 1;
    for (const auto &row : rows)
      columns = std::max(columns, row.size());
    if (!FFreshBlock)
      FCursor.insertBlock();
    QTextTableFormat format;
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    QTextTable *table = FCursor.insertTable(static_cast<int>(rows.size()), static_cast<int>(columns), format);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        FCursor = table->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition();
        for (std::size_t k = 0; k < rows[r][c].size(); ++k) {
          if (k > 0)
            FCursor.insertBlock();
          Text(rows[r][c][k]);
        }
      }
    FCursor.movePosition(QTextCursor::End); // the empty block after the table
    FFreshBlock = true;
    return i;
  }
};

} // namespace

PositionMap LayOutStory(const Story &story, QTextDocument &target) {
  target.clear();
  return Layout(story, target).Run();
}

} // namespace document
