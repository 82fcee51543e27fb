#pragma once

#include "core/math/RandomSelectorRegrowth.h"
#include "core/text/AsciiString.h"
#include "properties/GamePropertyStruct.h"
#include "properties/GamePropertyTemplate.h"

VANTLE_PROPERTY_CLASS_INTERMEDIATE(SegmentPowerupProperties, GamePropertyTemplate)
/// The tunables of the powerups and of the gadgets that change the robot in play. One block,
/// loaded once from "properties/powerupProperties.xml" and read by every user when it needs a
/// value. Editor ranges are not enforced.
class SegmentPowerupProperties : public SegmentPowerupPropertiesIntermediate
{
public:
    static char const* const kLoadFile;

    struct HealingProps : public GamePropertyStruct
    {
        float m_healAmount = 10.0f;
        float m_healInterval = 1.6f;
        int m_healRange = 2;
        Vantle::AsciiString m_particleSpread = Vantle::AsciiString("heal");
        Vantle::AsciiString m_particleCenter = Vantle::AsciiString("healCenter");

    protected:
        void SetupProperties(GamePropertyContainer* container) override;
    };

    struct ShieldProps : public GamePropertyStruct
    {
        float m_shieldStrength = 200.0f;
        float m_shieldRegrowth = 20.0f;
        float m_shieldRadius = 200.0f;
        float m_shieldReactivateTime = 3.0f;
        float m_shieldReactivateStrength = 100.0f;
        float m_shieldMaxDamagePerTime = 40.0f;
        float m_shieldMaxDamageTime = 0.0f;
        float m_shieldRapidFireMaxDamageEffect = 1.0f;
        float m_shieldRadiusChangeGlowAmount = 0.1f;
        /// Texture names of the ring and of the hit arcs.
        Vantle::AsciiString m_shieldTexSustained;
        Vantle::AsciiString m_shieldTexImpact;
        Vantle::AsciiString m_soundOn = Vantle::AsciiString("powerupShieldOn");
        Vantle::AsciiString m_soundOff = Vantle::AsciiString("powerupShieldOff");
        Vantle::AsciiString m_soundSpawn;

    protected:
        void SetupProperties(GamePropertyContainer* container) override;
    };

    struct BonusProps : public GamePropertyStruct
    {
        int m_moneyBonus = 1000000;
        int m_premiumBonus = 3;
        Vantle::AsciiString m_moneyEmitter;
        Vantle::AsciiString m_premiumEmitter;
        float m_activateDelay = 0.5f;

    protected:
        void SetupProperties(GamePropertyContainer* container) override;
    };

    /// The choice of powerup segments: a first selector between a powerup (item 0) and a
    /// premium resource (item 1), a second between the three powerup templates.
    struct SpawnProps : public GamePropertyStruct
    {
        SpawnProps();

        /// Rebuilds the first selector from the four chances; the argument is not used.
        void UpdateSelector(GameProperty* changed);
        /// The template name of the next powerup segment: "resourcePremium", one of the
        /// powerup templates, or empty.
        Vantle::AsciiString ChooseSegment();

        float m_chanceSpawnPowerup = 1.0f;
        float m_chanceSpawnPremium = 0.25f;
        float m_regrowthPowerup = 0.2f;
        float m_regrowthPremium = 0.2f;
        int m_numBuildingsMin = 1;
        int m_numBuildingsRange = 2;
        RandomSelectorRegrowth m_kindSelector;
        RandomSelectorRegrowth m_powerupSelector;

    protected:
        void SetupProperties(GamePropertyContainer* container) override;
    };

    struct FocusProps : public GamePropertyStruct
    {
        float m_focusChargeTime = 1.0f;
        float m_focusFireTime = 3.0f;
        float m_focusCooldownTime = 3.0f;
        float m_focusRateMultiplier = 0.6f;
        float m_focusRangeMultiplier = 1.4f;

    protected:
        void SetupProperties(GamePropertyContainer* container) override;
    };

    SegmentPowerupProperties();
    ~SegmentPowerupProperties() override;

    void SetupProperty() override;

    /// The block the game loaded (null before); `SetInstance` replaces it.
    static SegmentPowerupProperties* GetInstance() { return s_instance.Get(); }
    static void SetInstance(_GamePropertyPtr<SegmentPowerupProperties> const& block) { s_instance = block; }
    /// Creates the block, loads it from `kLoadFile` and keeps it as the instance.
    static SegmentPowerupProperties* Load();

    int m_segmentBuffRange;
    float m_rapidFireAmount;
    float m_moreDamageFactor;
    float m_moreSpeedFactor;
    float m_moreArmorFactor;
    float m_moreRateOfFireFactor;
    float m_reflectiveArmourChance;
    /// "Explosion" templates by the new segment's upgrade level.
    Vantle::AsciiString m_comboExplosion[3];
    Vantle::AsciiString m_percussiveRoarExplosion;
    float m_flameHeadMaxContinuousTime;
    float m_flameHeadCooldownTime;
    Vantle::AsciiString m_colourCycleParticle;
    float m_rearrangePullDistance;
    float m_rearrangePullTime;
    HealingProps m_healing[3];
    HealingProps m_healingGadget;
    HealingProps m_healingDrone[3];
    ShieldProps m_shieldPowerup;
    ShieldProps m_shieldDrone;
    ShieldProps m_shieldMini;
    BonusProps m_bonusProps;
    SpawnProps m_spawnProps;
    SpawnProps m_spawnPropsLeaderboard;
    FocusProps m_focusFire;
    FocusProps m_focusMove;
    float m_focusMoveMaxDist;
    float m_focusMoveMinDist;
    float m_focusMoveCooldownPause;
    float m_focusMoveDeadzoneAngle;
    Vantle::AsciiString m_focusMoveImpactExplosion;

private:
    static _GamePropertyPtr<SegmentPowerupProperties> s_instance;
};
