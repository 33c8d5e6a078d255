#pragma once
// Conversions between UTF-8 and Windows-1252 (the data files' encoding) and between UTF-8 and
// sequences of characters (char32_t), which is how the product counts character positions.
#include <cstddef>
#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view bytes);
// EEncodingError naming the character when Windows-1252 cannot hold it or the UTF-8 is invalid.
std::string Utf8ToCp1252(std::string_view text);
bool IsCp1252Representable(std::string_view text);

// The one UTF-8 decoder: overlong forms, surrogates, values beyond U+10FFFF, stray continuation
// bytes and cut sequences are invalid. Text that comes in (typed, arguments, files) is checked
// with it and refused, never turned into other characters.
// The offset of the first byte that is not well-formed UTF-8; npos when there is none.
std::size_t FindInvalidUtf8(std::string_view text);
// EEncodingError "WHAT is not valid UTF-8: the byte C0 at offset 3 begins no character".
void CheckUtf8(std::string_view text, std::string_view what);
// Appends the UTF-8 form of a character; a surrogate or a value beyond U+10FFFF as U+FFFD.
void AppendUtf8(std::string &out, char32_t c);
// Appends the UTF-8 form of each character, as U32ToUtf8 writes it.
void AppendUtf8(std::string &out, std::u32string_view text);

std::u32string Utf8ToU32(std::string_view text); // invalid bytes become U+FFFD
std::string U32ToUtf8(std::u32string_view text);

// Pieces of Utf8ToU32 for callers that convert a text in their own way (the recognizer keeps a
// byte per character and makes the characters only when asked):
// appends each byte as the character of the same number (an ASCII byte is its own character),
// without zero-filling the room first;
void AppendBytesAsChars(std::u32string &out, std::string_view bytes);
// the character at text[pos], moving pos past it; an invalid sequence reads as U+FFFD and moves
// pos by one byte, exactly as Utf8ToU32 reads it.
char32_t DecodeUtf8Char(std::string_view text, std::size_t &pos);
