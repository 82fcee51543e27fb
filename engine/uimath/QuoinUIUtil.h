#pragma once

#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/text/AsciiString.h"
#include "definitions/ComponentRotation.h"
#include "definitions/IDStringAbstract.h"

namespace Vantle
{

class VertBatchVertex;

// The UI's small free functions: tolerant comparisons, clamping and wrapping, rounding, the
// frame-rate independent smoothing step, compact float text and component path scanning.
// Every tolerance test is strict: a difference counts as zero when |difference| < tol.
namespace QuoinUIUtil
{

/// 1 when value >= tol, -1 when value <= -tol, otherwise 0.
int FloatSign(float value, float tol);
/// FloatSign of a - b.
int CompareFloats(float a, float b, float tol);
/// |a - b| < tol; false when the difference is not a number.
bool FloatsEqual(float a, float b, float tol);
/// |a| < tol; false for a value that is not a number.
bool FloatZero(float a, float tol);
bool Vector2Equal(_Vector2<float> const& a, _Vector2<float> const& b, float tol);
bool Vector3Equal(_Vector3<float> const& a, _Vector3<float> const& b, float tol);
/// The three components agree pairwise within tol.
bool Vector3Uniform(_Vector3<float> const& value, float tol);

/// (a / b - floor(a / b)) * b: a wrapped into [0, b).
float Wrap(float a, float b);
/// a when b is 0, 0 when b is -1, else a % b (with the sign of a).
int Wrap(int a, int b);
/// lo when value <= lo, else hi when value >= hi, else value.
float Clamp(float value, float lo, float hi);
_Vector2<float> Clamp(_Vector2<float> const& value, _Vector2<float> const& lo, _Vector2<float> const& hi);
float Min(float a, float b, float c, float d);
float Max(float a, float b, float c, float d);

/// Seconds to whole milliseconds, rounded half up; saturates at 0 and 0xFFFFFFFF.
unsigned int SecondsToMillis(float seconds);
float MillisToSeconds(unsigned int millis);
/// x rounded half away from zero.
float Roundf(float x);
/// x rounded half away from zero to a whole pixel.
float RoundToNearestPixel(float x);
/// Each component rounded half away from zero to the given number of decimals.
_Vector4<float> RoundOff(_Vector4<float> const& value, int decimals);
/// The smallest power of two >= n; 0 for n = 0 and for n above 2 to the 31.
unsigned int NextPow2(unsigned int n);

/// Writes value with the given number of decimals into buffer and trims trailing zeroes (and a
/// bare decimal point); returns the length of the text left in the buffer.
unsigned int CreatePackedFloatStr(char* buffer, unsigned int bufferSize, float value, unsigned int decimals);
/// Cuts text to bufferSize - 1 characters when it does not fit, then removes the zeroes after the
/// decimal point from the end (and the point when nothing follows it); returns the new length.
unsigned int TrimTrailingZeroes(char* text, unsigned int bufferSize);

/// True for the separators of component paths: '.', ':', '@' and '^'.
bool IsComponentPathSeparator(char character);
/// The path from position on, skipping any '.' there; empty beyond the path's end.
AsciiString GetPathSubString(AsciiString const& path, unsigned int position);

// Moves current toward target: rate is the fraction of the remaining distance covered per
// 60th of a second, whatever dt is.
float TweenWithDT(float current, float target, float rate, float dt);
int TweenWithDT(int current, int target, float rate, float dt);
unsigned int TweenWithDT(unsigned int current, unsigned int target, float rate, float dt);
Colour TweenWithDT(Colour const& current, Colour const& target, float rate, float dt);
_Vector2<float> TweenWithDT(_Vector2<float> const& current, _Vector2<float> const& target, float rate, float dt);
_Vector3<float> TweenWithDT(_Vector3<float> const& current, _Vector3<float> const& target, float rate, float dt);
_Vector4<float> TweenWithDT(_Vector4<float> const& current, _Vector4<float> const& target, float rate, float dt);
ComponentRotation TweenWithDT(ComponentRotation const& current, ComponentRotation const& target, float rate,
                              float dt);

/// Seconds (in 60ths) the tween needs to come within tol of target; -1 for a negative tol or a
/// rate below 0.0001; at most 1024 steps.
float CalculateTimeToTweenTarget(float current, float target, float rate, float tol);

/// Fills a batch vertex; the vertex stores the colour before the second vector (its normal).
void InitVertBatchVertex(VertBatchVertex& vertex, _Vector3<float> const& position, _Vector2<float> const& uv,
                         _Vector3<float> const& normal, _Vector4<float> const& colour);

/// An interned name is one pointer and owns nothing.
unsigned int GetMemoryFootprint(QuoinUI::Internal::IDStringAbstract const& name);
unsigned int GetMemoryAllocationsSize(QuoinUI::Internal::IDStringAbstract const& name);

} // namespace QuoinUIUtil
} // namespace Vantle
