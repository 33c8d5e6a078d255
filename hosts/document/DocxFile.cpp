/*
 * Reads a .docx package into a Story and writes an edited story back into the same package. The
 * constructor finds the main part through the package relationships, checks that it is UTF-8 XML
 * with a document body, reads styles when a styles relationship names an existing part, and fills
 * FStory and FMap through DocxReader. The original main XML, names and map are kept so that
 * WriteMainPart can rewrite against them on save. The story can be handed over only once.
 */
#include "document/DocxFile.h"

#include "sysutils/AtomicFile.h"
#include "sysutils/Utf8Text.h"
#include "document/DocumentError.h"
#include "document/DocxReader.h"
#include "document/DocxStyles.h"
#include "document/DocxWriter.h"
#include "sysutils/Encoding.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace document {

// A target starting with "/" is rooted at the package, others are relative to the source part's
// folder; the result has no leading slash. Example: source "word/document.xml" and target
// "../media/a.png" give "word/../media/a.png", where "word" is pushed, ".." pops it, and the
// result is "media/a.png".
std::string ResolvePartName(const std::string &sourcePart, const std::string &target) {
  std::string path;
  if (!target.empty() && target[0] == '/') {
    path = target.substr(1);
  } else {
    std::size_t slash = sourcePart.rfind('/');
    path = (slash == std::string::npos ? "" : sourcePart.substr(0, slash + 1)) + target;
  }
  std::vector<std::string> parts;
  std::size_t at = 0;
  // The "<=" lets the piece after the last slash be read; stepping past the end then stops the
  // loop.
  while (at <= path.size()) {
    std::size_t next = path.find('/', at);
    if (next == std::string::npos)
      next = path.size();
    std::string piece = path.substr(at, next - at);
    // A ".." with nothing left to pop is dropped, so a path cannot climb above the package root.
    if (piece == "..") {
      if (!parts.empty())
        parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    at = next + 1;
  }
  std::string out;
  for (const std::string &p : parts)
    out += (out.empty() ? "" : "/") + p;
  return out;
}

DocxFile::DocxFile(const std::string &fileName, std::string bytes) : FFileName(fileName) {
  FPackage = std::make_unique<ZipPackage>(fileName, std::move(bytes));
  FMainPart = FindMainPart();
  FMainXml = FPackage->Read(FMainPart);
  LoadXml(FMainDoc, FMainPart, FMainXml);
  pugi::xml_node root = FMainDoc.document_element();
  FNames = std::make_unique<WordNames>(root);
  pugi::xml_node body = FNames->Child(root, "body");
  // Both checks are needed: the root must be the document element and it must have a body child.
  if (!FNames->Is(root, "document") || !body)
    RefuseDocument(fileName, FMainPart, "the part is not a document body");
  DocxStyles styles;
  std::string stylesPart = FindRelated(FMainPart, "/styles");
  pugi::xml_document stylesDoc;
  if (!stylesPart.empty() && FPackage->Has(stylesPart)) {
    LoadXml(stylesDoc, stylesPart, FPackage->Read(stylesPart));
    styles.Read(stylesDoc.document_element());
  }
  DocxReader reader(*FNames, styles, FStory, FMap);
  try {
    reader.ReadBody(body);
  } catch (const EDocumentError &e) {
    RefuseDocument(fileName, FMainPart, e.Message());
  }
  FStory.Finish();
}

Story DocxFile::ReadStory() const {
  if (FStoryTaken)
    throw std::logic_error("the story of " + FFileName + " was already handed over");
  // Returns a copy and leaves FStory in place, unlike TakeStory.
  return FStory;
}

Story DocxFile::TakeStory() {
  if (FStoryTaken)
    throw std::logic_error("the story of " + FFileName + " was already handed over");
  FStoryTaken = true;
  // FStory is left moved-from, which is why the flag blocks any later ReadStory or TakeStory.
  return std::move(FStory);
}

std::unique_ptr<DocxFile> DocxFile::Open(const std::string &fileName) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(fileName);
  } catch (const Exception &e) {
    // Read failures become EDocumentError with the same message.
    throw EDocumentError(e.Message());
  }
  return std::make_unique<DocxFile>(fileName, std::move(bytes));
}

void DocxFile::LoadXml(pugi::xml_document &doc, const std::string &part, const std::string &text) const {
  // Every part this host reads is UTF-8; bytes that are not would not survive a rewrite.
  std::size_t bad = FindInvalidUtf8(text);
  if (bad != std::string::npos)
    RefuseDocument(FFileName, part, "not UTF-8 text (byte " + std::to_string(bad) + ")");
  std::string problem = ParseXml(doc, text);
  if (!problem.empty())
    RefuseDocument(FFileName, part, problem);
}

// Example: "word/document.xml" gives "word/_rels/document.xml.rels"; a part without a folder gives
// "_rels/NAME.rels".
std::string DocxFile::RelsOf(const std::string &part) const {
  std::size_t slash = part.rfind('/');
  std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return folder + "_rels/" + name + ".rels";
}

// The target of the first relationship of Part whose type ends in TypeSuffix; "" when none.
std::string DocxFile::FindRelated(const std::string &part, const char *typeSuffix) const {
  // An empty part means the package's own relationships, and targets then resolve from the package
  // root.
  std::string rels = part.empty() ? "_rels/.rels" : RelsOf(part);
  if (!FPackage->Has(rels))
    return "";
  pugi::xml_document doc;
  LoadXml(doc, rels, FPackage->Read(rels));
  std::string suffix = typeSuffix;
  for (pugi::xml_node r : doc.document_element().children()) {
    std::string type = r.attribute("Type").value();
    // Matching only the end of Type lets "/styles" or "/officeDocument" match whatever namespace
    // prefixes them; external targets are skipped because they are not parts of the package.
    if (type.size() >= suffix.size() &&
        type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        std::string(r.attribute("TargetMode").value()) != "External")
      return ResolvePartName(part, r.attribute("Target").value());
  }
  return "";
}

std::string DocxFile::FindMainPart() const {
  if (!FPackage->Has("_rels/.rels"))
    RefuseDocument(FFileName, "_rels/.rels", "the package has no relationships");
  std::string main = FindRelated("", "/officeDocument");
  if (main.empty())
    RefuseDocument(FFileName, "_rels/.rels", "no main document part is named");
  if (!FPackage->Has(main))
    RefuseDocument(FFileName, main, "the main document part is missing");
  return main;
}

std::string DocxFile::MainXmlWith(const Story &story, ParagraphPrinting printing, std::size_t *spliced) const {
  return WriteMainPart(FMainXml, *FNames, FMap, story, printing, spliced);
}

std::string DocxFile::PackageWith(const Story &story) const {
  std::string xml = MainXmlWith(story);
  // When the rewrite reproduces the original main XML, the package is written with no part
  // replaced.
  if (xml == FMainXml)
    return FPackage->WithReplaced({});
  return FPackage->WithReplaced({{FMainPart, xml}});
}

void DocxFile::Save(const Story &story, const std::string &fileName) const {
  WriteFileAtomically(fileName, PackageWith(story));
}

} // namespace document
