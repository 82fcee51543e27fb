/*
 * Turns an outline of points into triangles by cutting off one corner at a time, and rebuilds the
 * outline while a touch holds the component. Update refills m_points through the virtual
 * AddPolygonPoints, marks the triangles dirty and calls the base's UpdateTriLists, which comes
 * back into AddTriangles to clip the stored points. AddTriangles therefore sees only what the last
 * rebuild left and adds nothing before the first one. The touch handlers set and clear m_held,
 * which Update turns into a rebuild for the next frame.
 */
#include "ui/widgets/trianglelist/ComponentPolygon.h"

#include "gamecore/EntityRegistry.h"

#include <vector>

namespace Vantle
{

static const u32 kPolygonCategoryBits = 1;
static const float kSquareSize = 100.0f;
static const float kOpaqueWhite = 255.0f;

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentPolygon::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentPolygon"), QuoinUI::GenerateCustomTypeId(),
                                          kPolygonCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentTriangleList::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentPolygonTypeRegistration = ComponentPolygon::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentPolygon::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentPolygon>(ComponentPolygon::GetTypeInfoStatic());
}

ComponentPolygon::ComponentPolygon()
    : m_pointsDirty(true)
    , m_held(false)
{
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentPolygon::~ComponentPolygon() = default;

// ---------------------------------------------------------------------------------------------
// Outline and touches.

void ComponentPolygon::AddPolygonPoints(VertBatchBuffer& points)
{
    // Cross is positive at each corner taken in this order. IsEar relies on that winding, since
    // its inside test looks for three results of zero or more.
    float const corners[4][2] = {{0.0f, 0.0f}, {kSquareSize, 0.0f}, {kSquareSize, kSquareSize}, {0.0f, kSquareSize}};
    for (auto const& corner : corners)
    {
        VertBatchVertex vertex;
        vertex.x = corner[0];
        vertex.y = corner[1];
        vertex.z = 0.0f;
        vertex.u = 0.0f;
        vertex.v = 0.0f;
        vertex.r = kOpaqueWhite;
        vertex.g = kOpaqueWhite;
        vertex.b = kOpaqueWhite;
        vertex.a = kOpaqueWhite;
        vertex.nx = 0.0f;
        vertex.ny = 0.0f;
        vertex.nz = 1.0f;
        points.PushVertex(vertex);
    }
}

void ComponentPolygon::OnTouchDown(_Vector2<float> const& point, bool& handled)
{
    ComponentTriangleList::OnTouchDown(point, handled);
    m_held = true;
    RequestFocus();
}

void ComponentPolygon::OnTouchUp(_Vector2<float> const& point, bool& handled)
{
    ComponentTriangleList::OnTouchUp(point, handled);
    m_held = false;
    DropFocus();
}

// A hold marks the points after the rebuild, so the next Update serves the mark and one more
// rebuild follows the release.
void ComponentPolygon::Update(float seconds)
{
    ComponentTriangleList::Update(seconds);
    if (m_pointsDirty)
    {
        // The points must be complete before the triangles are regenerated, because UpdateTriLists
        // calls AddTriangles at once and returns early when the triangles are not dirty.
        m_points.Clear();
        AddPolygonPoints(m_points);
        m_pointsDirty = false;
        SetTrianglesDirty();
        UpdateTriLists();
    }
    // A held polygon follows the finger: its outline is rebuilt every frame.
    if (m_held)
        m_pointsDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Ear clipping.

static float Cross(VertBatchVertex const& from, VertBatchVertex const& to, VertBatchVertex const& point)
{
    // Twice the signed area of the triangle: from (0, 0), to (100, 0) and point (100, 100) give
    // 100 * 100 - 0 * 100 = 10000. Zero means the three lie on one line.
    return (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
}

static bool SamePosition(VertBatchVertex const& a, VertBatchVertex const& b)
{
    // The corners come from the same array as the tested points, so exact equality finds them;
    // another outline point at the same place is skipped too.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// True when no point of the outline (corners of the triangle aside) lies inside or on it. Only
// enclosed points are looked for: a corner that turns the other way encloses none.
static bool IsEar(VertBatchVertex const& a, VertBatchVertex const& b, VertBatchVertex const& c,
                  VertBatchVertex const* points, u32 count)
{
    for (u32 i = 0; i < count; ++i)
    {
        VertBatchVertex const& p = points[i];
        if (SamePosition(p, a) || SamePosition(p, b) || SamePosition(p, c))
            continue;
        if (Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f)
            return false;
    }
    return true;
}

void ComponentPolygon::AddTriangles(TriangleList& triangles)
{
    u32 const count = m_points.GetCount();
    VertBatchVertex const* points = m_points.GetVertices();
    if (count == 0)
        return;
    std::vector<u32> candidates(count);
    for (u32 i = 0; i < count; ++i)
        candidates[i] = i;
    // Each pass cuts off one corner, so n points give at most n - 2 triangles. The square yields
    // (0, 1, 2), then (0, 2, 3) from the remaining candidates 0, 2 and 3.
    while (candidates.size() >= 3)
    {
        // The first candidate is never tested, so it stays to the end.
        bool found = false;
        for (size_t k = 1; k < candidates.size(); ++k)
        {
            VertBatchVertex const& a = points[candidates[k - 1]];
            VertBatchVertex const& b = points[candidates[k]];
            VertBatchVertex const& c = points[candidates[(k + 1) % candidates.size()]];
            if (!IsEar(a, b, c, points, count))
                continue;
            triangles.push_back(Triangle{{a, b, c}});
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
            found = true;
            break;
        }
        // With no ear left the loop could not shrink the list any more; the triangles found so far
        // are kept.
        if (!found)
            return;
    }
}

} // namespace Vantle
