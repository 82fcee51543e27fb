#pragma once

#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "game/base/GamePropertyEnums.h"
#include "properties/EnumDefinition.h"
#include "properties/GamePropertyStruct.h"
#include "properties/GamePropertyTemplate.h"

namespace SegmentUpgradeLevel
{
/// The merge tier of a segment template; UPGRADE_LEVEL_TOTAL counts the tiers.
enum SegmentUpgradeLevel : int
{
    UPGRADE_LEVEL_1 = 0,
    UPGRADE_LEVEL_2 = 1,
    UPGRADE_LEVEL_3 = 2,
    UPGRADE_LEVEL_TOTAL = 3,
};

inline char const* VantlePropertyEnumName(SegmentUpgradeLevel*)
{
    return "SegmentUpgradeLevel";
}
EnumDefinition VantlePropertyEnumBuild(SegmentUpgradeLevel*);
} // namespace SegmentUpgradeLevel

VANTLE_PROPERTY_CLASS_INTERMEDIATE(SnakeSegmentProperties, GamePropertyTemplate)
/// One kind of robot segment: each colour at each upgrade level, the head and tail kinds and the
/// powerup and resource segments. Template pickers are kept as template names and resolved
/// through the named type's builder when used.
class SnakeSegmentProperties : public SnakeSegmentPropertiesIntermediate
{
public:
    /// The "Visual" block.
    struct VisualProps : public GamePropertyStruct
    {
        _Vector3<float> m_size = _Vector3<float>(1.0f, 1.0f, 1.0f);
        Colour m_colour = Colour::Black;
        /// A texture under "prototype/textures/entities"; carried for the editor.
        Vantle::AsciiString m_tex;
        /// "AnimatedSprite" template of the icon; empty takes the equipped weapon's icon.
        Vantle::AsciiString m_spriteIcon;
        float m_iconScale = 1.0f;
        float m_iconColourBoost = 1.0f;
        /// "AnimatedSprite" template of the body and its shadow.
        Vantle::AsciiString m_defaultBody;
        Vantle::AsciiString m_spriteDebris = Vantle::AsciiString("redDebris");
        float m_spriteBodyScale = 8.0f;
        float m_spriteBodyScaleUnattached = 1.5f;
        float m_spriteTurretScale = 4.0f;
        float m_turretOffset = 0.0f;
        Vantle::AsciiString m_unattachedEmitter;

        /// Declares the block's keys in `container` and links them.
        void Init(GamePropertyContainer* container) { SetupProperties(container); }

    protected:
        void SetupProperties(GamePropertyContainer* container) override;
    };

    SnakeSegmentProperties();
    ~SnakeSegmentProperties() override;

    void SetupProperty() override;

    /// The template's name (its id), by which segments of the same type are recognised.
    Vantle::AsciiString GetName() const;
    /// True for red .. purple.
    bool IsBodyColour() const { return m_baseColour <= SegmentColour::purple; }

    /// Carried; no part of the segment reads it.
    float m_scale;
    /// The second component is the collision radius.
    _Vector2<float> m_collisionExtents;
    float m_length;
    float m_health;
    /// Template that three equal neighbours merge into; empty means no merge.
    Vantle::AsciiString m_nextUpgrade;
    SegmentUpgradeLevel::SegmentUpgradeLevel m_upgradeLevel;
    SegmentColour::Colour m_baseColour;
    float m_dyingExplosionInterval;
    /// "Explosion" template made where the segment dies.
    Vantle::AsciiString m_deathExplosion;
    Vantle::AsciiString m_soundCreated;
    SegmentPowerup::SegmentPowerup m_powerupEffect;
    Vantle::AsciiString m_spawnEmitter;
    /// The turret gun of head, tail, powerup and resource templates.
    Vantle::AsciiString m_gun;
    VisualProps m_visual;
};
