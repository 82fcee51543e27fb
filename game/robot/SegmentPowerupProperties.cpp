/*
 * Declares the powerup tunables with their names and defaults, loads them from an XML file and
 * keeps one shared instance. SetupProperty declares the plain values and creates the nested blocks
 * under their own names; each nested type declares its members in its own SetupProperties. The
 * spawn block also holds two random selectors, and it rebuilds the first whenever one of its
 * chances changes. Load publishes the block only after the file has been read.
 */
#include "SegmentPowerupProperties.h"

#include "game/base/GamePropertyDeclare.h"
#include "game/entities/EntityTypes.h"

VANTLE_PROPERTY_CLASS_REGISTER(SegmentPowerupProperties, GamePropertyTemplate)

char const* const SegmentPowerupProperties::kLoadFile = "properties/powerupProperties.xml";
// Null until Load or SetInstance is called, which is why users such as SegmentPowerupImmediate
// test for null.
_GamePropertyPtr<SegmentPowerupProperties> SegmentPowerupProperties::s_instance;

namespace
{
namespace SegmentPowerupPropertiesLocal
{
char const* const kResourcePremium = "resourcePremium";
char const* const kSegmentExplosionFinal = "segmentExplosionFinal";
/// The first selector's items.
constexpr u32 kItemPowerup = 0;
// The item ids are what SelectItem hands back, so ChooseSegment must compare against these same
// constants.
constexpr u32 kItemPremium = 1;

// The current chance starts at its maximum, with no cooldown and no mask, so a newly built item
// carries nothing over from earlier picks.
RandomSelectorRegrowth::ChanceItem Item(u32 id, float chance, float regrowth)
{
    RandomSelectorRegrowth::ChanceItem item;
    item.m_maximumChance = chance;
    item.m_currentChance = chance;
    item.m_regrowth = regrowth;
    item.m_id = id;
    item.m_cooldown = 0;
    item.m_masked = false;
    return item;
}
} // namespace SegmentPowerupPropertiesLocal
} // namespace

// Seven blocks share these defaults: three healing levels, the gadget and three drone levels. Any
// difference between them has to come from loaded or later set values. The defaults repeat the
// member initialisers in the header, so change both together.
void SegmentPowerupProperties::HealingProps::SetupProperties(GamePropertyContainer* container)
{
    DeclareLinkedProperty(container, m_healAmount, "healAmount", 10.0f);
    DeclareLinkedProperty(container, m_healInterval, "healInterval", 1.6f);
    DeclareLinkedProperty(container, m_healRange, "healRange", 2);
    DeclareLinkedProperty(container, m_particleSpread, "particleSpread", Vantle::AsciiString("heal"));
    DeclareLinkedProperty(container, m_particleCenter, "particleCenter", Vantle::AsciiString("healCenter"));
}

// Shared by the powerup, drone and mini shields, which therefore start out alike. The textures and
// the spawn sound default to empty names, while the on and off sounds have real ones. The numbers
// repeat the header's initialisers and must be kept equal to them.
void SegmentPowerupProperties::ShieldProps::SetupProperties(GamePropertyContainer* container)
{
    Vantle::AsciiString const none;
    DeclareLinkedProperty(container, m_shieldStrength, "shieldStrength", 200.0f);
    DeclareLinkedProperty(container, m_shieldRegrowth, "shieldRegrowth", 20.0f);
    DeclareLinkedProperty(container, m_shieldRadius, "shieldRadius", 200.0f);
    DeclareLinkedProperty(container, m_shieldReactivateTime, "shieldReactivateTime", 3.0f);
    DeclareLinkedProperty(container, m_shieldReactivateStrength, "shieldReactivateStrength", 100.0f);
    DeclareLinkedProperty(container, m_shieldMaxDamagePerTime, "shieldMaxDamagePerTime", 40.0f);
    DeclareLinkedProperty(container, m_shieldMaxDamageTime, "shieldMaxDamageTime", 0.0f);
    DeclareLinkedProperty(container, m_shieldRapidFireMaxDamageEffect, "shieldRapidFireMaxDamageEffect", 1.0f);
    DeclareLinkedProperty(container, m_shieldRadiusChangeGlowAmount, "shieldRadiusChangeGlowAmount", 0.1f);
    DeclareLinkedProperty(container, m_shieldTexSustained, "shieldTexSustained", none);
    DeclareLinkedProperty(container, m_shieldTexImpact, "shieldTexImpact", none);
    DeclareLinkedProperty(container, m_soundOn, "soundOn", Vantle::AsciiString("powerupShieldOn"));
    DeclareLinkedProperty(container, m_soundOff, "soundOff", Vantle::AsciiString("powerupShieldOff"));
    DeclareLinkedProperty(container, m_soundSpawn, "soundSpawn", none);
}

void SegmentPowerupProperties::BonusProps::SetupProperties(GamePropertyContainer* container)
{
    Vantle::AsciiString const none;
    DeclareLinkedProperty(container, m_moneyBonus, "moneyBonus", 1000000);
    DeclareLinkedProperty(container, m_premiumBonus, "premiumBonus", 3);
    DeclareLinkedProperty(container, m_moneyEmitter, "moneyEmitter", none);
    DeclareLinkedProperty(container, m_premiumEmitter, "premiumEmitter", none);
    // SegmentPowerupImmediate reads this once, in its constructor, so a change affects only
    // bonuses created afterwards.
    DeclareLinkedProperty(container, m_activateDelay, "activateDelay", 0.5f);
}

// Both selectors hold no items of this block until SetupProperties has run, so ChooseSegment must
// not be used before that.
SegmentPowerupProperties::SpawnProps::SpawnProps() : m_kindSelector(0) {}

// The order matters: the chances are declared first, then watched for changes, and the first
// selector is built from them at the end. The second selector is filled here once and is not
// rebuilt when a chance changes.
void SegmentPowerupProperties::SpawnProps::SetupProperties(GamePropertyContainer* container)
{
    using namespace SegmentPowerupPropertiesLocal;
    // Loading the file changes the chances after this set-up; each change rebuilds the selector.
    GameProperty* const chances[] = {
        DeclareLinkedProperty(container, m_chanceSpawnPowerup, "chanceSpawnPowerup", 1.0f),
        DeclareLinkedProperty(container, m_chanceSpawnPremium, "chanceSpawnPremium", 0.25f),
        DeclareLinkedProperty(container, m_regrowthPowerup, "regrowthPowerup", 0.2f),
        DeclareLinkedProperty(container, m_regrowthPremium, "regrowthPremium", 0.2f)};
    for (GameProperty* chance : chances)
    {
        if (chance != nullptr)
        {
            // The delegate keeps a pointer to this object, so the block must stay at its address
            // for as long as the properties can raise the event.
            chance->GetOnValueChangedEvent().Add(
                GameProperty::ValueChangedEvent::DelegateType(this, &SpawnProps::UpdateSelector));
        }
    }
    // The building counts do not feed a selector, so nothing listens for their changes.
    DeclareLinkedProperty(container, m_numBuildingsMin, "numBuildingsMin", 1);
    DeclareLinkedProperty(container, m_numBuildingsRange, "numBuildingsRange", 2);
    m_powerupSelector.Init();
    // Each id doubles as an index into SEGMENT_POWERUPS. All the powerups get the same chance and
    // regrowth, so none is favoured by its settings.
    for (u32 id = 0; id < static_cast<u32>(kSegmentPowerupCount); ++id)
    {
        m_powerupSelector.AddItem(Item(id, 1.0f, 1.0f));
    }
    // Called directly so that the selector is filled even if no chance ever changes from its
    // default.
    UpdateSelector(nullptr);
}

void SegmentPowerupProperties::SpawnProps::UpdateSelector(GameProperty*)
{
    using namespace SegmentPowerupPropertiesLocal;
    // A fresh selector replaces the old one; adding to the old one would leave two entries for
    // each kind. Any regrowth progress is lost with it. If a load changes all four values, this
    // runs four times, and only the last run sees the complete set.
    m_kindSelector = RandomSelectorRegrowth(0);
    m_kindSelector.Init();
    m_kindSelector.AddItem(Item(kItemPowerup, m_chanceSpawnPowerup, m_regrowthPowerup));
    m_kindSelector.AddItem(Item(kItemPremium, m_chanceSpawnPremium, m_regrowthPremium));
}

// Picks in two stages: first the kind, then, for a powerup, which one. Each selector regrows just
// before its own pick, so a premium result leaves the powerup selector untouched. Callers must be
// ready for an empty name.
Vantle::AsciiString SegmentPowerupProperties::SpawnProps::ChooseSegment()
{
    using namespace SegmentPowerupPropertiesLocal;
    m_kindSelector.UpdateRegrowth();
    u32 const kind = m_kindSelector.SelectItem();
    if (kind == kItemPremium)
    {
        return Vantle::AsciiString(kResourcePremium);
    }
    // An id that is neither item gives an empty name instead of falling through to a powerup.
    if (kind != kItemPowerup)
    {
        return Vantle::AsciiString();
    }
    m_powerupSelector.UpdateRegrowth();
    u32 const powerup = m_powerupSelector.SelectItem();
    // The bound protects the array lookup when the selector returns an id that was not added
    // above.
    return powerup < static_cast<u32>(kSegmentPowerupCount) ? SEGMENT_POWERUPS[powerup] : Vantle::AsciiString();
}

// Serves both focusFire and focusMove with the same defaults. The distances, the pause and the
// dead zone angle of focusMove are not here but in the outer class.
void SegmentPowerupProperties::FocusProps::SetupProperties(GamePropertyContainer* container)
{
    DeclareLinkedProperty(container, m_focusChargeTime, "focusChargeTime", 1.0f);
    DeclareLinkedProperty(container, m_focusFireTime, "focusFireTime", 3.0f);
    DeclareLinkedProperty(container, m_focusCooldownTime, "focusCooldownTime", 3.0f);
    DeclareLinkedProperty(container, m_focusRateMultiplier, "focusRateMultiplier", 0.6f);
    DeclareLinkedProperty(container, m_focusRangeMultiplier, "focusRangeMultiplier", 1.4f);
}

// Gives the members the same defaults that SetupProperty declares, so they hold usable values
// before it runs. A changed default has to be changed in both places.
SegmentPowerupProperties::SegmentPowerupProperties()
    : m_segmentBuffRange(2), m_rapidFireAmount(3.0f), m_moreDamageFactor(1.1f), m_moreSpeedFactor(1.4f),
      m_moreArmorFactor(0.9f), m_moreRateOfFireFactor(1.1f), m_reflectiveArmourChance(0.1f),
      m_flameHeadMaxContinuousTime(5.0f), m_flameHeadCooldownTime(2.0f), m_rearrangePullDistance(60.0f),
      m_rearrangePullTime(0.5f), m_focusMoveMaxDist(1200.0f), m_focusMoveMinDist(160.0f),
      m_focusMoveCooldownPause(2.0f), m_focusMoveDeadzoneAngle(30.0f)
{
    using namespace SegmentPowerupPropertiesLocal;
    // Array elements cannot be set one by one in the initialiser list, so the names are assigned
    // here.
    for (Vantle::AsciiString& explosion : m_comboExplosion)
    {
        explosion = kSegmentExplosionFinal;
    }
    m_percussiveRoarExplosion = kSegmentExplosionFinal;
}

SegmentPowerupProperties::~SegmentPowerupProperties() = default;

void SegmentPowerupProperties::SetupProperty()
{
    using namespace SegmentPowerupPropertiesLocal;
    Vantle::AsciiString const none;
    Vantle::AsciiString const finalExplosion(kSegmentExplosionFinal);
    DeclareLinkedProperty(this, m_segmentBuffRange, "segmentBuffRange", 2);
    DeclareLinkedProperty(this, m_rapidFireAmount, "rapidFireAmount", 3.0f);
    DeclareLinkedProperty(this, m_moreDamageFactor, "moreDamageFactor", 1.1f);
    DeclareLinkedProperty(this, m_moreSpeedFactor, "moreSpeedFactor", 1.4f);
    DeclareLinkedProperty(this, m_moreArmorFactor, "moreArmorFactor", 0.9f);
    DeclareLinkedProperty(this, m_moreRateOfFireFactor, "moreRateOfFireFactor", 1.1f);
    DeclareLinkedProperty(this, m_reflectiveArmourChance, "reflectiveArmourChance", 0.1f);
    // These names count from 1 while the array counts from 0: "comboExplosion1" is element 0. The
    // healing names below count from 0 like their arrays.
    DeclareLinkedProperty(this, m_comboExplosion[0], "comboExplosion1", finalExplosion);
    DeclareLinkedProperty(this, m_comboExplosion[1], "comboExplosion2", finalExplosion);
    DeclareLinkedProperty(this, m_comboExplosion[2], "comboExplosion3", finalExplosion);
    DeclareLinkedProperty(this, m_percussiveRoarExplosion, "percussiveRoarExplosion", finalExplosion);
    DeclareLinkedProperty(this, m_flameHeadMaxContinuousTime, "flameHeadMaxContinuousTime", 5.0f);
    DeclareLinkedProperty(this, m_flameHeadCooldownTime, "flameHeadCooldownTime", 2.0f);
    DeclareLinkedProperty(this, m_colourCycleParticle, "colourCycleParticle", none);
    DeclareLinkedProperty(this, m_rearrangePullDistance, "rearrangePullDistance", 60.0f);
    DeclareLinkedProperty(this, m_rearrangePullTime, "rearrangePullTime", 0.5f);
    // The name tells apart blocks of the same type, whose members are all declared under identical
    // names; "healAmount", for example, occurs in each healing block.
    m_healing[0].Create(this, Vantle::AsciiString("Healing0"));
    m_healing[1].Create(this, Vantle::AsciiString("Healing1"));
    m_healing[2].Create(this, Vantle::AsciiString("Healing2"));
    m_healingGadget.Create(this, Vantle::AsciiString("HealingGadget"));
    m_healingDrone[0].Create(this, Vantle::AsciiString("HealingDrone0"));
    m_healingDrone[1].Create(this, Vantle::AsciiString("HealingDrone1"));
    m_healingDrone[2].Create(this, Vantle::AsciiString("HealingDrone2"));
    m_shieldPowerup.Create(this, Vantle::AsciiString("shieldPowerup"));
    m_shieldDrone.Create(this, Vantle::AsciiString("shieldDrone"));
    m_shieldMini.Create(this, Vantle::AsciiString("shieldMini"));
    m_bonusProps.Create(this, Vantle::AsciiString("bonusProps"));
    m_spawnProps.Create(this, Vantle::AsciiString("spawnProps"));
    // A second spawn block with selectors of its own, so picks from one do not affect the chances
    // of the other.
    m_spawnPropsLeaderboard.Create(this, Vantle::AsciiString("spawnPropsLeaderboard"));
    m_focusFire.Create(this, Vantle::AsciiString("focusFire"));
    m_focusMove.Create(this, Vantle::AsciiString("focusMove"));
    DeclareLinkedProperty(this, m_focusMoveMaxDist, "focusMoveMaxDist", 1200.0f);
    DeclareLinkedProperty(this, m_focusMoveMinDist, "focusMoveMinDist", 160.0f);
    DeclareLinkedProperty(this, m_focusMoveCooldownPause, "focusMoveCooldownPause", 2.0f);
    DeclareLinkedProperty(this, m_focusMoveDeadzoneAngle, "focusMoveDeadzoneAngle", 30.0f);
    DeclareLinkedProperty(this, m_focusMoveImpactExplosion, "focusMoveImpactExplosion", none);
}

// Until the assignment to the instance, GetInstance still returns the previous block or null. The
// pointer returned is borrowed: the instance holds the block, so callers must not delete it.
// Healing powerups keep references to the blocks they were built with, so a block still in use
// must not be destroyed when another replaces it.
SegmentPowerupProperties* SegmentPowerupProperties::Load()
{
    _GamePropertyPtr<SegmentPowerupProperties> block(new SegmentPowerupProperties());
    block->LoadFromXml(Vantle::AsciiString(kLoadFile));
    s_instance = block;
    return s_instance.Get();
}
