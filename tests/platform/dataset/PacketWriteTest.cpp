// Writing packets: every kind of field survives a save and a load, text that Windows-1252 cannot
// hold is refused, and a save that fails at any point leaves the old file as it was.
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "sysutils/AtomicFile.h"
#include "dataset/ClientDataSet.h"
#include "../../support/MessageOf.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder of the test's own under the system's temporary folder.
class TTempFolder {
public:
  // The process id plus a per-process counter gives each instance its own folder name, so folders
  // never clash within a run; remove_all first clears anything an earlier run with the same
  // process id left behind.
  TTempFolder() {
    Path = fs::temp_directory_path() / ("vx_dataset_" + std::to_string(::getpid()) + "_" +
                                        std::to_string(Counter++));
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  ~TTempFolder() { fs::remove_all(Path); }
  std::string File(const std::string &name) const { return (Path / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(Path))
      names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted to let tests compare them
    // against a sorted vector.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path Path;
  static inline int Counter = 0;
};

struct TKindCase {
  const char *Name;
  TFieldType Type;
  int Size;
  TVarValue Value; // written with SetValue, except bytes and packet numbers
};

// Builds one row that holds each field kind at or near the edge of its range. Blank is never set,
// so it stays null.
void FillEveryKind(TClientDataSet &cds) {
  const std::pair<const char *, TFieldType> defs[] = {
      {"Str", TFieldType::ftString},      {"Wide", TFieldType::ftWideString},
      {"I8", TFieldType::ftShortint},     {"I16", TFieldType::ftSmallint},
      {"I32", TFieldType::ftInteger},     {"I64", TFieldType::ftLargeint},
      {"U8", TFieldType::ftByte},         {"U16", TFieldType::ftWord},
      {"U32", TFieldType::ftLongWord},    {"Flag", TFieldType::ftBoolean},
      {"Float", TFieldType::ftFloat},     {"Money", TFieldType::ftCurrency},
      {"Day", TFieldType::ftDate},        {"Time", TFieldType::ftTime},
      {"Stamp", TFieldType::ftDateTime},  {"Bytes", TFieldType::ftBlob},
      {"Memo", TFieldType::ftMemo},       {"Fixed", TFieldType::ftBytes},
      {"Blank", TFieldType::ftInteger},
  };
  for (const auto &[name, type] : defs)
    cds.FieldDefs().Add(name, type, (type == TFieldType::ftBytes) ? 4 : 300);
  cds.CreateDataSet();
  cds.Append();
  // 280 ASCII characters plus two that Windows-1252 can hold: longer than 254, yet within the
  // limit of 300.
  cds.FieldByName("Str").SetAsString(std::string(280, 'x') + "é€");
  cds.FieldByName("Wide").SetAsString("Ωmega €");
  cds.FieldByName("I8").SetAsInteger(-128);
  cds.FieldByName("I16").SetAsInteger(-32768);
  cds.FieldByName("I32").SetAsInteger(INT32_MIN);
  cds.FieldByName("I64").SetAsLargeInt(INT64_MIN);
  cds.FieldByName("U8").SetAsInteger(255);
  cds.FieldByName("U16").SetAsInteger(65535);
  cds.FieldByName("U32").SetAsLargeInt(4294967295LL);
  cds.FieldByName("Flag").SetAsBoolean(true);
  cds.FieldByName("Float").SetAsFloat(-1.5e-300);
  cds.FieldByName("Money").SetAsFloat(1936.27);
  // 729521 days and 55770680 ms, which is 15 h 29 min 30.680 s; the test below reads the stamp
  // back as 1998-05-12 15:29:30.
  cds.FieldByName("Day").SetAsPacketDate(729521);
  cds.FieldByName("Time").SetAsPacketTime(55770680);
  // The stamp is the day count times 86400000 ms per day, plus the time of day.
  cds.FieldByName("Stamp").SetAsPacketDateTime(729521.0 * 86400000 + 55770680);
  // The explicit length of 3 keeps the leading zero byte, where a plain C string would end.
  cds.FieldByName("Bytes").SetAsBytes(std::string("\0\x01\xff", 3));
  cds.FieldByName("Memo").SetAsString("line 1\r\nline 2 ü");
  cds.FieldByName("Fixed").SetAsBytes("abcd");
  cds.Post();
}

TEST(PacketWrite, EveryKindSurvivesSaveAndLoad) {
  TClientDataSet cds;
  FillEveryKind(cds);
  TClientDataSet again;
  // This is a round trip in memory; a name ending in .dat selects the binary form, as the .xml
  // names in the XML tests select XML.
  again.LoadFromBytes(cds.SaveToBytes("kinds.dat"), "kinds.dat");
  ASSERT_EQ(again.FieldCount(), cds.FieldCount());
  for (int i = 0; i < cds.FieldCount(); ++i) {
    SCOPED_TRACE(cds.Fields(i).FieldName());
    EXPECT_EQ(again.Fields(i).DataType(), cds.Fields(i).DataType());
    EXPECT_EQ(again.Fields(i).Size(), cds.Fields(i).Size());
    EXPECT_EQ(again.Fields(i).IsNull(), cds.Fields(i).IsNull());
    // Comparing raw bytes checks the stored contents exactly, beyond what the typed getters show.
    EXPECT_EQ(again.Fields(i).AsBytes(), cds.Fields(i).AsBytes());
  }
  EXPECT_EQ(again.FieldByName("Str").AsString(), std::string(280, 'x') + "é€");
  EXPECT_EQ(again.FieldDefs().Items(0).Packet().Width, 2); // a maximum above 254: 2-byte lengths
  // The .680 milliseconds are not part of this text form.
  EXPECT_EQ(again.FieldByName("Stamp").AsString(), "1998-05-12 15:29:30");
  EXPECT_EQ(again.FieldByName("I64").AsLargeInt(), INT64_MIN);
  EXPECT_EQ(again.FieldByName("U32").AsLargeInt(), 4294967295LL);
  EXPECT_TRUE(again.FieldByName("Blank").IsNull());
}

TEST(PacketWrite, TextWindows1252CannotHoldIsRefused) {
  TClientDataSet cds;
  cds.FieldDefs().Add("Name", TFieldType::ftString, 20);
  cds.CreateDataSet();
  for (const char *name : {"Euro €", "Omega Ω"}) {
    cds.Append();
    cds.FieldByName("Name").SetAsString(name);
    cds.Post();
  }
  TTempFolder folder;
  const std::string file = folder.File("units.dat");
  // Row 1's € passes; row 2's Ω is the first character refused, and the message names the file,
  // the field, the row and the code point.
  EXPECT_EQ(MessageOf([&] { cds.SaveToFile(file); }),
            "units.dat: field \"Name\" of row 2: Character U+03A9 cannot be stored in a "
            "Windows-1252 text");
  // The refused save leaves no file of any kind in the folder.
  EXPECT_TRUE(folder.Names().empty());
}

// Fills a folder with an old file, then makes the save fail in the ways given.
TEST(PacketWrite, FailedSaveLeavesTheOldFile) {
  TClientDataSet cds;
  FillEveryKind(cds);
  TTempFolder folder;
  const std::string file = folder.File("table.dat");
  // Sets up the old content that every failed save below must leave alone.
  WriteFileAtomically(file, "old content");

  // A file size limit makes the write fail part-way.
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // 100 bytes is less than the string field alone holds, so the write stops part-way.
  small.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The limit and the handler are put back straight after this call, before any expectation, so
  // later writes in this test are not capped.
  const std::string message = MessageOf([&] { cds.SaveToFile(file); });
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(message, "Cannot write file \"" + file + "\". File too large");
  EXPECT_EQ(ReadWholeFile(file), "old content");
  // No partly written file is left beside the old one.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"table.dat"});

  // A folder that is a file.
  const std::string inner = file + "/inner.dat";
  // table.dat is a regular file, so a path under it cannot be created and fails with ENOTDIR.
  EXPECT_EQ(MessageOf([&] { cds.SaveToFile(inner); }),
            "Cannot create file \"" + inner + "\". Not a directory");

  // A target that is a folder: the rename fails.
  fs::create_directory(folder.File("dir.dat"));
  const std::string dir = folder.File("dir.dat");
  // The error reports EISDIR, and both the old file and the folder are left untouched.
  EXPECT_EQ(MessageOf([&] { cds.SaveToFile(dir); }),
            "Cannot write file \"" + dir + "\". Is a directory");
  EXPECT_EQ(ReadWholeFile(file), "old content");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir.dat", "table.dat"}));

  // And a save that succeeds replaces it.
  cds.SaveToFile(file);
  TClientDataSet again;
  again.LoadFromFile(file);
  EXPECT_EQ(again.FieldByName("Money").AsFloat(), 1936.27);
  // Still two names: the successful save replaced table.dat without leaving any other file.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir.dat", "table.dat"}));
}

// A table built from definitions writes the descriptors the product's files use.
TEST(PacketWrite, BuiltUnitTableWritesTheUnitTableLayout) {
  TClientDataSet built;
  built.FieldDefs().Add("Name", TFieldType::ftString, 40);
  built.FieldDefs().Add("Value", TFieldType::ftCurrency);
  built.FieldDefs().Add("Text_Based", TFieldType::ftBoolean);
  built.FieldDefs().Add("Text", TFieldType::ftString, 14);
  built.FieldDefs().Add("Font", TFieldType::ftString, 25);
  built.FieldDefs().Add("Preceding", TFieldType::ftBoolean);
  built.CreateDataSet();
  TClientDataSet original;
  // Values are copied by index, so Length.dat must hold these six fields in this order.
  original.LoadFromFile(std::string(VALUTRIX_SHARED_TESTDATA_DIR) + "/packets/Length.dat");
  for (original.First(); !original.Eof(); original.Next()) {
    built.Append();
    for (int i = 0; i < original.FieldCount(); ++i)
      if (!original.Fields(i).IsNull())
        built.Fields(i).SetAsBytes(original.Fields(i).AsBytes());
    built.Post();
  }
  // Byte-for-byte equality with the stored file shows that the built definitions write the same
  // descriptors.
  EXPECT_EQ(built.SaveToBytes("Length.dat"),
            ReadWholeFile(std::string(VALUTRIX_SHARED_TESTDATA_DIR) + "/packets/Length.dat"));
}

} // namespace
