#pragma once
// A zip package read from memory with libzip, and rewritten with some parts replaced while every
// other entry is copied as it is stored (compressed bytes, dates and all), never recompressed.
//
// Every file is untrusted: an entry is read only when its claimed size is below MaxPartSize and
// not absurd for its compressed size (a zip bomb), and reading stops with an error when the data
// holds more than the entry claims, so no file can make this reader allocate without bound.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace document {

class ZipPackage {
public:
  static constexpr std::uint64_t MaxPartSize = 256ull << 20;
  static constexpr std::uint64_t MaxRatio = 1000; // uncompressed : compressed, above 1 MiB

  // FileName names the file in messages; Bytes are its contents. EDocumentError when Bytes are
  // not a zip package.
  ZipPackage(std::string fileName, std::string bytes);
  ~ZipPackage();
  ZipPackage(const ZipPackage &) = delete;
  ZipPackage &operator=(const ZipPackage &) = delete;

  const std::string &FileName() const { return FFileName; }
  std::vector<std::string> Parts() const;
  bool Has(const std::string &part) const;
  // The part's bytes; EDocumentError naming the part when it is missing, too large or damaged.
  std::string Read(const std::string &part) const;
  // The part's bytes as stored in the package (compressed), to tell a copied entry from a
  // rewritten one.
  std::string Stored(const std::string &part) const;
  // The whole package with the given parts' contents replaced.
  std::string WithReplaced(const std::map<std::string, std::string> &parts) const;

private:
  std::string ReadEntry(const std::string &part, bool stored) const;

  std::string FFileName;
  std::string FBytes;
  zip *FZip = nullptr;
};

} // namespace document
