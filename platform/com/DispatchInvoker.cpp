#include "com/DispatchInvoker.h"

#include "com/ErrorInfo.h"
#include "com/OleErrors.h"

#include <algorithm>
#include <array>
#include <exception>

namespace {

constexpr unsigned NoSlot = ~0u;

// Where each passed argument goes: slots[i] is the index in params->Args of parameter i. Members
// take a handful of parameters, whose slots need no heap allocation.
class ArgumentSlots {
public:
  explicit ArgumentSlots(std::size_t n) : FSize(n) {
    if (n > FInline.size()) {
      FHeap.assign(n, NoSlot);
      FSlots = FHeap.data();
    } else {
      std::fill_n(FInline.data(), n, NoSlot);
    }
  }
  ArgumentSlots(const ArgumentSlots &) = delete;
  ArgumentSlots &operator=(const ArgumentSlots &) = delete;
  unsigned &operator[](std::size_t i) { return FSlots[i]; }
  unsigned operator[](std::size_t i) const { return FSlots[i]; }
  std::size_t size() const { return FSize; }

private:
  std::array<unsigned, 16> FInline;
  std::vector<unsigned> FHeap;
  unsigned *FSlots = FInline.data();
  std::size_t FSize;
};

HRESULT MapArguments(const TMemberDesc &member, const DISPPARAMS &params, ArgumentSlots &slots,
                     unsigned *argErr) {
  const std::size_t n = slots.size();
  const unsigned positional = params.ArgCount - params.NamedArgCount;
  if (positional > n)
    return DISP_E_BADPARAMCOUNT;
  for (unsigned k = 0; k < positional; ++k)
    slots[k] = params.ArgCount - 1 - k;
  for (unsigned i = 0; i < params.NamedArgCount; ++i) {
    DISPID id = params.NamedArgs[i];
    if (id == DISPID_PROPERTYPUT && member.Kind == TMemberKind::PropertyPut && n > 0)
      id = static_cast<DISPID>(n - 1);
    if (id < 0 || static_cast<std::size_t>(id) >= n || slots[id] != NoSlot) {
      if (argErr)
        *argErr = i;
      return DISP_E_PARAMNOTFOUND;
    }
    slots[id] = i;
  }
  return S_OK;
}

// The arguments in parameter order, defaults applied and converted to the parameters' types;
// args is empty.
HRESULT CollectArguments(const TMemberDesc &member, const DISPPARAMS &params,
                         const ArgumentSlots &slots, TMemberArgs &args, unsigned *argErr) {
  std::size_t index = 0;
  for (const auto &p : member.Params) {
    if (p.IsRetVal())
      continue;
    const unsigned slot = slots[index++];
    const bool given = slot != NoSlot && !params.Args[slot].IsMissing();
    if (!given) {
      if (!p.IsOptional())
        return DISP_E_BADPARAMCOUNT;
      args.push_back(p.Default ? *p.Default : TVariant::Missing());
      continue;
    }
    const TVariant &value = params.Args[slot];
    // A caller mostly passes the type the parameter takes: that is the value as it is, which is
    // what the conversion would give.
    if (p.Type == VT_VARIANT || p.Type == value.Type()) {
      args.push_back(value);
      continue;
    }
    args.push_back(TVariant()); // converted in place
    const HRESULT hr = value.TryChangeType(p.Type, args[args.size() - 1]);
    if (Failed(hr)) {
      if (argErr)
        *argErr = slot;
      return hr;
    }
  }
  return S_OK;
}

// A put returns nothing; a method without a declared result returns empty.
bool Returns(const TMemberDesc &member) {
  return member.Kind != TMemberKind::PropertyPut;
}

} // namespace

HRESULT DispGetIDsOfNames(const TInterfaceDesc &desc, const std::string *names, unsigned count, DISPID *ids) {
  if (count == 0)
    return S_OK;
  if (!names || !ids)
    return E_POINTER;
  ids[0] = desc.FindDispId(names[0]);
  HRESULT hr = ids[0] == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
  for (unsigned i = 1; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    // A property's get and put may name their parameters differently: any of them answers.
    for (const auto &m : desc.Members)
      if (m.DispId == ids[0] && ids[0] != DISPID_UNKNOWN && m.FindParam(names[i]) >= 0) {
        ids[i] = m.FindParam(names[i]);
        break;
      }
    if (ids[i] == DISPID_UNKNOWN)
      hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT HandleMemberException(const std::exception_ptr &error, const TErrorSource &source) {
  TErrorInfo info;
  info.Source = source.Source;
  info.Interface = source.Interface;
  HRESULT code = E_UNEXPECTED;
  try {
    std::rethrow_exception(error);
  } catch (const EOleSysError &e) {
    info.Description = e.Message();
    info.HelpContext = static_cast<std::uint32_t>(e.HelpContext());
    code = e.ErrorCode();
  } catch (const Exception &e) {
    info.Description = e.Message();
    info.HelpContext = static_cast<std::uint32_t>(e.HelpContext());
  } catch (const std::exception &e) {
    info.Description = e.what();
  } catch (...) {
    info.Description = SysErrorMessage(E_UNEXPECTED);
  }
  SetErrorInfo(std::move(info));
  return code;
}

HRESULT DispInvoke(const TInterfaceDesc &desc, IMemberTarget &target, DISPID member, std::uint16_t flags,
                   DISPPARAMS *params, TVariant *result, EXCEPINFO *excepInfo, unsigned *argErr) {
  const TMemberDesc *m = desc.FindMember(member, flags);
  if (!m)
    return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none;
  const DISPPARAMS &given = params ? *params : none;
  if (given.ArgCount < given.NamedArgCount || (given.ArgCount > 0 && !given.Args) ||
      (given.NamedArgCount > 0 && !given.NamedArgs))
    return E_POINTER;
  TMemberArgs args; // a member that calls another object while it runs leaves these alone
  // Most calls read a property that takes no parameters, and pass nothing: nothing to place.
  if (!m->Params.empty() || given.ArgCount > 0) {
    ArgumentSlots slots(m->ArgCount());
    HRESULT hr = MapArguments(*m, given, slots, argErr);
    if (Succeeded(hr))
      hr = CollectArguments(*m, given, slots, args, argErr);
    if (Failed(hr))
      return hr;
  }
  try {
    TVariant value = target.CallMember(*m, args);
    if (result && Returns(*m))
      *result = std::move(value);
    return S_OK;
  } catch (...) {
    if (m->NoFail)
      return S_OK; // an accessor that cannot fail reports success whatever happened inside
    const HRESULT code = HandleMemberException(std::current_exception(), target.ErrorSourceOfCall());
    if (!excepInfo)
      return code;
    // The caller takes the error information through the exception record instead.
    auto info = GetErrorInfo();
    excepInfo->Texts = std::make_unique<TExcepTexts>(TExcepTexts{info->Source, info->Description, {}});
    excepInfo->HelpContext = info->HelpContext;
    excepInfo->SCode = code;
    SetErrorInfo(std::move(info));
    return DISP_E_EXCEPTION;
  }
}
