#pragma once

#include "core/base/WrappingElement.h"
#include "core/math/Vector2.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

#include <memory>

namespace Vantle
{
class GameTextureContainer;
} // namespace Vantle

/// A textured arc drawn as one triangle strip of inner and outer vertices: one colour, a uniform
/// scale, a rotation and a position, into one layer of the game's vertex batch. Built with radii
/// near 1 and sized by the scale.
class DrawTrail
{
public:
    /// Vertices for `stepCount` steps, allocated once and rewritten in place.
    explicit DrawTrail(unsigned int stepCount);

    DrawTrail(DrawTrail const&) = delete;
    DrawTrail& operator=(DrawTrail const&) = delete;

    /// Lays the steps along an arc of `arcDegrees` centred on angle 0, from the inner to the
    /// outer radius. Fewer than two steps give no arc (the texture coordinate along it would
    /// divide by zero), and such a mesh draws nothing.
    void CreateArc(float outerRadius, float innerRadius, float arcDegrees);
    /// Copies the colour into every vertex.
    void UpdateVertColours();
    /// Adds the strip to the batch layer; nothing without a batch, an arc or a visible size.
    void Draw();
    void SetAngle(WrappingElement<float, 360> angle) { m_angle = angle; }

    unsigned int GetStepCount() const { return m_stepCount; }
    Vantle::VertBatchVertex const* GetVertices() const { return m_vertices.get(); }
    bool HasArc() const { return m_hasArc; }
    WrappingElement<float, 360> GetAngle() const { return m_angle; }

    float m_scale;
    _Vector2<float> m_position;
    /// Not owned: the owner keeps the texture while the mesh draws.
    Vantle::GameTextureContainer const* m_texture;
    int m_drawLayer;
    /// Red, green, blue, alpha on 0 .. 255.
    float m_colour[4];

private:
    std::unique_ptr<Vantle::VertBatchVertex[]> m_vertices;
    unsigned int m_stepCount;
    WrappingElement<float, 360> m_angle;
    bool m_hasArc;
};
