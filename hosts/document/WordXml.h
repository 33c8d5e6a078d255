#pragma once
// Names and run properties of the word-processing markup, read and written with pugixml. A file
// may bind the main namespace to any prefix (or none), so names are matched by the prefix the
// file itself declares.
#include "document/CharProps.h"

#include <pugixml.hpp>

#include <string>

namespace document {

class WordNames {
public:
  // The prefixes the root element declares for the main and markup-compatibility namespaces.
  explicit WordNames(pugi::xml_node root);
  bool Is(pugi::xml_node node, const char *local) const { return IsIn(node, FMain, local); }
  bool IsMc(pugi::xml_node node, const char *local) const { return IsIn(node, FMc, local); }
  std::string Name(const char *local) const { return FMain + local; }
  pugi::xml_node Child(pugi::xml_node node, const char *local) const;
  // The attribute local of the main namespace ("w:val"), or an empty attribute.
  pugi::xml_attribute Attr(pugi::xml_node node, const char *local) const;

private:
  static bool IsIn(pugi::xml_node node, const std::string &prefix, const char *local);
  std::string FMain, FMc; // "w:" and "mc:", or "" for a default namespace
};

// An on/off property: present without a value, or with a value other than 0, false or off.
bool OnOff(const WordNames &names, pugi::xml_node element);
// The formatting written in a run properties element (rPr).
CharProps ReadRunProps(const WordNames &names, pugi::xml_node rPr);
// Rewrites the properties of rPr that differ between From and To, each in its place in the
// element's order, leaving every other property alone.
void WriteRunProps(const WordNames &names, pugi::xml_node rPr, const CharProps &from, const CharProps &to);
// Parses XML the way every part is read: whitespace-only text kept, a DOCTYPE refused. Returns
// an empty text on success, else the reason.
std::string ParseXml(pugi::xml_document &doc, const std::string &text);

} // namespace document
