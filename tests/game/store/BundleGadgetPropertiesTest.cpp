/*
 * Checks the bundle's gadget property file on its own and against the store catalogue. The fixture
 * parses the XML into a GadgetProperties tree and loads the Inventory from the offline store
 * directory, both at paths that come in as build macros. The tests then walk the armour levels,
 * the weapons the store groups by colour, and the gadget items. A weapon is joined to its store
 * item by property id, so renaming it in one place only makes a test fail.
 */
#include "game/store/GadgetItemProperties.h"
#include "game/store/GadgetProperties.h"
#include "game/store/Inventory.h"
#include "game/store/WeaponItemProperties.h"

#include "core/io/FileSystem_Direct.h"
#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <set>
#include <string>
#include <vector>

namespace
{
namespace BundleGadgetPropertiesTestLocal
{
// The bundle's gadget property file read through the schema, beside the bundle's store files.
class BundleGadgetPropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager must be up before the first property is created; TearDown takes things down
        // in the reverse order.
        GamePropertyManager::Init(false, "base");
        m_properties = _GamePropertyPtr<GadgetProperties>(new GadgetProperties());
        TiXmlDocument document;
        // A failed ASSERT here returns from SetUp, and gtest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(document.LoadFile(VANTLE_GADGET_PROPERTIES_FILE));
        ASSERT_NE(nullptr, document.RootElement());
        m_properties->Parse(document.RootElement());
        m_properties->SetupDefaults();

        m_files.Initialise(VANTLE_OFFLINE_STORE_DIR "/", true);
        Vantle::IFileSystemReference reference;
        reference.m_fileSystem = &m_files;
        m_inventory.SetFileSystem(reference);
        m_inventory.InitInventoryDataFromJson();
    }
    void TearDown() override
    {
        // Drops the tree by hand, because the fixture's members are destroyed only after TearDown,
        // when the manager is already gone.
        m_properties = _GamePropertyPtr<GadgetProperties>();
        GamePropertyManager::Destroy();
    }

    _GamePropertyPtr<GadgetProperties> m_properties;
    Vantle::FileSystem_Direct m_files;
    Inventory m_inventory;
};

TEST_F(BundleGadgetPropertiesTest, ArmourLevelsHaveExplicitRisingFactors)
{
    for (int level = 1; level < GadgetProperties::kArmourLevelCount; ++level)
    {
        EXPECT_GT(m_properties->m_healthBonusFactor[level], 0.0f) << level;
        // Level 1 only has to be positive and is not compared with the factor 1 of level 0.
        // Factors 1.0, 0.5, 0.8 would pass: 0.5 is above zero and 0.8 is above 0.5.
        if (level > 1)
        {
            EXPECT_GT(m_properties->m_healthBonusFactor[level], m_properties->m_healthBonusFactor[level - 1]) << level;
        }
        EXPECT_GE(m_properties->m_healthBonusConstant[level], m_properties->m_healthBonusConstant[level - 1]) << level;
    }
    EXPECT_FLOAT_EQ(1.0f, m_properties->m_healthBonusFactor[0]);
}

TEST_F(BundleGadgetPropertiesTest, EveryStoreWeaponHasAWeaponOfItsColour)
{
    ASSERT_TRUE(m_inventory.IsLoaded());
    ASSERT_TRUE(m_properties->m_weapons);
    struct Case
    {
        char const* m_group;
        SegmentColour::Colour m_colour;
    };
    Case const cases[] = {{"AvailableRedWeapons", SegmentColour::red},     {"AvailableOrangeWeapons", SegmentColour::orange},
                          {"AvailableYellowWeapons", SegmentColour::yellow}, {"AvailableGreenWeapons", SegmentColour::green},
                          {"AvailableBlueWeapons", SegmentColour::blue},   {"AvailablePurpleWeapons", SegmentColour::purple}};
    for (Case const& entry : cases)
    {
        std::vector<InventoryItem*> items;
        ASSERT_TRUE(m_inventory.GetItemGroup(entry.m_group, items)) << entry.m_group;
        for (InventoryItem* item : items)
        {
            _GamePropertyPtr<GameProperty> const& child = m_properties->m_weapons->GetChild(item->GetPropertyID()._GetPtr());
            // TryCastTo tests the type first, so an element of another type under this id ends at
            // the null check below.
            auto* weapon = static_cast<WeaponItemProperties*>(
                GameProperty::TryCastTo(child.Get(), &WeaponItemProperties::TypeInfo));
            ASSERT_NE(nullptr, weapon) << item->GetPropertyID()._GetPtr();
            EXPECT_EQ(entry.m_colour, weapon->m_colour) << item->GetPropertyID()._GetPtr();
        }
    }
}

TEST_F(BundleGadgetPropertiesTest, GadgetItemsGrantDistinctGadgetsInValidSlots)
{
    ASSERT_TRUE(m_properties->m_gadgets);
    // An empty container would let the loop below pass without checking anything.
    ASSERT_GT(m_properties->m_gadgets->GetSize(), 0);
    std::set<int> granted;
    for (int index = 0; index < m_properties->m_gadgets->GetSize(); ++index)
    {
        auto* item = static_cast<GadgetItemProperties*>(
            GameProperty::TryCastTo(m_properties->m_gadgets->GetChild(index).Get(), &GadgetItemProperties::TypeInfo));
        ASSERT_NE(nullptr, item) << index;
        EXPECT_NE(GadgetType::GADGET_NONE, item->m_gadget) << item->GetID()._GetPtr();
        // insert reports false in second when the gadget is already in the set, so two items that
        // grant the same one fail here.
        EXPECT_TRUE(granted.insert(item->m_gadget).second) << item->GetID()._GetPtr();
        EXPECT_GE(item->m_gadgetSlot, 0) << item->GetID()._GetPtr();
        EXPECT_LT(item->m_gadgetSlot, kGadgetSlotCount) << item->GetID()._GetPtr();
    }
}
} // namespace BundleGadgetPropertiesTestLocal
} // namespace
