/*
 * Opens a document by file name as plain text or a .docx package, chosen by a ".txt" suffix, and
 * saves it back. Open keeps the reader it used, builds the shared Document from its story, and
 * Bytes and Save later write the current story against that same reader.
 */
#include "document/DocumentFile.h"

#include "sysutils/AtomicFile.h"
#include "sysutils/TextUtils.h"

namespace document {

bool IsTextFileName(const std::string &fileName) {
  return fileName.size() >= 4 && SameText(fileName.substr(fileName.size() - 4), ".txt");
}

std::unique_ptr<DocumentFile> DocumentFile::Open(const std::string &fileName) {
  auto file = std::make_unique<DocumentFile>();
  file->FFileName = fileName;
  if (IsTextFileName(fileName)) {
    file->FText = TextFile::Open(fileName);
    file->FDocument = std::make_shared<Document>(file->FText->ReadStory());
  } else {
    file->FDocx = DocxFile::Open(fileName);
    // TakeStory moves the story out, so this DocxFile refuses to hand it over a second time.
    file->FDocument = std::make_shared<Document>(file->FDocx->TakeStory());
  }
  return file;
}

std::string DocumentFile::Bytes() const {
  const Story &story = FDocument->GetStory();
  return FText ? FText->BytesWith(story) : FDocx->PackageWith(story);
}

void DocumentFile::Save(const std::string &fileName) {
  WriteFileAtomically(fileName.empty() ? FFileName : fileName, Bytes());
  // The story is marked unmodified only after the write returns; a throw leaves it modified.
  FDocument->GetStory().SetModified(false);
}

} // namespace document
