#include "com/OleObject.h"

#include "com/OleErrors.h"
#include "sysutils/TextUtils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// A key for a first look at an object's entries, without regard to ASCII case: the name's length,
// its first character and the number of named arguments. Members of one object seldom agree on
// all of these, and the names themselves are compared only on an entry that does.
std::size_t HashOf(std::string_view name, std::span<const TNamedArg> named) {
  std::size_t key = name.size() << 32 | named.size() << 24;
  if (!name.empty()) {
    const char c = name[0];
    key |= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return key;
}

template <class T> T Load(const char *p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Whether a and b hold the same n bytes. Member and argument names are short: up to 16 bytes
// they are compared as their first and last word (which overlap), without a call.
[[gnu::always_inline]] inline bool SameBytes(const char *a, const char *b, std::size_t n) {
  if (n >= 8) {
    if (n > 16)
      return std::memcmp(a, b, n) == 0;
    return Load<std::uint64_t>(a) == Load<std::uint64_t>(b) &&
           Load<std::uint64_t>(a + n - 8) == Load<std::uint64_t>(b + n - 8);
  }
  if (n >= 4)
    return Load<std::uint32_t>(a) == Load<std::uint32_t>(b) &&
           Load<std::uint32_t>(a + n - 4) == Load<std::uint32_t>(b + n - 4);
  if (n >= 2)
    return Load<std::uint16_t>(a) == Load<std::uint16_t>(b) &&
           Load<std::uint16_t>(a + n - 2) == Load<std::uint16_t>(b + n - 2);
  return n == 0 || *a == *b;
}

// A caller mostly spells a name as it did the first time: the byte comparison settles that.
inline bool SameName(std::string_view cached, std::string_view name) {
  return cached.size() == name.size() &&
         (SameBytes(cached.data(), name.data(), name.size()) || SameText(cached, name));
}

// Whether names holds exactly name and the named arguments' names, in order.
bool SameNames(const std::vector<std::string> &names, std::string_view name, std::span<const TNamedArg> named) {
  if (names.size() != named.size() + 1 || !SameName(names[0], name))
    return false;
  for (std::size_t i = 0; i < named.size(); ++i)
    if (!SameName(names[i + 1], named[i].Name))
      return false;
  return true;
}

// The arguments of one call in the order Invoke takes them. Most calls pass a handful: those are
// packed in place, and only as many values are made as are passed.
class PackedArgs {
public:
  explicit PackedArgs(std::size_t capacity) {
    if (capacity > InlineArgs) {
      FHeap.reserve(capacity);
      FUsesHeap = true;
    }
  }
  PackedArgs(const PackedArgs &) = delete;
  PackedArgs &operator=(const PackedArgs &) = delete;
  ~PackedArgs() {
    for (std::size_t i = FCount; i-- > 0;)
      std::destroy_at(InlineAt(i));
  }
  void Add(const TVariant &value) {
    if (FUsesHeap) {
      FHeap.push_back(value);
      return;
    }
    std::construct_at(InlineAt(FCount), value);
    ++FCount;
  }
  TVariant *Data() { return FUsesHeap ? FHeap.data() : InlineAt(0); }

private:
  static constexpr std::size_t InlineArgs = 12;
  alignas(TVariant) unsigned char FInline[InlineArgs * sizeof(TVariant)];
  std::size_t FCount = 0; // made in place
  std::vector<TVariant> FHeap;
  bool FUsesHeap = false;

  TVariant *InlineAt(std::size_t i) { return std::launder(reinterpret_cast<TVariant *>(FInline)) + i; }
};

// The call with its arguments packed in Invoke's order, last first: the named ones (and a put's
// value) first, then the positional. Kept apart from the calls without arguments, which most are.
[[gnu::noinline]] HRESULT InvokeWithArguments(IDispatch &dispatch, DISPID id, const DISPID *namedArgIds,
                                              std::uint16_t flags, std::span<const TVariant> args,
                                              std::span<const TNamedArg> named, const TVariant *putValue,
                                              TVariant &result, EXCEPINFO &excep) {
  const std::size_t count = args.size() + named.size() + (putValue ? 1 : 0);
  PackedArgs packed(count);
  std::array<DISPID, 16> inlineIds;
  std::vector<DISPID> heapIds;
  DISPID *namedIds = inlineIds.data();
  if (named.size() + 1 > inlineIds.size()) {
    heapIds.resize(named.size() + 1);
    namedIds = heapIds.data();
  }
  std::size_t namedCount = 0;
  if (putValue) {
    packed.Add(*putValue);
    namedIds[namedCount++] = DISPID_PROPERTYPUT;
  }
  for (std::size_t i = named.size(); i-- > 0;) {
    packed.Add(named[i].Value);
    namedIds[namedCount++] = namedArgIds[i];
  }
  for (std::size_t i = args.size(); i-- > 0;)
    packed.Add(args[i]);
  DISPPARAMS params{packed.Data(), namedIds, static_cast<unsigned>(count), static_cast<unsigned>(namedCount)};
  unsigned argErr = 0;
  return dispatch.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, &excep, &argErr);
}

} // namespace

TOleObject::TOleObject(TComPtr<IDispatch> dispatch) : TOleObject(std::move(dispatch), nullptr) {}

TOleObject::TOleObject(TComPtr<IDispatch> dispatch, std::shared_ptr<TNameCache> cache)
    : FDispatch(std::move(dispatch)), FCache(std::move(cache)) {
  if (!FDispatch)
    throw EOleSysError(E_POINTER);
  if (!FCache)
    FCache = std::make_shared<TNameCache>();
}

TOleObject::TOleObject(const TVariant &value) : TOleObject(value.AsDispatch()) {}

std::size_t TOleObject::Ids(std::string_view name, std::span<const TNamedArg> named) const {
  const std::size_t hash = HashOf(name, named);
  const auto &hashes = FCache->Hashes;
  const std::size_t *const first = hashes.data();
  const std::size_t *const last = first + hashes.size();
  for (const std::size_t *h = first; h != last; ++h)
    if (*h == hash && SameNames(FCache->Members[static_cast<std::size_t>(h - first)].Names, name, named))
      return static_cast<std::size_t>(h - first);
  return AddMember(name, named, hash);
}

// Kept out of the lookup above, which runs on every call: a name is looked up on the object only
// the first time, and the work of that keeps registers the lookup would otherwise save each time.
[[gnu::noinline]] std::size_t TOleObject::AddMember(std::string_view name, std::span<const TNamedArg> named,
                                                    std::size_t hash) const {
  std::vector<std::string> names{std::string(name)};
  for (const auto &n : named)
    names.push_back(n.Name);
  std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
  const HRESULT hr = FDispatch->GetIDsOfNames(IID_NULL, names.data(), static_cast<unsigned>(names.size()),
                                              LOCALE_USER_DEFAULT, ids.data());
  if (Failed(hr))
    throw EOleSysError(hr);
  TMemberIds entry;
  entry.Hash = hash;
  entry.Names = std::move(names);
  entry.Ids = std::move(ids);
  auto &members = FCache->Members;
  members.push_back(std::move(entry));
  FCache->Hashes.push_back(hash);
  return members.size() - 1;
}

DISPID TOleObject::DispIdOf(std::string_view name) const {
  if (!FDispatch)
    throw EOleSysError(E_POINTER);
  return FCache->Members[Ids(name, {})].Ids[0];
}

TVariant TOleObject::Invoke(std::size_t member, std::uint16_t flags, std::span<const TVariant> args,
                            std::span<const TNamedArg> named, const TVariant *putValue) const {
  // The entry is read before the call: the member may call back through this cache and add to it.
  const TMemberIds &entry = FCache->Members[member];
  const DISPID id = entry.Ids[0];
  TVariant result;
  EXCEPINFO excep;
  HRESULT hr;
  if (args.empty() && named.empty() && !putValue) {
    DISPPARAMS none;
    unsigned argErr = 0;
    hr = FDispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &none, &result, &excep, &argErr);
  } else {
    hr = InvokeWithArguments(*FDispatch.Get(), id, entry.Ids.data() + 1, flags, args, named, putValue, result, excep);
  }
  if (hr == DISP_E_EXCEPTION) {
    const TExcepTexts texts = excep.Texts ? std::move(*excep.Texts) : TExcepTexts{};
    throw EOleException(texts.Description, excep.SCode, texts.Source, texts.HelpFile,
                        static_cast<int>(excep.HelpContext));
  }
  if (Failed(hr))
    throw EOleSysError(hr);
  return result;
}

TVariant TOleObject::Call(std::string_view name, std::span<const TVariant> args,
                          std::span<const TNamedArg> named) const {
  if (!FDispatch)
    throw EOleSysError(E_POINTER);
  return Invoke(Ids(name, named), DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, named, nullptr);
}

TVariant TOleObject::Get(std::string_view name, std::span<const TVariant> index) const {
  if (!FDispatch)
    throw EOleSysError(E_POINTER);
  return Invoke(Ids(name, {}), DISPATCH_PROPERTYGET, index, {}, nullptr);
}

void TOleObject::Put(std::string_view name, const TVariant &value, std::span<const TVariant> index) const {
  if (!FDispatch)
    throw EOleSysError(E_POINTER);
  Invoke(Ids(name, {}), DISPATCH_PROPERTYPUT, index, {}, &value);
}

TOleObject TOleObject::Object(std::string_view name, std::initializer_list<TVariant> index) const {
  if (!FDispatch)
    throw EOleSysError(E_POINTER);
  const std::size_t member = Ids(name, {});
  TComPtr<IDispatch> child =
      Invoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::span(index.begin(), index.size()), {}, nullptr)
          .AsDispatch();
  if (!child)
    throw EOleSysError(E_POINTER);
  // Read after the call, which may have added entries.
  TMemberIds &entry = FCache->Members[member];
  if (!(entry.LastObject == child)) {
    // Holding the reference keeps the object's address from going to another object, so a
    // later return of the same pointer is the same object with the same dispatch ids.
    entry.LastObject = child;
    entry.LastObjectNames = std::make_shared<TNameCache>();
  }
  TOleObject result;
  result.FDispatch = std::move(child);
  result.FCache = entry.LastObjectNames;
  return result;
}
