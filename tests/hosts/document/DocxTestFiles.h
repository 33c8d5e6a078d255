/*
 * Builds test inputs: paths to the shared .docx fixtures, and small .docx packages made in memory.
 * MakeDocx chains the pieces: MainPart wraps a body in a w:document, and MakePackage writes it,
 * with ContentTypes and PackageRels, into a package grown from an empty start, so the one
 * relationship in PackageRels names a part that is there.
 */
#pragma once
// The shared .docx fixtures and small packages made for one test.
#include "document/DocumentFile.h"
#include "document/ZipPackage.h"

#include <filesystem>
#include <map>
#include <string>

inline std::string DocumentFixture(const std::string &name) {
  // For example, "prices.docx" gives VALUTRIX_SHARED_TESTDATA_DIR/documents/prices.docx.
  return (std::filesystem::path(VALUTRIX_SHARED_TESTDATA_DIR) / "documents" / name).string();
}

// A zip package holding exactly these parts.
inline std::string MakePackage(const std::map<std::string, std::string> &parts) {
  // The 4 marker bytes and 18 zero bytes make the 22-byte start that WithReplaced adds the parts
  // to.
  std::string empty("PK\x05\x06", 4);
  empty.append(18, '\0');
  return document::ZipPackage("new.zip", empty).WithReplaced(parts);
}

inline const char *const PackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

inline const char *const ContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
    "ContentType=\"application/xml\"/></Types>";

// A main part whose body is Body.
inline std::string MainPart(const std::string &body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
         body + "</w:body></w:document>";
}

inline std::string MakeDocx(const std::string &body) {
  return MakePackage({{"[Content_Types].xml", ContentTypes},
                      {"_rels/.rels", PackageRels},
                      {"word/document.xml", MainPart(body)}});
}
