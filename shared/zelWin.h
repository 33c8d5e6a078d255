#pragma once
// Small platform helpers several deliverables share: the single-instance check, the version
// record of a program or library, the system folder and text padding.
#include <cstdint>
#include <string>
#include <string_view>

// True when no other instance of this program runs for this user. When one does, it is asked to
// come to the front (restored when minimised) and false is returned.
bool IsFirstInstance();
// The name a running instance is found by: the program's file name, "-", the user's name.
std::string InstanceKey();

// The four numbers of a file's version record; an empty FileName means the running program's
// own file. Raises Exception "version info not found" when the file carries no record.
void GetFileVersion(std::uint16_t &Major, std::uint16_t &Minor, std::uint16_t &Release,
                    std::uint16_t &Build, const std::string &FileName);
// "%d.%d.%d.%d" of the running program's version, or empty when it cannot be read.
std::string GetAppVersionText();
// The same for a named file.
std::string GetFileVersionText(const std::string &FileName);

// The folder where the add-in libraries are installed, which is the installation folder: the
// environment's VALUTRIX_SYSTEM_FOLDER when set, else the folder of the program or library
// that holds this code. Kept without a trailing separator.
std::string GetSystemFolder();

// A text of exactly Length characters: Text cut to Length, or filled up with Fill. A Length of
// 0 or less gives an empty text.
std::string PadText(std::string_view Text, int Length, char Fill);
