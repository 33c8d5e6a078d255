#pragma once
// IDispatch answered from an interface description: names to dispatch ids, and Invoke to the
// member with its arguments put in parameter order (positional ones first, named ones by their
// position, the value of a property put by DISPID_PROPERTYPUT), defaults filled in for optional
// parameters left out, each converted to its parameter's type. A member's exception becomes a
// failure with the thread's error information and, for a caller that asks, DISP_E_EXCEPTION.
#include "com/MemberArgs.h"
#include "com/TypeDesc.h"

#include <exception>
#include <string>

// Who reports an error: the programmatic identifier or object name, and the interface.
struct TErrorSource {
  std::string Source;
  IID Interface{};
};

// The object a call is for: it runs the member (the return is the member's result, ignored for a
// put) and, only when a member fails, names who reports the error.
class IMemberTarget {
public:
  virtual TVariant CallMember(const TMemberDesc &member, TMemberArgs &args) = 0;
  virtual TErrorSource ErrorSourceOfCall() const = 0;

protected:
  ~IMemberTarget() = default;
};

HRESULT DispGetIDsOfNames(const TInterfaceDesc &desc, const std::string *names, unsigned count, DISPID *ids);

HRESULT DispInvoke(const TInterfaceDesc &desc, IMemberTarget &target, DISPID member, std::uint16_t flags,
                   DISPPARAMS *params, TVariant *result, EXCEPINFO *excepInfo, unsigned *argErr);

// The failure result of an exception that escaped a member: its own code for an EOleSysError,
// E_UNEXPECTED for any other; the thread's error information is set from it.
HRESULT HandleMemberException(const std::exception_ptr &error, const TErrorSource &source);
