/*
 * Ties the weapon's fields to named properties, each with the default that holds when nothing else
 * sets it; SetupProperty adds these four to whatever the base class declares.
 */
#include "WeaponItemProperties.h"

#include "game/base/GamePropertyDeclare.h"

VANTLE_PROPERTY_CLASS_REGISTER(WeaponItemProperties, BaseItemProperties)

WeaponItemProperties::WeaponItemProperties()
    : m_colour(SegmentColour::red), m_powerup(SegmentPowerup::SEGMENTPOWERUP_NONE)
{
}

WeaponItemProperties::~WeaponItemProperties() = default;

void WeaponItemProperties::SetupProperty()
{
    BaseItemProperties::SetupProperty();
    // The default repeats the constructor's value, so change both together.
    DeclareLinkedProperty(this, m_colour, "colour", SegmentColour::red);
    DeclareLinkedProperty(this, m_powerup, "powerup", SegmentPowerup::SEGMENTPOWERUP_NONE);
    DeclareLinkedProperty(this, m_stats, "stats", Vantle::AsciiString("weaponStats"));
    DeclareLinkedProperty(this, m_updateVersionHint, "updateVersionHint", Vantle::AsciiString());
}
