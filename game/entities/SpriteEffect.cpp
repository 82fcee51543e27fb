/*
 * Keeps one pooled sprite placed relative to a followed point. The SetSprite forms that take a
 * picker or a template name swap the sprite first and then go through the plain form, which stores
 * the placement, starts the animation and calls Update. After that the owner has to keep calling
 * Update for the sprite to follow. Update forgets a sprite that has stopped playing, so GetSprite
 * can turn null between two calls.
 */
#include "SpriteEffect.h"

#include "AngleIndex.h"
#include "AnimatedSprite.h"
#include "EntityManager.h"
#include "EntityPicker.h"
#include "IEntity.h"
#include "SpriteProperties.h"

#include "core/base/WrappingElement.h"

namespace
{
namespace SpriteEffectLocal
{
const char* const kIdleAnimation = "idle";
const float kQuarterTurn = 90.0f;

float Wrap(float degrees)
{
    return WrappingElement<float, 360>::Wrap(degrees);
}

/// The entity as a sprite; anything else a picker might make is released at once.
AnimatedSprite* AsSprite(IEntity* entity)
{
    if (entity == nullptr)
    {
        return nullptr;
    }
    // The static_cast below is only valid for this exact type, so the type name is compared first.
    if (!entity->GetType().Equals(Vantle::AsciiString(AnimatedSprite::kTypeName)))
    {
        entity->SetToDestroy();
        return nullptr;
    }
    return static_cast<AnimatedSprite*>(entity);
}

/// A sprite of exactly that template, or null: the builder's fallback template is not wanted.
AnimatedSprite* CreateNamedSprite(Vantle::AsciiString const& templateName)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr || templateName.IsEmpty())
    {
        return nullptr;
    }
    AnimatedSprite* sprite =
        AsSprite(manager->Create(Vantle::AsciiString(AnimatedSprite::kTypeName), nullptr, templateName));
    if (sprite == nullptr)
    {
        return nullptr;
    }
    GamePropertyContainer* chosen = sprite->GetSpriteTemplate();
    // The builder may answer with another template than the one asked for; comparing ids catches
    // that, and the unwanted sprite is released here because no caller will ever see it.
    if (chosen == nullptr || !chosen->GetID().Equals(templateName))
    {
        sprite->SetToDestroy();
        return nullptr;
    }
    return sprite;
}
} // namespace SpriteEffectLocal
} // namespace

SpriteEffect::SpriteEffect() : m_sprite(nullptr), m_angle(0.0f), m_scale(1.0f), m_turnWithOwner(false)
{
}

SpriteEffect::~SpriteEffect() = default;

void SpriteEffect::ReplaceSprite(AnimatedSprite* sprite)
{
    // The new sprite must not be the one already held, which would be set to destroy and then
    // kept.
    if (m_sprite != nullptr)
    {
        m_sprite->SetToDestroy();
    }
    m_sprite = sprite;
}

void SpriteEffect::SetSprite(DrawLayer layer, _Vector2<float> const& localPosition, float angle, float scale,
                             bool turnWithOwner)
{
    // The placement is stored even when there is no sprite, so the getters report it either way.
    m_localPosition = localPosition;
    m_angle = SpriteEffectLocal::Wrap(angle);
    m_scale = scale;
    m_turnWithOwner = turnWithOwner;
    if (m_sprite == nullptr)
    {
        return;
    }
    // Playing has to start before Update runs below, since Update lets go of a sprite that is not
    // playing.
    m_sprite->PlayAnimation(Vantle::AsciiString(SpriteEffectLocal::kIdleAnimation));
    m_sprite->SetDrawLayer(layer);
    m_sprite->SetVisible(true);
    Update(1.0f);
}

void SpriteEffect::SetSprite(EntityPicker& picker, DrawLayer layer, _Vector2<float> const& localPosition, float angle,
                             float scale, bool turnWithOwner)
{
    // The picker creates the new sprite before the old one is released, and a null result still
    // releases the old one.
    ReplaceSprite(SpriteEffectLocal::AsSprite(picker.Create(nullptr)));
    SetSprite(layer, localPosition, angle, scale, turnWithOwner);
}

void SpriteEffect::SetSprite(Vantle::AsciiString const& templateName, DrawLayer layer, _Vector2<float> const& localPosition,
                             float angle, float scale, bool turnWithOwner)
{
    // The old sprite is released even when no new one can be made.
    ReplaceSprite(nullptr);
    ReplaceSprite(SpriteEffectLocal::CreateNamedSprite(templateName));
    SetSprite(layer, localPosition, angle, scale, turnWithOwner);
}

void SpriteEffect::Update(float scaleFactor)
{
    if (m_sprite == nullptr)
    {
        return;
    }
    // Checked before the owner, so a finished sprite is released even when there is nothing to
    // follow.
    if (!m_sprite->IsPlaying())
    {
        m_sprite->SetToDestroy();
        m_sprite = nullptr;
        return;
    }
    if (!HasOwner())
    {
        return;
    }
    const float heading = GetAngle();
    _Vector2<float> position = GetPos();
    // With a local position of (2, 5) the sprite sits 5 ahead and 2 to the left when turning with
    // the owner; otherwise (2, 5) is added as it stands, whatever the heading.
    if (m_turnWithOwner)
    {
        // Local y runs along the heading, local x to its left.
        position += AngleIndex::UnitVector(SpriteEffectLocal::Wrap(heading + SpriteEffectLocal::kQuarterTurn)) * m_localPosition.x;
        position += AngleIndex::UnitVector(SpriteEffectLocal::Wrap(heading)) * m_localPosition.y;
    }
    else
    {
        position += m_localPosition;
    }
    m_sprite->SetPos(position);
    m_sprite->SetScale(m_scale * scaleFactor);
    // The heading turns the sprite in both cases; m_turnWithOwner affects the offset alone. A
    // heading of 90 with no extra angle gives 0.
    m_sprite->SetAngle(heading + m_angle - SpriteEffectLocal::kQuarterTurn);
}

void SpriteEffect::ClearEffect()
{
    ReplaceSprite(nullptr);
}

_Vector2<float> const& EntitySpriteEffect::GetPos()
{
    // Needs an owner: Update asks HasOwner first, and other callers must do the same.
    return m_owner->GetPos();
}

float EntitySpriteEffect::GetAngle()
{
    return m_owner->GetAngle();
}
