#pragma once

#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/trianglelist/ComponentTriangleList.h"

namespace VisualTestSupport
{

/// A flat-coloured vertex at (x, y) with the texture coordinate (u, v).
inline Vantle::VertBatchVertex Corner(float x, float y, float u = 0.0f, float v = 0.0f)
{
    Vantle::VertBatchVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = 0.0f;
    vertex.u = u;
    vertex.v = v;
    vertex.r = 255.0f;
    vertex.g = 255.0f;
    vertex.b = 255.0f;
    vertex.a = 255.0f;
    vertex.nx = 0.0f;
    vertex.ny = 0.0f;
    vertex.nz = 1.0f;
    return vertex;
}

/// The area a triangle covers (always positive).
inline float TriangleArea(Vantle::QuoinUI::UIDrawQueue::Triangle const& t)
{
    float const cross = (t.m_vertices[1].x - t.m_vertices[0].x) * (t.m_vertices[2].y - t.m_vertices[0].y) -
                        (t.m_vertices[1].y - t.m_vertices[0].y) * (t.m_vertices[2].x - t.m_vertices[0].x);
    return (cross < 0.0f ? -cross : cross) / 2.0f;
}

/// Regenerates the list's dirty triangles as the draw pass does, then clips them in a frame.
inline void Regenerate(VisualScene& scene, Vantle::ComponentTriangleList* list)
{
    list->PrepareToDraw();
    scene.RunFrame();
}

} // namespace VisualTestSupport
