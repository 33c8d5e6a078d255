#pragma once
// The message of the Exception an action raises, or "no error": lets a table of cases compare the
// exact texts users see.
#include <string>

#include "sysutils/Exceptions.h"

template <typename F> std::string MessageOf(F action) {
  try {
    action();
  } catch (const Exception &error) {
    return error.Message();
  }
  return "no error";
}
