#pragma once
// Checks that a written .docx is a well-formed package: it opens, it has content types, every XML
// part parses, and every internal relationship names a part that is there. Returns the problems,
// one a line; empty when there are none.
#include "document/DocxFile.h"
#include "document/WordXml.h"
#include "document/ZipPackage.h"

#include <string>

inline std::string PackageProblems(const std::string &bytes) {
  using namespace document;
  std::string problems;
  try {
    ZipPackage package("written.docx", bytes);
    if (!package.Has("[Content_Types].xml"))
      problems += "no [Content_Types].xml\n";
    for (const std::string &part : package.Parts()) {
      bool isRels = part.size() > 5 && part.compare(part.size() - 5, 5, ".rels") == 0;
      bool isXml = isRels || (part.size() > 4 && part.compare(part.size() - 4, 4, ".xml") == 0);
      if (!isXml)
        continue;
      pugi::xml_document doc;
      std::string problem = ParseXml(doc, package.Read(part));
      if (!problem.empty()) {
        problems += part + ": " + problem + "\n";
        continue;
      }
      if (!isRels)
        continue;
      // "word/_rels/document.xml.rels" holds the relationships of "word/document.xml".
      std::size_t rels = part.find("_rels/");
      std::string source = part.substr(0, rels) + part.substr(rels + 6, part.size() - rels - 6 - 5);
      for (pugi::xml_node r : doc.document_element().children("Relationship")) {
        if (std::string(r.attribute("TargetMode").value()) == "External")
          continue;
        std::string target = ResolvePartName(source, r.attribute("Target").value());
        if (!package.Has(target))
          problems += part + ": " + target + " is missing\n";
      }
    }
    DocxFile reread("written.docx", bytes);
  } catch (const std::exception &e) {
    problems += std::string(e.what()) + "\n";
  }
  return problems;
}
