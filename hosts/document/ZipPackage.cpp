/*
 * Wraps an in-memory zip archive using libzip. The constructor opens FBytes read-only with
 * consistency checks and refuses anything libzip rejects; the reading methods then look parts up
 * by exact name in that open archive. ReadEntry checks the claimed size and the compression ratio
 * before it allocates anything. It then reads the claimed number of bytes plus one probe byte, to
 * catch an entry that holds more than it claims. WithReplaced leaves FZip alone: it opens a
 * second, writable archive over a private copy of FBytes, swaps in the given parts and reads the
 * finished archive back out of the kept source.
 */
#include "document/ZipPackage.h"

#include "document/DocumentError.h"

#include <zip.h>

namespace document {
namespace {

// The text is copied into a std::string before zip_error_fini releases the storage the error owns,
// so the result stays valid after the call.
std::string ZipErrorText(zip_error_t *error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// Deleter for SourcePtr: drops one reference to the source, so the buffer source in WithReplaced
// is freed on every way out, throws included.
struct SourceCloser {
  void operator()(zip_source_t *source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceCloser>;

} // namespace

ZipPackage::ZipPackage(std::string fileName, std::string bytes)
    : FFileName(std::move(fileName)), FBytes(std::move(bytes)) {
  if (FBytes.size() < 22)
    RefuseDocument(FFileName, "", "not a zip package"); // shorter than its directory's end
  zip_error_t error;
  zip_error_init(&error);
  // The source borrows FBytes without copying (freep 0), so FBytes must stay unchanged for as long
  // as FZip is open; the destructor discards FZip before the members are destroyed.
  zip_source_t *source = zip_source_buffer_create(FBytes.data(), FBytes.size(), 0, &error);
  if (!source)
    RefuseDocument(FFileName, "", ZipErrorText(&error));
  // ZIP_CHECKCONS makes libzip check the archive's consistency while opening, so a damaged
  // directory is refused here rather than on a later read.
  FZip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!FZip) {
    // When the open fails the source still belongs to this code; on success the archive owns it
    // and zip_discard frees it.
    zip_source_free(source);
    // The code is taken before ZipErrorText finalises the error.
    int code = zip_error_code_zip(&error);
    std::string text = ZipErrorText(&error);
    RefuseDocument(FFileName, "",
                   code == ZIP_ER_NOZIP ? "not a zip package" : "not a readable zip package (" + text + ")");
  }
}

ZipPackage::~ZipPackage() {
  if (FZip)
    zip_discard(FZip);
}

// Lists entry names in archive order; an index for which zip_get_name gives null is skipped, so
// the list may be shorter than the entry count.
std::vector<std::string> ZipPackage::Parts() const {
  std::vector<std::string> parts;
  zip_int64_t n = zip_get_num_entries(FZip, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char *name = zip_get_name(FZip, static_cast<zip_uint64_t>(i), 0);
    if (name)
      parts.emplace_back(name);
  }
  return parts;
}

bool ZipPackage::Has(const std::string &part) const {
  // Flags 0 ask for an exact, case-sensitive match; a negative index means the part is absent.
  return zip_name_locate(FZip, part.c_str(), 0) >= 0;
}

std::string ZipPackage::Read(const std::string &part) const {
  return ReadEntry(part, false);
}
std::string ZipPackage::Stored(const std::string &part) const {
  return ReadEntry(part, true);
}

// The checks run in order before any allocation: the part must exist, its stat must give a size,
// that size must not exceed MaxPartSize, and an entry over 1 MiB must not expand more than
// MaxRatio times. Example: 10485760 bytes claimed from 5000 compressed gives 10485760 / 5001 =
// 2096, above 1000, so it is refused.
std::string ZipPackage::ReadEntry(const std::string &part, bool stored) const {
  zip_int64_t index = zip_name_locate(FZip, part.c_str(), 0);
  if (index < 0)
    RefuseDocument(FFileName, part, "the part is missing");
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(FZip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    RefuseDocument(FFileName, part, "the entry cannot be read");
  if (st.size > MaxPartSize)
    RefuseDocument(FFileName, part,
                   "the entry claims " + std::to_string(st.size) +
                       " bytes, more than a document part may hold");
  // The +1 keeps a zero compressed size from dividing by zero; entries of 1 MiB or less skip the
  // ratio test, so small entries that compress very well are still read.
  if ((st.valid & ZIP_STAT_COMP_SIZE) && st.size > (1u << 20) && st.size / (st.comp_size + 1) > MaxRatio)
    RefuseDocument(FFileName, part,
                   "the entry claims " + std::to_string(st.size) + " bytes from " +
                       std::to_string(st.comp_size) + " compressed bytes");
  // In stored mode the raw compressed bytes are read, so the expected length becomes the
  // compressed size.
  if (stored)
    st.size = st.comp_size;
  zip_file_t *file = zip_fopen_index(FZip, static_cast<zip_uint64_t>(index), stored ? ZIP_FL_COMPRESSED : 0);
  if (!file)
    RefuseDocument(FFileName, part, std::string("the entry cannot be opened (") + zip_strerror(FZip) + ")");
  std::string data(static_cast<std::size_t>(st.size), '\0');
  // A zero-size entry skips the read; otherwise a single zip_fread must fill the whole buffer,
  // which is checked below.
  zip_int64_t got = st.size ? zip_fread(file, data.data(), st.size) : 0;
  char extra;
  // Probe read after the claimed size, tried only when the first read did not fail: it returns 0
  // at a true end and 1 when the entry holds more than it claims.
  zip_int64_t more = got >= 0 ? zip_fread(file, &extra, 1) : -1;
  // The error text is taken while the file is still open, because it belongs to the file that
  // zip_fclose frees.
  std::string reason =
      got < 0 || more < 0 ? std::string("the entry is damaged (") + zip_file_strerror(file) + ")" : "";
  zip_fclose(file);
  if (!reason.empty())
    RefuseDocument(FFileName, part, reason);
  // Reached only when both reads succeeded, so got is non-negative and the cast is exact; a short
  // read or an extra byte is refused.
  if (static_cast<zip_uint64_t>(got) != st.size || more != 0)
    RefuseDocument(FFileName, part, "the entry holds another size than it claims");
  return data;
}

// Works on a copy, so the FBytes that FZip reads stays untouched. Each named part replaces the
// entry of that name, or is added when no such entry exists, and is asked to be deflated.
std::string ZipPackage::WithReplaced(const std::map<std::string, std::string> &parts) const {
  zip_error_t error;
  zip_error_init(&error);
  std::string copy = FBytes;
  SourcePtr source(zip_source_buffer_create(copy.data(), copy.size(), 0, &error));
  if (!source)
    throw EDocumentError("Cannot write the package: " + ZipErrorText(&error));
  // The extra reference means that closing or discarding the archive drops only the archive's own
  // reference, and SourcePtr still holds one.
  zip_source_keep(source.get()); // it keeps the written package after the archive is closed
  zip_t *archive = zip_open_from_source(source.get(), 0, &error);
  if (!archive) {
    zip_source_free(source.get()); // the reference the archive did not take
    throw EDocumentError("Cannot write the package: " + ZipErrorText(&error));
  }
  for (const auto &[name, data] : parts) {
    // zip_source_buffer does not copy: the map's strings are read when zip_close writes, and the
    // caller's map lives through this whole call.
    zip_source_t *content = zip_source_buffer(archive, data.data(), data.size(), 0);
    zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    // An existing name is replaced at its index; a new name is added, and index then holds the new
    // entry's index for the compression setting below.
    bool ok =
        content && (index >= 0 ? zip_file_replace(archive, static_cast<zip_uint64_t>(index), content, 0) == 0
                               : (index = zip_file_add(archive, name.c_str(), content, 0)) >= 0);
    if (!ok) {
      // A source the archive did not take is still ours to free.
      if (content)
        zip_source_free(content);
      std::string text = zip_strerror(archive);
      zip_discard(archive);
      throw EDocumentError("Cannot write the part " + name + ": " + text);
    }
    // The request is applied when zip_close writes the archive.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  }
  // zip_close writes the whole archive into the kept buffer source; when it fails the archive
  // stays open and must be discarded.
  if (zip_close(archive) != 0) {
    std::string text = zip_strerror(archive);
    zip_discard(archive);
    throw EDocumentError("Cannot write the package: " + text);
  }
  // After the write, the kept source holds the new archive; it is opened for reading and copied
  // out in 65536-byte chunks.
  if (zip_source_open(source.get()) != 0)
    throw EDocumentError("Cannot write the package: the result cannot be read");
  std::string out;
  char buffer[1 << 16];
  zip_int64_t n;
  while ((n = zip_source_read(source.get(), buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
  zip_source_close(source.get());
  // n is 0 at a clean end and negative on a read error; SourcePtr frees the source on either path.
  if (n < 0)
    throw EDocumentError("Cannot write the package: the result cannot be read");
  return out;
}

} // namespace document
