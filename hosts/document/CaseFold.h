#pragma once
// One-to-one simple case folding and letter classes for the scripts documents in this product's
// markets are written in: Latin (Basic, Latin-1, Extended-A), Greek and Cyrillic. Other
// characters fold to themselves, so a search for them matches them exactly.
namespace document {

char32_t FoldCase(char32_t c);
bool IsLowerLetter(char32_t c);
bool IsDigit(char32_t c);    // 0 to 9
bool IsWordChar(char32_t c); // a letter of those scripts, a digit or an underscore

} // namespace document
