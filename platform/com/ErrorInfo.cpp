/*
 * Keeps one optional error record per thread; setting it replaces the record, and getting it moves
 * the record out, leaving it empty.
 */
#include "com/ErrorInfo.h"

#include <utility>

namespace {
thread_local std::optional<TErrorInfo> ThreadErrorInfo;
}

void SetErrorInfo(std::optional<TErrorInfo> info) {
  ThreadErrorInfo = std::move(info);
}

std::optional<TErrorInfo> GetErrorInfo() {
  return std::exchange(ThreadErrorInfo, std::nullopt);
}
