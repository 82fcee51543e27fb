/*
 * Draws a slice of a pie as a fan of triangles around the centre of the component. Changes to the
 * angles, the shape or the colour only mark the triangles dirty; AddTriangles then passes the
 * current angles and absolute colour to AddChartSegment, which computes the vertices.
 * AddChartSegment appends to the list it is given, so several slices can be collected in one list.
 */
#include "ui/widgets/trianglelist/ComponentPieChartSegment.h"

#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

static const u32 kPieCategoryBits = 1;
static const float kDefaultAngleEnd = 270.0f;
static const float kMinimumSpan = 0.0001f;
static const float kTrianglesPerCircle = 64.0f;
static const float kMinimumTriangles = 2.0f;
static const float kDegreesPerCircle = 360.0f;
static const float kRadiansPerDegree = 3.14159265f / 180.0f;

static char const* const kPieShapeProperties[] = {"width", "height", "origin", "originFromCenter", "colour"};

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentPieChartSegment::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentPieChartSegment"), QuoinUI::GenerateCustomTypeId(),
                                          kPieCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentTriangleList::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentPieChartSegmentTypeRegistration = ComponentPieChartSegment::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentPieChartSegment::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentPieChartSegment>(ComponentPieChartSegment::GetTypeInfoStatic());
}

ComponentPieChartSegment::ComponentPieChartSegment()
{
    RegisterProperty(m_angleStart, "pieChartAngleStart", 0.0f);
    RegisterProperty(m_angleEnd, "pieChartAngleEnd", kDefaultAngleEnd);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentPieChartSegment::~ComponentPieChartSegment() = default;

void ComponentPieChartSegment::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentTriangleList::OnPropertyChanged(entry);
    if (entry == nullptr)
        return;
    if (entry == m_angleStart.first || entry == m_angleEnd.first)
    {
        SetTrianglesDirty();
        return;
    }
    for (char const* name : kPieShapeProperties)
    {
        if (IsEntry(entry, name))
        {
            SetTrianglesDirty();
            return;
        }
    }
}

void ComponentPieChartSegment::OnAbsoluteColourChanged()
{
    // The colour is stored in the vertices, so a new one needs the triangles rebuilt.
    SetTrianglesDirty();
}

void ComponentPieChartSegment::AddTriangles(TriangleList& triangles)
{
    AddChartSegment(triangles, m_angleStart.first->GetCachedValue(), m_angleEnd.first->GetCachedValue(),
                    GetAbsoluteColour());
}

void ComponentPieChartSegment::AddChartSegment(TriangleList& triangles, float angleA, float angleB,
                                               Colour const& colour)
{
    // The order of the angles does not matter, so a slice cannot run through zero by giving the
    // larger angle first: 300 and 30 draw the 270 degrees from 30 to 300. For the 60 degrees
    // across zero, pass 300 and 390.
    float const lo = std::min(angleA, angleB);
    float const hi = std::max(angleA, angleB);
    if (hi - lo < kMinimumSpan)
        return;
    float const width = ReadFloatProperty("width");
    float const height = ReadFloatProperty("height");
    _Vector3<float> const origin = GetOriginFromPosition();
    // Positions are relative to the component's origin, so the origin is taken off the middle of
    // the rectangle.
    float const cx = width / 2.0f - origin.x;
    float const cy = height / 2.0f - origin.y;
    float const rx = width / 2.0f;
    float const ry = height / 2.0f;
    // The number of triangles grows with the angle, 64 to a full circle, rounded to the nearest
    // whole and at least 2. The default 270 degrees give 48 triangles of 5.625 degrees; 5 degrees
    // give 0.89, raised to 2. The minimum also keeps the division for the step away from zero.
    int const count =
        static_cast<int>(std::max(kTrianglesPerCircle * (hi - lo) / kDegreesPerCircle, kMinimumTriangles) + 0.5f);
    float const step = (hi - lo) / static_cast<float>(count);
    _Vector4<float> const rgba = colour.AsVector4();
    VertBatchVertex centre;
    centre.x = cx;
    centre.y = cy;
    centre.z = -origin.z;
    centre.u = 0.5f;
    centre.v = 0.5f;
    centre.r = rgba.x;
    centre.g = rgba.y;
    centre.b = rgba.z;
    centre.a = rgba.w;
    centre.nx = 0.0f;
    centre.ny = 0.0f;
    centre.nz = 1.0f;
    auto rim = [&](float degrees) {
        // Angle 0 lies at the right, at cx + rx, and 90 degrees at cy + ry. Unequal radii give an
        // ellipse: with rx 100 and ry 50, 45 degrees lies about 70.7 across and 35.4 along y from
        // the centre. The texture coordinates use the unit circle, so 0 degrees maps to (1, 0.5)
        // whatever the size.
        float const radians = degrees * kRadiansPerDegree;
        float const c = std::cos(radians);
        float const s = std::sin(radians);
        VertBatchVertex vertex = centre;
        vertex.x = cx + rx * c;
        vertex.y = cy + ry * s;
        vertex.z = -2.0f * origin.z;
        vertex.u = (c + 1.0f) / 2.0f;
        vertex.v = (s + 1.0f) / 2.0f;
        return vertex;
    };
    triangles.reserve(triangles.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // Computed from the index and not by adding up steps, so rounding errors do not build up
        // around the rim.
        float const t0 = lo + static_cast<float>(i) * step;
        triangles.push_back(Triangle{{centre, rim(t0), rim(t0 + step)}});
    }
}

} // namespace Vantle
