/*
 * Flattens the live paragraphs into one text with their mark characters, measuring each run's
 * range from where its paragraph's text begins in the output.
 */
#include "document/PrintedStory.h"

namespace document {

PrintedStory PrintStory(const Story &story) {
  PrintedStory out;
  auto add = [&](std::size_t start, std::size_t end, const CharProps &props) {
    if (props.Empty() || start == end)
      return;
    // Ranges can touch only within one paragraph, since the mark characters lie between
    // paragraphs.
    if (!out.Runs.empty() && out.Runs.back().End == start && out.Runs.back().Direct == props)
      out.Runs.back().End = end;
    else
      out.Runs.push_back({start, end, props});
  };
  for (const Paragraph &p : story.Paragraphs()) {
    if (!p.Live)
      continue;
    std::size_t at = out.Text.size();
    for (const Run &r : p.Runs) {
      add(at, at + r.Length, r.Direct);
      at += r.Length;
    }
    out.Text += p.Text;
    out.Text += p.End == EndMark::Cell ? U"\r\a" : U"\r";
    for (std::size_t i = 0; i < p.RowEnds.size(); ++i)
      out.Text += U"\r\a";
  }
  return out;
}

} // namespace document
