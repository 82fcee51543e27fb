#pragma once

#include "core/math/Colour.h"
#include "core/math/Point2D.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/streams/Boolean.h"
#include "core/text/AsciiString.h"
#include "definitions/ComponentRotation.h"

namespace Vantle
{

/// The one text form of every UI property value, as data files store it. Reading never fails:
/// a text that cannot be read gives the type's fallback value (numbers 0, bool true, colour
/// white), an absent (null) or empty text the type's default. Numbers out of range saturate.
template <typename T>
T Deserialize(char const* text);

/// Writes the value's text form; the text reads back to the same value (floats to five decimals).
template <typename T>
AsciiString Serialize(T const& value);

/// Five decimals, rounded, with trailing zeros and a bare point removed: 1.5 is "1.5", 2 is "2".
AsciiString SerializePackedFloat(float value);

template <>
bool Deserialize<bool>(char const* text);
template <>
AsciiString Deserialize<AsciiString>(char const* text);
template <>
float Deserialize<float>(char const* text);
template <>
int Deserialize<int>(char const* text);
template <>
unsigned int Deserialize<unsigned int>(char const* text);
template <>
_Vector2<float> Deserialize<_Vector2<float>>(char const* text);
template <>
_Vector3<float> Deserialize<_Vector3<float>>(char const* text);
template <>
_Vector4<float> Deserialize<_Vector4<float>>(char const* text);
template <>
ComponentRotation Deserialize<ComponentRotation>(char const* text);
template <>
Colour Deserialize<Colour>(char const* text);
template <>
Boolean Deserialize<Boolean>(char const* text);
template <>
_Point2D<int> Deserialize<_Point2D<int>>(char const* text);

template <>
AsciiString Serialize<bool>(bool const& value);
template <>
AsciiString Serialize<AsciiString>(AsciiString const& value);
template <>
AsciiString Serialize<float>(float const& value);
template <>
AsciiString Serialize<int>(int const& value);
template <>
AsciiString Serialize<unsigned int>(unsigned int const& value);
template <>
AsciiString Serialize<_Vector2<float>>(_Vector2<float> const& value);
template <>
AsciiString Serialize<_Vector3<float>>(_Vector3<float> const& value);
template <>
AsciiString Serialize<_Vector4<float>>(_Vector4<float> const& value);
template <>
AsciiString Serialize<ComponentRotation>(ComponentRotation const& value);
template <>
AsciiString Serialize<Colour>(Colour const& value);

} // namespace Vantle
