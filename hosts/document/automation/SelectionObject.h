#pragma once
// The automation objects Selection and Find. Both keep nothing of their own: the selection, the
// result of the last find and everything else live in the document, so the one Selection an
// Application hands out, and the one Find a Selection hands out, are shared by every caller and
// always show the document as it is.
#include "com/ComPtr.h"
#include "document/automation/DocumentLink.h"

#include <memory>

namespace document {

TComPtr<IDispatch> NewSelectionObject(std::shared_ptr<DocumentLink> link);
TComPtr<IDispatch> NewFindObject(std::shared_ptr<DocumentLink> link);

} // namespace document
