#pragma once

#include "core/base/List.h"
#include "core/base/Types.h"
#include "core/base/WrappingElement.h"
#include "core/math/Vector2.h"

/// The position history of a moving point, newest node first, along which things are laid by
/// distance. With a segment length above 0 (segmented mode) nodes sit exactly one segment length
/// apart, so a distance maps to a node by index arithmetic; otherwise every added position
/// becomes a node as it comes.
class Path
{
public:
    struct PathNode
    {
        _Vector2<float> m_position;
        /// Movement per second under UpdateNodeShift.
        _Vector2<float> m_drift;
        /// Degrees, in [0, 360).
        float m_angle;
        /// The time stamp given when the node was laid.
        float m_time;
        /// Path length from the oldest node at the moment this node was laid.
        float m_distance;
    };
    typedef List<PathNode> NodeList;

    /// One call lays at most this many nodes.
    static constexpr int kMaxNodesPerAdd = 15;

    Path();
    ~Path();
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    /// Adds the newest position, in the mode the segment length selects.
    void AddPosition(_Vector2<float> const& position, float time);
    void AddPositionSegmented(_Vector2<float> const& position, float time);
    void AddPositionNonSegmented(_Vector2<float> const& position, float time);
    /// Position and heading at a distance behind the head, for the segmented layout; the oldest
    /// node at or beyond the total length.
    void GetPositionAtDistance(float distance, _Vector2<float>& position, WrappingElement<float, 360>& angle) const;
    /// Keeps the newest whole segment lengths within length; the total length is not recomputed.
    void TrimPath(float length);
    /// Drops, oldest first, the nodes more than age seconds older than the head.
    void TrimPathByTime(float age);
    /// Releases every node; zeroes the head distance, the start time and the drift amounts.
    void Clear();
    /// Moves every node but the newest by its drift, then decays the drift.
    void UpdateNodeShift(float dt);
    /// Moves every node (not the head) by direction * amount.
    void PushNodesAway(float amount, _Vector2<float> const& direction);
    /// Moves the oldest node to the position; the nodes after it stay where they are.
    void SetStartPos(_Vector2<float> const& position, int count);

    /// Node spacing; 0 or less selects non-segmented mode. Keeps the square as well.
    void SetSegmentLength(float length);
    float GetSegmentLength() const { return m_segmentLength; }
    /// The drift each new node draws (random width and length along its heading) and the factor
    /// UpdateNodeShift applies to every drift.
    void SetDrift(float wanderAmount, float shiftAmount, float driftDecay);
    float GetWanderAmount() const { return m_wanderAmount; }
    float GetShiftAmount() const { return m_shiftAmount; }
    void SetTotalLength(float length) { m_totalLength = length; }
    /// Nodes come from the free list (blocks of sizeof(NodeList::Node)) from now on; attach
    /// while the path is empty.
    void AttachFreeList(Vantle::FreeList* freeList) { m_nodes.AttachFreeList(freeList); }

    _Vector2<float> const& GetHeadPosition() const { return m_headPosition; }
    _Vector2<float> const& GetHeadDrift() const { return m_headDrift; }
    float GetHeadAngle() const { return m_headAngle; }
    float GetHeadTime() const { return m_headTime; }
    float GetTotalLength() const { return m_totalLength; }
    float GetHeadDistance() const { return m_headDistance; }
    float GetStartTime() const { return m_startTime; }
    /// First = newest node, last = oldest node.
    NodeList const& GetNodes() const { return m_nodes; }
    u32 GetNodeCount() const { return m_nodes.GetCount(); }

private:
    /// Heading of a direction in degrees, in [0, 360), through the engine's angle table.
    static float HeadingOf(_Vector2<float> const& direction);
    /// The drift a new node gets: a random wander plus a shift along the heading.
    _Vector2<float> DrawDrift(float heading) const;
    /// Turns the newest node half-way towards the new heading.
    void SmoothNewestAngle(float heading);

    int m_addCounter;
    _Vector2<float> m_headPosition;
    _Vector2<float> m_headDrift;
    float m_headAngle;
    float m_headTime;
    float m_totalLength;
    float m_headDistance;
    float m_startTime;
    NodeList m_nodes;
    float m_segmentLength;
    float m_segmentLengthSquared;
    float m_wanderAmount;
    float m_shiftAmount;
    float m_driftDecay;
};
