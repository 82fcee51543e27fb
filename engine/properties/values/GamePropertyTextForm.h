#pragma once

#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/text/AsciiString.h"

/// The canonical text forms of the value types. The parsers never fail: text that does not
/// parse falls back to 0, false, the zero vector or a clamped colour.
namespace GamePropertyTextForm
{
void ToString(int const& value, Vantle::AsciiString& text);
void ToString(unsigned long long const& value, Vantle::AsciiString& text);
/// "%f" with trailing zeros and then a trailing "." removed: 1.5 gives "1.5", 2.0 gives "2".
void ToString(float const& value, Vantle::AsciiString& text);
void ToString(bool const& value, Vantle::AsciiString& text);
void ToString(Vantle::AsciiString const& value, Vantle::AsciiString& text);
/// Components as floats joined by "," without blanks.
void ToString(_Vector2<float> const& value, Vantle::AsciiString& text);
void ToString(_Vector3<float> const& value, Vantle::AsciiString& text);
void ToString(_Vector4<float> const& value, Vantle::AsciiString& text);
/// Decimal red, green, blue and alpha joined by ",".
void ToString(Colour const& value, Vantle::AsciiString& text);

/// C atoi.
void FromString(Vantle::AsciiString const& text, int& value);
/// An optional sign first (no blank skipped), then digits in wrapping 64-bit arithmetic.
void FromString(Vantle::AsciiString const& text, unsigned long long& value);
/// C atof.
void FromString(Vantle::AsciiString const& text, float& value);
/// "true" in any letter case; everything else is false.
void FromString(Vantle::AsciiString const& text, bool& value);
void FromString(Vantle::AsciiString const& text, Vantle::AsciiString& value);
/// Comma-separated parts read with atof; a missing component repeats the one before it.
void FromString(Vantle::AsciiString const& text, _Vector2<float>& value);
void FromString(Vantle::AsciiString const& text, _Vector3<float>& value);
void FromString(Vantle::AsciiString const& text, _Vector4<float>& value);
/// 4 to 8 hexadecimal digits read as pairs (red, green, blue, alpha), else a list of up to four
/// decimal components clamped to 0..255 where missing ones copy the one before (alpha 255).
void FromString(Vantle::AsciiString const& text, Colour& value);
} // namespace GamePropertyTextForm
