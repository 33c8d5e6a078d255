// Fuzz target for the document readers: any input must either load or be refused with
// EDocumentError, as a .docx package and as a text file. A loaded package, edited as the add-in
// edits it, must save to a package that reads back to the edited text.
#include "document/Document.h"
#include "document/DocumentError.h"
#include "document/DocxFile.h"
#include "document/TextFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void Edit(document::Document &d) {
  document::FindRequest find;
  find.FindText = "a";
  if (d.Execute(find)) {
    d.MoveRight(1, 1, 0);
    d.InsertAfter(" (b 1E5)");
    d.SetFontFlag(d.Character(2), document::FontFlag::Superscript, true);
    d.SetFontName(d.Character(3), "Symbol");
  }
  d.MoveRight(3, 1, 1);
  d.Delete();
}

void Docx(const std::string &bytes) {
  std::unique_ptr<document::DocxFile> file;
  try {
    file = std::make_unique<document::DocxFile>("fuzz.docx", bytes);
  } catch (const document::EDocumentError &) {
    return; // a refused file is a correct answer
  }
  document::Document d(file->ReadStory());
  Edit(d);
  std::string text = d.TextOf({0, d.GetStory().Size()});
  // What this host wrote it must read back, to the same text.
  document::DocxFile again("fuzz-saved.docx", file->PackageWith(d.GetStory()));
  if (document::Document(again.ReadStory()).TextOf({0, d.GetStory().Size() + 1}) != text)
    std::abort();
}

void Text(const std::string &bytes) {
  try {
    document::TextFile file("fuzz.txt", bytes);
    document::Document d(file.ReadStory());
    if (file.BytesWith(d.GetStory()) != bytes)
      std::abort();
    Edit(d);
    file.BytesWith(d.GetStory());
  } catch (const document::EDocumentError &) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  Docx(bytes);
  Text(bytes);
  return 0;
}
