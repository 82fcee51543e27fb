/*
 * Ties the settings of one kind of building to named, editable keys. The constructor fills the
 * members with defaults, and SetupProperty then links them one by one to a key declared with the
 * matching default. Two helpers take the key a declaration returns and attach the names an editor
 * may offer: templates of a builder, or sound cues. The two enums are built and registered here as
 * well, so that keys of those types can be declared.
 */
#include "BuildingProperties.h"

#include "audio/cues/SoundProperties.h"
#include "game/base/GamePropertyDeclare.h"
#include "game/entities/TemplateNamePickerDelegate.h"
#include "properties/GamePropertyEnum.h"
#include "properties/editor/ChildrenNamePickerDelegate.h"

VANTLE_PROPERTY_CLASS_REGISTER(BuildingProperties, GamePropertyTemplate)

namespace
{
namespace BuildingPropertiesLocal
{
// Used by both the constructor and SetupProperty, so a member's starting value and the default of
// its key stay the same when a number is changed here.
const float kDefaultLife = 0.5f;
const float kDefaultExplosionScale = 0.5f;
const float kDefaultShadowOffset = 5.0f;
/// Black at alpha 96.
const Colour kDefaultShadowColour(0x60000000u);
const char* const kSpriteBuilder = "AnimatedSprite";
const char* const kExplosionBuilder = "Explosion";

/// Offers the named builder's template names as the key's choices.
void OfferTemplates(GamePropertyBaseType<Vantle::AsciiString>* key, char const* builder)
{
    if (key != nullptr)
    {
        key->StringValues() = MakeTemplateNamePickerDelegate(Vantle::AsciiString(builder), true);
    }
}
/// Offers the game's sound cues as the key's choices, the first choice being none.
void OfferSoundCues(GamePropertyBaseType<Vantle::AsciiString>* key)
{
    // The cues are looked up at the moment the key is declared. If the sound properties or their
    // cue list are not there yet, the key stays declared but gets no choices, and nothing here
    // tries again.
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    if (key != nullptr && sounds != nullptr && sounds->m_cues)
    {
        key->StringValues() = MakeChildrenNamePickerDelegate(sounds->m_cues, 0, true, 0, false, false);
    }
}
} // namespace BuildingPropertiesLocal
} // namespace

namespace SpecialBuildings
{
EnumDefinition VantlePropertyEnumBuild(SpecialBuildings*)
{
    // Each value is paired with its name as text; an enumerator added in the header needs its pair
    // here too.
    return MakeEnumDefinition({{BUILDING_NORMAL, "BUILDING_NORMAL"}, {BUILDING_FOUR_SIDED, "BUILDING_FOUR_SIDED"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(SpecialBuildings)
} // namespace SpecialBuildings

namespace BuildingObjective
{
EnumDefinition VantlePropertyEnumBuild(BuildingObjective*)
{
    return MakeEnumDefinition({{BUILDINGOBJECTIVE_NONE, "BUILDINGOBJECTIVE_NONE"}, {BUILDINGOBJECTIVE_DESTROY, "BUILDINGOBJECTIVE_DESTROY"}});
}

VANTLE_REGISTER_PROPERTY_ENUM(BuildingObjective)
} // namespace BuildingObjective

BuildingProperties::BuildingProperties()
    : m_size(1.0f, 1.0f, 1.0f),
      m_life(BuildingPropertiesLocal::kDefaultLife),
      m_scoreValue(1),
      m_objective(BuildingObjective::BUILDINGOBJECTIVE_NONE),
      m_explosionScale(BuildingPropertiesLocal::kDefaultExplosionScale),
      m_specialType(SpecialBuildings::BUILDING_NORMAL),
      m_shadowOffsetX(BuildingPropertiesLocal::kDefaultShadowOffset),
      m_shadowOffsetY(BuildingPropertiesLocal::kDefaultShadowOffset),
      m_shadowColour(BuildingPropertiesLocal::kDefaultShadowColour)
{
}

// The quoted keys are independent of the member names and mix their case ("Size" but
// "scoreValue"). A member can be renamed freely, while a changed key no longer matches building
// data written with the old one.
void BuildingProperties::SetupProperty()
{
    using namespace BuildingPropertiesLocal;
    Vantle::AsciiString const none;
    DeclareLinkedProperty(this, m_size, "Size", _Vector3<float>(1.0f, 1.0f, 1.0f));
    DeclareLinkedProperty(this, m_life, "Life", kDefaultLife);
    DeclareLinkedProperty(this, m_scoreValue, "scoreValue", 1);
    // The declaration runs first and its result goes straight to the helper, which tolerates null,
    // so offering choices never decides whether a key is linked.
    OfferTemplates(DeclareLinkedProperty(this, m_sprite, "Sprite", none), kSpriteBuilder);
    OfferTemplates(DeclareLinkedProperty(this, m_damageSprite, "DamageSprite", none), kSpriteBuilder);
    DeclareLinkedProperty(this, m_objective, "objective", BuildingObjective::BUILDINGOBJECTIVE_NONE);
    OfferTemplates(DeclareLinkedProperty(this, m_explosion, "explosion", none), kExplosionBuilder);
    OfferTemplates(DeclareLinkedProperty(this, m_explosion2, "explosion2", none), kExplosionBuilder);
    DeclareLinkedProperty(this, m_explosionScale, "explosionScale", kDefaultExplosionScale);
    OfferSoundCues(DeclareLinkedProperty(this, m_soundCollapse, "soundCollapse", none));
    OfferSoundCues(DeclareLinkedProperty(this, m_soundDamage, "soundDamage", none));
    OfferSoundCues(DeclareLinkedProperty(this, m_soundRunOver, "soundRunOver", none));
    DeclareLinkedProperty(this, m_specialType, "specialType", SpecialBuildings::BUILDING_NORMAL);
    DeclareLinkedProperty(this, m_shadowOffsetX, "shadowOffsetX", kDefaultShadowOffset);
    DeclareLinkedProperty(this, m_shadowOffsetY, "shadowOffsetY", kDefaultShadowOffset);
    DeclareLinkedProperty(this, m_shadowColour, "shadowColour", kDefaultShadowColour);
    DeclareLinkedProperty(this, m_spawnsSegment, "spawnsSegment", none);
}
