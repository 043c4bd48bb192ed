#pragma once

#include <QLibrary>

// A function of a library that is loaded when first needed rather than linked, with the type its
// own header declares: ResolvedFunction<decltype(ca_context_create)>(canberra, "ca_context_create").
// Null where the library or the function is missing.
template <class Function>
Function* ResolvedFunction(QLibrary& library, const char* name)
{
    return reinterpret_cast<Function*>(library.resolve(name));
}
