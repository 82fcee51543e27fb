#include "CollisionDebugDraw.h"

#include "EntityGameLinks.h"

#include "core/math/Colour.h"
#include "game/base/GamePropertyEnums.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"

#include <cmath>

namespace
{
namespace CollisionDebugDrawLocal
{
/// Chords around a ring, and their thickness in world units.
const int kRingSegments = 24;
const float kLineThickness = 2.0f;
const float kDegreesPerRadian = 57.2957795f;
const float kTwoPi = 6.2831853f;

Vantle::VertBatchLayer* EffectsLayer()
{
    Vantle::VertBatchBase* batch = EntityGameLinks::GetVertBatch();
    return batch != nullptr ? batch->GetLayer(DRAWLAYER_EFFECTS) : nullptr;
}

/// A flat quad from one point to another, `thickness` across.
void AddSegment(Vantle::VertBatchLayer& layer, float x0, float y0, float x1, float y1, float thickness, u32 colour)
{
    float const dx = x1 - x0;
    float const dy = y1 - y0;
    float const length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f)
    {
        return;
    }
    layer.AddQuadEx(_Vector3<float>((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f), _Vector2<float>(length, thickness),
                    std::atan2(dy, dx) * kDegreesPerRadian, nullptr, Colour(colour), nullptr, nullptr, 0.0f, 0.0f,
                    1.0f, 1.0f, _Vector2<float>(0.0f, 0.0f), Vantle::VERTBATCHBLENDMODE_ALPHA, 0, false);
}
} // namespace CollisionDebugDrawLocal
} // namespace

void CollisionDebugDraw::DrawUnitSphere(_Matrix44<float> const& world, u32 colour)
{
    using namespace CollisionDebugDrawLocal;
    Vantle::VertBatchLayer* layer = EffectsLayer();
    if (layer == nullptr)
    {
        return;
    }
    float const radius = std::sqrt(world.At(0, 0) * world.At(0, 0) + world.At(0, 1) * world.At(0, 1) +
                                   world.At(0, 2) * world.At(0, 2));
    float const x = world.At(3, 0);
    float const y = world.At(3, 1);
    for (int i = 0; i < kRingSegments; ++i)
    {
        float const a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(kRingSegments);
        float const a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(kRingSegments);
        AddSegment(*layer, x + radius * std::cos(a0), y + radius * std::sin(a0), x + radius * std::cos(a1),
                   y + radius * std::sin(a1), kLineThickness, colour);
    }
}

void CollisionDebugDraw::DrawLine(_Vector3<float> const& start, _Vector3<float> const& end, float width,
                                  _Vector3<float> const&, u32 colour)
{
    if (Vantle::VertBatchLayer* layer = CollisionDebugDrawLocal::EffectsLayer())
    {
        CollisionDebugDrawLocal::AddSegment(*layer, start.x, start.y, end.x, end.y, width, colour);
    }
}

Vantle::SmartPtr<Vantle::ICollisionDebugModel> CollisionDebugDraw::AddSphereModel(Vantle::GameScene_Hazeland*)
{
    return Vantle::SmartPtr<Vantle::ICollisionDebugModel>();
}

void CollisionDebugDraw::RemoveModel(Vantle::GameScene_Hazeland*, Vantle::ICollisionDebugModel*)
{
}
