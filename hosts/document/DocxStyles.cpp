/*
 * Reads the character formatting of a styles part into a map keyed by style id, each entry holding
 * its based-on id and run properties, and remembers the default paragraph style. Inherited then
 * lays three layers on one another with Over: the document defaults, the paragraph style's chain,
 * then the run style's chain.
 */
#include "document/DocxStyles.h"

#include <vector>

namespace document {

void DocxStyles::Read(pugi::xml_node root) {
  WordNames names(root);
  pugi::xml_node defaults = names.Child(names.Child(names.Child(root, "docDefaults"), "rPrDefault"), "rPr");
  FDefaults = ReadRunProps(names, defaults);
  for (pugi::xml_node s : root.children()) {
    if (!names.Is(s, "style"))
      continue;
    std::string id = names.Attr(s, "styleId").value();
    Style style{names.Attr(names.Child(s, "basedOn"), "val").value(),
                ReadRunProps(names, names.Child(s, "rPr"))};
    // A repeated styleId keeps the last style read.
    FStyles[id] = style;
    std::string isDefault = names.Attr(s, "default").value();
    // Any value of default other than empty, "0", "false" or "off" marks the default paragraph
    // style; a later such style replaces an earlier one.
    if (std::string(names.Attr(s, "type").value()) == "paragraph" && !isDefault.empty() && isDefault != "0" &&
        isDefault != "false" && isDefault != "off")
      FDefaultParagraph = id;
  }
}

CharProps DocxStyles::Chain(const std::string &id) const {
  std::vector<const Style *> chain;
  std::string at = id;
  // A loop of based-on styles ends after a bounded walk.
  for (int depth = 0; depth < 32 && !at.empty(); ++depth) {
    auto it = FStyles.find(at);
    if (it == FStyles.end())
      break;
    chain.push_back(&it->second);
    at = it->second.BasedOn;
  }
  CharProps props;
  // Applied from the deepest base upward, so each style is laid over the ones it is based on and
  // the named style goes on last.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    props = (*it)->Props.Over(props);
  return props;
}

CharProps DocxStyles::Inherited(const std::string &paragraphStyle, const std::string &runStyle) const {
  CharProps props = FDefaults;
  // An empty paragraph style falls back to the default one, which stays empty when the part named
  // none; Chain of an empty id gives empty props.
  props = Chain(paragraphStyle.empty() ? FDefaultParagraph : paragraphStyle).Over(props);
  if (!runStyle.empty())
    props = Chain(runStyle).Over(props);
  return props;
}

} // namespace document
