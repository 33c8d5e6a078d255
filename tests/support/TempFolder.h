#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
// mkdtemp gives every test its own folder, also when test programs run side by side.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vxtest.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot create a temporary folder");
    FPath = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  std::string File(const std::string &name) const { return FPath + "/" + name; }
  const std::string &Path() const { return FPath; }

  static void Write(const std::string &fileName, const std::string &text) {
    std::ofstream(fileName, std::ios::binary) << text;
  }
  static std::string Read(const std::string &fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

private:
  std::string FPath;
};
