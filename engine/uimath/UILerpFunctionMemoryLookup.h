#pragma once

#include "core/base/Types.h"

#include <memory>

namespace Vantle
{
namespace UILerp
{

// An easing curve stored as evenly spaced byte samples (0 is 0.0, 255 is 1.0) and read back
// with linear interpolation. Curve classes fill the table in their constructors.
class UILerpFunctionMemoryLookup
{
public:
    UILerpFunctionMemoryLookup();
    virtual ~UILerpFunctionMemoryLookup();

    UILerpFunctionMemoryLookup(UILerpFunctionMemoryLookup const&) = delete;
    UILerpFunctionMemoryLookup& operator=(UILerpFunctionMemoryLookup const&) = delete;

    /// The curve at t (0 to 1): t >= 1 gives the last sample, a negative t extrapolates the
    /// first segment. A table without samples gives 0.
    virtual float Lerp(float t) const;

protected:
    std::unique_ptr<u8[]> m_samples;
    /// Samples in the table; a usable table has at least two.
    u16 m_count;
};

} // namespace UILerp
} // namespace Vantle
