/*
 * Maps the result codes the platform knows to their symbolic names and system messages through one
 * fixed table searched in order. Both public functions fall back to the code's hex text when it is
 * not in the table. HResultName gives the bare hex, and SysErrorMessage wraps it in an
 * unspecified-error message.
 */
#include "com/HResult.h"

#include <cstdio>

namespace {

struct TCodeText {
  HRESULT Code;
  const char *Name;
  const char *Message;
};

// S_FALSE shares S_OK's message, so only its name tells the two apart.
const TCodeText Codes[] = {
    {S_OK, "S_OK", "The operation completed successfully"},
    {S_FALSE, "S_FALSE", "The operation completed successfully"},
    {E_UNEXPECTED, "E_UNEXPECTED", "Catastrophic failure"},
    {E_NOTIMPL, "E_NOTIMPL", "Not implemented"},
    {E_NOINTERFACE, "E_NOINTERFACE", "No such interface supported"},
    {E_POINTER, "E_POINTER", "Invalid pointer"},
    {E_FAIL, "E_FAIL", "Unspecified error"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "Not enough storage is available to complete this operation"},
    {E_INVALIDARG, "E_INVALIDARG", "The parameter is incorrect"},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION", "Class does not support aggregation"},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE", "ClassFactory cannot supply requested class"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG", "Class not registered"},
    {CO_E_CLASSSTRING, "CO_E_CLASSSTRING", "Invalid class string"},
    {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND", "DLL for class not found"},
    {CO_E_ERRORINDLL, "CO_E_ERRORINDLL", "Error in the DLL"},
    {DISP_E_UNKNOWNINTERFACE, "DISP_E_UNKNOWNINTERFACE", "Unknown interface"},
    {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND", "Member not found"},
    {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND", "Parameter not found"},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH", "Type mismatch"},
    {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME", "Unknown name"},
    {DISP_E_NONAMEDARGS, "DISP_E_NONAMEDARGS", "No named arguments"},
    {DISP_E_EXCEPTION, "DISP_E_EXCEPTION", "Exception occurred"},
    {DISP_E_OVERFLOW, "DISP_E_OVERFLOW", "Out of present range"},
    {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT", "Invalid number of parameters"},
    {DISP_E_PARAMNOTOPTIONAL, "DISP_E_PARAMNOTOPTIONAL", "Parameter not optional"},
    {RPC_E_WRONG_THREAD, "RPC_E_WRONG_THREAD",
     "The application called an interface that was marshalled for a different thread"},
};

// A linear scan that returns the first entry with this code, or null when the table has none.
const TCodeText *Find(HRESULT hr) {
  for (const auto &c : Codes)
    if (c.Code == hr)
      return &c;
  return nullptr;
}

std::string HexCode(HRESULT hr) {
  char text[16];
  // The cast to unsigned prints a negative failure as its 32-bit pattern, so E_POINTER comes out
  // as "0x80004003". Ten characters plus the terminator fit in 16.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

} // namespace

std::string HResultName(HRESULT hr) {
  const TCodeText *c = Find(hr);
  // Example: E_FAIL gives "E_FAIL", while a code missing from the table, such as 0x80070005, gives
  // "0x80070005".
  return c ? c->Name : HexCode(hr);
}

std::string SysErrorMessage(HRESULT hr) {
  const TCodeText *c = Find(hr);
  // The hex suffix sets an unknown code apart from E_FAIL, whose own message is the bare
  // "Unspecified error".
  return c ? c->Message : "Unspecified error (" + HexCode(hr) + ")";
}
