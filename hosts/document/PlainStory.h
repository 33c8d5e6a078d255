#pragma once
// A story of plain paragraphs without formatting: the model of a text file, and the simplest
// story to build by hand. Each paragraph's Source is its index.
#include "document/Story.h"

#include <string>
#include <vector>

namespace document {

Story PlainStory(const std::vector<std::u32string> &paragraphs);

} // namespace document
