#include "document/DocxWriter.h"

#include "document/DocxSplice.h"

#include "sysutils/Encoding.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace document {

std::size_t ElementEnd(const std::string &xml, std::size_t start) {
  int depth = 0;
  std::size_t i = start;
  while (i < xml.size()) {
    if (xml[i] != '<') {
      i = xml.find('<', i);
      if (i == std::string::npos)
        break;
      continue;
    }
    auto skipTo = [&](const char *end, std::size_t len) {
      std::size_t at = xml.find(end, i);
      i = at == std::string::npos ? xml.size() : at + len;
    };
    if (xml.compare(i, 4, "<!--") == 0)
      skipTo("-->", 3);
    else if (xml.compare(i, 9, "<![CDATA[") == 0)
      skipTo("]]>", 3);
    else if (xml.compare(i, 2, "<?") == 0)
      skipTo("?>", 2);
    else {
      bool closing = i + 1 < xml.size() && xml[i + 1] == '/';
      std::size_t j = i + 1;
      char quote = 0;
      for (; j < xml.size(); ++j) {
        char c = xml[j];
        if (quote) {
          if (c == quote)
            quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      bool selfClosing = xml[j - 1] == '/';
      if (closing)
        --depth;
      else if (!selfClosing)
        ++depth;
      i = j + 1;
      if (depth == 0)
        return i;
    }
  }
  return xml.size();
}

namespace {

// A character written as an element of its own (a tab, a break, a special hyphen), or one that
// stood for an object no longer in the file (1, 2) and is left out.
bool IsElementChar(char32_t c) {
  return c == U'\t' || c == U'\v' || c == U'\f' || c == 14 || c == 30 || c == 31 || c == 1 || c == 2;
}

// Collects what pugixml prints straight into the part being written.
class StringWriter : public pugi::xml_writer {
public:
  explicit StringWriter(std::string &out) : FOut(out) {}
  void write(const void *data, std::size_t size) override { FOut.append(static_cast<const char *>(data), size); }

private:
  std::string &FOut;
};

class ParagraphWriter {
public:
  ParagraphWriter(const WordNames &names, const DocxMap &map, const Paragraph &para,
                  const std::vector<AnchorInfo> &anchors)
      : FNames(names), FMap(map), FPara(para), FAnchors(anchors) {}

  // Appends the paragraph's new element to out.
  void Write(std::string &out) {
    pugi::xml_node original = FMap.Paragraphs[static_cast<std::size_t>(FPara.Source)];
    FRoot = FScratch.append_copy(original);
    Pair(original, FRoot);
    for (int m : FPara.Merged) {
      for (pugi::xml_node child : FMap.Paragraphs[static_cast<std::size_t>(m)].children()) {
        if (FNames.Is(child, "pPr"))
          continue;
        Pair(child, FRoot.append_copy(child));
      }
    }
    std::sort(FCopies.begin(), FCopies.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    if (!FPara.Merged.empty())
      TakeLastProperties();
    RewriteRuns();
    StringWriter writer(out);
    FRoot.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  }

private:
  // Pairs every node of the original with its copy, walking both trees side by side without
  // recursion, since what a paragraph holds (a drawing) may nest deeply.
  // The pairs are sorted by the original once all are made, and looked up by halving.
  void Pair(pugi::xml_node original, pugi::xml_node copy) {
    FStack.assign(1, {original, copy});
    while (!FStack.empty()) {
      auto [o, c] = FStack.back();
      FStack.pop_back();
      FCopies.emplace_back(o.internal_object(), c);
      for (pugi::xml_node oc = o.first_child(), cc = c.first_child(); oc && cc;
           oc = oc.next_sibling(), cc = cc.next_sibling())
        FStack.emplace_back(oc, cc);
    }
  }
  pugi::xml_node CopyOf(pugi::xml_node original) const {
    const void *key = original.internal_object();
    auto it = std::lower_bound(FCopies.begin(), FCopies.end(), key,
                               [](const auto &pair, const void *k) { return pair.first < k; });
    return it == FCopies.end() || it->first != key ? pugi::xml_node() : it->second;
  }

  // Joined paragraphs keep the properties of the last one, whose mark ends them now, as a
  // paragraph's properties belong to its mark.
  void TakeLastProperties() {
    FRoot.remove_child(FNames.Child(FRoot, "pPr"));
    pugi::xml_node last = FNames.Child(FMap.Paragraphs[static_cast<std::size_t>(FPara.Merged.back())], "pPr");
    if (last)
      FRoot.prepend_copy(last);
  }

  using Piece = RunPiece;

  void RewriteRuns() {
    std::map<int, std::vector<Piece>> byAnchor;
    std::vector<Piece> loose;
    std::size_t offset = 0;
    for (const Run &r : FPara.Runs) {
      (r.Anchor >= 0 ? byAnchor[r.Anchor] : loose).push_back({&r, offset});
      offset += r.Length;
    }
    std::vector<int> sources{FPara.Source};
    sources.insert(sources.end(), FPara.Merged.begin(), FPara.Merged.end());
    for (int s : sources) {
      for (std::size_t k = FMap.FirstAnchor[static_cast<std::size_t>(s)];
           k < FMap.FirstAnchor[static_cast<std::size_t>(s) + 1]; ++k)
        RewriteAnchor(static_cast<int>(k), byAnchor[static_cast<int>(k)]);
    }
    for (const Piece &p : loose) {
      pugi::xml_node run = FRoot.append_child(FNames.Name("r").c_str());
      StartRun(run, pugi::xml_node(), nullptr, p);
      AppendContent(run, nullptr, p);
      FlushText(run);
    }
  }

  bool Unchanged(int k, const std::vector<Piece> &pieces) const {
    return RunUnchanged(FMap.Anchors[static_cast<std::size_t>(k)], FAnchors[static_cast<std::size_t>(k)], pieces);
  }

  void RewriteAnchor(int k, const std::vector<Piece> &pieces) {
    if (Unchanged(k, pieces))
      return;
    const DocxAnchor &a = FMap.Anchors[static_cast<std::size_t>(k)];
    pugi::xml_node old = CopyOf(a.Run);
    if (!old)
      return;
    pugi::xml_node after = a.After ? CopyOf(a.After) : old;
    if (!after)
      after = old;
    // Neighbouring pieces with the same formatting and place share one run element.
    pugi::xml_node run;
    const Piece *previous = nullptr;
    for (const Piece &p : pieces) {
      bool joins = previous && previous->R->AfterAnchor == p.R->AfterAnchor &&
                   previous->R->Direct == p.R->Direct && previous->Offset + previous->R->Length == p.Offset;
      if (!joins) {
        FlushText(run);
        if (p.R->AfterAnchor) {
          run = after.parent().insert_child_after(FNames.Name("r").c_str(), after);
          after = run;
        } else {
          run = old.parent().insert_child_before(FNames.Name("r").c_str(), old);
        }
        StartRun(run, FNames.Child(old, "rPr"), &a, p);
      }
      AppendContent(run, &a, p);
      previous = &p;
    }
    FlushText(run);
    StripText(old);
  }

  // Removes what the story read as characters from the old run; the run goes when nothing but
  // its properties is left.
  void StripText(pugi::xml_node run) {
    const char *textual[] = {"t",
                             "tab",
                             "ptab",
                             "cr",
                             "br",
                             "noBreakHyphen",
                             "softHyphen",
                             "sym",
                             "drawing",
                             "pict",
                             "object",
                             "footnoteReference",
                             "endnoteReference"};
    bool keep = false;
    for (pugi::xml_node c = run.first_child(); c;) {
      pugi::xml_node next = c.next_sibling();
      bool isText =
          std::any_of(std::begin(textual), std::end(textual), [&](const char *n) { return FNames.Is(c, n); });
      if (isText)
        run.remove_child(c);
      else if (!FNames.Is(c, "rPr"))
        keep = true;
      c = next;
    }
    if (!keep)
      run.parent().remove_child(run);
  }

  // A new run element with the old run's properties, the changed ones rewritten.
  void StartRun(pugi::xml_node run, pugi::xml_node oldProps, const DocxAnchor *a, const Piece &p) {
    pugi::xml_node rPr = oldProps ? run.append_copy(oldProps) : run.append_child(FNames.Name("rPr").c_str());
    WriteRunProps(FNames, rPr, a ? a->Direct : CharProps{}, p.R->Direct);
    if (!rPr.first_child() && !rPr.first_attribute())
      run.remove_child(rPr);
  }

  // Writes the text gathered for run as one text element.
  void FlushText(pugi::xml_node run) {
    if (FPending.empty() || !run)
      return;
    pugi::xml_node t = run.append_child(FNames.Name("t").c_str());
    t.append_attribute("xml:space").set_value("preserve");
    t.text().set(FPending.c_str());
    FPending.clear();
  }

  void AppendContent(pugi::xml_node run, const DocxAnchor *a, const Piece &p) {
    auto flush = [&] { FlushText(run); };
    auto element = [&](const char *local, const char *type = nullptr) {
      flush();
      pugi::xml_node e = run.append_child(FNames.Name(local).c_str());
      if (type)
        e.append_attribute(FNames.Name("type").c_str()).set_value(type);
    };
    // The elements of the run's own text (pictures, note references, symbols) in offset order:
    // the next one is looked for once and passed as the characters go by.
    const bool original = a && p.R->Origin >= 0;
    const auto origin = static_cast<std::size_t>(original ? p.R->Origin : 0);
    auto atom = original ? std::lower_bound(a->Atoms.begin(), a->Atoms.end(), origin,
                                            [](const auto &x, std::size_t v) { return x.first < v; })
                         : std::vector<std::pair<std::size_t, pugi::xml_node>>::const_iterator();
    const std::u32string_view text = std::u32string_view(FPara.Text).substr(p.Offset, p.R->Length);
    for (std::size_t i = 0; i < text.size();) {
      if (original && atom != a->Atoms.end() && atom->first == origin + i) {
        flush();
        run.append_copy(atom->second);
        ++atom;
        ++i;
        continue;
      }
      // Plain characters up to the next element or atom go into the text element at once.
      const std::size_t stop =
          original && atom != a->Atoms.end() ? std::min(text.size(), atom->first - origin) : text.size();
      std::size_t plain = i;
      while (plain < stop && !IsElementChar(text[plain]))
        ++plain;
      if (plain > i) {
        AppendUtf8(FPending, text.substr(i, plain - i));
        i = plain;
        continue;
      }
      switch (text[i++]) {
      case U'\t':
        element("tab");
        break;
      case U'\v':
        element("br");
        break;
      case U'\f':
        element("br", "page");
        break;
      case 14:
        element("br", "column");
        break;
      case 30:
        element("noBreakHyphen");
        break;
      case 31:
        element("softHyphen");
        break;
      default:
        break; // 1 or 2: an object that is no longer in the file
      }
    }
  }

  const WordNames &FNames;
  const DocxMap &FMap;
  const Paragraph &FPara;
  const std::vector<AnchorInfo> &FAnchors;
  pugi::xml_document FScratch;
  pugi::xml_node FRoot;
  std::vector<std::pair<const void *, pugi::xml_node>> FCopies; // each original node and its copy
  std::vector<std::pair<pugi::xml_node, pugi::xml_node>> FStack;
  std::string FPending; // text of the run being written (UTF-8), not yet in a text element
};

} // namespace

std::string WriteMainPart(const std::string &xml, const WordNames &names, const DocxMap &map, const Story &story,
                          ParagraphPrinting printing, std::size_t *spliced) {
  // The elements replaced, in the order they stand in the part: a changed paragraph is written
  // anew where its element was, the paragraphs merged into it are dropped.
  struct Edit {
    std::size_t Start, End; // End is found as a written paragraph is written
    const Paragraph *Written; // nullptr: the element is dropped
  };
  std::vector<Edit> edits;
  for (const Paragraph &p : story.Paragraphs()) {
    if (!p.Live || !p.Changed || p.Source < 0)
      continue;
    std::size_t start = map.Starts[static_cast<std::size_t>(p.Source)];
    edits.push_back({start, std::string::npos, &p});
    for (int m : p.Merged) {
      std::size_t s = map.Starts[static_cast<std::size_t>(m)];
      edits.push_back({s, ElementEnd(xml, s), nullptr});
    }
  }
  std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.Start < b.Start; });
  std::string out;
  out.reserve(xml.size() + xml.size() / 8 + 1024);
  ParagraphSplicer splicer(xml, names, map, story.Anchors());
  std::size_t at = 0;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    if (i + 1 < edits.size() && edits[i + 1].Start == edits[i].Start)
      continue; // two edits of one element: the last one made counts, as it always did
    const Edit &e = edits[i];
    out.append(xml, at, e.Start - at);
    at = e.End;
    if (e.Written) {
      at = printing == ParagraphPrinting::SpliceWherePossible ? splicer.Write(e.Start, *e.Written, out)
                                                               : std::string::npos;
      if (at == std::string::npos) {
        at = ElementEnd(xml, e.Start);
        ParagraphWriter(names, map, *e.Written, story.Anchors()).Write(out);
      } else if (spliced) {
        ++*spliced;
      }
    }
  }
  out.append(xml, at, std::string::npos);
  return out;
}

} // namespace document
