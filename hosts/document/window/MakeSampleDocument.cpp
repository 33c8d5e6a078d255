// Makes the sample .docx from the readable XML of its body: make_sample_document BODY OUTPUT.
// The package is written by the document host's own package writer, so the sample is exactly
// what the host itself would keep.
#include "document/ZipPackage.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Declares the relationship and XML parts, and marks word/document.xml as the main part of a
// word-processing document.
const char *const ContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

// The package relationship that leads a reader from the package root to word/document.xml as the
// office document.
const char *const PackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// The body is inserted as is, so it must already be well-formed XML that uses the w: prefix; the
// empty sectPr closes the body.
std::string MainPart(const std::string &body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>\n" +
         body + "<w:sectPr/></w:body></w:document>\n";
}

} // namespace

int main(int argc, char **argv) {
  // Exit code 2 means wrong usage; 1 means a read, write or exception failure.
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sample_document BODY.xml OUTPUT.docx\n");
    return 2;
  }
  try {
    // Read in binary so the XML's bytes reach the package unchanged.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "make_sample_document: cannot read %s\n", argv[1]);
      return 1;
    }
    std::stringstream body;
    body << in.rdbuf();
    std::string empty("PK\x05\x06", 4); // a zip with no entries
    empty.append(18, '\0');
    // Starts from the empty package and adds the three parts by name.
    std::string package = document::ZipPackage("sample.docx", empty)
                              .WithReplaced({{"[Content_Types].xml", ContentTypes},
                                             {"_rels/.rels", PackageRels},
                                             {"word/document.xml", MainPart(body.str())}});
    // Makes the output's folder if it is missing.
    std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << package;
    // A failed open or write leaves the stream failed, and flush reports that here, so one check
    // covers both.
    if (!out.flush()) {
      std::fprintf(stderr, "make_sample_document: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "make_sample_document: %s\n", e.what());
    return 1;
  }
  return 0;
}
