#pragma once
// IDispatch answered from an interface description: names to dispatch ids, and Invoke to the
// member with its arguments put in parameter order (positional ones first, named ones by their
// position, the value of a property put by DISPID_PROPERTYPUT), defaults filled in for optional
// parameters left out, each converted to its parameter's type. A member's exception becomes a
// failure with the thread's error information and, for a caller that asks, DISP_E_EXCEPTION.
#include "com/TypeDesc.h"

#include <functional>
#include <string>
#include <vector>

// The arguments a member receives: one per passed parameter, in order, already converted; an
// optional parameter without a default that was left out is TVariant::Missing().
using TMemberArgs = std::vector<TVariant>;

// Calls the member; its return is the member's result (ignored for a put).
using TMemberCall = std::function<TVariant(const TMemberDesc &, TMemberArgs &)>;

// Who reports an error: the programmatic identifier or object name, and the interface.
struct TErrorSource {
  std::string Source;
  IID Interface{};
};

HRESULT DispGetIDsOfNames(const TInterfaceDesc &desc, const std::string *names, unsigned count, DISPID *ids);

// Who reports an error is asked only when a member fails.
using TErrorSourceOf = std::function<TErrorSource()>;

HRESULT DispInvoke(const TInterfaceDesc &desc, const TMemberCall &call, const TErrorSourceOf &source,
                   DISPID member, std::uint16_t flags, DISPPARAMS *params, TVariant *result,
                   EXCEPINFO *excepInfo, unsigned *argErr);

// The failure result of an exception that escaped a member: its own code for an EOleSysError,
// E_UNEXPECTED for any other; the thread's error information is set from it.
HRESULT HandleMemberException(const std::exception_ptr &error, const TErrorSource &source);
