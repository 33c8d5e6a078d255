#pragma once
// A document's text with its character marks, for comparing what an edit left: a raised
// character as ^c, a character in a font of its own as <Font:c>; paragraph marks as '¶' up to
// the last one, cell and row ends as '|'.
#include "document/Document.h"

#include <string>

// Without fonts, for documents whose text carries fonts from their styles.
inline std::string MarkedText(document::Document &d, bool fonts = true) {
  const auto selection = d.Selection();
  d.EndKey(6, 0);
  const std::size_t end = static_cast<std::size_t>(d.End());
  d.Select(selection.Start, selection.End);
  std::string out;
  for (std::size_t i = 0; i < end; ++i) {
    const document::TextRange one{i, i + 1};
    std::string ch = d.TextOf(one);
    if (ch == "\r")
      ch = "¶";
    else if (ch == "\r\a")
      ch = "|";
    if (d.FontFlagValue(one, document::FontFlag::Superscript) == document::WdTrue)
      ch = "^" + ch;
    const std::string font = fonts ? d.FontName(one) : std::string();
    if (fonts && !font.empty())
      ch = "<" + font + ":" + ch + ">";
    out += ch;
  }
  return out;
}
