#pragma once
// The zip package behind a .xlsx file. Reading checks every entry's declared size before anything
// is inflated, so a small file that unpacks to gigabytes is refused; writing copies every part it
// is not given anew as the stored, still-compressed bytes, so untouched parts stay byte for byte.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sysutils/Exceptions.h"

// A workbook file that cannot be read or written: the message names the file and, where there is
// one, the part ("prices.xlsx: xl/styles.xml: malformed XML at offset 12: ...").
class EWorkbookError : public Exception {
public:
  using Exception::Exception;
};

struct zip;

class TXlsxPackage {
public:
  // Takes the whole file; refuses what is not a zip archive or holds absurd sizes.
  TXlsxPackage(std::string fileName, std::string bytes);
  ~TXlsxPackage();
  TXlsxPackage(const TXlsxPackage &) = delete;
  TXlsxPackage &operator=(const TXlsxPackage &) = delete;

  const std::string &FileName() const { return FFileName; }
  const std::vector<std::string> &PartNames() const { return FNames; }
  bool Has(const std::string &part) const;
  std::string Read(const std::string &part) const;    // EWorkbookError when missing or unreadable
  std::string ReadRaw(const std::string &part) const; // the stored (compressed) bytes

  // A new package: the parts in `replaced` with their new bytes (deflated), the parts in `removed`
  // left out, every other part copied as stored, in the original order; new parts at the end.
  std::string Write(const std::map<std::string, std::string> &replaced,
                    const std::set<std::string> &removed) const;

  [[noreturn]] void Fail(const std::string &part, const std::string &what) const;

  // Where the workbook's parts are, found when it is read.
  std::string WorkbookPart;            // "xl/workbook.xml"
  std::string WorkbookRelsPart;        // "xl/_rels/workbook.xml.rels"
  std::string StylesPart;              // empty when there is none
  std::vector<std::string> SheetParts; // one per sheet of the workbook, in order
  // The workbook's tabs count chart sheets too: every entry's part in the order of the tabs, and
  // where each of the worksheets above stands among them.
  std::vector<std::string> TabParts;
  std::vector<int> SheetPlaces;

private:
  int Index(const std::string &part) const;

  struct TZipCloser {
    void operator()(zip *archive) const;
  };

  std::string FFileName;
  std::string FBytes;
  std::unique_ptr<zip, TZipCloser> FZip; // closed also when the constructor refuses the file
  std::vector<std::string> FNames;
};

// Builds a zip archive of whole parts (a new workbook's package).
std::string ZipParts(const std::vector<std::pair<std::string, std::string>> &parts);

// Checks a written package: every XML part parses, every relationship points at a part that exists.
// EWorkbookError naming the part otherwise.
void VerifyPackage(const std::string &fileName, const std::string &bytes);
