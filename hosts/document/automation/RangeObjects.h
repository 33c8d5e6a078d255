#pragma once
// The automation objects over a stretch of the document: Font (of the selection as it is at each
// call, or of one fixed range), Range (what Characters.Item gives) and Characters (the selection's
// characters, each a range of one position, counted from 1).
#include "com/ComPtr.h"
#include "document/automation/DocumentLink.h"

#include <memory>
#include <optional>

namespace document {

// The font of range; of the selection, read anew at every call, when range is empty.
TComPtr<IDispatch> NewFontObject(std::shared_ptr<DocumentLink> link, std::optional<TextRange> range);
TComPtr<IDispatch> NewRangeObject(std::shared_ptr<DocumentLink> link, TextRange range);
TComPtr<IDispatch> NewCharactersObject(std::shared_ptr<DocumentLink> link);

} // namespace document
