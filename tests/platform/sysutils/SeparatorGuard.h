#pragma once
// Sets the process-wide separators for one test and restores the previous ones afterwards.
#include "NumberSettings.h"

class SeparatorGuard {
public:
  SeparatorGuard(char decimal, char thousand)
      : FDecimal(GetDecimalSeparator()), FThousand(GetThousandSeparator()) {
    SetDecimalSeparator(decimal);
    SetThousandSeparator(thousand);
  }
  ~SeparatorGuard() {
    SetDecimalSeparator(FDecimal);
    SetThousandSeparator(FThousand);
  }
  SeparatorGuard(const SeparatorGuard &) = delete;
  SeparatorGuard &operator=(const SeparatorGuard &) = delete;

private:
  char FDecimal;
  char FThousand;
};
