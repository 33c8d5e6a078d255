#pragma once
// Late-bound calls by member name on a dispatch reference, as a script or a variant-typed
// variable makes them: methods, property reads (also with index arguments,
// Characters.Item(3)) and property writes, with positional and named arguments:
//   find.Call("Execute", {}, {{"FindText", "IR£"}, {"Forward", true}, {"Wrap", 0}});
// Names are case-insensitive. Each member name (and each set of parameter names) is looked up
// once per object: copies of a TOleObject share the cache. A member's exception
// (DISP_E_EXCEPTION) raises EOleException with its description, source, help file and help
// context; any other failure raises EOleSysError with the code.
#include "com/OleErrors.h"
#include "com/Variant.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TNamedArg {
  std::string Name;
  TVariant Value;
};

class TOleObject {
public:
  TOleObject() = default;
  explicit TOleObject(TComPtr<IDispatch> dispatch);
  // The dispatch reference a variant holds; EOleSysError DISP_E_TYPEMISMATCH for another value.
  explicit TOleObject(const TVariant &value);

  TVariant Call(std::string_view name, std::span<const TVariant> args = {},
                std::span<const TNamedArg> named = {}) const;
  TVariant Call(std::string_view name, std::initializer_list<TVariant> args,
                std::initializer_list<TNamedArg> named = {}) const {
    return Call(name, std::span(args.begin(), args.size()), std::span(named.begin(), named.size()));
  }
  TVariant Get(std::string_view name, std::span<const TVariant> index = {}) const;
  TVariant Get(std::string_view name, std::initializer_list<TVariant> index) const {
    return Get(name, std::span(index.begin(), index.size()));
  }
  void Put(std::string_view name, const TVariant &value, std::span<const TVariant> index = {}) const;
  // A property or method result that is an object, ready for the next call.
  TOleObject Object(std::string_view name, std::initializer_list<TVariant> index = {}) const;

  // The member's dispatch id, from the cache after the first call (DISP_E_UNKNOWNNAME raised).
  DISPID DispIdOf(std::string_view name) const;

  IDispatch *Dispatch() const { return FDispatch.Get(); }
  explicit operator bool() const { return static_cast<bool>(FDispatch); }

private:
  // Names compared without regard to ASCII case, so a call needs no lower-cased copy.
  struct TNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view names) const noexcept;
  };
  struct TNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };
  struct TNameCache {
    // The member's name and the named arguments' names joined by '\n'.
    std::unordered_map<std::string, std::vector<DISPID>, TNameHash, TNameEqual> Ids;
  };
  TComPtr<IDispatch> FDispatch;
  std::shared_ptr<TNameCache> FCache;

  const std::vector<DISPID> &Ids(std::string_view name, std::span<const TNamedArg> named) const;
  TVariant Invoke(std::string_view name, std::uint16_t flags, std::span<const TVariant> args,
                  std::span<const TNamedArg> named, const TVariant *putValue) const;
};
