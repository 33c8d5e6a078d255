#pragma once
// Late-bound calls by member name on a dispatch reference, as a script or a variant-typed
// variable makes them: methods, property reads (also with index arguments,
// Characters.Item(3)) and property writes, with positional and named arguments:
//   find.Call("Execute", {}, {{"FindText", "IR£"}, {"Forward", true}, {"Wrap", 0}});
// Names are case-insensitive. Each member name (and each set of parameter names) is looked up
// once per object: copies of a TOleObject share the cache, and an object that a member hands out
// again (the same reference, as a host does with its Selection) keeps the cache it had. A member's exception
// (DISP_E_EXCEPTION) raises EOleException with its description, source, help file and help
// context; any other failure raises EOleSysError with the code.
#include "com/OleErrors.h"
#include "com/Variant.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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
  struct TNameCache;
  // One member called with one set of named arguments: the member's name and the arguments'
  // names, their ids, and the object that member returned last with the cache of the names
  // looked up on it.
  struct TMemberIds {
    std::size_t Hash = 0;
    std::vector<std::string> Names;
    std::vector<DISPID> Ids;
    TComPtr<IDispatch> LastObject;
    std::shared_ptr<TNameCache> LastObjectNames;
  };
  // Each cache is made by, and held in, the entry of the one object's cache whose member
  // returned that object: the caches form a tree below the first wrapper, never a cycle, and go
  // with the last wrapper that shares them.
  struct TNameCache {
    std::vector<TMemberIds> Members;
    std::vector<std::size_t> Hashes; // Members' hashes, in the same order: the first look reads only these
  };
  TComPtr<IDispatch> FDispatch;
  std::shared_ptr<TNameCache> FCache;

  TOleObject(TComPtr<IDispatch> dispatch, std::shared_ptr<TNameCache> cache);
  // The index in FCache->Members of the member called with those named arguments.
  std::size_t Ids(std::string_view name, std::span<const TNamedArg> named) const;
  // Asks the object for the ids of a name not called before and keeps them; the entry's index.
  std::size_t AddMember(std::string_view name, std::span<const TNamedArg> named, std::size_t hash) const;
  TVariant Invoke(std::size_t member, std::uint16_t flags, std::span<const TVariant> args,
                  std::span<const TNamedArg> named, const TVariant *putValue) const;
};
