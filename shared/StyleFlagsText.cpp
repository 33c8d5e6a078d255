/*
 * Converts the style byte to and from the one-character text of the settings field, through the
 * data files' code page.
 */
#include "shared/StyleFlagsText.h"

#include "sysutils/Encoding.h"
#include "sysutils/Exceptions.h"

std::string StyleFlagsToBytesText(std::uint8_t flags) {
  if (flags == 0)
    return {};
  return Cp1252ToUtf8(std::string(1, static_cast<char>(flags)));
}

std::uint8_t StyleFlagsFromBytesText(std::string_view text) {
  const std::u32string chars = Utf8ToU32(text);
  if (chars.empty())
    return 0;
  try {
    // Only the first character counts, and it is turned back into one code-page byte. For example,
    // a text holding U+0005 gives 5.
    const std::string code = Utf8ToCp1252(U32ToUtf8(chars.substr(0, 1)));
    return code.empty() ? 0 : static_cast<std::uint8_t>(code[0]);
  } catch (const EEncodingError &) {
    return 0; // a character the data files cannot hold is no style
  }
}
