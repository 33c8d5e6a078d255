// Feeds one input to both data-packet readers (binary, then XML). A packet that loads is saved in
// both forms and the binary form read back, so the writers see whatever the readers accept.
// Refusals are EDataPacketError (or another Exception for a value a writer cannot hold); anything
// else escapes and fails the run.
#include <cstdint>
#include <string_view>

#include "ClientDataSet.h"

namespace {

void Exercise(std::string_view bytes, const std::string &name) {
  TClientDataSet cds;
  try {
    cds.LoadFromBytes(bytes, name);
  } catch (const EDataPacketError &) {
    return;
  }
  try {
    cds.SaveToBytes("copy.xml");
    TClientDataSet again;
    again.LoadFromBytes(cds.SaveToBytes("copy.dat"), "copy.dat");
    for (again.First(); !again.Eof(); again.Next())
      for (int i = 0; i < again.FieldCount(); ++i)
        again.Fields(i).AsBytes();
  } catch (const Exception &) {
    // A loaded value that the file's form cannot write (a character, a date out of range).
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  Exercise(bytes, "fuzz.dat");
  Exercise(bytes, "fuzz.xml");
  return 0;
}
