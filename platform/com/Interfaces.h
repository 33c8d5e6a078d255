#pragma once
// The automation interfaces as abstract classes. Their virtual functions sit in the platform's
// table order (IUnknown: QueryInterface, AddRef, Release; IDispatch then: GetTypeInfoCount,
// GetTypeInfo, GetIDsOfNames, Invoke), and none has a virtual destructor, which would add slots:
// an object is destroyed by its own Release, never through an interface pointer. A dual interface
// derives from IDispatch and adds its members after these seven, in its table order.
#include "com/Guid.h"
#include "com/HResult.h"

#include <cstdint>
#include <memory>
#include <string>

class TVariant;
struct TInterfaceDesc;

using DISPID = std::int32_t;
using LCID = std::uint32_t;
using ULONG = std::uint32_t;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

inline constexpr std::uint16_t DISPATCH_METHOD = 1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x400;

// The arguments of one Invoke, last argument first; the named ones come first in Args, each
// with its dispatch id in NamedArgs.
struct DISPPARAMS {
  TVariant *Args = nullptr;
  DISPID *NamedArgs = nullptr;
  unsigned ArgCount = 0;
  unsigned NamedArgCount = 0;
};

// The texts of a member's failure.
struct TExcepTexts {
  std::string Source;
  std::string Description;
  std::string HelpFile;
};

// What a member that failed with DISP_E_EXCEPTION tells its caller. Every late-bound call hands
// one over and nearly all of them succeed, so the texts are made only by a member that fails;
// a failure that gives none leaves Texts empty.
struct EXCEPINFO {
  std::uint16_t Code = 0;
  std::unique_ptr<TExcepTexts> Texts;
  std::uint32_t HelpContext = 0;
  HRESULT SCode = S_OK;
};

class IUnknown {
public:
  virtual HRESULT QueryInterface(const IID &iid, void **object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

protected:
  ~IUnknown() = default;
};

// The description of one interface, as its type library or the object itself gives it.
class ITypeInfo : public IUnknown {
public:
  virtual const TInterfaceDesc *GetInterfaceDesc() = 0;

protected:
  ~ITypeInfo() = default;
};

class IDispatch : public IUnknown {
public:
  virtual HRESULT GetTypeInfoCount(unsigned *count) = 0;
  virtual HRESULT GetTypeInfo(unsigned index, LCID lcid, ITypeInfo **typeInfo) = 0;
  // names[0] is the member, names[1...] its parameters; ids receives their dispatch ids (a
  // parameter's id is its position); DISP_E_UNKNOWNNAME when any name is unknown, with
  // DISPID_UNKNOWN in its place.
  virtual HRESULT GetIDsOfNames(const IID &iid, const std::string *names, unsigned count, LCID lcid,
                                DISPID *ids) = 0;
  virtual HRESULT Invoke(DISPID member, const IID &iid, LCID lcid, std::uint16_t flags, DISPPARAMS *params,
                         TVariant *result, EXCEPINFO *excepInfo, unsigned *argErr) = 0;

protected:
  ~IDispatch() = default;
};

class IClassFactory : public IUnknown {
public:
  virtual HRESULT CreateInstance(IUnknown *outer, const IID &iid, void **object) = 0;
  virtual HRESULT LockServer(bool lock) = 0;

protected:
  ~IClassFactory() = default;
};

extern const IID IID_NULL;
extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IClassFactory;
extern const IID IID_ITypeInfo;
