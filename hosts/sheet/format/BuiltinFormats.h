#pragma once
// The number formats a workbook file refers to by number alone (ids 0 to 49 that the file's style
// part need not write out), with the codes an English-locale spreadsheet shows for them.
#include <optional>
#include <string>
#include <string_view>

namespace sheetformat {

// The code of a built-in format id; nullopt for an id that has no built-in code here (the ids
// reserved for other locales): the host shows such a cell as General.
std::optional<std::string> BuiltinFormatCode(int id);

// The id whose built-in code is exactly `code`; nullopt when none is. A writer uses it to refer
// to a built-in format instead of declaring the code again.
std::optional<int> BuiltinFormatId(std::string_view code);

// The first id a file may give a format of its own.
constexpr int kFirstCustomFormatId = 164;

} // namespace sheetformat
