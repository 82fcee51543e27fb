#pragma once

#include "gamecore/shapes/ICollisionDebugDraw.h"

namespace Vantle
{
class VertBatchBase;
} // namespace Vantle

/// Draws the entities' collision shapes for a developer: each shape whose debug draw is on is a
/// thin ring in the shape's colour on the effects layer of the entities' batch, so it lies over
/// the city in the play camera's view. The play scene has no 3-D world, so no models are made.
class CollisionDebugDraw : public Vantle::ICollisionDebugDraw
{
public:
    /// The ring of the sphere `world` places: its centre, and the length of its first axis as the
    /// radius. Nothing while the entities have no batch.
    void DrawUnitSphere(_Matrix44<float> const& world, u32 colour) override;
    /// The segment as a thin quad across its length.
    void DrawLine(_Vector3<float> const& start, _Vector3<float> const& end, float width,
                  _Vector3<float> const& direction, u32 colour) override;
    Vantle::SmartPtr<Vantle::ICollisionDebugModel> AddSphereModel(Vantle::GameScene_Hazeland* scene) override;
    void RemoveModel(Vantle::GameScene_Hazeland* scene, Vantle::ICollisionDebugModel* model) override;
};
