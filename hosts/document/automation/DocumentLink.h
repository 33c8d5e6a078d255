#pragma once
// The tie between a document and the automation objects handed out for it. The objects hold the
// link, not the document: when the document closes its owner closes the link, and every object
// still held by an add-in then answers with an automation error instead of reaching freed memory.
//
// The owner may also hear of a call that is about to change the document or its selection
// (BeforeChange), to open an undo step and to schedule a repaint.
#include "document/Document.h"

#include <functional>
#include <memory>

namespace document {

class DocumentLink {
public:
  explicit DocumentLink(Document &document) : FDocument(&document) {}
  static std::shared_ptr<DocumentLink> Make(Document &document) {
    return std::make_shared<DocumentLink>(document);
  }

  // The document to read; EOleSysError E_FAIL once it is closed.
  Document &Get() const;
  // The document to change: as Get, telling the owner first.
  Document &Edit() const;
  void Close() { FDocument = nullptr; }
  bool IsOpen() const { return FDocument != nullptr; }

  std::function<void()> BeforeChange;

private:
  Document *FDocument;
};

} // namespace document
