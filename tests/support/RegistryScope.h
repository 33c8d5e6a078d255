#pragma once
// Points the machine and user registry scopes at two files for the life of a test, so nothing
// reads or writes the real machine or user settings; the scopes fall back to their defaults after.
#include <cstdlib>
#include <string>

class RegistryScope {
public:
  RegistryScope(const std::string &machineFile, const std::string &userFile) {
    setenv("VALUTRIX_MACHINE_REGISTRY", machineFile.c_str(), 1);
    setenv("VALUTRIX_USER_REGISTRY", userFile.c_str(), 1);
  }
  ~RegistryScope() {
    unsetenv("VALUTRIX_MACHINE_REGISTRY");
    unsetenv("VALUTRIX_USER_REGISTRY");
  }
  RegistryScope(const RegistryScope &) = delete;
  RegistryScope &operator=(const RegistryScope &) = delete;
};
