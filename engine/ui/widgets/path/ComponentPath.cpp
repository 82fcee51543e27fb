/*
 * Turns child nodes into a sampled polyline and answers position queries on it. PerformLayout
 * rebuilds the samples, the total length and each node's record together, and the queries read
 * what that last rebuild left. Travel queries work out a distance, distance queries turn it into a
 * progress, and the progress query searches the samples and interpolates. Samples stay in the
 * path's own space and are transformed when a query needs them, so moving the whole path calls for
 * no resampling.
 */
#include "ui/widgets/path/ComponentPath.h"

#include "core/math/Vector2.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/path/ComponentPathPoint.h"
#include "ui/widgets/path/ComponentPathWaypoint.h"
#include "uimath/QuoinUIUtil.h"
#include "uimath/UIComponentTransform.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

static const u32 kPathCategoryBits = 1;
// Compared with progress values and fractions, and in EvaluateTravelToWaypoint with distances in
// length units too.
static const float kProgressTolerance = 0.0001f;
static const float kSampleDensityDivisor = 5.0f;
// The first segment divides by its count minus one, so a minimum of 1 would divide by zero.
static const int kMinimumSegmentSamples = 2;
static const int kMaximumSegmentSamples = 256;

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentPath::GetTypeInfoStatic()
{
    // Built on the first call, so the constructor and the static registration share one record
    // whichever runs first.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentPath"), QuoinUI::GenerateCustomTypeId(),
                                          kPathCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentPathTypeRegistration = ComponentPath::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentPath::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentPath>(ComponentPath::GetTypeInfoStatic());
}

ComponentPath::ComponentPath()
    : m_totalLength(0.0f)
{
    SetAlwaysCalculateConvexHull(true);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentPath::~ComponentPath() = default;

// ---------------------------------------------------------------------------------------------
// The curve.

namespace
{

typedef _Vector2<float> Point;

Point Lerp(Point const& a, Point const& b, float t)
{
    return Point(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

float Distance(Point const& a, Point const& b)
{
    float const dx = b.x - a.x;
    float const dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

/// The parabola through three consecutive nodes: from a through b (at 0.5) to c.
struct Parabola
{
    Point m_start;
    Point m_control;
    Point m_end;

    // The control point is chosen so that the curve passes through b at 0.5. For y values 0, 50, 0
    // it is 100, and the midpoint is (0 + 2 * 100 + 0) / 4 = 50.
    Parabola(Point const& a, Point const& b, Point const& c)
        : m_start(a), m_control(2.0f * b.x - (a.x + c.x) / 2.0f, 2.0f * b.y - (a.y + c.y) / 2.0f), m_end(c)
    {
    }

    Point At(float t) const { return Lerp(Lerp(m_start, m_control, t), Lerp(m_control, m_end, t), t); }

    /// Denser where the nodes bend more and on larger screens.
    int SampleCount(float scale) const
    {
        // The vector (dx, dy) is zero when b lies midway between a and c, and grows with the bend.
        // Nodes (0, 0), (50, 50), (100, 0) give (0, -200); at scale 1 that is the fourth root of
        // 8000, about 9.46, so 10 samples.
        float const dx = m_start.x - 2.0f * m_control.x + m_end.x;
        float const dy = m_start.y - 2.0f * m_control.y + m_end.y;
        float const count = std::ceil(std::pow((dx * dx + dy * dy) * scale / kSampleDensityDivisor, 0.25f));
        // Clamping before the conversion keeps a huge count within the range of int.
        return static_cast<int>(std::clamp(count, static_cast<float>(kMinimumSegmentSamples),
                                           static_cast<float>(kMaximumSegmentSamples)));
    }
};

// Fills in the position; distance and progress can be set only after the whole curve has been
// sampled.
ComponentPathNodeInfo Sample(Point const& p)
{
    ComponentPathNodeInfo info;
    info.m_x = p.x;
    info.m_y = p.y;
    return info;
}

} // namespace

void ComponentPath::PerformLayout()
{
    // The curve is rebuilt nowhere else, so a node moved without a new layout leaves the samples
    // as they were.
    ComponentVisual::PerformLayout();
    RebuildPath();
}

// Works in three passes: collect the node positions, sample the segments between them, then
// measure the polyline and give the nodes their final records. Nodes are joined in child order, so
// reordering the children changes the curve.
void ComponentPath::RebuildPath()
{
    m_samples.clear();
    std::vector<IComponentPathNode*> nodes;
    std::vector<Point> points;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        IComponentPathNode* node = dynamic_cast<ComponentPathWaypoint*>(child);
        if (node == nullptr)
            node = dynamic_cast<ComponentPathPoint*>(child);
        if (node == nullptr)
            continue;
        UIPropertyMapEntryGeneric* entry = child->GetPropertyPtr(AsciiString("position"));
        _Vector3<float> const position = static_cast<UIPropertyMapEntry<_Vector3<float>>*>(entry)->GetCachedValue();
        ComponentPathNodeInfo info;
        info.m_x = position.x;
        info.m_y = position.y;
        // A first record with the position alone, so that a single node, for which the function
        // returns early below, still gets one.
        node->SetPathNodeInfo(info);
        nodes.push_back(node);
        points.push_back(Point(position.x, position.y));
    }
    size_t const n = nodes.size();
    // One node makes no segment. The samples stay empty and EvaluateProgressAlongPath returns
    // false.
    if (n < 2)
        return;
    // Index of the sample that lies on each node; node 0 keeps index 0.
    std::vector<size_t> nodeSamples(n, 0);
    // A parabola needs three nodes, so two are joined by a straight line between two samples.
    if (n == 2)
    {
        m_samples.push_back(Sample(points[0]));
        m_samples.push_back(Sample(points[1]));
        nodeSamples[1] = 1;
    }
    else
    {
        float scale = UserInterfaceManager::IsInstanceValid()
                          ? UserInterfaceManager::GetInstance()->GetWorkspaceToViewportBaseScale()
                          : 1.0f;
        // Before the manager knows its viewport the scale reads 0, which would give every
        // segment the fewest samples: the curve is sampled as on a screen of workspace size.
        if (!(scale > 0.0f))
            scale = 1.0f;
        std::vector<Parabola> parabolas;
        std::vector<int> m;
        // Parabola k covers segments k and k + 1, so n nodes give n - 2 parabolas over n - 1
        // segments.
        for (size_t k = 0; k + 2 < n; ++k)
        {
            parabolas.emplace_back(points[k], points[k + 1], points[k + 2]);
            m.push_back(parabolas.back().SampleCount(scale));
        }
        // A segment shares the counts of the parabolas that cover it.
        std::vector<int> c(n - 1);
        // Inner segments lie under two parabolas and take the larger count; the end segments lie
        // under one. Five nodes give m[0], max(m[0], m[1]), max(m[1], m[2]), m[2].
        c[0] = m[0];
        for (size_t i = 1; i + 2 < n; ++i)
            c[i] = std::max(m[i - 1], m[i]);
        c[n - 2] = m[n - 3];
        // The first segment stores both of its ends: three samples fall at 0, 0.25 and 0.5.
        for (int j = 0; j < c[0]; ++j)
            m_samples.push_back(Sample(parabolas[0].At(static_cast<float>(j) / (2.0f * static_cast<float>(c[0] - 1)))));
        nodeSamples[1] = m_samples.size() - 1;
        // Later segments leave out their start, which the previous one has already stored: two
        // samples fall at 0.75 and 1. A repeated point would add a step of no length.
        for (int j = 1; j <= c[1]; ++j)
            m_samples.push_back(Sample(parabolas[0].At(0.5f + static_cast<float>(j) / (2.0f * static_cast<float>(c[1])))));
        nodeSamples[2] = m_samples.size() - 1;
        for (size_t k = 1; k + 2 < n; ++k)
        {
            // Blending the segment's two parabolas makes it the Catmull-Rom curve of its four nodes.
            size_t const first = m_samples.size() - static_cast<size_t>(c[k]);
            // The last c[k] samples come from the second half of parabola k - 1 and are moved
            // towards the first half of parabola k. They are found by counting back from the end,
            // so this has to finish before the next segment is appended. With two samples, the
            // first mixes 0.75 of the old parabola equally with 0.25 of the new, and the second
            // lands on node k + 1.
            for (int j = 1; j <= c[k]; ++j)
            {
                float const u = static_cast<float>(j) / static_cast<float>(c[k]);
                ComponentPathNodeInfo& sample = m_samples[first + static_cast<size_t>(j - 1)];
                Point const blended = Lerp(Point(sample.m_x, sample.m_y), parabolas[k].At(u / 2.0f), u);
                sample.m_x = blended.x;
                sample.m_y = blended.y;
            }
            // Second half of parabola k. The next round blends it with parabola k + 1; for the
            // final segment it stays as it is.
            for (int j = 1; j <= c[k + 1]; ++j)
                m_samples.push_back(
                    Sample(parabolas[k].At(0.5f + static_cast<float>(j) / (2.0f * static_cast<float>(c[k + 1])))));
            nodeSamples[k + 2] = m_samples.size() - 1;
        }
    }
    float distance = 0.0f;
    for (size_t i = 1; i < m_samples.size(); ++i)
    {
        // Length is the sum of the straight chords between samples, the same lines that queries
        // interpolate on, so distances and positions agree.
        distance += Distance(Point(m_samples[i - 1].m_x, m_samples[i - 1].m_y), Point(m_samples[i].m_x, m_samples[i].m_y));
        m_samples[i].m_distance = distance;
    }
    m_totalLength = distance;
    // Coincident nodes give no length: every progress is 0 rather than 0 / 0.
    for (ComponentPathNodeInfo& sample : m_samples)
        sample.m_progress = m_totalLength > 0.0f ? sample.m_distance / m_totalLength : 0.0f;
    // Replaces the provisional records. A node gets the very sample that lies on it, so its
    // distance matches the one queries measure.
    for (size_t i = 0; i < n; ++i)
        nodes[i]->SetPathNodeInfo(m_samples[nodeSamples[i]]);
}

// ---------------------------------------------------------------------------------------------
// Evaluation.

ComponentPathWaypoint* ComponentPath::GetWaypointAt(unsigned int index) const
{
    // Counts afresh on each call, so an index follows the present child order, and the cost grows
    // with the number of children.
    unsigned int count = 0;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        ComponentPathWaypoint* waypoint = dynamic_cast<ComponentPathWaypoint*>(child);
        if (waypoint == nullptr)
            continue;
        if (count == index)
            return waypoint;
        ++count;
    }
    return nullptr;
}

_Vector3<float> ComponentPath::ToScreen(float x, float y) const
{
    return UIComponentTransform::Transform(GetAbsoluteTransform(), _Vector3<float>(x, y, 0.0f));
}

// Guesses a sample from the progress, walks from there to the neighbouring pair around it and
// interpolates between them.
bool ComponentPath::EvaluateProgressAlongPath(float progress, _Vector3<float>& position, float& distance) const
{
    position = _Vector3<float>(0.0f, 0.0f, 0.0f);
    distance = 0.0f;
    size_t const count = m_samples.size();
    if (count == 0)
        return false;
    if (count == 1)
    {
        position = _Vector3<float>(m_samples[0].m_x, m_samples[0].m_y, 0.0f);
        distance = m_samples[0].m_distance;
        return true;
    }
    // Clamping also keeps the guessed index below within the array.
    float const p = std::clamp(progress, 0.0f, 1.0f);
    // Writes both results and returns true, so callers can return it directly. Passing one sample
    // twice with 0 yields that sample itself.
    auto interpolate = [&](ComponentPathNodeInfo const& a, ComponentPathNodeInfo const& b, float f) {
        position = ToScreen((1.0f - f) * a.m_x + f * b.m_x, (1.0f - f) * a.m_y + f * b.m_y);
        distance = (1.0f - f) * a.m_distance + f * b.m_distance;
        return true;
    };
    // Two samples form one straight line, where the progress is the interpolation factor itself;
    // no search or division is needed.
    if (count == 2)
        return interpolate(m_samples[0], m_samples[1], p);
    auto equal = [](float a, float b) { return QuoinUIUtil::FloatsEqual(a, b, kProgressTolerance); };
    // The nearest index if samples were evenly spaced: 0.5 among 11 samples gives 5. Spacing
    // varies in practice, so the guess is just where the walk begins.
    size_t const guess = static_cast<size_t>(p * static_cast<float>(count - 1) + 0.5f);
    if (equal(m_samples[guess].m_progress, p))
        return interpolate(m_samples[guess], m_samples[guess], 0.0f);
    size_t upper = 0;
    if (m_samples[guess].m_progress > p)
    {
        if (guess == 0)
            return false;
        upper = 1;
        // Walks down to the nearest sample below the progress and takes the one after it as the
        // upper end.
        for (size_t i = guess; i >= 1; --i)
        {
            if (m_samples[i - 1].m_progress < p)
            {
                upper = i;
                break;
            }
        }
    }
    else
    {
        // Walks up to the first sample beyond the progress; if there is none, the last pair is
        // used. For progress values 0, 0.1, 0.2, 0.6, 1 and a wanted 0.4, the guess is index 2 and
        // the walk stops at 3.
        upper = count - 1;
        for (size_t i = guess; i < count; ++i)
        {
            if (m_samples[i].m_progress > p)
            {
                upper = i;
                break;
            }
        }
    }
    // Both walks leave upper at 1 or more, so the sample before it exists.
    ComponentPathNodeInfo const& a = m_samples[upper - 1];
    ComponentPathNodeInfo const& b = m_samples[upper];
    if (equal(a.m_progress, p))
        return interpolate(a, a, 0.0f);
    if (equal(b.m_progress, p))
        return interpolate(b, b, 0.0f);
    // Guards the division below. Coincident nodes, where each progress is 0, end up here for a
    // wanted progress above the tolerance.
    if (equal(a.m_progress, b.m_progress))
    {
        position = _Vector3<float>(0.0f, 0.0f, 0.0f);
        distance = 0.0f;
        return false;
    }
    // Continuing the example, (0.4 - 0.2) / (0.6 - 0.2) gives a factor of 0.5.
    return interpolate(a, b, (p - a.m_progress) / (b.m_progress - a.m_progress));
}

bool ComponentPath::EvaluateDistanceAlongPath(float distance, _Vector3<float>& position, float& progress) const
{
    if (!(m_totalLength > 0.0f))
    {
        position = _Vector3<float>(0.0f, 0.0f, 0.0f);
        progress = 0.0f;
        return false;
    }
    // Returned unclamped, while the position is clamped: distance 250 on a length of 200 gives
    // progress 1.25 and the point at the path's end.
    progress = distance / m_totalLength;
    float ignored = 0.0f;
    return EvaluateProgressAlongPath(progress, position, ignored);
}

bool ComponentPath::EvaluateProgressToWaypoint(unsigned int index, float fraction, _Vector3<float>& position,
                                               float& distance) const
{
    float const f = std::clamp(fraction, 0.0f, 1.0f);
    // For index 0 this is waypoint 0 itself, which avoids the unsigned index - 1 wrapping round.
    ComponentPathWaypoint* from = GetWaypointAt(index == 0 ? 0 : index - 1);
    if (index == 0)
    {
        if (from == nullptr)
        {
            position = _Vector3<float>(0.0f, 0.0f, 0.0f);
            distance = 0.0f;
            return false;
        }
        position = from->GetAbsoluteTranslation();
        distance = from->GetPathNodeInfo().m_distance;
        return true;
    }
    ComponentPathWaypoint* to = GetWaypointAt(index);
    // One past the last waypoint holds at that last waypoint; further indices find neither
    // neighbour and fail.
    if (to == nullptr)
    {
        if (from == nullptr)
        {
            position = _Vector3<float>(0.0f, 0.0f, 0.0f);
            return false;
        }
        position = from->GetAbsoluteTranslation();
        return true;
    }
    // At either end of the way the waypoint's own translation is used, with no search through the
    // samples.
    if (QuoinUIUtil::FloatsEqual(f, 1.0f, kProgressTolerance) || from == nullptr)
    {
        position = to->GetAbsoluteTranslation();
        return true;
    }
    if (QuoinUIUtil::FloatsEqual(f, 0.0f, kProgressTolerance))
    {
        position = from->GetAbsoluteTranslation();
        return true;
    }
    // The two waypoints' values are mixed into one progress for the whole path: 0.2 and 0.6 at
    // fraction 0.25 give 0.3.
    return EvaluateProgressAlongPath((1.0f - f) * from->GetSplineAlpha() + f * to->GetSplineAlpha(), position,
                                     distance);
}

static float Sign(float value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

bool ComponentPath::EvaluateTravelToWaypoint(unsigned int index, float distance, float step,
                                             _Vector3<float>& position, float& newDistance, bool& arrived) const
{
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires.
    float const clamped = std::clamp(distance, 0.0f, std::max(m_totalLength, 0.0f));
    ComponentPathWaypoint* target = GetWaypointAt(index);
    if (target == nullptr)
    {
        position = _Vector3<float>(0.0f, 0.0f, 0.0f);
        newDistance = 0.0f;
        arrived = false;
        return false;
    }
    float const goal = target->GetPathNodeInfo().m_distance;
    if (QuoinUIUtil::FloatsEqual(clamped, goal, kProgressTolerance))
    {
        position = target->GetAbsoluteTranslation();
        newDistance = goal;
        arrived = true;
        return true;
    }
    float const direction = Sign(goal - clamped);
    // The sign of the step is ignored; the side on which the waypoint lies decides the direction.
    float const candidate = distance + std::fabs(step) * direction;
    // From 30 towards 50 with step 15, the candidate 45 is still short. From 45 it would be 60,
    // the sign flips and the result is 50. Landing exactly gives sign 0, which also counts as
    // arrival.
    if (Sign(goal - candidate) == direction)
    {
        newDistance = candidate;
        arrived = false;
    }
    else
    {
        // The step would pass the waypoint: it stops on it.
        newDistance = goal;
        arrived = true;
    }
    float progress = 0.0f;
    return EvaluateDistanceAlongPath(newDistance, position, progress);
}

} // namespace Vantle
