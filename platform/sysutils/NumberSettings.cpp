#include "sysutils/NumberSettings.h"

#include <atomic>

// The separators are process-wide by design: the calculator and the add-ins set them from the
// current mode's number style, and every number written or read afterwards follows them.
// Atomics keep a reader on another thread from seeing a torn value; no ordering is implied.
namespace {
std::atomic<char> decimalSeparator{'.'};
std::atomic<char> thousandSeparator{','};
} // namespace

char GetDecimalSeparator() {
  return decimalSeparator.load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator) {
  decimalSeparator.store(separator, std::memory_order_relaxed);
}

char GetThousandSeparator() {
  return thousandSeparator.load(std::memory_order_relaxed);
}

void SetThousandSeparator(char separator) {
  thousandSeparator.store(separator, std::memory_order_relaxed);
}
