#pragma once
// The formatting that styles give runs: the document defaults, then the paragraph's style and the
// styles it is based on, then the run's character style and its bases.
#include "document/CharProps.h"
#include "document/WordXml.h"

#include <map>
#include <string>

namespace document {

class DocxStyles {
public:
  DocxStyles() = default;
  // Reads a styles part (its root element); a document without one has none.
  void Read(pugi::xml_node root);
  // What a run inherits in a paragraph of style ParagraphStyle ("" for the default one) with
  // the character style RunStyle ("" for none).
  CharProps Inherited(const std::string &paragraphStyle, const std::string &runStyle) const;

private:
  struct Style {
    std::string BasedOn;
    CharProps Props;
  };
  CharProps Chain(const std::string &id) const;

  CharProps FDefaults;
  std::map<std::string, Style> FStyles;
  std::string FDefaultParagraph;
};

} // namespace document
