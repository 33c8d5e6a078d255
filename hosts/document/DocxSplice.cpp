#include "document/DocxSplice.h"

#include "sysutils/Encoding.h"

#include <algorithm>
#include <array>

namespace document {

bool RunUnchanged(const DocxAnchor &a, const AnchorInfo &info, std::span<const RunPiece> pieces) {
  if (pieces.size() != 1)
    return false;
  const Run &r = *pieces[0].R;
  return r.Origin == 0 && r.Length == info.Length && !r.AfterAnchor && r.Direct == a.Direct;
}

namespace {

enum ByteClass : unsigned char {
  Name = 1,      // may stand in a tag or attribute name
  PlainText = 2, // reads back as itself in character data
  PlainValue = 4 // reads back as itself in a double-quoted attribute value
};

constexpr std::array<unsigned char, 256> MakeClasses() {
  std::array<unsigned char, 256> classes{};
  for (int b = 0x20; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool name = b >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == ':' || c == '_' || c == '-' || c == '.';
    const bool text = c != '&' && c != '<' && c != '>';
    classes[static_cast<std::size_t>(b)] = static_cast<unsigned char>(
        (name ? Name : 0) | (text ? PlainText : 0) | (text && c != '"' && c != '\'' ? PlainValue : 0));
  }
  return classes;
}
constexpr std::array<unsigned char, 256> Classes = MakeClasses();

bool Has(char c, ByteClass k) { return (Classes[static_cast<unsigned char>(c)] & k) != 0; }

// Skips a name at I; false when there is none.
bool SkipName(std::string_view s, std::size_t &i) {
  const std::size_t from = i;
  while (i < s.size() && Has(s[i], Name))
    ++i;
  return i > from;
}

// Skips character data (Attribute false) or an attribute value up to its end. The printer writes
// back the entities &amp; and &lt;, in character data &gt;, in a value &quot;; anything else
// (another entity, a control character, > in character data, > or ' in a value) reads back
// differently.
bool SkipText(std::string_view s, std::size_t &i, bool attribute) {
  const ByteClass plain = attribute ? PlainValue : PlainText;
  const char stop = attribute ? '"' : '<';
  const char *const begin = s.data(), *const end = begin + s.size();
  const char *p = begin + i;
  while (p < end) {
    while (p < end && Has(*p, plain)) // the bulk of any text: one look-up a byte
      ++p;
    if (p == end || *p == stop)
      break;
    if (*p != '&')
      return false;
    const std::string_view rest(p, static_cast<std::size_t>(end - p));
    const std::string_view own = attribute ? "&quot;" : "&gt;";
    const std::string_view entity = rest.starts_with("&amp;") ? "&amp;"
                                    : rest.starts_with("&lt;") ? "&lt;"
                                    : rest.starts_with(own)    ? own
                                                               : "";
    if (entity.empty())
      return false;
    p += entity.size();
  }
  i = static_cast<std::size_t>(p - begin);
  return true;
}

// The end of the element at Start in markup PrintedElementEnd accepted, where every < begins a tag
// and every > ends one.
std::size_t EndOfElement(const std::string &xml, std::size_t start) {
  int depth = 0;
  std::size_t i = start;
  while (true) {
    const std::size_t lt = xml.find('<', i), gt = xml.find('>', lt);
    if (gt == std::string::npos)
      return xml.size();
    if (xml[lt + 1] == '/')
      --depth;
    else if (xml[gt - 1] != '/')
      ++depth;
    i = gt + 1;
    if (depth == 0)
      return i;
  }
}

// Where an element begins in the part it was parsed from; 0 when that is not known.
std::size_t StartOf(pugi::xml_node node) {
  const std::ptrdiff_t name = node.offset_debug();
  return name > 0 ? static_cast<std::size_t>(name) - 1 : 0;
}

// Whether a run element holds, besides its properties, exactly one text element.
bool IsPlainTextRun(const WordNames &names, pugi::xml_node run) {
  pugi::xml_node c = run.first_child();
  if (c && names.Is(c, "rPr"))
    c = c.next_sibling();
  return c && names.Is(c, "t") && !c.next_sibling();
}

// Character data as the printer escapes it (no control characters get here). Room for the
// longest form of every character (an entity of five bytes) is made at once and filled in one
// pass; a character beyond ASCII is encoded by the one encoder, what is left over cut off.
void AppendEscaped(std::string &out, std::u32string_view text) {
  const std::size_t at = out.size();
  out.resize(at + text.size() * 5);
  char *p = out.data() + at;
  std::string wide;
  for (const char32_t c : text) {
    if (c >= 0x80) {
      wide.clear();
      AppendUtf8(wide, c);
      p = std::copy(wide.begin(), wide.end(), p);
      continue;
    }
    switch (c) {
    case U'&':
      p = std::copy_n("&amp;", 5, p);
      break;
    case U'<':
      p = std::copy_n("&lt;", 4, p);
      break;
    case U'>':
      p = std::copy_n("&gt;", 4, p);
      break;
    default:
      *p++ = static_cast<char>(c);
    }
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
}

} // namespace

std::size_t PrintedElementEnd(std::string_view s, std::size_t start) {
  bool openTagLast = false; // the last thing read was a start tag (not self-closing)
  int depth = 0;
  std::size_t i = start;
  while (i < s.size()) {
    if (s[i] != '<') {
      if (!SkipText(s, i, false))
        return std::string_view::npos;
      openTagLast = false;
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '/') {
      i += 2;
      if (openTagLast || !SkipName(s, i) || i >= s.size() || s[i] != '>')
        return std::string_view::npos; // an empty element printed as a pair of tags, or blanks in the tag
      ++i;
      openTagLast = false;
      if (--depth == 0)
        return i;
      continue;
    }
    ++i;
    if (!SkipName(s, i))
      return std::string_view::npos; // a comment, instruction, section or declaration
    while (i < s.size() && s[i] == ' ') {
      ++i;
      if (!SkipName(s, i) || s.substr(i, 2) != "=\"")
        return std::string_view::npos;
      i += 2;
      if (!SkipText(s, i, true) || i >= s.size())
        return std::string_view::npos;
      ++i;
    }
    if (s.substr(i, 2) == "/>") {
      i += 2;
      openTagLast = false;
      if (depth == 0)
        return i;
    } else if (i < s.size() && s[i] == '>') {
      ++i;
      openTagLast = true;
      ++depth;
    } else {
      return std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

ParagraphSplicer::ParagraphSplicer(const std::string &xml, const WordNames &names, const DocxMap &map,
                                   const std::vector<AnchorInfo> &anchors)
    : FXml(xml), FNames(names), FMap(map), FAnchors(anchors), FRunOpen("<" + names.Name("r") + ">"),
      FTextOpen("<" + names.Name("t") + " xml:space=\"preserve\">"),
      FClose("</" + names.Name("t") + "></" + names.Name("r") + ">") {}

std::size_t ParagraphSplicer::Write(std::size_t start, const Paragraph &para, std::string &out) {
  constexpr std::size_t none = std::string::npos;
  if (!para.Merged.empty() || para.Source < 0 || start >= FXml.size() || FXml[start] != '<')
    return none;
  const std::size_t end = PrintedElementEnd(FXml, start);
  if (end == none || !Plan(para))
    return none;
  if (!FSplices.empty() && (FSplices.front().Start <= start || FSplices.back().End > end))
    return none; // not a run inside the element: printing it anew is the safe way
  std::size_t at = start;
  for (const Splice &s : FSplices) {
    out.append(FXml, at, s.Start - at);
    AppendRun(s, out);
    at = s.End;
  }
  out.append(FXml, at, end - at);
  return end;
}

// The splices, in the order of the part; false when a run cannot be spliced. The pieces of each
// run element must follow one another, the elements in their order, none left without text.
bool ParagraphSplicer::Plan(const Paragraph &para) {
  FSplices.clear();
  const auto source = static_cast<std::size_t>(para.Source);
  const std::size_t first = FMap.FirstAnchor[source], last = FMap.FirstAnchor[source + 1];
  std::size_t next = first; // the anchor the next group of pieces must belong to
  std::size_t offset = 0;
  for (std::size_t i = 0; i < para.Runs.size();) {
    const int anchor = para.Runs[i].Anchor;
    if (anchor < 0 || static_cast<std::size_t>(anchor) != next)
      return false; // new runs of their own, text from elsewhere, or an element left empty
    FPieces.clear();
    for (; i < para.Runs.size() && para.Runs[i].Anchor == anchor; ++i) {
      FPieces.push_back({&para.Runs[i], offset});
      offset += para.Runs[i].Length;
    }
    const auto k = static_cast<std::size_t>(anchor);
    if (!RunUnchanged(FMap.Anchors[k], FAnchors[k], FPieces) && !Respell(FMap.Anchors[k], FPieces, para))
      return false;
    ++next;
  }
  return next == last;
}

// Plans the run element written anew with the pieces' text: one element with the old
// properties and one text element, when the pieces are one stretch of plain text formatted as
// read.
bool ParagraphSplicer::Respell(const DocxAnchor &a, std::span<const RunPiece> pieces, const Paragraph &para) {
  if (!a.Atoms.empty() || !IsPlainTextRun(FNames, a.Run))
    return false;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Run &r = *pieces[i].R;
    if (r.AfterAnchor || !(r.Direct == a.Direct) ||
        (i > 0 && pieces[i - 1].Offset + pieces[i - 1].R->Length != pieces[i].Offset))
      return false;
  }
  const std::size_t from = pieces.front().Offset;
  const std::size_t length = pieces.back().Offset + pieces.back().R->Length - from;
  Splice s{StartOf(a.Run), 0, 0, 0, std::u32string_view(para.Text).substr(from, length)};
  if (s.Text.empty() || std::any_of(s.Text.begin(), s.Text.end(), [](char32_t c) { return c < 0x20; }))
    return false;
  if (s.Start == 0 || FXml.compare(s.Start, 1, "<") != 0 || (!FSplices.empty() && s.Start < FSplices.back().End))
    return false;
  s.End = EndOfElement(FXml, s.Start);
  pugi::xml_node rPr = FNames.Child(a.Run, "rPr");
  if (rPr && (rPr.first_child() || rPr.first_attribute())) {
    s.PropsStart = StartOf(rPr);
    if (s.PropsStart <= s.Start)
      return false;
    s.PropsEnd = EndOfElement(FXml, s.PropsStart);
  }
  FSplices.push_back(s);
  return true;
}

void ParagraphSplicer::AppendRun(const Splice &s, std::string &out) const {
  out += FRunOpen;
  out.append(FXml, s.PropsStart, s.PropsEnd - s.PropsStart);
  out += FTextOpen;
  AppendEscaped(out, s.Text);
  out += FClose;
}

} // namespace document
