#include "com/OleObject.h"

#include "com/OleErrors.h"
#include "sysutils/TextUtils.h"

TOleObject::TOleObject(TComPtr<IDispatch> dispatch)
    : FDispatch(std::move(dispatch)), FCache(std::make_shared<TNameCache>()) {
  if (!FDispatch)
    throw EOleSysError(E_POINTER);
}

TOleObject::TOleObject(const TVariant &value) : TOleObject(value.AsDispatch()) {}

std::size_t TOleObject::TNameHash::operator()(std::string_view names) const noexcept {
  std::size_t h = 14695981039346656037u;
  for (char c : names)
    h = (h ^ static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c)) * 1099511628211u;
  return h;
}

bool TOleObject::TNameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return SameText(a, b);
}

const std::vector<DISPID> &TOleObject::Ids(std::string_view name, std::span<const TNamedArg> named) const {
  std::string key(name);
  for (const auto &n : named) {
    key += '\n';
    key += n.Name;
  }
  auto found = FCache->Ids.find(key);
  if (found != FCache->Ids.end())
    return found->second;
  std::vector<std::string> names{std::string(name)};
  for (const auto &n : named)
    names.push_back(n.Name);
  std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
  const HRESULT hr = FDispatch->GetIDsOfNames(IID_NULL, names.data(), static_cast<unsigned>(names.size()),
                                              LOCALE_USER_DEFAULT, ids.data());
  if (Failed(hr))
    throw EOleSysError(hr);
  return FCache->Ids.emplace(std::move(key), std::move(ids)).first->second;
}

DISPID TOleObject::DispIdOf(std::string_view name) const {
  if (!FDispatch)
    throw EOleSysError(E_POINTER);
  return Ids(name, {})[0];
}

TVariant TOleObject::Invoke(std::string_view name, std::uint16_t flags, std::span<const TVariant> args,
                            std::span<const TNamedArg> named, const TVariant *putValue) const {
  if (!FDispatch)
    throw EOleSysError(E_POINTER);
  const std::vector<DISPID> &ids = Ids(name, named);
  // Arguments go last first: the named ones (and a put's value) first, then the positional.
  const std::size_t count = args.size() + named.size() + (putValue ? 1 : 0);
  std::vector<TVariant> packed;
  packed.reserve(count);
  std::vector<DISPID> namedIds;
  namedIds.reserve(named.size() + 1);
  if (putValue) {
    packed.push_back(*putValue);
    namedIds.push_back(DISPID_PROPERTYPUT);
  }
  for (std::size_t i = named.size(); i-- > 0;) {
    packed.push_back(named[i].Value);
    namedIds.push_back(ids[i + 1]);
  }
  for (std::size_t i = args.size(); i-- > 0;)
    packed.push_back(args[i]);
  DISPPARAMS params{packed.data(), namedIds.data(), static_cast<unsigned>(count),
                    static_cast<unsigned>(namedIds.size())};
  TVariant result;
  EXCEPINFO excep;
  unsigned argErr = 0;
  const HRESULT hr =
      FDispatch->Invoke(ids[0], IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, &excep, &argErr);
  if (hr == DISP_E_EXCEPTION)
    throw EOleException(excep.Description, excep.SCode, excep.Source, excep.HelpFile,
                        static_cast<int>(excep.HelpContext));
  if (Failed(hr))
    throw EOleSysError(hr);
  return result;
}

TVariant TOleObject::Call(std::string_view name, std::span<const TVariant> args,
                          std::span<const TNamedArg> named) const {
  return Invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, named, nullptr);
}

TVariant TOleObject::Get(std::string_view name, std::span<const TVariant> index) const {
  return Invoke(name, DISPATCH_PROPERTYGET, index, {}, nullptr);
}

void TOleObject::Put(std::string_view name, const TVariant &value, std::span<const TVariant> index) const {
  Invoke(name, DISPATCH_PROPERTYPUT, index, {}, &value);
}

TOleObject TOleObject::Object(std::string_view name, std::initializer_list<TVariant> index) const {
  return TOleObject(Invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                           std::span(index.begin(), index.size()), {}, nullptr));
}
