#pragma once

#include "core/text/AsciiString.h"
#include "ui/callbacks/OptionalParam.h"
#include "ui/callbacks/UICallback.h"

namespace Vantle
{
namespace UICallbackCustomTypes
{

/// A parameter position the signature does not have: its empty type name ends the list.
class VoidType
{
};

/// The type name of a declared parameter type.
template <typename T>
struct TypeName;

template <>
struct TypeName<Component*>
{
    static char const* Get() { return UICallback::PARAM_TYPE_COMPONENT; }
};

template <>
struct TypeName<AsciiString>
{
    static char const* Get() { return UICallback::PARAM_TYPE_STRING; }
};

template <>
struct TypeName<AsciiString const&>
{
    static char const* Get() { return UICallback::PARAM_TYPE_STRING; }
};

template <>
struct TypeName<int>
{
    static char const* Get() { return UICallback::PARAM_TYPE_NUMBER; }
};

template <>
struct TypeName<bool>
{
    static char const* Get() { return UICallback::PARAM_TYPE_BOOL; }
};

template <typename T>
struct TypeName<OptionalParam<T>>
{
    static char const* Get() { return TypeName<T>::Get(); }
};

template <>
struct TypeName<VoidType>
{
    static char const* Get() { return ""; }
};

template <typename T>
AsciiString TypeToString()
{
    return AsciiString(TypeName<T>::Get());
}

/// Whether a declared parameter type may be left out.
template <typename T>
struct IsOptional
{
    static constexpr bool value = false;
};

template <typename T>
struct IsOptional<OptionalParam<T>>
{
    static constexpr bool value = true;
};

} // namespace UICallbackCustomTypes
} // namespace Vantle
