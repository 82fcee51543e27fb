#pragma once

#include "properties/GamePropertyTemplate.h"

VANTLE_PROPERTY_CLASS_INTERMEDIATE(GadgetProperties, GamePropertyTemplate)
/// The tree of "Properties/GadgetProperties.xml": every gadget item and weapon the player can
/// own, the space screen's prices and timings, and the armour tables by upgrade level.
class GadgetProperties : public GadgetPropertiesIntermediate
{
public:
    /// Armour levels run from 0 (nothing bought) to kArmourLevelCount - 1.
    static constexpr int kArmourLevelCount = 5;
    static const char* const kId;
    /// Where the editor saves the tree.
    static const char* const kSaveFile;
    /// Where the game reads it.
    static const char* const kLoadFile;

    /// The space screen's values, mirrored from the "IntroScreen" container.
    struct IntroProperties
    {
        float m_screenScrollSpeed = 100.0f;
        int m_buySegmentPrice = 5000000;
        int m_buySegmentPriceMult = 2;
        int m_buyPowerupPrice = 10000000;
        int m_buyPowerupPriceMult = 10;
        int m_buyRetryPrice = 15000000;
        int m_buyRestoreIntegrityPrice = 5;
        int m_buyRepairPrice = 40000000;
        int m_buyRearrangePrice = 80000000;
        float m_repairAllEffectTimePerSeg = 0.6f;
        float m_repairAllEffectTimeExponent = 2.0f;
        float m_repairAllEffectDelayFinalSplosion = 1.0f;
        float m_repairAllEffectDelayStart = 1.0f;

        /// Declares the keys in `container` and links them to the members; null does nothing.
        void Init(GamePropertyContainer* container);
    };

    GadgetProperties();
    ~GadgetProperties() override;

    void SetupProperty() override;

    /// Children of type "GadgetItemProperties", in file order.
    _GamePropertyPtr<GamePropertyContainer> m_gadgets;
    /// Children of type "WeaponItemProperties", in file order.
    _GamePropertyPtr<GamePropertyContainer> m_weapons;
    IntroProperties m_introProperties;
    /// Indexed by armour level; level 0 is fixed at factor 1, constant 0 and price 0.
    float m_healthBonusFactor[kArmourLevelCount];
    int m_healthBonusConstant[kArmourLevelCount];
    int m_healthPrice[kArmourLevelCount];
};
