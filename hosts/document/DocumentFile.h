#pragma once
// Opening and saving a document by its file name: ".txt" is plain text, anything else a .docx
// package. An open document keeps the file as read, so saves write against it.
#include "document/Document.h"
#include "document/DocxFile.h"
#include "document/TextFile.h"

#include <memory>
#include <optional>
#include <string>

namespace document {

class DocumentFile {
public:
  // EDocumentError naming the file (and part) when it cannot be read.
  static std::unique_ptr<DocumentFile> Open(const std::string &fileName);
  Document &GetDocument() { return *FDocument; }
  const Document &GetDocument() const { return *FDocument; }
  // The document for objects that may outlive this file (automation objects hold it weakly and
  // answer with an error once it is closed).
  std::shared_ptr<Document> SharedDocument() const { return FDocument; }
  const std::string &FileName() const { return FFileName; }
  // Saves to FileName (the file's own name when empty); atomic.
  void Save(const std::string &fileName = "");
  std::string Bytes() const; // what Save writes

private:
  std::string FFileName;
  std::unique_ptr<DocxFile> FDocx;
  std::optional<TextFile> FText;
  std::shared_ptr<Document> FDocument;
};

bool IsTextFileName(const std::string &fileName);

} // namespace document
