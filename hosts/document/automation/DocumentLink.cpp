/*
 * Guards each access to the document: Get refuses once Close has run, and Edit runs the
 * BeforeChange hook, when one is set, only after that check.
 */
#include "document/automation/DocumentLink.h"

#include "com/OleErrors.h"

namespace document {

Document &DocumentLink::Get() const {
  if (!FDocument)
    throw EOleSysError(E_FAIL, "The document this object belongs to has been closed");
  return *FDocument;
}

Document &DocumentLink::Edit() const {
  Document &document = Get();
  if (BeforeChange)
    BeforeChange();
  return document;
}

} // namespace document
