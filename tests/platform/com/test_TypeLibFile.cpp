/*
 * Tests that a type library kept as text inside an ELF note is read back from a file or from an
 * image in memory. They also check that a foreign, empty, malformed or cut image is refused with
 * an ETypeLibError naming the file, and that the library the build embeds matches what is read
 * from the running program's file. The helpers put a four-byte resource number in front of the
 * library text to make a note descriptor, wrap it in an image and write it to a temporary folder
 * for ReadTypeLibraryFile.
 */
#include "com/TypeLibFile.h"
#include "com/TypeLibText.h"
#include "ui/ElfNoteImage.h"

#include "../../support/Raises.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

// Declared with C linkage; as used below, it returns the embedded library text and stores its byte
// count in size.
extern "C" const unsigned char *ValutrixEmbeddedTypeLibrary(unsigned long *size);

namespace {

// A minimal library of one dual interface with one method; the version 2.3 and dispatch id 7 are
// checked after the round trip.
const char LibraryText[] = "library L {00000000-0000-0000-0000-000000000001} 2.3 0x409 \"L Library\"\n"
                           "interface I {00000000-0000-0000-0000-000000000002} 1.0 \"I\" dual\n"
                           "method M 7\n";

// The descriptor is four bytes holding the resource number, then the text. Only resource 1 is read
// as a library, as the cases with 2 and with a one-byte descriptor show.
std::string Resource(std::uint32_t id, const std::string &text) {
  std::string desc(4, '\0');
  elfnote::Put(desc, 0, id, 4);
  return desc + text;
}

// By default this gives a well-formed image: the expected owner, the type-library note type and
// resource 1 carrying LibraryText.
std::string LibraryImage(const std::string &desc = Resource(1, LibraryText)) {
  return elfnote::ImageWithDescriptor("Valutrix", TypeLibNoteType, desc);
}

struct TypeLibFileTest : ::testing::Test {
  TempFolder Folder;
  // Every call writes to the same lib.so, so each case overwrites the last; the full path is
  // returned because messages quote it.
  std::string Write(const std::string &bytes) {
    const std::string name = Folder.File("lib.so");
    TempFolder::Write(name, bytes);
    return name;
  }
};

} // namespace

TEST_F(TypeLibFileTest, ReadsTheEmbeddedLibraryFromTheFile) {
  const TTypeLibrary lib = ReadTypeLibraryFile(Write(LibraryImage()));
  EXPECT_EQ(lib.Name, "L");
  EXPECT_EQ(lib.VersionText(), "2.3");
  ASSERT_EQ(lib.Interfaces.size(), 1u);
  EXPECT_EQ(lib.Interfaces[0].Members.at(0).DispId, 7);
  // Reading the same bytes from memory must give the same library as reading them from the file;
  // the second argument is only the name used in messages.
  EXPECT_EQ(WriteTypeLibrary(ReadTypeLibraryImage(LibraryImage(), "x")), WriteTypeLibrary(lib));
}

TEST_F(TypeLibFileTest, RefusesFilesThatCarryNoGoodLibrary) {
  struct Case {
    const char *Title;
    std::string Bytes;
    std::string Message; // after the quoted file name
  };
  // The first two fail before any note is found, the middle ones find a note but no library, and
  // the last reaches the text parser, whose line message follows the file name.
  const Case cases[] = {
      {"a text file", "library L", "' is not a library file"},
      {"an empty file", "", "' is not a library file"},
      {"only a version record", elfnote::Image({1, 0, 0, 1}), "' carries no type library"},
      {"another owner's note",
       elfnote::ImageWithDescriptor("Other", TypeLibNoteType, Resource(1, LibraryText)),
       "' carries no type library"},
      {"another resource number", LibraryImage(Resource(2, LibraryText)), "' carries no type library"},
      {"a descriptor too short for its number", LibraryImage("\x01"), "' carries no type library"},
      {"a damaged text", LibraryImage(Resource(1, "library L {0} 1.0 0 \"x\"")),
       "': Type library line 1: '{0}' is not a GUID"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Title);
    const std::string name = Write(c.Bytes);
    EXPECT_TRUE(Raises<ETypeLibError>([&] { ReadTypeLibraryFile(name); }, "'" + name + c.Message));
  }
  // A missing file fails when opened, and that message puts the path after its text rather than
  // before it.
  EXPECT_TRUE(Raises<ETypeLibError>([&] { ReadTypeLibraryFile(Folder.File("absent.so")); },
                                    "Cannot open file '" + Folder.File("absent.so") + "'"));
}

TEST_F(TypeLibFileTest, EveryTruncationIsRefusedWithAnError) {
  const std::string good = LibraryImage();
  // Cuts the good image at every length from 0 to one byte short, so each partial header, note and
  // text must throw rather than succeed.
  for (std::size_t size = 0; size < good.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_THROW(ReadTypeLibraryImage(std::string_view(good).substr(0, size), "cut"), ETypeLibError);
  }
}

TEST(TypeLibEmbedded, TheBuildEmbedsTheLibraryIntoTheProgramsFile) {
  unsigned long size = 0;
  const unsigned char *text = ValutrixEmbeddedTypeLibrary(&size);
  const TTypeLibrary own = ParseEmbeddedTypeLibrary(text, size);
  EXPECT_EQ(own.Name, "VxTestServer");
  // /proc/self/exe is the running test program's own file, so its embedded library must read back
  // the same through the file path.
  EXPECT_EQ(WriteTypeLibrary(ReadTypeLibraryFile("/proc/self/exe")), WriteTypeLibrary(own));
}
