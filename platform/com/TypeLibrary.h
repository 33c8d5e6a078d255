#pragma once
// A type library: the description of a server's library, the libraries it imports, its
// interfaces (members in table order with dispatch ids, kinds and parameters) and its classes.
// A library file carries it embedded (TypeLibFile); its text form is TypeLibText.
#include "com/OleErrors.h"
#include "com/TypeDesc.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A type library that cannot be read: the message says where and what is wrong.
class ETypeLibError : public EOleError {
public:
  using EOleError::EOleError;
};

struct TImportedLibrary {
  std::string Name;
  TGUID Guid{};
  std::uint16_t MajorVersion = 0;
  std::uint16_t MinorVersion = 0;
  std::string FileName;
};

struct TClassDesc {
  std::string Name;
  CLSID Guid{};
  std::uint16_t MajorVersion = 1;
  std::uint16_t MinorVersion = 0;
  std::string HelpText;
  bool Creatable = false;
  std::string DefaultInterface;
};

struct TTypeLibrary {
  std::string Name;
  TGUID Guid{};
  std::uint16_t MajorVersion = 1;
  std::uint16_t MinorVersion = 0;
  LCID Lcid = 0;
  std::string HelpText;
  std::vector<TImportedLibrary> Imports;
  std::vector<TInterfaceDesc> Interfaces;
  std::vector<TClassDesc> Classes;

  // By name, any case; nullptr when there is none.
  const TInterfaceDesc *FindInterface(std::string_view name) const;
  const TClassDesc *FindClass(std::string_view name) const;
  // "1.0"
  std::string VersionText() const;
};

std::string VersionText(std::uint16_t major, std::uint16_t minor);
// The parameter type's name in the text form ("BSTR"), and back (false for an unknown name).
std::string_view TypeNameOf(TVarType type);
bool TypeFromName(std::string_view name, TVarType &type);
