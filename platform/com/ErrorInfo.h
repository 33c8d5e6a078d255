#pragma once
// The error information of the calling thread: a server sets it when a member fails, the caller
// takes it after the failed call. It lives in the automation runtime library, so a host and the
// add-in libraries it loads share one per thread.
#include "com/Guid.h"

#include <cstdint>
#include <optional>
#include <string>

struct TErrorInfo {
  std::string Description;
  std::string Source;
  std::string HelpFile;
  std::uint32_t HelpContext = 0;
  IID Interface{};
};

// Replaces the thread's error information; nothing clears it.
void SetErrorInfo(std::optional<TErrorInfo> info);
// Takes the thread's error information and clears it.
std::optional<TErrorInfo> GetErrorInfo();
