/*
 * Records the trail of a moving head as a list of nodes, newest at the front and oldest at the
 * back, and finds the point at a given distance behind the head. With a positive segment length,
 * nodes are laid at even steps and the head moves ahead of the newest one; otherwise earlier head
 * positions become the nodes. Laid nodes can drift, be pushed or be trimmed from the old end. The
 * distance lookup and TrimPath count in segment lengths, so they rely on that even spacing.
 */
#include "Path.h"

#include "AngleIndex.h"

#include "core/math/Random.h"

#include <cmath>

namespace
{
namespace PathLocal
{
const float kDefaultSegmentLength = 20.0f;
/// The half-turn beyond which a heading change is taken the other way round.
const float kHalfTurn = 180.0f;
const float kFullTurn = 360.0f;
/// The newest node turns this fraction of the way towards a new heading.
const float kAngleSmoothing = 0.5f;

float Wrap(float degrees)
{
    return WrappingElement<float, 360>::Wrap(degrees);
}
} // namespace PathLocal
} // namespace

Path::Path()
    : m_addCounter(0), m_headAngle(0.0f), m_headTime(0.0f), m_totalLength(0.0f), m_headDistance(0.0f),
      m_startTime(0.0f), m_segmentLength(PathLocal::kDefaultSegmentLength),
      m_segmentLengthSquared(PathLocal::kDefaultSegmentLength * PathLocal::kDefaultSegmentLength), m_wanderAmount(0.0f),
      m_shiftAmount(0.0f), m_driftDecay(0.0f)
{
}

Path::~Path()
{
    m_nodes.Clear();
}

// Nodes already laid are not respaced, yet later measurements multiply the node count by the new
// length, so set it before the first position is added.
void Path::SetSegmentLength(float length)
{
    m_segmentLength = length;
    m_segmentLengthSquared = length * length;
}

// Wander and shift are built into a node's drift when it is laid, so a change reaches only later
// nodes. The decay applies to them all.
void Path::SetDrift(float wanderAmount, float shiftAmount, float driftDecay)
{
    m_wanderAmount = wanderAmount;
    m_shiftAmount = shiftAmount;
    m_driftDecay = driftDecay;
}

void Path::AddPosition(_Vector2<float> const& position, float time)
{
    m_addCounter = 0;
    if (m_segmentLength > 0.0f)
    {
        AddPositionSegmented(position, time);
        return;
    }
    AddPositionNonSegmented(position, time);
}

float Path::HeadingOf(_Vector2<float> const& direction)
{
    return AngleIndex::Heading(direction);
}

// Each axis wanders up to half of m_wanderAmount either way, and the shift adds a push along the
// heading. With no wander, nothing is drawn from the shared generator, so its sequence is left
// undisturbed.
_Vector2<float> Path::DrawDrift(float heading) const
{
    _Vector2<float> drift(0.0f, 0.0f);
    if (m_wanderAmount != 0.0f)
    {
        const float half = m_wanderAmount * 0.5f;
        const float rx = Math::g_random.NextUnit();
        const float ry = Math::g_random.NextUnit();
        drift += _Vector2<float>(half - m_wanderAmount * rx, half - m_wanderAmount * ry);
    }
    if (m_shiftAmount != 0.0f)
    {
        drift += AngleIndex::UnitVector(heading) * m_shiftAmount;
    }
    return drift;
}

// Turns the shorter way round: from 350 to 10 the raw turn is -340, which becomes 20, and half of
// it wraps the angle to 0. A lone node takes the heading outright, because its starting angle of 0
// came from no movement.
void Path::SmoothNewestAngle(float heading)
{
    PathNode& newest = m_nodes.First();
    if (m_nodes.GetCount() < 2)
    {
        newest.m_angle = heading;
        return;
    }
    float turn = heading - newest.m_angle;
    if (turn > PathLocal::kHalfTurn)
    {
        turn -= PathLocal::kFullTurn;
    }
    else if (turn < -PathLocal::kHalfTurn)
    {
        turn += PathLocal::kFullTurn;
    }
    newest.m_angle = PathLocal::Wrap(newest.m_angle + turn * PathLocal::kAngleSmoothing);
}

void Path::AddPositionSegmented(_Vector2<float> const& position, float time)
{
    // Each pass lays one node; the counter bounds how many one call lays, so a head that jumped
    // far stays ahead until later calls catch up.
    for (;;)
    {
        m_headPosition = position;
        m_headTime = time;
        ++m_addCounter;
        if (m_nodes.IsEmpty())
        {
            m_nodes.PushBack(PathNode{position, _Vector2<float>(0.0f, 0.0f), 0.0f, time, 0.0f});
            m_totalLength = 0.0f;
            m_startTime = time;
            return;
        }
        const _Vector2<float> newestPosition = m_nodes.First().m_position;
        _Vector2<float> offset = position - newestPosition;
        const float heading = HeadingOf(offset);
        const float distanceSquared = offset.LengthSquared();
        // Comparing squares saves a root on passes that lay a node. With segment length 20 and the
        // head 50 from a lone node, two nodes are laid, the head distance is 10 and the total is
        // 10 + 20 * 2 = 50.
        if (distanceSquared <= m_segmentLengthSquared || m_addCounter > kMaxNodesPerAdd)
        {
            m_headDistance = std::sqrt(distanceSquared);
            m_headAngle = PathLocal::Wrap(heading);
            m_totalLength = m_headDistance + m_segmentLength * static_cast<float>(m_nodes.GetCount() - 1);
            m_headDrift = _Vector2<float>(0.0f, 0.0f);
            return;
        }
        const _Vector2<float> drift = DrawDrift(heading);
        SmoothNewestAngle(heading);
        const float distance = m_segmentLength * static_cast<float>(m_nodes.GetCount());
        // The offset is longer than one segment here, so it cannot be a zero vector.
        offset.Normalise();
        m_nodes.PushFront(
            PathNode{newestPosition + offset * m_segmentLength, drift, PathLocal::Wrap(heading), time, distance});
    }
}

void Path::AddPositionNonSegmented(_Vector2<float> const& position, float time)
{
    if (m_nodes.IsEmpty())
    {
        m_headPosition = position;
        m_headDrift = _Vector2<float>(0.0f, 0.0f);
        m_headAngle = 0.0f;
        m_headTime = time;
        m_totalLength = 0.0f;
        m_nodes.PushBack(PathNode{position, _Vector2<float>(0.0f, 0.0f), 0.0f, time, 0.0f});
        m_startTime = time;
        return;
    }
    // The node that was newest before this call: the new length is measured from it.
    PathNode& newest = m_nodes.First();
    const _Vector2<float> offset = position - newest.m_position;
    const float heading = HeadingOf(offset);
    const _Vector2<float> drift = DrawDrift(heading);
    SmoothNewestAngle(heading);
    // A zero length means the head still sits on the first node, and storing it would duplicate
    // that node.
    if (m_totalLength != 0.0f)
    {
        m_nodes.PushFront(PathNode{m_headPosition, m_headDrift, m_headAngle, m_headTime, m_totalLength});
    }
    m_headDistance = 0.0f;
    m_totalLength = newest.m_distance + offset.Length();
    m_headPosition = position;
    m_headDrift = drift;
    m_headAngle = PathLocal::Wrap(heading);
    m_headTime = time;
}

// Distance is measured backwards from the head. The angle is that of the node on the head's side
// of the point and is not blended, so it changes in steps while the position moves smoothly.
void Path::GetPositionAtDistance(float distance, _Vector2<float>& position, WrappingElement<float, 360>& angle) const
{
    if (m_nodes.IsEmpty())
    {
        position = m_headPosition;
        angle = m_headAngle;
        return;
    }
    // Past the end, or without a pair of evenly spaced nodes to interpolate between, the answer is
    // the oldest node.
    if (distance >= m_totalLength || m_nodes.GetCount() < 2 || m_segmentLength <= 0.0f)
    {
        position = m_nodes.Last().m_position;
        angle = m_nodes.Last().m_angle;
        return;
    }
    if (distance < m_headDistance)
    {
        position = m_headPosition + (m_nodes.First().m_position - m_headPosition) * (distance / m_headDistance);
        angle = m_nodes.First().m_angle;
        return;
    }
    // With segment length 20 and the head 10 past the newest node, distance 45 leaves 35 along the
    // nodes: index 1, fraction (35 - 20) / 20 = 0.75.
    const float alongNodes = distance - m_headDistance;
    int index = static_cast<int>(alongNodes / m_segmentLength);
    const int lastPair = static_cast<int>(m_nodes.GetCount()) - 2;
    if (index < 1)
    {
        index = 0;
    }
    // Stopping at the last pair keeps node->next valid below.
    if (index > lastPair)
    {
        index = lastPair;
    }
    const float fraction = (alongNodes - m_segmentLength * static_cast<float>(index)) / m_segmentLength;
    NodeList::Node const* node = m_nodes.GetFirst();
    for (int step = 0; step < index; ++step)
    {
        node = node->next;
    }
    const PathNode& nearer = node->data;
    const PathNode& farther = node->next->data;
    position = nearer.m_position + (farther.m_position - nearer.m_position) * fraction;
    angle = nearer.m_angle;
}

void Path::TrimPath(float length)
{
    const u32 count = m_nodes.GetCount();
    if (length >= m_segmentLength * static_cast<float>(count))
    {
        return;
    }
    const float kept = length / m_segmentLength;
    // Rounds down, so length 50 with segments of 20 keeps 2 nodes. Less than one segment empties
    // the path, and testing for that first keeps a negative value out of the unsigned cast.
    const u32 keep = kept < 1.0f ? 0u : static_cast<u32>(kept);
    while (m_nodes.GetCount() > keep)
    {
        m_nodes.PopBack();
    }
}

void Path::TrimPathByTime(float age)
{
    // Age is measured against the head's time, so a path that receives no new positions does not
    // shrink. Stopping at the first node young enough relies on positions being added in time
    // order.
    while (!m_nodes.IsEmpty() && m_headTime - m_nodes.Last().m_time > age)
    {
        m_nodes.PopBack();
    }
}

// Wander and shift are reset too, so call SetDrift again before reusing a drifting path. The
// segment length and the decay survive.
void Path::Clear()
{
    m_headDistance = 0.0f;
    m_nodes.Clear();
    m_startTime = 0.0f;
    m_wanderAmount = 0.0f;
    m_shiftAmount = 0.0f;
}

void Path::UpdateNodeShift(float dt)
{
    if (m_wanderAmount == 0.0f && m_shiftAmount == 0.0f)
    {
        return;
    }
    // The newest node is skipped because the head distance and the next node are measured from it;
    // it starts to drift once another node is laid in front.
    for (NodeList::Node* node = m_nodes.GetFirst() != nullptr ? m_nodes.GetFirst()->next : nullptr; node != nullptr;
         node = node->next)
    {
        node->data.m_position += node->data.m_drift * dt;
        // The decay applies once per call whatever dt is: 0.9 leaves 0.81 of the drift after two
        // calls.
        node->data.m_drift *= m_driftDecay;
    }
}

// The direction is not normalised, so its length scales the push. The head itself stays put, and
// its distance to the moved newest node is measured again by the next segmented add.
void Path::PushNodesAway(float amount, _Vector2<float> const& direction)
{
    const _Vector2<float> push = direction * amount;
    for (NodeList::Node* node = m_nodes.GetFirst(); node != nullptr; node = node->next)
    {
        node->data.m_position += push;
    }
}

void Path::SetStartPos(_Vector2<float> const& position, int /*count*/)
{
    if (m_nodes.IsEmpty())
    {
        return;
    }
    // The start of the trail is the oldest node, at the back of the list; the other nodes stay
    // where they are.
    m_nodes.Last().m_position = position;
}
