/*
 * Builds a story with one unformatted run per non-empty paragraph, and adds one empty paragraph
 * when the list is empty, so the story is never without paragraphs.
 */
#include "document/PlainStory.h"

namespace document {

Story PlainStory(const std::vector<std::u32string> &paragraphs) {
  Story story;
  for (const std::u32string &text : paragraphs) {
    Paragraph p;
    p.Text = text;
    p.Source = static_cast<int>(story.Paragraphs().size());
    if (!text.empty())
      p.Runs.push_back(Run{text.size(), {}, {}, -1, -1, false});
    story.Paragraphs().push_back(std::move(p));
  }
  if (story.Paragraphs().empty())
    story.Paragraphs().emplace_back();
  story.Finish();
  return story;
}

} // namespace document
