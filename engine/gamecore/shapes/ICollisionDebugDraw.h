#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/math/Vector3.h"
#include "gamecore/shapes/ICollisionDebugModel.h"

namespace Vantle
{

class GameScene_Hazeland;

/// What the renderer and the 3-D scene lend the collision shapes for debug drawing. The shapes
/// sit below both layers, so those layers hand in an implementation; without one, debug drawing
/// only keeps its flags.
class ICollisionDebugDraw
{
public:
    virtual ~ICollisionDebugDraw() = default;

    /// Makes `world` the current world matrix, uploads the matrices and draws a sphere of radius 1
    /// in the packed ARGB colour.
    virtual void DrawUnitSphere(_Matrix44<float> const& world, u32 colour) = 0;
    /// Makes the identity the current world matrix, uploads the matrices and draws the segment.
    virtual void DrawLine(_Vector3<float> const& start, _Vector3<float> const& end, float width,
                          _Vector3<float> const& direction, u32 colour) = 0;
    /// A new instance of the shared debug sphere model (radius 1, 8 by 8 segments, made on first
    /// need and kept while any instance lives), added to the scene; null when none can be made.
    virtual SmartPtr<ICollisionDebugModel> AddSphereModel(GameScene_Hazeland* scene) = 0;
    /// Takes the instance out of the scene.
    virtual void RemoveModel(GameScene_Hazeland* scene, ICollisionDebugModel* model) = 0;

    /// The implementation in use, or null. Not owning: the lending layer keeps it alive.
    static ICollisionDebugDraw* GetInstance();
    static void SetInstance(ICollisionDebugDraw* instance);
};

} // namespace Vantle
