#pragma once
// Sets the process-wide decimal and thousands separators for one test and puts the previous
// ones back, so a test in the decimal comma style leaves no trace in the next one.
#include "NumberSettings.h"

class NumberStyleScope {
public:
  NumberStyleScope(char decimal, char thousand)
      : FDecimal(GetDecimalSeparator()), FThousand(GetThousandSeparator()) {
    SetDecimalSeparator(decimal);
    SetThousandSeparator(thousand);
  }
  ~NumberStyleScope() {
    SetDecimalSeparator(FDecimal);
    SetThousandSeparator(FThousand);
  }
  NumberStyleScope(const NumberStyleScope &) = delete;
  NumberStyleScope &operator=(const NumberStyleScope &) = delete;

private:
  char FDecimal, FThousand;
};
