#include "document/DocxSplice.h"

#include "document/DocxWriter.h"
#include "sysutils/Encoding.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace document {

bool RunUnchanged(const DocxAnchor &a, const AnchorInfo &info, const std::vector<RunPiece> &pieces) {
  if (pieces.size() != 1)
    return false;
  const Run &r = *pieces[0].R;
  return r.Origin == 0 && r.Length == info.Length && !r.AfterAnchor && r.Direct == a.Direct;
}

namespace {

bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
         c == '_' || c == '-' || c == '.';
}

// Skips a name at I; false when there is none.
bool SkipName(std::string_view s, std::size_t &i) {
  const std::size_t from = i;
  while (i < s.size() && IsNameChar(s[i]))
    ++i;
  return i > from;
}

// Skips character data (Attribute false) or an attribute value up to its end. The printer writes
// back only the entities &amp; and &lt; and, in character data &gt;, in a value &quot;, and
// escapes > in character data; a value with > or ' or anything else reads back differently.
bool SkipText(std::string_view s, std::size_t &i, bool attribute) {
  const char stop = attribute ? '"' : '<';
  for (; i < s.size() && s[i] != stop; ++i) {
    const char c = s[i];
    if (static_cast<unsigned char>(c) >= 0x20 && c != '&' && c != '>' && c != '\'')
      continue;
    if (static_cast<unsigned char>(c) < 0x20 || c == '>' || (c == '\'' && attribute))
      return false;
    if (c == '&') {
      const std::string_view rest = s.substr(i);
      if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") &&
          !rest.starts_with(attribute ? "&quot;" : "&gt;"))
        return false;
    }
  }
  return true;
}

} // namespace

bool PrintsAsParsed(std::string_view s) {
  bool openTagLast = false; // the last thing read was a start tag (not self-closing)
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      if (!SkipText(s, i, false))
        return false;
      openTagLast = false;
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '/') {
      i += 2;
      if (openTagLast || !SkipName(s, i) || i >= s.size() || s[i] != '>')
        return false; // an empty element printed as a pair of tags, or blanks in the tag
      ++i;
      openTagLast = false;
      continue;
    }
    ++i;
    if (!SkipName(s, i))
      return false; // a comment, instruction, section or declaration
    while (i < s.size() && s[i] == ' ') {
      ++i;
      if (!SkipName(s, i) || s.substr(i, 2) != "=\"")
        return false;
      i += 2;
      if (!SkipText(s, i, true) || i >= s.size())
        return false;
      ++i;
    }
    if (s.substr(i, 2) == "/>") {
      i += 2;
      openTagLast = false;
    } else if (i < s.size() && s[i] == '>') {
      ++i;
      openTagLast = true;
    } else {
      return false;
    }
  }
  return true;
}

namespace {

// Where an element begins in the part it was parsed from; 0 when that is not known.
std::size_t StartOf(pugi::xml_node node) {
  const std::ptrdiff_t name = node.offset_debug();
  return name > 0 ? static_cast<std::size_t>(name) - 1 : 0;
}

// The text of a run element that holds, besides its properties, exactly one text element.
bool IsPlainTextRun(const WordNames &names, pugi::xml_node run) {
  pugi::xml_node c = run.first_child();
  if (c && names.Is(c, "rPr"))
    c = c.next_sibling();
  return c && names.Is(c, "t") && !c.next_sibling();
}

struct Splice {
  std::size_t Start, End; // the old run element
  std::string Written;    // the new one
};

class ParagraphSplicer {
public:
  ParagraphSplicer(const std::string &xml, const WordNames &names, const DocxMap &map, const Paragraph &para,
                   const std::vector<AnchorInfo> &anchors)
      : FXml(xml), FNames(names), FMap(map), FPara(para), FAnchors(anchors) {}

  // The splices, in the order of the part; false when one run cannot be spliced.
  bool Plan(std::vector<Splice> &splices) {
    const auto source = static_cast<std::size_t>(FPara.Source);
    const std::size_t first = FMap.FirstAnchor[source], last = FMap.FirstAnchor[source + 1];
    std::vector<std::vector<RunPiece>> byAnchor(last - first);
    std::size_t offset = 0;
    for (const Run &r : FPara.Runs) {
      if (r.Anchor < 0 || static_cast<std::size_t>(r.Anchor) < first || static_cast<std::size_t>(r.Anchor) >= last)
        return false; // new runs of their own, or text from another paragraph
      byAnchor[static_cast<std::size_t>(r.Anchor) - first].push_back({&r, offset});
      offset += r.Length;
    }
    for (std::size_t k = first; k < last; ++k) {
      const std::vector<RunPiece> &pieces = byAnchor[k - first];
      if (RunUnchanged(FMap.Anchors[k], FAnchors[k], pieces))
        continue;
      Splice s;
      if (!Respell(FMap.Anchors[k], pieces, s) || (!splices.empty() && s.Start < splices.back().End))
        return false;
      splices.push_back(std::move(s));
    }
    return true;
  }

private:
  // The run element written anew with the pieces' text: one element with the old properties
  // and one text element, when the pieces are one stretch of plain text formatted as read.
  bool Respell(const DocxAnchor &a, const std::vector<RunPiece> &pieces, Splice &s) const {
    if (pieces.empty() || !a.Atoms.empty() || !IsPlainTextRun(FNames, a.Run))
      return false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const Run &r = *pieces[i].R;
      if (r.AfterAnchor || !(r.Direct == a.Direct) ||
          (i > 0 && pieces[i - 1].Offset + pieces[i - 1].R->Length != pieces[i].Offset))
        return false;
    }
    const std::size_t from = pieces.front().Offset;
    const std::size_t length = pieces.back().Offset + pieces.back().R->Length - from;
    const std::u32string_view text = std::u32string_view(FPara.Text).substr(from, length);
    if (text.empty() || std::any_of(text.begin(), text.end(), [](char32_t c) { return c < 0x20; }))
      return false;
    s.Start = StartOf(a.Run);
    if (s.Start == 0 || FXml.compare(s.Start, 1, "<") != 0)
      return false;
    s.End = ElementEnd(FXml, s.Start);
    const std::string run = FNames.Name("r"), t = FNames.Name("t");
    s.Written = "<" + run + ">";
    pugi::xml_node rPr = FNames.Child(a.Run, "rPr");
    if (rPr && (rPr.first_child() || rPr.first_attribute())) {
      const std::size_t at = StartOf(rPr);
      if (at <= s.Start)
        return false;
      s.Written.append(FXml, at, ElementEnd(FXml, at) - at);
    }
    s.Written += "<" + t + " xml:space=\"preserve\">";
    AppendEscaped(s.Written, text);
    s.Written += "</" + t + "></" + run + ">";
    return true;
  }

  // Character data as the printer escapes it (no control characters get here).
  static void AppendEscaped(std::string &out, std::u32string_view text) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      if (c != U'&' && c != U'<' && c != U'>')
        continue;
      AppendUtf8(out, text.substr(plain, i - plain));
      out += c == U'&' ? "&amp;" : c == U'<' ? "&lt;" : "&gt;";
      plain = i + 1;
    }
    AppendUtf8(out, text.substr(plain));
  }

  const std::string &FXml;
  const WordNames &FNames;
  const DocxMap &FMap;
  const Paragraph &FPara;
  const std::vector<AnchorInfo> &FAnchors;
};

} // namespace

bool SpliceParagraph(const std::string &xml, std::size_t start, std::size_t end, const WordNames &names,
                     const DocxMap &map, const Paragraph &para, const std::vector<AnchorInfo> &anchors,
                     std::string &out) {
  if (!para.Merged.empty() || para.Source < 0 || end > xml.size() || start >= end ||
      !PrintsAsParsed(std::string_view(xml).substr(start, end - start)))
    return false;
  std::vector<Splice> splices;
  if (!ParagraphSplicer(xml, names, map, para, anchors).Plan(splices))
    return false;
  if (!splices.empty() && (splices.front().Start <= start || splices.back().End > end))
    return false; // not a run inside the element: printing it anew is the safe way
  std::size_t at = start;
  for (const Splice &s : splices) {
    out.append(xml, at, s.Start - at);
    out += s.Written;
    at = s.End;
  }
  out.append(xml, at, end - at);
  return true;
}

} // namespace document
