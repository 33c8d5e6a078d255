#pragma once
// Character formatting as the document host keeps it on a run. A property that is not set is
// inherited: from the run's character style, the paragraph's style and the document defaults,
// which a reader resolves into the run's inherited properties. Everything else a file writes on a
// run (colour, size, language, ...) stays with the file's own run element and is never touched.
#include <optional>
#include <string>

namespace document {

enum class VertAlign : char { Unset, Baseline, Superscript, Subscript };

struct CharProps {
  std::optional<std::string> Font; // the font of Latin text
  std::optional<bool> Bold, Italic, Strike, SmallCaps;
  std::optional<std::string> Underline; // the file's kind: "single", "double", "none", ...
  VertAlign Vert = VertAlign::Unset;

  bool operator==(const CharProps &) const = default;
  bool Empty() const { return *this == CharProps{}; }
  // These properties, with the ones not set here taken from Base.
  CharProps Over(const CharProps &base) const;
};

} // namespace document
