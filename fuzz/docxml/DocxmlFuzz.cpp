// Fuzz target for the main part of a .docx: the input is the part's XML, put into a package with
// its relationships, so the fuzzer works on the markup rather than on compressed bytes. Any input
// must load or be refused with EDocumentError; a loaded document, edited as the add-in edits it
// (find, append, superscript, font, replace, delete across paragraphs), must save to a package
// that reads back to the edited text, and undoing every edit must save the part unchanged. Text
// typed inside runs, the common edit, must write the same part whether the changed paragraphs are
// spliced into their original bytes or printed anew.
#include "document/Document.h"
#include "document/DocumentError.h"
#include "document/DocxFile.h"
#include "document/ZipPackage.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const char *const Rels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

std::string Package(const std::string &mainPart) {
  std::string empty("PK\x05\x06", 4);
  empty.append(18, '\0');
  return document::ZipPackage("fuzz.zip", empty)
      .WithReplaced({{"_rels/.rels", Rels}, {"word/document.xml", mainPart}});
}

void Edit(document::Document &d) {
  document::FindRequest find;
  find.FindText = "a";
  d.BeginAction();
  if (d.Execute(find)) {
    d.MoveRight(1, 1, 0);
    d.InsertAfter(" (b 1E5)");
    d.SetFontFlag(d.Character(2), document::FontFlag::Superscript, true);
    d.SetFontName(d.Character(3), "Symbol");
  }
  find.FindText = "e";
  if (d.Execute(find)) {
    d.Delete();
    d.InsertAfter("E");
  }
  d.MoveRight(1, 1, 0);
  d.MoveRight(3, 2, 1);
  d.Delete();
  d.EndAction();
}

// Types into every paragraph that has text, from the last one back, so no earlier position moves.
void TypeIntoParagraphs(document::Document &d) {
  const auto &paragraphs = d.GetStory().Paragraphs();
  for (std::size_t i = paragraphs.size(); i-- > 0;) {
    if (!paragraphs[i].Live || paragraphs[i].Text.empty())
      continue;
    const std::size_t at = d.GetStory().StartOf(i) + paragraphs[i].Text.size() / 2;
    d.Select(at, at);
    d.InsertAfter(" (\xE2\x82\xAC 1 <2> & 3)");
  }
}

void CheckSplicing(const std::string &package) {
  document::DocxFile file("fuzz.docx", package);
  document::Document d(file.ReadStory());
  TypeIntoParagraphs(d);
  if (file.MainXmlWith(d.GetStory(), document::ParagraphPrinting::SpliceWherePossible) !=
      file.MainXmlWith(d.GetStory(), document::ParagraphPrinting::PrintAnew))
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string xml(reinterpret_cast<const char *>(data), size);
  const std::string package = Package(xml);
  std::unique_ptr<document::DocxFile> file;
  try {
    file = std::make_unique<document::DocxFile>("fuzz.docx", package);
  } catch (const document::EDocumentError &) {
    return 0; // a refused file is a correct answer
  }
  CheckSplicing(package);
  document::Document d(file->ReadStory());
  Edit(d);
  std::string text = d.TextOf({0, d.GetStory().Size()});
  document::DocxFile again("fuzz-saved.docx", file->PackageWith(d.GetStory()));
  if (document::Document(again.ReadStory()).TextOf({0, d.GetStory().Size() + 1}) != text)
    std::abort();
  d.Undo();
  if (document::ZipPackage("x", file->PackageWith(d.GetStory())).Read("word/document.xml") != xml)
    std::abort();
  return 0;
}
