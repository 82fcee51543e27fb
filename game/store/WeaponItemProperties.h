#pragma once

#include "BaseItemProperties.h"

#include "game/base/GamePropertyEnums.h"

VANTLE_PROPERTY_CLASS_INTERMEDIATE(WeaponItemProperties, BaseItemProperties)
/// A weapon of the armoury. Its id is the weapon's name: the store item selling it gives the
/// same id, and the weapon's guns are the "Guns" entries named by it and an upgrade level.
class WeaponItemProperties : public WeaponItemPropertiesIntermediate
{
public:
    WeaponItemProperties();
    ~WeaponItemProperties() override;

    void SetupProperty() override;

    SegmentColour::Colour m_colour;
    /// Kept with the weapon for the file's sake; nothing reads it.
    SegmentPowerup::SegmentPowerup m_powerup;
    Vantle::AsciiString m_stats;
    /// When set, the hint whose display ends the weapon's "new" mark.
    Vantle::AsciiString m_updateVersionHint;
};
