#pragma once

#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/text/AsciiString.h"
#include "definitions/ComponentRotation.h"

namespace Vantle
{
namespace UIPropertyType
{

/// The ten value types of UI properties. The ids are stored in data files: never renumber.
enum UIPropertyType : u32
{
    UIPT_bool = 1,
    UIPT_string = 2,
    UIPT_vector3 = 3,
    UIPT_vector2 = 4,
    UIPT_float = 5,
    UIPT_rotation = 6,
    UIPT_int = 7,
    UIPT_colour = 8,
    UIPT_Vector4 = 9,
    UIPT_uint = 10,
    UIPT_Invalid = 255,
};

/// The id of value type T (only the ten property value types have one).
template <typename T>
UIPropertyType GetPropertyTypeId();

template <>
inline UIPropertyType GetPropertyTypeId<bool>() { return UIPT_bool; }
template <>
inline UIPropertyType GetPropertyTypeId<AsciiString>() { return UIPT_string; }
template <>
inline UIPropertyType GetPropertyTypeId<_Vector3<float>>() { return UIPT_vector3; }
template <>
inline UIPropertyType GetPropertyTypeId<_Vector2<float>>() { return UIPT_vector2; }
template <>
inline UIPropertyType GetPropertyTypeId<float>() { return UIPT_float; }
template <>
inline UIPropertyType GetPropertyTypeId<ComponentRotation>() { return UIPT_rotation; }
template <>
inline UIPropertyType GetPropertyTypeId<int>() { return UIPT_int; }
template <>
inline UIPropertyType GetPropertyTypeId<Colour>() { return UIPT_colour; }
template <>
inline UIPropertyType GetPropertyTypeId<_Vector4<float>>() { return UIPT_Vector4; }
template <>
inline UIPropertyType GetPropertyTypeId<unsigned int>() { return UIPT_uint; }

/// True for the ids 1 to 10.
bool IsValid(u32 id);
/// The serialised name ("bool", "vector4"...), "Invalid" for any other id.
char const* ToExposedName(u32 id);

} // namespace UIPropertyType

/// Same as `UIPropertyType::ToExposedName`.
char const* UIPropertyType_ToExposedName(u32 id);
/// The id whose serialised or exposed name ("uint" or "UIPT_uint") equals the text exactly;
/// `UIPT_Invalid` (255) for anything else.
UIPropertyType::UIPropertyType UIPropertyType_Parse(char const* text);

/// The value a property of type T starts with: false, empty text, zeros, opaque white.
template <typename T>
T const& UIPropertyType_DefaultValue();

template <>
bool const& UIPropertyType_DefaultValue<bool>();
template <>
AsciiString const& UIPropertyType_DefaultValue<AsciiString>();
template <>
_Vector3<float> const& UIPropertyType_DefaultValue<_Vector3<float>>();
template <>
_Vector2<float> const& UIPropertyType_DefaultValue<_Vector2<float>>();
template <>
float const& UIPropertyType_DefaultValue<float>();
template <>
ComponentRotation const& UIPropertyType_DefaultValue<ComponentRotation>();
template <>
int const& UIPropertyType_DefaultValue<int>();
template <>
Colour const& UIPropertyType_DefaultValue<Colour>();
template <>
_Vector4<float> const& UIPropertyType_DefaultValue<_Vector4<float>>();
template <>
unsigned int const& UIPropertyType_DefaultValue<unsigned int>();

} // namespace Vantle
