// Fuzz target for the registry file reader: any input must either parse or be refused with
// ERegistryException; a parsed file must write out a text that reads back to the same text.
#include "registry/RegistryFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  try {
    const TRegistryFile file = TRegistryFile::Parse(text, "fuzz-input");
    const std::string written = file.Serialise();
    if (TRegistryFile::Parse(written, "fuzz-output").Serialise() != written)
      std::abort();
  } catch (const ERegistryException &) {
    // a refused file is a correct answer
  }
  return 0;
}
