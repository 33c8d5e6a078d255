/*
 * Tests how bytes become a story and go back to bytes. Each line becomes one paragraph, and a
 * UTF-8 byte order mark and each line's own end (CR, LF or CRLF) are kept, so unedited text is
 * written back byte for byte. Edits made through a Document keep those ends, while bytes that are
 * not UTF-8, or that hold a control character such as the bell, raise EDocumentError. A TextFile
 * is built from a name and bytes, ReadStory gives its story, and BytesWith turns the edited story
 * back into bytes.
 */
#include "document/TextFile.h"

#include "../../support/Raises.h"
#include "../../support/TempFolder.h"
#include "StoryMaker.h"
#include "sysutils/AtomicFile.h"
#include "document/DocumentError.h"
#include "document/DocumentFile.h"

#include <gtest/gtest.h>

using namespace document;

TEST(TextFile, OneParagraphALineAndTheFileWrittenBackAsItWas) {
  struct Case {
    std::string Bytes;
    const char *Text;
  } const cases[] = {
      {"a\r\nb\r\n", "a\\rb\\r"},
      {"\xEF\xBB\xBFx\ny", "x\\ry\\r"},
      {"one\rtwo", "one\\rtwo\\r"},
      {"", "\\r"},
      {"a\n\n", "a\\r\\r"},
      {"tab\there\f\n", "tab\there\f\\r"},
      {"\n", "\\r"},
      {"mixed\rends\nhere\r\nlast", "mixed\\rends\\rhere\\rlast\\r"}, // each line keeps its own end
  };
  for (const Case &c : cases) {
    TextFile file("t.txt", c.Bytes);
    Story story = file.ReadStory();
    EXPECT_EQ(Shown(U32ToUtf8(story.Text(0, story.Size()))), c.Text) << c.Bytes;
    // The round trip must be exact. An empty file reads as one empty paragraph and writes back as
    // nothing, and a last line without an end stays without one.
    EXPECT_EQ(file.BytesWith(story), c.Bytes);
  }
}

TEST(TextFile, EditsKeepTheLineEndsAndTheByteOrderMark) {
  TextFile file("t.txt", "\xEF\xBB\xBFIR£ 100\r\nsecond line\r\n");
  Document d(file.ReadStory());
  d.GoTo(3, 1, 2);
  d.InsertAfter("the ");
  d.GoTo(3, 1, 1);
  d.EndKey(5, 0);
  d.InsertAfter(" (€ 126.97)");
  EXPECT_EQ(file.BytesWith(d.GetStory()), "\xEF\xBB\xBFIR£ 100 (€ 126.97)\r\nthe second line\r\n");
  // Line one is 18 characters with its mark at 18, so [3, 24) runs from the blank after £ over the
  // mark into "the s". The joined paragraph keeps the second line's CRLF.
  d.Select(3, 24);
  d.Delete(); // across the line end: the lines join
  EXPECT_EQ(file.BytesWith(d.GetStory()), "\xEF\xBB\xBFIR£econd line\r\n");

  TextFile mixed("m.txt", "one\rtwo\nthree");
  Document m(mixed.ReadStory());
  m.Select(5, 9); // "wo" and the LF: the joined line ends as "three" did, without an end
  m.Delete();
  EXPECT_EQ(mixed.BytesWith(m.GetStory()), "one\rthree");
}

TEST(TextFile, RefusesWhatIsNotUtf8Text) {
  struct Case {
    std::string Bytes;
    const char *Message;
  } const cases[] = {
      {"ok\xFFno", "Cannot open \"t.txt\": not UTF-8 text (byte 2)"},
      {"\xEF\xBB\xBF\xC3", "Cannot open \"t.txt\": not UTF-8 text (byte 3)"},
      {"\xC0\xAF", "Cannot open \"t.txt\": not UTF-8 text (byte 0)"},      // overlong
      {"a\xED\xA0\x80", "Cannot open \"t.txt\": not UTF-8 text (byte 1)"}, // a surrogate
      {"bell\a", "Cannot open \"t.txt\": the text holds the control character 7"},
  };
  for (const Case &c : cases) {
    // The byte number is the offset of the first bad byte and counts the byte order mark, so the
    // lone 0xC3 after it is byte 3.
    EXPECT_TRUE(Raises<EDocumentError>([&] { TextFile file("t.txt", c.Bytes); }, c.Message));
  }
}

TEST(TextFile, OpenedAndSavedByName) {
  TempFolder folder;
  std::string path = folder.File("notes.TXT");
  TempFolder::Write(path, "line one\nline two\n");
  auto file = DocumentFile::Open(path);
  file->GetDocument().GoTo(3, 1, 2);
  file->GetDocument().InsertAfter(">");
  file->Save();
  EXPECT_EQ(ReadWholeFile(path), "line one\n>line two\n");
  EXPECT_THROW(DocumentFile::Open(folder.File("none.txt")), EDocumentError);
  std::weak_ptr<Document> held = file->SharedDocument();
  file.reset();
  EXPECT_TRUE(held.expired()); // closing the file ends its document
}
