#pragma once
// The main story as printed by `valutrix text`: its characters with a cell or row end as the two
// characters 13 7, and the runs of direct formatting as character ranges of that text (end
// exclusive), only runs that set something, neighbours with the same formatting merged.
#include "document/Story.h"

#include <string>
#include <vector>

namespace document {

struct FormattedRange {
  std::size_t Start, End;
  CharProps Direct;
};

struct PrintedStory {
  std::u32string Text;
  std::vector<FormattedRange> Runs;
};

PrintedStory PrintStory(const Story &story);

} // namespace document
