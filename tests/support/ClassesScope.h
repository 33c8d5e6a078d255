#pragma once
// Points the registry's classes scope (automation class registrations) at a file for the life of
// a test, so registering a test server never touches the user's own classes.
#include <cstdlib>
#include <string>

class ClassesScope {
public:
  explicit ClassesScope(const std::string &file) { setenv("VALUTRIX_CLASSES_REGISTRY", file.c_str(), 1); }
  ~ClassesScope() { unsetenv("VALUTRIX_CLASSES_REGISTRY"); }
  ClassesScope(const ClassesScope &) = delete;
  ClassesScope &operator=(const ClassesScope &) = delete;
};
