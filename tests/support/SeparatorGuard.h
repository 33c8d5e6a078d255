#pragma once
// Sets the process-wide decimal and thousands separators for one test and puts the previous ones
// back, so a test in the decimal comma style, or code under test that changes them, leaves no
// trace in the next one.
#include "sysutils/NumberSettings.h"

class SeparatorGuard {
public:
  // Keeps the separators as they are and puts them back at the end.
  SeparatorGuard() : SeparatorGuard(GetDecimalSeparator(), GetThousandSeparator()) {}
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
