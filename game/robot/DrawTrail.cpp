/*
 * Builds a flat arc-shaped strip of triangles and adds it to a 2D batch layer with the trail's own
 * position, angle and scale. CreateArc writes positions and texture coordinates around the origin
 * and has to succeed once before Draw adds anything. Colour is separate: a change to m_colour
 * reaches the vertices only through UpdateVertColours. Moving, turning or scaling the trail needs
 * no rebuild, as Draw puts these into the matrix.
 */
#include "DrawTrail.h"

#include "core/math/Matrix44.h"
#include "game/entities/AngleIndex.h"
#include "game/entities/EntityGameLinks.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"

#include <cmath>

namespace
{
namespace DrawTrailLocal
{
constexpr float kFullColour = 255.0f;
constexpr int kSortKey = 0;
} // namespace DrawTrailLocal
} // namespace

DrawTrail::DrawTrail(unsigned int stepCount)
    : m_scale(1.0f), m_texture(nullptr), m_drawLayer(0),
      m_colour{DrawTrailLocal::kFullColour, DrawTrailLocal::kFullColour, DrawTrailLocal::kFullColour,
               DrawTrailLocal::kFullColour},
      m_vertices(stepCount > 0 ? new Vantle::VertBatchVertex[2 * static_cast<size_t>(stepCount)]() : nullptr),
      m_stepCount(stepCount), m_hasArc(false)
{
}

// Centres the arc on angle zero. With 5 steps and 90 degrees, along is 0.25 and stepDegrees 22.5,
// so the steps lie at -45, -22.5, 0, 22.5 and 45 degrees, and v runs 0, 0.25, 0.5, 0.75, 1.
void DrawTrail::CreateArc(float outerRadius, float innerRadius, float arcDegrees)
{
    unsigned int const n = m_stepCount;
    // One step would divide by zero below, and with none the unsigned n - 1 would wrap around.
    // m_hasArc then stays false and Draw skips the trail.
    if (n < 2)
    {
        return;
    }
    float const along = 1.0f / static_cast<float>(n - 1);
    float const stepDegrees = arcDegrees * along;
    WrappingElement<float, 360> theta(-arcDegrees / 2.0f);
    for (unsigned int i = 0; i < n; ++i)
    {
        _Vector2<float> const unit = AngleIndex::UnitVector(theta.Get());
        float const v = static_cast<float>(i) * along;
        // Inner and outer vertices alternate, which is the order a triangle strip needs to fill
        // the band between the two radii.
        Vantle::VertBatchVertex& inner = m_vertices[2 * i];
        Vantle::VertBatchVertex& outer = m_vertices[2 * i + 1];
        inner.x = unit.x * innerRadius;
        inner.y = unit.y * innerRadius;
        inner.z = 0.0f;
        inner.u = 0.0f;
        inner.v = v;
        outer.x = unit.x * outerRadius;
        outer.y = unit.y * outerRadius;
        outer.z = 0.0f;
        outer.u = 1.0f;
        outer.v = v;
        theta += stepDegrees;
    }
    m_hasArc = true;
}

void DrawTrail::UpdateVertColours()
{
    // With zero steps there is no vertex array, and the loop does not run.
    for (unsigned int i = 0; i < 2 * m_stepCount; ++i)
    {
        m_vertices[i].r = m_colour[0];
        m_vertices[i].g = m_colour[1];
        m_vertices[i].b = m_colour[2];
        m_vertices[i].a = m_colour[3];
    }
}

// A NaN scale passes the comparison with zero and is caught by isfinite; a negative scale is
// drawn.
void DrawTrail::Draw()
{
    // A mesh without an arc or with no size covers no pixel: nothing is added.
    if (!m_hasArc || !(m_scale != 0.0f) || !std::isfinite(m_scale))
    {
        return;
    }
    Vantle::VertBatchBase* batch = EntityGameLinks::GetVertBatch();
    Vantle::VertBatchLayer* layer = batch != nullptr ? batch->GetLayer(m_drawLayer) : nullptr;
    if (layer == nullptr)
    {
        return;
    }
    _Vector2<float> const unit = AngleIndex::UnitVector(m_angle.Get());
    _Matrix44<float> transform;
    // Rows 0 and 1 are the turned and scaled axes, row 3 the position. With scale 2 and unit (0,
    // 1) they are (0, 2) and (-2, 0), so the local point (1, 0) lands at (0, 2) plus the position.
    transform.At(0, 0) = m_scale * unit.x;
    transform.At(0, 1) = m_scale * unit.y;
    transform.At(1, 0) = -m_scale * unit.y;
    transform.At(1, 1) = m_scale * unit.x;
    transform.At(3, 0) = m_position.x;
    transform.At(3, 1) = m_position.y;
    layer->AddTriStrip(m_vertices.get(), static_cast<int>(2 * m_stepCount), m_texture, nullptr, &transform,
                       Vantle::VERTBATCHBLENDMODE_USETEXTUREBLEND, DrawTrailLocal::kSortKey);
}
