#pragma once

#include "properties/GamePropertyTemplate.h"

#include "core/math/Colour.h"
#include "core/math/Vector3.h"
#include "game/base/GamePropertyEnums.h"
#include "game/entities/EntityPicker.h"

class GamePropertyTexture;

namespace SpecialExplosions
{
/// The kind of an explosion: a blast of fixed radius or an expanding ring.
enum SpecialExplosions : int
{
    EXPLOSION_NORMAL = 0,
    EXPLOSION_SHOCKWAVE = 1,
};

inline char const* VantlePropertyEnumName(SpecialExplosions*)
{
    return "SpecialExplosions";
}
EnumDefinition VantlePropertyEnumBuild(SpecialExplosions*);
} // namespace SpecialExplosions

VANTLE_PROPERTY_CLASS_INTERMEDIATE(ExplosionProperties, GamePropertyTemplate)
/// One explosion template of the explosion builder. Nominal ranges are editor information only.
class ExplosionProperties : public ExplosionPropertiesIntermediate
{
public:
    ExplosionProperties();
    ~ExplosionProperties() override;

    void SetupProperty() override;

    /// Sprite scale: x and y are used.
    _Vector3<float> m_size;
    float m_angleVariation;
    /// Carried by the template; no explosion behaviour reads it.
    Colour m_colour;
    /// Damage of each hit; 0 switches collision off.
    float m_damage;
    float m_stun;
    /// Carried by the template; no explosion behaviour reads it.
    float m_life;
    float m_radius;
    float m_hitImpulse;
    float m_hitImpulsePeriod;
    Vantle::AsciiString m_particleEmitter;
    DrawLayer m_particleLayer;
    Vantle::AsciiString m_sound;
    EntityPicker m_sprite;
    SpecialExplosions::SpecialExplosions m_specialType;
    float m_shockwaveRadiusMax;
    float m_shockwaveExplansionTime;
    _GamePropertyPtr<GamePropertyTexture> m_shockwaveTexture;
    float m_shockwaveRotationSpeed;
    float m_shockwaveWidth;
    Vantle::AsciiString m_shockwaveSecondaryExplosion;
    float m_shockwaveSecondaryAmount;
};
