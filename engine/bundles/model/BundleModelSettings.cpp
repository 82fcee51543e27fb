/*
 * Compares two sets of model settings. The cheap flag and count checks run first, then each
 * requested animation is looked up by a linear, case-sensitive scan, so list order plays no part.
 */
#include "bundles/model/BundleModelSettings.h"

#include <cstring>

namespace Vantle
{
namespace Bundle
{

bool BundleModelSettings::HasAnimation(AsciiString const& name) const
{
    for (AsciiString const& animation : animations)
    {
        if (animation.GetLength() == name.GetLength() && std::strcmp(animation._GetPtr(), name._GetPtr()) == 0)
        {
            return true;
        }
    }
    return false;
}

bool BundleModelSettings::IsSuperSet(BundleModelSettings const& other) const
{
    // Walk and run cover a request for run alone, but run alone fails here against both, as 1 < 2.
    if (translateBinModel != other.translateBinModel || crowdRender != other.crowdRender
        || animations.size() < other.animations.size())
    {
        return false;
    }
    for (AsciiString const& animation : other.animations)
    {
        if (!HasAnimation(animation))
        {
            return false;
        }
    }
    return true;
}

} // namespace Bundle
} // namespace Vantle
