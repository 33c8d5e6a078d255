#pragma once
// The automation objects Selection and Find. Both keep nothing of their own: the selection, the
// result of the last find and everything else live in the document, so the objects an add-in
// fetches anew for every call all see the same state.
#include "com/ComPtr.h"
#include "document/automation/DocumentLink.h"

#include <memory>

namespace document {

TComPtr<IDispatch> NewSelectionObject(std::shared_ptr<DocumentLink> link);
TComPtr<IDispatch> NewFindObject(std::shared_ptr<DocumentLink> link);

} // namespace document
