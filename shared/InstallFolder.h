#pragma once
// The local data folder from the registry, and the process-wide name of the current mode.
#include <string>
#include <string_view>

// The folder used when neither the machine's nor the user's registry has the key.
inline constexpr std::string_view DefaultInstallFolder = "/opt/valutrix";

// Opens "Software\Valutrix" read-only in the machine scope, then in the user's, and returns the
// "PATH" value of the first key that opens, exactly as stored: a key without "PATH" gives ""
// and the user's key is not tried then. With no key at all it returns DefaultInstallFolder.
// A malformed registry file raises ERegistryException naming the file and the line rather than
// quietly falling back to another folder.
std::string GetInstallFolder();

// The current mode's file name (its FileName in Categories.Dat, without folder or extension).
// Process-wide on purpose: every window of a program and the data module share one current
// mode. Empty at start; the value is released when the program or library unloads.
const std::string &CurrentModeFile();
void SetCurrentModeFile(std::string fileName);
