/*
 * Builds a grid of textured triangles and pushes its points outwards where a growing ring passes
 * over them. Update advances the ring held in m_source and marks the triangles dirty; AddTriangles
 * reads that same state, interpolates the grid from the four corners of the client bounds and
 * sends its points through ProcessDistortion before joining them into quads. A change to the grid
 * counts or to the component's shape marks the triangles dirty as well. Every build starts from
 * the flat grid, so displacements do not add up from one frame to the next.
 */
#include "ui/widgets/trianglelist/ComponentDistortionMesh.h"

#include "core/math/Vector4.h"
#include "gamecore/EntityRegistry.h"

#include <cmath>

namespace Vantle
{

static const u32 kDistortionCategoryBits = 1;
static const unsigned int kDefaultGridPoints = 8;
static const unsigned int kMinimumGridPoints = 2;
static const unsigned int kMaximumGridPoints = 512;
// The ripple's profile runs over half a sine wave; the ring's restart time is fixed.
static const float kRipplePi = 3.14f;
static const float kRippleRestartSeconds = 5.0f;

// Inherited properties that call for a rebuild; they are matched by name, since the class holds no
// entry pointers for them as it does for the grid counts.
static char const* const kMeshShapeProperties[] = {"width", "height", "origin", "originFromCenter"};

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentDistortionMesh::GetTypeInfoStatic()
{
    // Built on the first call, so the registration below and an earlier caller share one record
    // whatever the order of static initialisation.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentDistortionMesh"), QuoinUI::GenerateCustomTypeId(),
                                          kDistortionCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentTriangleList::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentDistortionMeshTypeRegistration = ComponentDistortionMesh::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentDistortionMesh::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentDistortionMesh>(ComponentDistortionMesh::GetTypeInfoStatic());
}

ComponentDistortionMesh::ComponentDistortionMesh()
{
    RegisterProperty(m_gridColumns, "gridColumns", kDefaultGridPoints);
    RegisterProperty(m_gridRows, "gridRows", kDefaultGridPoints);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentDistortionMesh::~ComponentDistortionMesh() = default;

void ComponentDistortionMesh::OnFinishedLoading()
{
    ComponentTriangleList::OnFinishedLoading();
    SetTrianglesDirty();
}

void ComponentDistortionMesh::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentTriangleList::OnPropertyChanged(entry);
    if (entry == nullptr)
        return;
    if (entry == m_gridColumns.first || entry == m_gridRows.first)
    {
        SetTrianglesDirty();
        return;
    }
    for (char const* name : kMeshShapeProperties)
    {
        if (IsEntry(entry, name))
        {
            SetTrianglesDirty();
            return;
        }
    }
}

void ComponentDistortionMesh::Update(float seconds)
{
    ComponentTriangleList::Update(seconds);
    m_source.m_age += seconds;
    m_source.m_radius += m_source.m_speed * seconds;
    if (m_source.m_age > kRippleRestartSeconds)
    {
        // Both go back together, because the radius is accumulated and not derived from the age.
        // At radius zero the grid is built undistorted.
        m_source.m_age = 0.0f;
        m_source.m_radius = 0.0f;
    }
    SetTrianglesDirty();
}

// ---------------------------------------------------------------------------------------------
// The grid.

void ComponentDistortionMesh::ProcessDistortion(DistortionSource const& source, VertBatchVertex& vertex) const
{
    // Without this test a ring that has not started would already push the points within half its
    // width of the centre.
    if (source.m_radius == 0.0f)
        return;
    float const dx = vertex.x - source.m_centre.x;
    float const dy = vertex.y - source.m_centre.y;
    float const distance = std::sqrt(dx * dx + dy * dy);
    float const inner = source.m_radius - source.m_width / 2.0f;
    float const outer = source.m_radius + source.m_width / 2.0f;
    // Distance zero is excluded because the direction of the push is found by dividing by it.
    if (distance == 0.0f || distance < inner || distance > outer)
        return;
    // The push follows half a sine wave across the ring, strongest midway. With radius 250, width
    // 200 and amplitude 15 the ring covers 150 to 350: a point at 250 gives sin(0.5 * 3.14), about
    // 1, and moves 7.5 units, while one at 350 gives sin(0) and stays put.
    float const k = std::sin((1.0f - (distance - inner) / source.m_width) * kRipplePi) * source.m_amplitude / 2.0f;
    vertex.x += k * dx / distance;
    vertex.y += k * dy / distance;
}

// Holds a count between 2 and 512: 0 becomes 2, 8 stays 8, 1000 becomes 512. Two points make one
// cell, and AddTriangles divides by the count less one, so the lower limit also keeps that divisor
// above zero.
static unsigned int ClampGridPoints(unsigned int points)
{
    if (points < kMinimumGridPoints + 1)
        return kMinimumGridPoints;
    if (points > kMaximumGridPoints - 1)
        return kMaximumGridPoints;
    return points;
}

// Every attribute interpolated linearly: a + (b - a) f.
static VertBatchVertex Lerp(VertBatchVertex const& a, VertBatchVertex const& b, float f)
{
    VertBatchVertex out;
    // Walks the vertex as an array of floats, so it works only while VertBatchVertex consists of
    // nothing but consecutive floats; a member of another type would be blended as if its bits
    // were a float.
    float const* pa = &a.x;
    float const* pb = &b.x;
    float* po = &out.x;
    for (size_t i = 0; i < sizeof(VertBatchVertex) / sizeof(float); ++i)
        po[i] = pa[i] + (pb[i] - pa[i]) * f;
    return out;
}

void ComponentDistortionMesh::AddTriangles(TriangleList& triangles)
{
    VantleRectangleT<float> const bounds = GetClientBounds();
    VantleRectangleT<float> const uv = GetUVBounds();
    _Vector4<float> const colour = GetAbsoluteColour().AsVector4();
    auto corner = [&colour](float x, float y, float u, float v) { return MakeVertex(x, y, u, v, colour); };
    VertBatchVertex const topLeft = corner(bounds.left, bounds.top, uv.left, uv.top);
    VertBatchVertex const topRight = corner(bounds.right, bounds.top, uv.right, uv.top);
    VertBatchVertex const bottomLeft = corner(bounds.left, bounds.bottom, uv.left, uv.bottom);
    VertBatchVertex const bottomRight = corner(bounds.right, bounds.bottom, uv.right, uv.bottom);
    unsigned int const cols = ClampGridPoints(m_gridColumns.first->GetCachedValue());
    unsigned int const rows = ClampGridPoints(m_gridRows.first->GetCachedValue());
    // The default 8 by 8 points make 7 by 7 cells, hence 98 triangles.
    triangles.reserve(triangles.size() + 2 * static_cast<size_t>(cols - 1) * (rows - 1));
    float const rowSteps = static_cast<float>(rows - 1);
    float const colSteps = static_cast<float>(cols - 1);
    for (unsigned int r = 0; r + 1 < rows; ++r)
    {
        float const upper = static_cast<float>(r) / rowSteps;
        float const lower = static_cast<float>(r + 1) / rowSteps;
        // The lower fraction of one row equals the upper fraction of the next, so both rows
        // compute the same points along their common edge and no gap opens there.
        VertBatchVertex const upperLeft = Lerp(topLeft, bottomLeft, upper);
        VertBatchVertex const upperRight = Lerp(topRight, bottomRight, upper);
        VertBatchVertex const lowerLeft = Lerp(topLeft, bottomLeft, lower);
        VertBatchVertex const lowerRight = Lerp(topRight, bottomRight, lower);
        // The left edge stays straight: the first cell's left points are not displaced.
        VertBatchVertex cellTopLeft = upperLeft;
        VertBatchVertex cellBottomLeft = lowerLeft;
        for (unsigned int c = 0; c + 1 < cols; ++c)
        {
            float const across = static_cast<float>(c + 1) / colSteps;
            VertBatchVertex cellTopRight = Lerp(upperLeft, upperRight, across);
            VertBatchVertex cellBottomRight = Lerp(lowerLeft, lowerRight, across);
            // Displacing after the interpolation changes x and y alone: the point keeps the
            // texture coordinates of its flat position, which is what bends the picture.
            ProcessDistortion(m_source, cellTopRight);
            ProcessDistortion(m_source, cellBottomRight);
            AddQuad(triangles, cellTopLeft, cellTopRight, cellBottomRight, cellBottomLeft);
            // The right side is handed on already displaced; sending it through ProcessDistortion
            // again would shift it twice and tear neighbouring cells apart.
            cellTopLeft = cellTopRight;
            cellBottomLeft = cellBottomRight;
        }
    }
}

} // namespace Vantle
