/*
 * Defines the template that an explosion is configured from: default values, the property names
 * under which the fields are declared, and the texts for the two kinds of explosion. The
 * constructor gives the plain fields usable values, and SetupProperty then links them to named
 * properties with the same defaults. Explosion reads the fields directly, so a default changed in
 * one place has to be changed in the other.
 */
#include "ExplosionProperties.h"

#include "game/base/GamePropertyDeclare.h"
#include "game/base/GamePropertyTexture.h"
#include "game/entities/EntityTypes.h"
#include "properties/GamePropertyEnum.h"

VANTLE_PROPERTY_CLASS_REGISTER(ExplosionProperties, GamePropertyTemplate)

namespace SpecialExplosions
{
// Pairs each value with the text of its name; a new kind of explosion needs its pair here too.
EnumDefinition VantlePropertyEnumBuild(SpecialExplosions*)
{
    return MakeEnumDefinition({{EXPLOSION_NORMAL, "EXPLOSION_NORMAL"}, {EXPLOSION_SHOCKWAVE, "EXPLOSION_SHOCKWAVE"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(SpecialExplosions)
} // namespace SpecialExplosions

namespace
{
namespace ExplosionPropertiesLocal
{
// Shared by the constructor and SetupProperty so that the two defaults cannot drift apart. Because
// it is not empty, a shockwave spawns pops unless its template clears the name.
char const* const kDefaultSecondaryExplosion = "shockwavePops";
} // namespace ExplosionPropertiesLocal
} // namespace

// The default damage of 1 means a new template takes part in collision unless it is set to 0.
ExplosionProperties::ExplosionProperties()
    : m_size(1.0f, 1.0f, 1.0f), m_angleVariation(0.0f), m_colour(Colour::Black), m_damage(1.0f), m_stun(0.0f),
      m_life(0.5f), m_radius(20.0f), m_hitImpulse(0.0f), m_hitImpulsePeriod(0.0f), m_particleLayer(DRAWLAYER_EFFECTS),
      m_specialType(SpecialExplosions::EXPLOSION_NORMAL), m_shockwaveRadiusMax(400.0f), m_shockwaveExplansionTime(2.0f),
      m_shockwaveRotationSpeed(120.0f), m_shockwaveWidth(100.0f),
      m_shockwaveSecondaryExplosion(ExplosionPropertiesLocal::kDefaultSecondaryExplosion), m_shockwaveSecondaryAmount(1.0f)
{
}

ExplosionProperties::~ExplosionProperties() = default;

void ExplosionProperties::SetupProperty()
{
    using namespace ExplosionPropertiesLocal;
    Vantle::AsciiString const none;
    DeclareLinkedProperty(this, m_size, "Size", _Vector3<float>(1.0f, 1.0f, 1.0f));
    DeclareLinkedProperty(this, m_angleVariation, "angleVariation", 0.0f);
    DeclareLinkedProperty(this, m_colour, "Colour", Colour::Black);
    DeclareLinkedProperty(this, m_damage, "Damage", 1.0f);
    DeclareLinkedProperty(this, m_stun, "Stun", 0.0f);
    DeclareLinkedProperty(this, m_life, "Life", 0.5f);
    DeclareLinkedProperty(this, m_radius, "radius", 20.0f);
    DeclareLinkedProperty(this, m_hitImpulse, "hitImpulse", 0.0f);
    DeclareLinkedProperty(this, m_hitImpulsePeriod, "hitImpulsePeriod", 0.0f);
    DeclareLinkedProperty(this, m_particleEmitter, "ParticleEmitter", none);
    DeclareLinkedProperty(this, m_particleLayer, "ParticleLayer", DRAWLAYER_EFFECTS);
    DeclareLinkedProperty(this, m_sound, "sound", none);
    // Restricting the picker to sprites matters: Explosion::Init casts what it creates to
    // AnimatedSprite without a check.
    m_sprite.SetupForType(this, Vantle::AsciiString("Sprite"), ENTITY_TYPE_SPRITE);
    DeclareLinkedProperty(this, m_specialType, "specialType", SpecialExplosions::EXPLOSION_NORMAL);
    DeclareLinkedProperty(this, m_shockwaveRadiusMax, "shockwaveRadiusMax", 400.0f);
    DeclareLinkedProperty(this, m_shockwaveExplansionTime, "shockwaveExplansionTime", 2.0f);
    // The texture lives in a property object of its own, so the member holds a pointer to it;
    // Explosion::Draw copes with null.
    m_shockwaveTexture = DeclareTextureProperty(this, "shockwaveTexture");
    DeclareLinkedProperty(this, m_shockwaveRotationSpeed, "shockwaveRotationSpeed", 120.0f);
    DeclareLinkedProperty(this, m_shockwaveWidth, "shockwaveWidth", 100.0f);
    DeclareLinkedProperty(this, m_shockwaveSecondaryExplosion, "shockwaveSecondaryExplosion",
                          Vantle::AsciiString(kDefaultSecondaryExplosion));
    DeclareLinkedProperty(this, m_shockwaveSecondaryAmount, "shockwaveSecondaryAmount", 1.0f);
}
