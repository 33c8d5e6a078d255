#pragma once
// Reading a whole file, and replacing a file so that a crash, a full disk or any failure leaves
// either the old file or the new one, never a half-written one: the bytes go to a temporary file in
// the same folder, which is flushed to the disk and then renamed over the old file.
#include <string>
#include <string_view>

// EFOpenError "Cannot open file \"name\". reason" when the file cannot be opened or read.
std::string ReadWholeFile(const std::string &fileName);
// EFCreateError when the temporary file cannot be made, EWriteError when writing, flushing or
// renaming fails; the temporary file is removed and the old file is untouched.
void WriteFileAtomically(const std::string &fileName, std::string_view bytes);
