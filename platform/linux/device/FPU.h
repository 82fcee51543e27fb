#pragma once

namespace Vantle
{
namespace FPU
{
// The floating-point rounding mode; this platform always reports 0.
inline int RoundingModeGet()
{
    return 0;
}
}  // namespace FPU
}  // namespace Vantle
