/*
 * Wraps libzip for reading and writing xlsx packages. The constructor opens the file's bytes,
 * which FBytes keeps for the archive's lifetime. Before any part is read, it checks the part count
 * and every declared unpacked size. Read and ReadRaw return one part, inflated or as stored. Write
 * and ZipParts both build a new archive in memory through WriteArchive; Write copies unchanged
 * parts' compressed bytes from the open archive. VerifyPackage reopens written bytes, parses every
 * XML part and follows every internal relationship.
 */
#include "sheet/XlsxPackage.h"

#include <zip.h>

#include <pugixml.hpp>

#include "sheet/XmlPart.h"

namespace {

// 256u << 20 is 256 MiB and 1024u << 20 is 1 GiB, which the messages below call 256 MB and 1 GB.
constexpr zip_uint64_t MaxPartSize = 256u << 20;  // one part unpacked
constexpr zip_uint64_t MaxTotalSize = 1024u << 20; // all parts unpacked
constexpr zip_int64_t MaxParts = 10000;

// Frees the write target unless it is null; zip_source_keep below adds a reference so the target
// outlives zip_close.
struct TZipSourceGuard {
  zip_source_t *Source;
  ~TZipSourceGuard() {
    if (Source != nullptr)
      zip_source_free(Source);
  }
};

std::string ZipError(zip_error_t *error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

zip_t *OpenArchive(const std::string &bytes, const std::string &fileName, int flags) {
  zip_error_t error;
  zip_error_init(&error);
  // The buffer source neither copies nor frees the bytes (freep 0), so the string must outlive the
  // archive.
  zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr)
    throw EWorkbookError(fileName + ": " + ZipError(&error));
  zip_t *archive = zip_open_from_source(source, flags, &error);
  if (archive == nullptr) {
    // When the open fails, the source is still owned here and must be freed.
    zip_source_free(source);
    throw EWorkbookError(fileName + ": not a zip package (" + ZipError(&error) + ")");
  }
  zip_error_fini(&error);
  return archive;
}

// A new archive in memory: `fill` adds the entries, the bytes come back after it is closed.
template <typename Fill> std::string WriteArchive(Fill fill) {
  zip_error_t error;
  zip_error_init(&error);
  // A null, empty buffer source is a writable target that grows as the archive is closed into it.
  zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (target == nullptr)
    throw EWorkbookError("cannot make a zip archive: " + ZipError(&error));
  TZipSourceGuard guard{target};
  zip_t *archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (archive == nullptr)
    throw EWorkbookError("cannot make a zip archive: " + ZipError(&error));
  // Without this extra reference, zip_close or zip_discard would free the target, and the bytes
  // could not be read back.
  zip_source_keep(target);
  try {
    fill(archive);
  } catch (...) {
    // A failed fill discards the half-built archive and rethrows; the guard still frees the
    // target.
    zip_discard(archive);
    throw;
  }
  if (zip_close(archive) != 0) {
    const std::string why = zip_strerror(archive);
    zip_discard(archive);
    throw EWorkbookError("cannot write the zip archive: " + why);
  }
  zip_stat_t st;
  // After the close, the target holds the finished archive, so it is opened again and read whole.
  if (zip_source_stat(target, &st) != 0 || zip_source_open(target) != 0)
    throw EWorkbookError("cannot read back the zip archive");
  std::string bytes(st.size, '\0');
  const zip_int64_t got = zip_source_read(target, bytes.data(), st.size);
  zip_source_close(target);
  if (got < 0 || zip_uint64_t(got) != st.size)
    throw EWorkbookError("cannot read back the zip archive");
  return bytes;
}

void AddPart(zip_t *archive, const std::string &name, const std::string &bytes) {
  // The source refers to `bytes` without copying, and zip_close reads it later, so each string
  // must live until WriteArchive closes the archive.
  zip_source_t *source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (source == nullptr)
    throw EWorkbookError(name + ": " + zip_strerror(archive));
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(source);
    throw EWorkbookError(name + ": " + zip_strerror(archive));
  }
  zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
}

} // namespace

TXlsxPackage::TXlsxPackage(std::string fileName, std::string bytes)
    : FFileName(std::move(fileName)), FBytes(std::move(bytes)) {
  // ZIP_CHECKCONS makes libzip check the archive's consistency when it opens it.
  FZip.reset(OpenArchive(FBytes, FFileName, ZIP_RDONLY | ZIP_CHECKCONS));
  const zip_int64_t count = zip_get_num_entries(FZip.get(), 0);
  if (count > MaxParts)
    Fail("", "more than 10000 parts");
  zip_uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    // An entry without a name or a size cannot be checked against the limits, so the whole file is
    // refused.
    if (zip_stat_index(FZip.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
      Fail("", "unreadable entry " + std::to_string(i));
    if (st.size > MaxPartSize)
      Fail(st.name, "part larger than 256 MB unpacked");
    // The limit applies to the sum of declared sizes: five parts of 250 MB each pass the 256 MB
    // check but total 1250 MB and fail.
    total += st.size;
    if (total > MaxTotalSize)
      Fail("", "package larger than 1 GB unpacked");
    FNames.emplace_back(st.name);
  }
}

void TXlsxPackage::TZipCloser::operator()(zip *archive) const { zip_discard(archive); }

TXlsxPackage::~TXlsxPackage() = default;

void TXlsxPackage::Fail(const std::string &part, const std::string &what) const {
  throw EWorkbookError(FFileName + ": " + (part.empty() ? "" : part + ": ") + what);
}

int TXlsxPackage::Index(const std::string &part) const {
  for (std::size_t i = 0; i < FNames.size(); ++i)
    if (FNames[i] == part)
      return int(i);
  return -1;
}

bool TXlsxPackage::Has(const std::string &part) const { return Index(part) >= 0; }

std::string TXlsxPackage::Read(const std::string &part) const {
  const int index = Index(part);
  if (index < 0)
    Fail(part, "part missing");
  zip_stat_t st;
  zip_stat_index(FZip.get(), zip_uint64_t(index), 0, &st);
  zip_file_t *file = zip_fopen_index(FZip.get(), zip_uint64_t(index), 0);
  if (file == nullptr)
    Fail(part, std::string("cannot unpack: ") + zip_strerror(FZip.get()));
  // The declared size was checked when the package was opened; reading one byte more shows an
  // entry whose data runs past what its directory says.
  std::string bytes(st.size + 1, '\0');
  const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
  const std::string why = got < 0 ? zip_file_strerror(file) : "";
  zip_fclose(file);
  if (got < 0)
    Fail(part, "cannot unpack: " + why);
  if (zip_uint64_t(got) != st.size)
    Fail(part, "unpacked size differs from the declared one");
  bytes.resize(st.size);
  return bytes;
}

std::string TXlsxPackage::ReadRaw(const std::string &part) const {
  const int index = Index(part);
  if (index < 0)
    Fail(part, "part missing");
  zip_stat_t st;
  zip_stat_index(FZip.get(), zip_uint64_t(index), 0, &st);
  zip_file_t *file = zip_fopen_index(FZip.get(), zip_uint64_t(index), ZIP_FL_COMPRESSED);
  if (file == nullptr)
    Fail(part, std::string("cannot read: ") + zip_strerror(FZip.get()));
  // comp_size is the stored size, so these are the compressed bytes exactly as the archive holds
  // them.
  std::string bytes(st.comp_size, '\0');
  const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
  zip_fclose(file);
  if (got < 0 || zip_uint64_t(got) != st.comp_size)
    Fail(part, "cannot read its stored bytes");
  return bytes;
}

std::string TXlsxPackage::Write(const std::map<std::string, std::string> &replaced,
                                const std::set<std::string> &removed) const {
  return WriteArchive([&](zip_t *archive) {
    for (std::size_t i = 0; i < FNames.size(); ++i) {
      const std::string &name = FNames[i];
      // When a name is in both sets, removal wins over replacement.
      if (removed.count(name))
        continue;
      if (const auto it = replaced.find(name); it != replaced.end()) {
        AddPart(archive, name, it->second);
        continue;
      }
      zip_stat_t st;
      zip_stat_index(FZip.get(), i, 0, &st);
      // Copies the entry's compressed data straight from this package's open archive, which stays
      // open until the new archive is closed.
      zip_source_t *source = zip_source_zip(archive, FZip.get(), i, ZIP_FL_COMPRESSED, 0, -1);
      if (source == nullptr)
        Fail(name, std::string("cannot copy: ") + zip_strerror(archive));
      const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) {
        zip_source_free(source);
        Fail(name, std::string("cannot copy: ") + zip_strerror(archive));
      }
      // The stored method, so the bytes are copied as they are, never inflated and deflated again.
      zip_set_file_compression(archive, zip_uint64_t(index), st.comp_method, 0);
      if (st.valid & ZIP_STAT_MTIME)
        zip_file_set_mtime(archive, zip_uint64_t(index), st.mtime, 0);
    }
    // Replaced names that the package lacks are appended in the map's sorted order.
    for (const auto &[name, bytes] : replaced)
      if (Index(name) < 0)
        AddPart(archive, name, bytes);
  });
}

std::string ZipParts(const std::vector<std::pair<std::string, std::string>> &parts) {
  return WriteArchive([&](zip_t *archive) {
    for (const auto &[name, bytes] : parts)
      AddPart(archive, name, bytes);
  });
}

namespace {

// "xl/_rels/workbook.xml.rels" -> "xl/"; "_rels/.rels" -> "".
std::string RelsBase(const std::string &relsPart) {
  // With no "_rels/" in the name, rfind gives npos and substr keeps the whole name.
  const std::size_t slash = relsPart.rfind("_rels/");
  return relsPart.substr(0, slash);
}

} // namespace

void VerifyPackage(const std::string &fileName, const std::string &bytes) {
  const TXlsxPackage package(fileName, bytes);
  for (const std::string &name : package.PartNames()) {
    // Only names ending in .rels or .xml are checked; every other part is skipped.
    const bool rels = name.size() > 5 && name.compare(name.size() - 5, 5, ".rels") == 0;
    const bool xml = name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
    if (!rels && !xml)
      continue;
    // Constructing the part parses it, which is how each XML part gets checked.
    const TXmlPart part(package, name);
    if (!rels)
      continue;
    for (pugi::xml_node rel : part.Doc.document_element().children("Relationship")) {
      // External targets are not parts of the package, so they are not looked up.
      if (std::string_view(rel.attribute("TargetMode").value()) == "External")
        continue;
      const std::string target = ResolvePartName(RelsBase(name), rel.attribute("Target").value());
      if (!package.Has(target))
        package.Fail(name, "relationship " + std::string(rel.attribute("Id").value()) + " points at missing part " + target);
    }
  }
}
