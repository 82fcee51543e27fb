/*
 * Turns a text of numbers into a thick line made of triangles. A change of the text property is
 * parsed into m_dataPoints, after which DirtyDataPoints marks the triangles dirty and writes the
 * values back to the property in a uniform format, with m_writingText keeping that write from
 * being parsed again. AddTriangles later maps the held values to points, finds a mitred offset at
 * the joints and lays two triangles along each segment. The number of held values is kept within
 * the slot count, on which the horizontal placement depends.
 */
#include "ui/widgets/trianglelist/ComponentLineGraph.h"

#include "core/math/Vector4.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Vantle
{

static const u32 kLineGraphCategoryBits = 1;
static const unsigned int kDefaultRangePoints = 32;
static const float kDefaultThickness = 4.0f;
// Compared with a cross product of two segments, so it depends on their lengths as well as on the
// angle between them.
static const float kParallelLimit = 0.00001f;
static const char kValueSeparator[] = ", ";

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentLineGraph::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentLineGraph"), QuoinUI::GenerateCustomTypeId(),
                                          kLineGraphCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentTriangleList::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentLineGraphTypeRegistration = ComponentLineGraph::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentLineGraph::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentLineGraph>(ComponentLineGraph::GetTypeInfoStatic());
}

ComponentLineGraph::ComponentLineGraph()
    : m_textDirty(false)
    , m_writingText(false)
{
    RegisterProperty(m_rangeBottom, "GraphRangeBottom", 0.0f);
    RegisterProperty(m_rangeTop, "GraphRangeTop", 1.0f);
    RegisterProperty(m_rangePoints, "GraphRangePoints", kDefaultRangePoints);
    RegisterProperty(m_colour, "GraphColour", Colour(Colour::White));
    RegisterProperty(m_thickness, "GraphThickness", kDefaultThickness);
    RegisterProperty(m_dataPointsCSV, "DataPointsCSV", AsciiString());
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentLineGraph::~ComponentLineGraph() = default;

// ---------------------------------------------------------------------------------------------
// Values and their text.

static bool IsValueSeparator(char c)
{
    // A comma always separates, so "1,5" is the two values 1 and 5 and not a decimal fraction.
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',' || c == ';';
}

void ComponentLineGraph::ParseDataPoints(AsciiString const& text)
{
    // Values past the slot count are ignored and the first ones kept. They are collected aside and
    // swapped in at the end, so a text without values clears the series.
    unsigned int const limit = m_rangePoints.first->GetCachedValue();
    std::vector<float> values;
    values.reserve(limit);
    std::string const bytes(text._GetPtr(), text.GetLength());
    size_t i = 0;
    while (i < bytes.size() && values.size() < limit)
    {
        // A run of separators counts as one: "1,,2" gives two values. A word that does not begin
        // with a number is not skipped, though; atof makes it 0 and it takes up a slot.
        if (IsValueSeparator(bytes[i]))
        {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < bytes.size() && !IsValueSeparator(bytes[end]))
            ++end;
        // atof stops at the first character that cannot continue a number: "1.5kg" is 1.5.
        values.push_back(static_cast<float>(std::atof(bytes.substr(i, end - i).c_str())));
        i = end;
    }
    m_dataPoints.swap(values);
}

void ComponentLineGraph::GenerateCSV(AsciiString& text)
{
    // The caller's string stays untouched here, so it holds the current text only if the flag was
    // set.
    if (!m_textDirty)
        return;
    m_textDirty = false;
    std::string joined;
    // Large enough for any float: 39 digits before the point, a sign, the point and six decimals
    // come to 47 characters.
    char number[64];
    for (size_t i = 0; i < m_dataPoints.size(); ++i)
    {
        if (i > 0)
            joined += kValueSeparator;
        std::snprintf(number, sizeof(number), "%f", static_cast<double>(m_dataPoints[i]));
        joined += number;
    }
    text = AsciiString(joined.c_str(), static_cast<unsigned int>(joined.size()));
}

void ComponentLineGraph::DirtyDataPoints()
{
    // Has to come before GenerateCSV, which would otherwise return at once and leave nothing to
    // write back.
    m_textDirty = true;
    SetTrianglesDirty();
    // Reads of the property show the held values: the text is regenerated and written back at
    // once, through the ordinary setter, which notifies only when the text differs.
    AsciiString text;
    GenerateCSV(text);
    // Parsing the text back would also cut the held values to six decimals: 0.1234567 would become
    // 0.123457.
    m_writingText = true;
    m_dataPointsCSV.first->SetValue(text);
    m_writingText = false;
}

void ComponentLineGraph::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentTriangleList::OnPropertyChanged(entry);
    if (entry == nullptr || m_writingText)
        return;
    if (entry == m_dataPointsCSV.first)
    {
        ParseDataPoints(m_dataPointsCSV.first->GetCachedValue());
        DirtyDataPoints();
    }
    else if (entry == m_rangePoints.first)
    {
        unsigned int const count = m_rangePoints.first->GetCachedValue();
        // Shrinking drops the rightmost values for good, since the text is then rewritten from
        // what is left; raising the count again does not bring them back.
        if (count < m_dataPoints.size())
            m_dataPoints.resize(count);
        DirtyDataPoints();
    }
    else if (entry == m_rangeBottom.first || entry == m_rangeTop.first || entry == m_colour.first ||
             entry == m_thickness.first || IsEntry(entry, "width") || IsEntry(entry, "height"))
    {
        SetTrianglesDirty();
    }
}

// ---------------------------------------------------------------------------------------------
// Geometry.

static _Vector2<float> UnitPerpendicular(_Vector2<float> const& d)
{
    // A quarter turn scaled to length 1: (10, 0) gives (0, -1). Two points in the same place have
    // no direction and give zero instead of a division by zero.
    _Vector2<float> q(d.y, -d.x);
    float const length = std::sqrt(q.x * q.x + q.y * q.y);
    if (length == 0.0f)
        return _Vector2<float>(0.0f, 0.0f);
    return _Vector2<float>(q.x / length, q.y / length);
}

// The offset from the point to the band's edge: the meeting point of the two segments' edge
// lines, each shifted sideways by h.
static _Vector2<float> EdgeOffset(_Vector2<float> const& previous, _Vector2<float> const& point,
                                  _Vector2<float> const& next, float h)
{
    _Vector2<float> const d1(point.x - previous.x, point.y - previous.y);
    _Vector2<float> const d2(next.x - point.x, next.y - point.y);
    _Vector2<float> const q1 = UnitPerpendicular(d1);
    _Vector2<float> const q2 = UnitPerpendicular(d2);
    // Near zero when the segments lie along one line; their edge lines then have no single meeting
    // point, and the plain sideways shift is the offset.
    float const c = d1.x * d2.y - d2.x * d1.y;
    if (std::fabs(c) < kParallelLimit)
        return _Vector2<float>(h * q2.x, h * q2.y);
    _Vector2<float> const a(previous.x + h * q1.x, previous.y + h * q1.y);
    _Vector2<float> const b(point.x + h * q2.x, point.y + h * q2.y);
    // How far along the second edge line the first one crosses it, in lengths of d2. For the
    // points (0, 0), (10, 0), (10, 10) and h = 2, c is 100, a is (0, -2) and b is (12, 0), so t is
    // -0.2 and the offset (2, -2).
    float const t = (d1.x * (a.y - b.y) - d1.y * (a.x - b.x)) / c;
    return _Vector2<float>(h * q2.x + t * d2.x, h * q2.y + t * d2.y);
}

void ComponentLineGraph::AddTriangles(TriangleList& triangles)
{
    size_t const n = m_dataPoints.size();
    float const top = m_rangeTop.first->GetCachedValue();
    // Negative when top exceeds bottom, which makes larger values land higher. With bottom 0, top
    // 1 and height 100, yscale is -100: value 1 lands at y 0, 0.25 at 75 and 0 at 100. Values
    // outside the range are not clamped.
    float const span = m_rangeBottom.first->GetCachedValue() - top;
    unsigned int const slots = m_rangePoints.first->GetCachedValue();
    // An empty range or a single slot would divide by zero: such a graph draws nothing.
    if (n < 2 || span == 0.0f || slots < 2)
        return;
    float const h = m_thickness.first->GetCachedValue() / 2.0f;
    float const step = ReadFloatProperty("width") / static_cast<float>(slots - 1);
    float const yscale = ReadFloatProperty("height") / span;
    // Moves a short series to the right. Width 310 and 32 slots make a step of 10, so three values
    // get a shift of 290 and stand at 290, 300 and 310. The subtraction is unsigned and needs n to
    // be no more than slots.
    float const shift = step * static_cast<float>(slots - n);
    std::vector<_Vector2<float>> points(n);
    for (size_t j = 0; j < n; ++j)
        points[j] = _Vector2<float>(shift + step * static_cast<float>(j), (m_dataPoints[j] - top) * yscale);
    // The first offset stays zero, so the band opens from a point at the oldest value.
    std::vector<_Vector2<float>> offsets(n, _Vector2<float>(0.0f, 0.0f));
    for (size_t j = 1; j < n; ++j)
    {
        // After the last point the line continues level to the next slot.
        _Vector2<float> const next =
            j + 1 < n ? points[j + 1] : _Vector2<float>(shift + step * static_cast<float>(j + 1), points[j].y);
        offsets[j] = EdgeOffset(points[j - 1], points[j], next, h);
    }
    _Vector4<float> const colour = m_colour.first->GetCachedValue().AsVector4();
    VertBatchVertex corner;
    corner.z = 0.0f;
    corner.u = 0.0f;
    corner.v = 0.0f;
    corner.r = colour.x;
    corner.g = colour.y;
    corner.b = colour.z;
    corner.a = colour.w;
    corner.nx = 0.0f;
    corner.ny = 0.0f;
    corner.nz = 1.0f;
    // The band's two edges mirror each other about the point, so one offset serves both, with side
    // 1 or -1.
    auto edge = [&corner](_Vector2<float> const& p, _Vector2<float> const& o, float side) {
        VertBatchVertex vertex = corner;
        vertex.x = p.x + side * o.x;
        vertex.y = p.y + side * o.y;
        return vertex;
    };
    size_t const first = triangles.size();
    triangles.resize(first + 2 * (n - 1));
    for (size_t k = 0; k + 1 < n; ++k)
    {
        // Adjoining segments use the same two corners at their common point, which closes the
        // joint.
        triangles[first + 2 * k] = Triangle{{edge(points[k], offsets[k], 1.0f), edge(points[k], offsets[k], -1.0f),
                                     edge(points[k + 1], offsets[k + 1], 1.0f)}};
        triangles[first + 2 * k + 1] = Triangle{{edge(points[k + 1], offsets[k + 1], 1.0f),
                                         edge(points[k + 1], offsets[k + 1], -1.0f), edge(points[k], offsets[k], -1.0f)}};
    }
}

} // namespace Vantle
