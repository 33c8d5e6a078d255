#pragma once
// Sentences of a paragraph, as the word processor's sentence moves see them.
//
// Rules:
//   1. A sentence ends after ".", "!" or "?", optionally followed by closing quotes or brackets
//      (" ' ’ ” ) ] } » ›), when then come one or more spaces or tabs and after them a character
//      that is neither a digit nor a lower-case letter. The spaces and tabs belong to the sentence
//      they follow.
//   2. The end of the paragraph always ends a sentence; its paragraph mark (or cell end mark, and a
//      row's end mark after it) belongs to the paragraph's last sentence.
//   3. So "1.5" (no space), "e.g. the" (lower case next) and "L. 10.000" (a digit next) end nothing,
//      and a line break or any other character after a full stop does not end a sentence.
// Indices count the paragraph's characters from 0; the functions look only at the characters
// between the index and the sentence's edges, so a call costs the length of one sentence.
#include <cstddef>
#include <string_view>

namespace document {

// Whether a sentence begins at index k (0 < k < text.size()) of a paragraph's text.
bool SentenceBeginsAt(std::u32string_view text, std::size_t k);
// The first index of the sentence that holds index i (i may be text.size(): the paragraph mark).
std::size_t SentenceStart(std::u32string_view text, std::size_t i);
// The index after the sentence that holds index i; text.size() for the paragraph's last sentence.
std::size_t SentenceEnd(std::u32string_view text, std::size_t i);

} // namespace document
