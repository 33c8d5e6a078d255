#pragma once
// A .docx file as the document host opens and saves it: the package, its main part found through
// the package relationships, the styles, and the story read from the main part. Saving writes the
// main part with the changed paragraphs rewritten and copies every other part as it is stored;
// the file is replaced atomically.
#include "document/DocxMap.h"
#include "document/DocxWriter.h"
#include "document/Story.h"
#include "document/WordXml.h"
#include "document/ZipPackage.h"

#include <memory>
#include <string>

namespace document {

class DocxFile {
public:
  // Reads Bytes (the file FileName); EDocumentError naming the file and part when they are not a
  // readable document.
  DocxFile(const std::string &fileName, std::string bytes);
  static std::unique_ptr<DocxFile> Open(const std::string &fileName);

  const std::string &MainPart() const { return FMainPart; }
  // The story as read; each call gives a fresh copy.
  Story ReadStory() const;
  // The story as read, handed over without a copy: a document as large as the memory allows is
  // not held twice while it opens. Afterwards ReadStory refuses (std::logic_error).
  Story TakeStory();
  // The main part's XML with the story written into it; Spliced counts the changed paragraphs
  // written from their original bytes.
  std::string MainXmlWith(const Story &story, ParagraphPrinting printing = ParagraphPrinting::SpliceWherePossible,
                          std::size_t *spliced = nullptr) const;
  // The package bytes with the story written into the main part.
  std::string PackageWith(const Story &story) const;
  void Save(const Story &story, const std::string &fileName) const;

private:
  std::string RelsOf(const std::string &part) const;
  std::string FindMainPart() const;
  std::string FindRelated(const std::string &part, const char *typeSuffix) const;
  void LoadXml(pugi::xml_document &doc, const std::string &part, const std::string &text) const;

  std::string FFileName;
  std::unique_ptr<ZipPackage> FPackage;
  std::string FMainPart;
  std::string FMainXml;
  pugi::xml_document FMainDoc;
  std::unique_ptr<WordNames> FNames;
  DocxMap FMap;
  Story FStory;
  bool FStoryTaken = false;
};

// The part a relationship's Target names, relative to the part that holds the relationship.
std::string ResolvePartName(const std::string &sourcePart, const std::string &target);

} // namespace document
