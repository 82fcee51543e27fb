#pragma once

#include "core/text/AsciiString.h"

#include <vector>

namespace Vantle
{
namespace Bundle
{

/// How a model asset is prepared: the settings a model reference asks for
/// (`BundleModelReference::SettingsStruct`).
struct BundleModelSettings
{
    /// Some entry equals the name byte for byte.
    bool HasAnimation(AsciiString const& name) const;
    /// Both flags equal, at least as many animations as the other's, and every one of the other's
    /// found here: a model loaded with these settings serves a request with the other's.
    bool IsSuperSet(BundleModelSettings const& other) const;

    /// A static model's meshes are moved into scene space after loading.
    bool translateBinModel = true;
    /// Canonical names of the animation files attached to a skinned model, in order.
    std::vector<AsciiString> animations;
    /// A skinned model is prepared for crowd rendering.
    bool crowdRender = false;
};

} // namespace Bundle
} // namespace Vantle
