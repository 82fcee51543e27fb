/*
 * Declares the keys of the gadget property tree and links them to plain members, so other code
 * reads prices and factors without looking up keys. The constructor fills the armour tables with
 * the defaults that SetupProperty later declares. SetupProperty then creates the item containers,
 * the "IntroScreen" values and the keys for armour levels 1 to 4.
 */
#include "GadgetProperties.h"

#include "game/base/GamePropertyDeclare.h"

#include <string>

VANTLE_PROPERTY_CLASS_REGISTER(GadgetProperties, GamePropertyTemplate)

const char* const GadgetProperties::kId = "GadgetProperties";
const char* const GadgetProperties::kSaveFile = "properties/GadgetProperties.xml";
const char* const GadgetProperties::kLoadFile = "Properties/GadgetProperties.xml";

namespace
{
namespace GadgetPropertiesLocal
{
// Indexed by armour level. Level 0 has no key in the tree, so its 0 is fixed.
const int kDefaultHealthPrices[GadgetProperties::kArmourLevelCount] = {0, 10, 20, 50, 90};

/// "Upgrade<level><suffix>", the key of one armour level.
Vantle::AsciiString UpgradeKey(int level, char const* suffix)
{
    // Level 3 with "HealthPrice" gives "Upgrade3HealthPrice". The key is how a stored value is
    // found, so changing its form cuts existing files off from their members.
    std::string const key = "Upgrade" + std::to_string(level) + suffix;
    return Vantle::AsciiString(key.c_str());
}

/// Declares a container child whose editor-made children are of `childType`.
_GamePropertyPtr<GamePropertyContainer> DeclareItemContainer(GamePropertyContainer* owner, char const* key,
                                                             char const* childType)
{
    _GamePropertyPtr<GamePropertyContainer> container = owner->AddContainer(Vantle::AsciiString(key));
    if (container)
    {
        container->SetCreateChildrenOfType(Vantle::AsciiString(childType));
    }
    return container;
}
} // namespace GadgetPropertiesLocal
} // namespace

void GadgetProperties::IntroProperties::Init(GamePropertyContainer* container)
{
    if (container == nullptr)
    {
        return;
    }
    // The defaults here repeat the member initialisers in the header, which apply when no
    // container is given; change both together.
    DeclareLinkedProperty(container, m_buySegmentPrice, "buySegmentPrice", 5000000);
    DeclareLinkedProperty(container, m_buySegmentPriceMult, "buySegmentPriceMult", 2);
    DeclareLinkedProperty(container, m_buyPowerupPrice, "buyPowerupPrice", 10000000);
    DeclareLinkedProperty(container, m_buyPowerupPriceMult, "buyPowerupPriceMult", 10);
    DeclareLinkedProperty(container, m_buyRepairPrice, "buyRepairPrice", 40000000);
    DeclareLinkedProperty(container, m_buyRearrangePrice, "buyRearrangePrice", 80000000);
    DeclareLinkedProperty(container, m_buyRetryPrice, "buyRetryPrice", 15000000);
    DeclareLinkedProperty(container, m_buyRestoreIntegrityPrice, "buyRestoreIntegrityPrice", 5);
    DeclareLinkedProperty(container, m_screenScrollSpeed, "screenScrollSpeed", 100.0f);
    DeclareLinkedProperty(container, m_repairAllEffectTimePerSeg, "repairAllEffectTimePerSeg", 0.6f);
    DeclareLinkedProperty(container, m_repairAllEffectTimeExponent, "repairAllEffectTimeExponent", 2.0f);
    DeclareLinkedProperty(container, m_repairAllEffectDelayFinalSplosion, "repairAllEffectDelayFinalSplosion", 1.0f);
    DeclareLinkedProperty(container, m_repairAllEffectDelayStart, "repairAllEffectDelayStart", 1.0f);
}

GadgetProperties::GadgetProperties()
{
    for (int level = 0; level < kArmourLevelCount; ++level)
    {
        // A factor of 1 with a constant of 0 is the neutral pair for level 0. Higher levels start
        // at 0 until the file supplies their values.
        m_healthBonusFactor[level] = level == 0 ? 1.0f : 0.0f;
        m_healthBonusConstant[level] = 0;
        m_healthPrice[level] = GadgetPropertiesLocal::kDefaultHealthPrices[level];
    }
}

GadgetProperties::~GadgetProperties() = default;

void GadgetProperties::SetupProperty()
{
    using namespace GadgetPropertiesLocal;
    SetSaveXmlPath(Vantle::AsciiString(kSaveFile));
    SetID(Vantle::AsciiString(kId));
    m_gadgets = DeclareItemContainer(this, "Gadgets", "GadgetItemProperties");
    m_weapons = DeclareItemContainer(this, "Weapons", "WeaponItemProperties");
    _GamePropertyPtr<GamePropertyContainer> intro = AddContainer(Vantle::AsciiString("IntroScreen"));
    m_introProperties.Init(intro.Get());
    // Set by hand because the loops below start at level 1 and link nothing to level 0.
    m_healthBonusFactor[0] = 1.0f;
    m_healthBonusConstant[0] = 0;
    m_healthPrice[0] = 0;
    // Separate loops declare all factors first, then all constants, then all prices, instead of
    // going level by level.
    for (int level = 1; level < kArmourLevelCount; ++level)
    {
        // The key is a temporary that lives until the call ends, so its pointer must not be kept
        // beyond that.
        DeclareLinkedProperty(this, m_healthBonusFactor[level], UpgradeKey(level, "HealthBonusFactor")._GetPtr(), 0.0f);
    }
    for (int level = 1; level < kArmourLevelCount; ++level)
    {
        DeclareLinkedProperty(this, m_healthBonusConstant[level], UpgradeKey(level, "HealthBonusConstant")._GetPtr(), 0);
    }
    for (int level = 1; level < kArmourLevelCount; ++level)
    {
        // The default comes from the same table the constructor uses, so level 2 costs 20 either
        // way when the file sets no price.
        DeclareLinkedProperty(this, m_healthPrice[level], UpgradeKey(level, "HealthPrice")._GetPtr(),
                              kDefaultHealthPrices[level]);
    }
}
