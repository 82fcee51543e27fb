/*
 * Ties the fields of a robot segment template to string keys in the property system and gives each
 * key a default. The registration macros make the class and its upgrade tier enum known to that
 * system. SetupProperty declares the template's own keys and then creates the nested visual block,
 * whose keys are declared by its own SetupProperties override. Defaults are stated both where the
 * fields are initialised and where the keys are declared, so a change to one needs the same change
 * to the other.
 */
#include "SnakeSegmentProperties.h"

#include "game/base/GamePropertyDeclare.h"
#include "properties/GamePropertyEnum.h"

VANTLE_PROPERTY_CLASS_REGISTER(SnakeSegmentProperties, GamePropertyTemplate)

namespace SegmentUpgradeLevel
{
// The pointer parameter is unnamed and unread; its type alone selects this overload.
// UPGRADE_LEVEL_TOTAL is named beside the real tiers, so a new tier needs a row here as well as a
// higher total in the header.
EnumDefinition VantlePropertyEnumBuild(SegmentUpgradeLevel*)
{
    return MakeEnumDefinition({{UPGRADE_LEVEL_1, "UPGRADE_LEVEL_1"},
                               {UPGRADE_LEVEL_2, "UPGRADE_LEVEL_2"},
                               {UPGRADE_LEVEL_3, "UPGRADE_LEVEL_3"},
                               {UPGRADE_LEVEL_TOTAL, "UPGRADE_LEVEL_TOTAL"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(SegmentUpgradeLevel)
} // namespace SegmentUpgradeLevel

// Keys go into the container handed in, while the links point at this block's own members. The
// override is protected, and Init in the header is the public way to it.
void SnakeSegmentProperties::VisualProps::SetupProperties(GamePropertyContainer* container)
{
    Vantle::AsciiString const none;
    DeclareLinkedProperty(container, m_size, "Size", _Vector3<float>(1.0f, 1.0f, 1.0f));
    DeclareLinkedProperty(container, m_colour, "Colour", Colour::Black);
    DeclareLinkedProperty(container, m_tex, "Tex", none);
    DeclareLinkedProperty(container, m_spriteIcon, "spriteIcon", none);
    DeclareLinkedProperty(container, m_iconScale, "iconScale", 1.0f);
    DeclareLinkedProperty(container, m_iconColourBoost, "iconColourBoost", 1.0f);
    DeclareLinkedProperty(container, m_defaultBody, "defaultBody", none);
    DeclareLinkedProperty(container, m_spriteDebris, "spriteDebris", Vantle::AsciiString("redDebris"));
    DeclareLinkedProperty(container, m_spriteBodyScale, "spriteBodyScale", 8.0f);
    DeclareLinkedProperty(container, m_spriteBodyScaleUnattached, "spriteBodyScaleUnattached", 1.5f);
    DeclareLinkedProperty(container, m_spriteTurretScale, "spriteTurretScale", 4.0f);
    DeclareLinkedProperty(container, m_turretOffset, "turretOffset", 0.0f);
    DeclareLinkedProperty(container, m_unattachedEmitter, "unattachedEmitter", none);
}

// Members absent from this list, such as m_nextUpgrade and m_gun, rely on their default
// constructors. A new float or enum member must be added here, or it starts with an indeterminate
// value.
SnakeSegmentProperties::SnakeSegmentProperties()
    : m_scale(100.0f), m_collisionExtents(50.0f, 40.0f), m_length(100.0f), m_health(100.0f),
      m_upgradeLevel(SegmentUpgradeLevel::UPGRADE_LEVEL_1), m_baseColour(SegmentColour::red),
      m_dyingExplosionInterval(0.2f), m_deathExplosion("segmentExplosionFinal"), m_soundCreated("segmentInsertion"),
      m_powerupEffect(SegmentPowerup::SEGMENTPOWERUP_NONE)
{
}

SnakeSegmentProperties::~SnakeSegmentProperties() = default;

void SnakeSegmentProperties::SetupProperty()
{
    Vantle::AsciiString const none;
    DeclareLinkedProperty(this, m_scale, "Scale", 100.0f);
    DeclareLinkedProperty(this, m_collisionExtents, "collisionExtents", _Vector2<float>(50.0f, 40.0f));
    DeclareLinkedProperty(this, m_length, "length", 100.0f);
    DeclareLinkedProperty(this, m_health, "health", 100.0f);
    DeclareLinkedProperty(this, m_nextUpgrade, "nextUpgrade", none);
    DeclareLinkedProperty(this, m_upgradeLevel, "upgradeLevel", SegmentUpgradeLevel::UPGRADE_LEVEL_1);
    DeclareLinkedProperty(this, m_baseColour, "baseColour", SegmentColour::red);
    DeclareLinkedProperty(this, m_dyingExplosionInterval, "dyingExplosionInterval", 0.2f);
    // This key contains a space, unlike the others, so searching for the field's name does not
    // find it.
    DeclareLinkedProperty(this, m_deathExplosion, "death explosion", Vantle::AsciiString("segmentExplosionFinal"));
    DeclareLinkedProperty(this, m_soundCreated, "soundCreated", Vantle::AsciiString("segmentInsertion"));
    DeclareLinkedProperty(this, m_powerupEffect, "powerupEffect", SegmentPowerup::SEGMENTPOWERUP_NONE);
    DeclareLinkedProperty(this, m_spawnEmitter, "spawnEmitter", none);
    DeclareLinkedProperty(this, m_gun, "Gun", none);
    m_visual.Create(this, Vantle::AsciiString("Visual"));
}

Vantle::AsciiString SnakeSegmentProperties::GetName() const
{
    return GetID();
}
