#pragma once
// One scope of the registry held in memory: keys (backslash paths, compared without regard to
// ASCII case, as the platform's registry does) and their text values. The file format is
// described at the top of RegistryFile.cpp.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sysutils/Exceptions.h"

// A registry file that cannot be read, parsed or written, or a write the open key refuses.
class ERegistryException : public Exception {
public:
  using Exception::Exception;
};

class TRegistryFile {
public:
  // An absent file is an empty scope; a malformed one raises ERegistryException naming the file
  // and the line.
  static TRegistryFile Load(const std::string &fileName);
  static TRegistryFile Parse(std::string_view text, const std::string &fileName);
  // Writes a temporary file in the same folder, flushes it to disk and renames it over the old
  // one; missing folders are created.
  void Save(const std::string &fileName) const;
  std::string Serialise() const;

  // Paths are canonical: segments joined by '\', no leading or trailing '\'. "" is the root,
  // which always exists and holds no values.
  static bool IsValidPath(std::string_view path);
  bool KeyExists(const std::string &path) const;
  void CreateKey(const std::string &path); // with its missing parents
  bool DeleteKey(const std::string &path); // with its subkeys
  std::vector<std::string> SubKeyNames(const std::string &path) const;

  const std::string *FindValue(const std::string &path, std::string_view name) const;
  void SetValue(const std::string &path, const std::string &name, const std::string &value);
  bool DeleteValue(const std::string &path, std::string_view name);
  std::vector<std::string> ValueNames(const std::string &path) const;

private:
  struct CaseLess {
    bool operator()(const std::string &a, const std::string &b) const;
  };
  using TValues = std::vector<std::pair<std::string, std::string>>;
  // Full path -> values in the order they were written; the path's spelling is the first one seen.
  std::map<std::string, TValues, CaseLess> FKeys;
};
