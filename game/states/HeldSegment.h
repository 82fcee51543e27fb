#pragma once

#include "core/math/Vector2.h"

class AnimatedSprite;
class SnakeSegment;

/// Ties one finger to the segment it holds; the play session keeps one per touch number.
struct HeldSegment
{
    /// The grab radius of loose segments in world units, until the base properties bind it.
    static constexpr float kDefaultGrabRadius = 151.0f;
    /// The grab radius of the robot's own segments, until the base properties bind it.
    static constexpr float kDefaultAttachedGrabRadius = 100.0f;

    /// The grabbable segment nearest to the position within the grab radius (strictly); the first
    /// in the segment list wins a tie. Null when there is none.
    static SnakeSegment* PickUnattachedSegment(_Vector2<float> const& position);
    /// How far (world units) a finger drags an attached segment, or how long (seconds) it holds
    /// one, before the segment comes off the chain: the powerup properties' "rearrangePullDistance"
    /// and "rearrangePullTime", or their defaults without them.
    static float PullDistance();
    static float PullTime();
    /// Takes the segment and marks it held; null changes nothing.
    void SetHold(SnakeSegment* segment);
    /// Lets go: the segment's held mark is cleared and the crosshair hidden.
    void ClearHold();

    /// Not owned: segments live in the segment builder's pool; a segment set to destroy is let go
    /// before the pool takes it back.
    SnakeSegment* m_entity = nullptr;
    /// Real seconds since the hold began.
    float m_holdTime = 0.0f;
    /// The slot's crosshair, owned by the entity manager; null when it could not be made.
    AnimatedSprite* m_crosshair = nullptr;

    /// "Segments"/"SegmentGrabRadius" of the base properties.
    static float s_grabRadius;
    /// "Segments"/"SegmentGrabRadiusAttached" of the base properties.
    static float s_attachedGrabRadius;
};
