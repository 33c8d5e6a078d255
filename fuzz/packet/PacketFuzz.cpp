// Feeds one input to both data-packet readers (binary, then XML). Every field of every row that
// loads is read through every getter, so the conversions see whatever values a file can hold; the
// packet is then saved in both forms and the binary form read back, so the writers see whatever
// the readers accept.
// Refusals are EDataPacketError (or another Exception for a value a writer cannot hold); anything
// else escapes and fails the run.
#include <cstdint>
#include <string_view>

#include "dataset/ClientDataSet.h"

namespace {

template <typename F> void Attempt(F getter) {
  try {
    getter();
  } catch (const Exception &) {
    // A value this getter cannot give (a text that is no number, a float beyond any integer).
  }
}

void ReadEveryWay(const TField &field) {
  Attempt([&] { field.AsString(); });
  Attempt([&] { field.AsInteger(); });
  Attempt([&] { field.AsLargeInt(); });
  Attempt([&] { field.AsFloat(); });
  Attempt([&] { field.AsCurrency(); });
  Attempt([&] { field.AsBoolean(); });
  Attempt([&] { field.AsDateTime(); });
  Attempt([&] { field.Value().AsString(); });
  Attempt([&] { field.Value().AsInteger(); });
  Attempt([&] { field.AsBytes(); });
  Attempt([&] { field.AsPacketDate(); });
  Attempt([&] { field.AsPacketTime(); });
  Attempt([&] { field.AsPacketDateTime(); });
}

void Exercise(std::string_view bytes, const std::string &name) {
  TClientDataSet cds;
  try {
    cds.LoadFromBytes(bytes, name);
  } catch (const EDataPacketError &) {
    return;
  }
  for (cds.First(); !cds.Eof(); cds.Next())
    for (int i = 0; i < cds.FieldCount(); ++i)
      ReadEveryWay(cds.Fields(i));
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
