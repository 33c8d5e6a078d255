#include "document/DocxWriter.h"

#include "sysutils/Encoding.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <unordered_map>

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

class ParagraphWriter {
public:
  ParagraphWriter(const WordNames &names, const DocxMap &map, const Paragraph &para,
                  const std::vector<AnchorInfo> &anchors)
      : FNames(names), FMap(map), FPara(para), FAnchors(anchors) {}

  std::string Write() {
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
    RewriteRuns();
    std::ostringstream out;
    FRoot.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
  }

private:
  // Pairs every node of the original with its copy, walking both trees side by side without
  // recursion, since what a paragraph holds (a drawing) may nest deeply.
  void Pair(pugi::xml_node original, pugi::xml_node copy) {
    std::vector<std::pair<pugi::xml_node, pugi::xml_node>> stack{{original, copy}};
    while (!stack.empty()) {
      auto [o, c] = stack.back();
      stack.pop_back();
      FCopies[o.internal_object()] = c;
      for (pugi::xml_node oc = o.first_child(), cc = c.first_child(); oc && cc;
           oc = oc.next_sibling(), cc = cc.next_sibling())
        stack.emplace_back(oc, cc);
    }
  }
  pugi::xml_node CopyOf(pugi::xml_node original) const {
    auto it = FCopies.find(original.internal_object());
    return it == FCopies.end() ? pugi::xml_node() : it->second;
  }

  struct Piece {
    const Run *R;
    std::size_t Offset; // in the paragraph's text
  };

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
      Fill(run, pugi::xml_node(), nullptr, p);
    }
  }

  bool Unchanged(int k, const std::vector<Piece> &pieces) const {
    const DocxAnchor &a = FMap.Anchors[static_cast<std::size_t>(k)];
    if (pieces.size() != 1)
      return false;
    const Run &r = *pieces[0].R;
    return r.Origin == 0 && r.Length == FAnchors[static_cast<std::size_t>(k)].Length && !r.AfterAnchor &&
           r.Direct == a.Direct;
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
    for (const Piece &p : pieces) {
      pugi::xml_node run;
      if (p.R->AfterAnchor) {
        run = after.parent().insert_child_after(FNames.Name("r").c_str(), after);
        after = run;
      } else {
        run = old.parent().insert_child_before(FNames.Name("r").c_str(), old);
      }
      Fill(run, FNames.Child(old, "rPr"), &a, p);
    }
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

  void Fill(pugi::xml_node run, pugi::xml_node oldProps, const DocxAnchor *a, const Piece &p) {
    pugi::xml_node rPr = oldProps ? run.append_copy(oldProps) : run.append_child(FNames.Name("rPr").c_str());
    WriteRunProps(FNames, rPr, a ? a->Direct : CharProps{}, p.R->Direct);
    if (!rPr.first_child() && !rPr.first_attribute())
      run.remove_child(rPr);
    std::u32string pending;
    auto flush = [&] {
      if (pending.empty())
        return;
      pugi::xml_node t = run.append_child(FNames.Name("t").c_str());
      t.append_attribute("xml:space").set_value("preserve");
      t.text().set(U32ToUtf8(pending).c_str());
      pending.clear();
    };
    auto element = [&](const char *local, const char *type = nullptr) {
      flush();
      pugi::xml_node e = run.append_child(FNames.Name(local).c_str());
      if (type)
        e.append_attribute(FNames.Name("type").c_str()).set_value(type);
    };
    for (std::size_t i = 0; i < p.R->Length; ++i) {
      char32_t c = FPara.Text[p.Offset + i];
      if (a && p.R->Origin >= 0) {
        std::size_t at = static_cast<std::size_t>(p.R->Origin) + i;
        auto it = std::lower_bound(a->Atoms.begin(), a->Atoms.end(), at,
                                   [](const auto &x, std::size_t v) { return x.first < v; });
        if (it != a->Atoms.end() && it->first == at) {
          flush();
          run.append_copy(it->second);
          continue;
        }
      }
      switch (c) {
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
      case 1:
      case 2:
        break; // an object that is no longer in the file
      default:
        pending.push_back(c);
      }
    }
    flush();
  }

  const WordNames &FNames;
  const DocxMap &FMap;
  const Paragraph &FPara;
  const std::vector<AnchorInfo> &FAnchors;
  pugi::xml_document FScratch;
  pugi::xml_node FRoot;
  std::unordered_map<const void *, pugi::xml_node> FCopies;
};

} // namespace

std::string WriteMainPart(const std::string &xml, const WordNames &names, const DocxMap &map,
                          const Story &story) {
  std::map<std::size_t, std::pair<std::size_t, std::string>> edits; // start -> end, replacement
  for (const Paragraph &p : story.Paragraphs()) {
    if (!p.Live || !p.Changed || p.Source < 0)
      continue;
    ParagraphWriter writer(names, map, p, story.Anchors());
    std::size_t start = map.Starts[static_cast<std::size_t>(p.Source)];
    edits[start] = {ElementEnd(xml, start), writer.Write()};
    for (int m : p.Merged) {
      std::size_t s = map.Starts[static_cast<std::size_t>(m)];
      edits[s] = {ElementEnd(xml, s), ""};
    }
  }
  std::string out;
  out.reserve(xml.size() + 1024);
  std::size_t at = 0;
  for (const auto &[start, edit] : edits) {
    out.append(xml, at, start - at);
    out += edit.second;
    at = edit.first;
  }
  out.append(xml, at, std::string::npos);
  return out;
}

} // namespace document
