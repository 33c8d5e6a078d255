#pragma once
// The automation object Application that the host hands to an add-in: its Selection (one object
// for every call, always over the document and selection the link holds), its Options and its Name.
#include "com/ComPtr.h"
#include "document/automation/DocumentLink.h"

#include <memory>

namespace document {

// The name Application.Name answers.
inline constexpr const char *ApplicationName = "Valutrix Document";

TComPtr<IDispatch> NewApplicationObject(std::shared_ptr<DocumentLink> link);

} // namespace document
