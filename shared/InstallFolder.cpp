/*
 * Reads the data folder from the registry, and keeps the current mode's file name in one
 * function-local static.
 */
#include "shared/InstallFolder.h"

#include "registry/Registry.h"

#include <utility>

namespace {
// A static inside a function is built on its first call, so the name can be read even from another
// file's static initializer.
std::string &CurrentModeFileStorage() {
  static std::string fileName;
  return fileName;
}
} // namespace

std::string GetInstallFolder() {
  TRegistry reg;
  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    reg.SetRootKey(root);
    if (reg.OpenKeyReadOnly("Software\\Valutrix"))
      return reg.ReadString("PATH");
  }
  return std::string(DefaultInstallFolder);
}

const std::string &CurrentModeFile() {
  return CurrentModeFileStorage();
}

void SetCurrentModeFile(std::string fileName) {
  CurrentModeFileStorage() = std::move(fileName);
}
