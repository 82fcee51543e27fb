#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "scene/SceneAABB.h"

namespace Vantle
{
namespace Renderer
{

/// A point light of the world scene. Surfaces it touches get their own copies each frame, ranked
/// by how strongly the light overlaps them.
class OmniLight : public virtual ReferenceCounter
{
public:
    OmniLight();
    /// A copy starts unowned: the count belongs to each object.
    OmniLight(OmniLight const& other) = default;
    OmniLight& operator=(OmniLight const& other) = default;
    ~OmniLight() override;

    AsciiString name;
    _Vector3<float> position;
    float radius;
    /// Linear RGB.
    float colour[3];
    float intensity;
    /// Outside this frame's view frustum.
    bool culled;
    /// Ranks the copies on one surface: higher first.
    i32 priority;
    /// position +/- radius on every axis, refreshed each frame.
    SceneAABB bounds;
};

} // namespace Renderer
} // namespace Vantle
