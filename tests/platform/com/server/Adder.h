#pragma once
// The test server's dual interface as a client declares it: IDispatch's seven slots, then the
// members in the order of the type library's table.
#include "com/Interfaces.h"

#include <cstdint>
#include <string>

inline const IID IID_IAdder{0x6F1D2A41, 0x3C8B, 0x4E55, {0x9A, 0x61, 0x0B, 0x7C, 0x2D, 0x9E, 0x4F, 0x11}};

class IAdder : public IDispatch {
public:
  virtual HRESULT get_Total(std::int32_t *value) = 0;
  virtual HRESULT put_Total(std::int32_t value) = 0;
  virtual HRESULT Add(double a, double b, double *result) = 0;
  virtual HRESULT Describe(const std::string &text, std::int16_t upper, std::int32_t repeat,
                           std::string *result) = 0;
  virtual HRESULT Raise(const std::string &message) = 0;
  virtual HRESULT get_Item(std::int32_t index, std::string *value) = 0;
  virtual HRESULT RaiseCode() = 0;
  virtual HRESULT Confirm(const std::string &text, std::int32_t *answer) = 0;
  virtual HRESULT Copy(const std::string &text) = 0;

protected:
  ~IAdder() = default;
};
