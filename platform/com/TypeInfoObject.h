#pragma once
// The type information an object hands out: its interface description, kept valid by a
// reference to the object that owns it.
#include "com/ComPtr.h"

TComPtr<ITypeInfo> MakeTypeInfoObject(IUnknown *owner, const TInterfaceDesc *desc);
