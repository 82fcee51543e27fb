#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/math/Matrix44.h"

namespace Vantle
{

/// One drawable instance of the shared debug sphere model in a 3-D scene, made by the layer that
/// owns models (see `ICollisionDebugDraw`).
class ICollisionDebugModel : public ReferenceCounter
{
public:
    /// The instance's whole transform.
    virtual void SetTransform(_Matrix44<float> const& transform) = 0;
};

} // namespace Vantle
