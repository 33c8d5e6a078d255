// Fuzz target for the type-library reader: an input that starts like an ELF file is read as a
// library file carrying a type library, any other as the text form. Either is read or refused with
// ETypeLibError; a library that was read must write out a text that reads back to the same text.
#include "com/TypeLibFile.h"
#include "com/TypeLibText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  try {
    const TTypeLibrary lib = bytes.starts_with("\x7F"
                                               "ELF")
                                 ? ReadTypeLibraryImage(bytes, "fuzz-input")
                                 : ParseTypeLibrary(bytes);
    const std::string written = WriteTypeLibrary(lib);
    if (WriteTypeLibrary(ParseTypeLibrary(written)) != written)
      std::abort();
  } catch (const ETypeLibError &) {
    // a refused library is a correct answer
  }
  return 0;
}
