#pragma once

#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "game/base/GamePropertyEnums.h"

class AnimatedSprite;
class EntityPicker;
class IEntity;

/// An animated sprite that sticks to something that moves: it sits at a local position from the
/// followed point, turns with its heading when asked, carries an extra angle and a scale, and
/// lets go of the sprite once the sprite has finished playing. Variants say what is followed.
class SpriteEffect
{
public:
    SpriteEffect();
    virtual ~SpriteEffect();
    SpriteEffect(SpriteEffect const&) = delete;
    SpriteEffect& operator=(SpriteEffect const&) = delete;

    /// The followed position.
    virtual _Vector2<float> const& GetPos() = 0;
    /// The followed heading, degrees.
    virtual float GetAngle() = 0;
    /// Whether there is something to follow.
    virtual bool HasOwner() = 0;

    /// Keeps the sprite and sets the placement; a sprite there plays "idle" on the layer at once.
    void SetSprite(DrawLayer layer, _Vector2<float> const& localPosition, float angle, float scale, bool turnWithOwner);
    /// Replaces the sprite by one the picker creates, then as above.
    void SetSprite(EntityPicker& picker, DrawLayer layer, _Vector2<float> const& localPosition, float angle, float scale,
                   bool turnWithOwner);
    /// Replaces the sprite by one of the named sprite template (none when there is no such
    /// template), then as above.
    void SetSprite(Vantle::AsciiString const& templateName, DrawLayer layer, _Vector2<float> const& localPosition,
                   float angle, float scale, bool turnWithOwner);
    /// Places, scales and turns the sprite; lets go of a sprite that has stopped playing. The
    /// factor multiplies the scale (the owner's body or effect scale).
    void Update(float scaleFactor);
    /// Sets the sprite to destroy and forgets it.
    void ClearEffect();

    /// Null while the effect is empty.
    AnimatedSprite* GetSprite() const { return m_sprite; }
    _Vector2<float> const& GetLocalPosition() const { return m_localPosition; }
    float GetEffectAngle() const { return m_angle; }
    float GetScale() const { return m_scale; }
    /// The scale the sprite is drawn at, before the factor its owner hands to `Update`.
    void SetScale(float scale) { m_scale = scale; }
    bool GetTurnWithOwner() const { return m_turnWithOwner; }

private:
    /// Sets the current sprite to destroy and takes the new one (which may be null).
    void ReplaceSprite(AnimatedSprite* sprite);

    /// Not owned: a sprite of the sprite builder's pool, released by setting it to destroy.
    AnimatedSprite* m_sprite;
    _Vector2<float> m_localPosition;
    /// Degrees, in [0, 360).
    float m_angle;
    float m_scale;
    bool m_turnWithOwner;
};

/// The effect that follows an entity (a segment's own effect): its position and heading.
class EntitySpriteEffect : public SpriteEffect
{
public:
    EntitySpriteEffect() : m_owner(nullptr) {}

    _Vector2<float> const& GetPos() override;
    float GetAngle() override;
    bool HasOwner() override { return m_owner != nullptr; }

    /// Not owned: the owner outlives its effect or clears it first.
    void SetOwner(IEntity* owner) { m_owner = owner; }
    IEntity* GetOwner() const { return m_owner; }

private:
    IEntity* m_owner;
};
