#pragma once

#include "game/robot/DrawTrail.h"
#include "game/robot/SegmentPowerupProperties.h"

class GamePropertyTexture;

/// A shield's look: a bright ring that pulses once a second and brightens when its size
/// changes, and ten short arcs that flash where hits land, used in turn.
class ShieldDraw
{
public:
    static constexpr int kHitArcCount = 10;

    /// Textures and the glow amount come from the block, which outlives the drawing.
    explicit ShieldDraw(SegmentPowerupProperties::ShieldProps& properties);
    ~ShieldDraw();

    ShieldDraw(ShieldDraw const&) = delete;
    ShieldDraw& operator=(ShieldDraw const&) = delete;

    /// Draws the ring and the live flashes, only in the game state "game".
    void Draw();
    void SetPos(_Vector2<float> const& position);
    /// Starts the next flash at the hit's direction; an eleventh hit restarts the oldest.
    void AddHit(WrappingElement<float, 360> angle);
    /// Pulses the ring and fades the flashes by elapsed time.
    void Update(float dt);
    /// Sizes every mesh; a change of size glows in proportion.
    void SetRadius(float radius);

    float GetLastRadius() const { return m_lastRadius; }
    float GetGlow() const { return m_glow; }
    DrawTrail const& GetRing() const { return m_ring; }
    DrawTrail const& GetHitArc(int index) const { return *m_hits[index].m_arc; }
    float GetHitLife(int index) const { return m_hits[index].m_life; }

private:
    struct HitArc
    {
        std::unique_ptr<DrawTrail> m_arc;
        float m_life = 0.0f;
    };

    static void SetAlpha(DrawTrail& mesh, float alpha);

    DrawTrail m_ring;
    HitArc m_hits[kHitArcCount];
    unsigned int m_nextHit;
    SegmentPowerupProperties::ShieldProps& m_properties;
    /// The textures the meshes draw with; null for a key that names none.
    _GamePropertyPtr<GamePropertyTexture> m_ringTexture;
    _GamePropertyPtr<GamePropertyTexture> m_impactTexture;
    float m_lastRadius;
    float m_glow;
};
