/*
 * Checks GadgetControl, which holds the gadget in each slot and the weapon for each colour. The
 * fixture joins it to a save record kept in maps, a small property tree and, where a test wants
 * ownership rules, an Inventory. Saved choices have to be in place before Start, because
 * InitWithTree restores them; after that a test equips by id, hash or item and looks at the return
 * value, what is equipped, the save record and the count of weapon changes. A refused request may
 * leave the old choice in place or empty the slot, depending on the cause.
 */
#include "game/store/GadgetControl.h"

#include "game/store/ILoadoutSaveData.h"
#include "game/store/Inventory.h"

#include "core/text/StringHash.h"
#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <tinyxml.h>

#include <cstring>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace GadgetControlTestLocal
{
u32 Hash(char const* id)
{
    // An empty id hashes to 0, the same value Find gives for a key that was never written, so an
    // emptied slot and an unused one read alike.
    return *id == '\0' ? 0u : StringHash(id, static_cast<int>(std::strlen(id)));
}

/// The player data's loadout record, kept in maps.
class SaveData : public ILoadoutSaveData
{
public:
    u32 GetGadgetEquipped(int slot) const override { return Find(m_gadgets, slot); }
    void SetGadgetEquipped(int slot, Vantle::AsciiString const& id) override
    {
        m_gadgets[slot] = Hash(id._GetPtr());
        ++m_writes;
    }
    u32 GetWeaponEquipped(int colour) const override { return Find(m_weapons, colour); }
    void SetWeaponEquipped(int colour, Vantle::AsciiString const& id) override
    {
        m_weapons[colour] = Hash(id._GetPtr());
        ++m_writes;
    }
    bool IsHintDisplayed(u32 hash) const override { return m_hints.count(hash) != 0; }

    std::map<int, u32> m_gadgets;
    std::map<int, u32> m_weapons;
    std::set<u32> m_hints;
    int m_writes = 0;

private:
    static u32 Find(std::map<int, u32> const& map, int key)
    {
        auto const found = map.find(key);
        return found != map.end() ? found->second : 0u;
    }
};

// File order matters: the first weapon of a colour is its default, so red starts with RedBlaster
// and blue with BlueBeam, and slot 1 offers A, C, D in that order. A and C grant the same gadget,
// so one can be removed while the other keeps it active. Only RedScatter and BlueBeam carry a
// hint, and no weapon is green.
char const kTree[] = R"(
<GadgetProperties id="GadgetProperties">
  <container id="Gadgets">
    <GadgetItemProperties id="A"><GadgetType id="gadget" value="GADGET_FOCUS_FIRE"/><int id="gadgetSlot" value="1"/></GadgetItemProperties>
    <GadgetItemProperties id="B"><GadgetType id="gadget" value="GADGET_MAGNET_TAIL"/><int id="gadgetSlot" value="0"/></GadgetItemProperties>
    <GadgetItemProperties id="C"><GadgetType id="gadget" value="GADGET_FOCUS_FIRE"/><int id="gadgetSlot" value="1"/></GadgetItemProperties>
    <GadgetItemProperties id="D"><GadgetType id="gadget" value="GADGET_ION_CANNON"/><int id="gadgetSlot" value="1"/></GadgetItemProperties>
  </container>
  <container id="Weapons">
    <WeaponItemProperties id="RedBlaster"><SegmentColour id="colour" value="red"/><string id="analyticTag" value="rb"/></WeaponItemProperties>
    <WeaponItemProperties id="RedScatter"><SegmentColour id="colour" value="red"/><string id="analyticTag" value="rs"/>
      <string id="updateVersionHint" value="hintScatter"/></WeaponItemProperties>
    <WeaponItemProperties id="BlueBeam"><SegmentColour id="colour" value="blue"/><string id="analyticTag" value="bb"/>
      <string id="updateVersionHint" value="hintBeam"/></WeaponItemProperties>
    <WeaponItemProperties id="BlueFrost"><SegmentColour id="colour" value="blue"/></WeaponItemProperties>
  </container>
</GadgetProperties>)";

class GadgetControlTest : public ::testing::Test
{
protected:
    void SetUp() override { GamePropertyManager::Init(false, "base"); }
    void TearDown() override
    {
        // The control was given the property tree, so it goes before the manager does.
        m_control.reset();
        GamePropertyManager::Destroy();
    }

    GadgetControl& Start()
    {
        m_control.reset(new GadgetControl());
        _GamePropertyPtr<GadgetProperties> tree(new GadgetProperties());
        TiXmlDocument document;
        document.Parse(kTree);
        tree->Parse(document.RootElement());
        tree->SetupDefaults();
        // Save data and listener are set before InitWithTree, which reads the saved choices. No
        // inventory is set here, so the ownership rules do not apply until a test adds one.
        m_control->SetSaveData(&m_saveData);
        m_control->SetWeaponChangedListener([this] { ++m_weaponChanges; });
        m_control->InitWithTree(tree);
        return *m_control;
    }

    /// A store that sells the weapon with that id, owned or not.
    void Sell(char const* id, int owned)
    {
        Json::Value meta(Json::objectValue);
        meta["propEdID"] = id;
        Json::Value item(Json::objectValue);
        item["referenceId"] = id;
        item["itemMetaData"] = meta;
        item["itemMaxQty"] = 1;
        // A reference into the map, so a second call with the same id replaces the item and its
        // owned count.
        std::unique_ptr<InventoryItem>& slot = m_inventory.m_items[Vantle::AsciiString(id)];
        slot.reset(new InventoryItem(item));
        slot->m_numberOwned = owned;
    }

    std::string Weapon(SegmentColour::Colour colour) const { return m_control->GetWeaponEquipped(colour)._GetPtr(); }

    SaveData m_saveData;
    Inventory m_inventory;
    std::unique_ptr<GadgetControl> m_control;
    int m_weaponChanges = 0;
};

TEST_F(GadgetControlTest, StartUpRestoresSavedWeaponsAndFallsBackToTheDefault)
{
    m_saveData.m_weapons[SegmentColour::red] = Hash("RedScatter");
    m_saveData.m_weapons[SegmentColour::orange] = Hash("NoSuchWeapon");
    m_saveData.m_gadgets[1] = Hash("C");
    m_saveData.m_gadgets[2] = Hash("Gone");
    GadgetControl& control = Start();
    EXPECT_EQ("RedScatter", Weapon(SegmentColour::red));
    EXPECT_EQ("", Weapon(SegmentColour::orange)) << "a saved weapon that is gone leaves the colour empty";
    EXPECT_EQ("BlueBeam", Weapon(SegmentColour::blue)) << "nothing saved: the first blue weapon";
    EXPECT_EQ("", Weapon(SegmentColour::green));
    EXPECT_EQ("", std::string(control.GetAnalyticTag(SegmentColour::green)._GetPtr()));
    EXPECT_EQ("bb", std::string(control.GetAnalyticTag(SegmentColour::blue)._GetPtr()));
    EXPECT_EQ("C", std::string(control.GetGadgetEquipped(1)._GetPtr()));
    EXPECT_EQ("", std::string(control.GetGadgetEquipped(2)._GetPtr()));
    EXPECT_EQ(0, m_saveData.m_writes) << "restoring records nothing";
}

TEST_F(GadgetControlTest, SlotsAndColoursOutOfRangeAreRefused)
{
    GadgetControl& control = Start();
    // A valid item, so that only the slot can be the reason for a refusal.
    _GamePropertyPtr<GadgetItemProperties> const a = control.GetGadgetItemPropFromHash(Hash("A"));
    ASSERT_TRUE(a);
    for (unsigned int slot : {7u, 8u, ~0u})
    {
        EXPECT_FALSE(control.SetGadgetEquipped(slot, a)) << slot;
    }
    EXPECT_EQ(0, m_saveData.m_writes);
    for (GadgetSlotType slot : {-1, 7})
    {
        EXPECT_EQ("", std::string(control.GetGadgetEquipped(slot)._GetPtr())) << slot;
    }
    // powerupNuke is a real member of the enum but has no weapon, so the range check has to go by
    // weapon colours and not by the enum.
    for (int colour : {-1, 6, static_cast<int>(SegmentColour::powerupNuke)})
    {
        SegmentColour::Colour const typed = static_cast<SegmentColour::Colour>(colour);
        EXPECT_FALSE(control.SetWeaponEquipped(typed, Vantle::AsciiString("RedBlaster"), true)) << colour;
        EXPECT_EQ("", Weapon(typed)) << colour;
        EXPECT_EQ("", std::string(control.GetAnalyticTag(typed)._GetPtr())) << colour;
    }
    EXPECT_EQ(0, m_saveData.m_writes);
}

TEST_F(GadgetControlTest, GadgetSlotsTakeItemsAndEmptyOnNull)
{
    GadgetControl& control = Start();
    // A names slot 1 in its gadgetSlot but is accepted in slot 2: that field sorts the choices for
    // GetGadgetItemProp and does not limit where an item goes.
    EXPECT_TRUE(control.SetGadgetEquipped(2u, Vantle::AsciiString("A")));
    EXPECT_TRUE(control.SetGadgetEquipped(4u, Hash("C")));
    EXPECT_TRUE(control.IsGadgetEquipped(GadgetType::GADGET_FOCUS_FIRE));
    EXPECT_EQ(Hash("A"), m_saveData.m_gadgets[2]);
    // Passing null empties the slot and records hash 0, but the call still returns false.
    EXPECT_FALSE(control.SetGadgetEquipped(2u, _GamePropertyPtr<GadgetItemProperties>()));
    EXPECT_EQ(0u, m_saveData.m_gadgets[2]);
    EXPECT_EQ("", std::string(control.GetGadgetEquipped(2)._GetPtr()));
    EXPECT_TRUE(control.IsGadgetEquipped(GadgetType::GADGET_FOCUS_FIRE)) << "still in slot 4";
    // An unknown id acts like null: it returns false and also empties slot 4, which held the last
    // GADGET_FOCUS_FIRE.
    EXPECT_FALSE(control.SetGadgetEquipped(4u, Vantle::AsciiString("Unknown")));
    EXPECT_FALSE(control.IsGadgetEquipped(GadgetType::GADGET_FOCUS_FIRE));
    // Slot 1's choices in file order: A, C, D.
    EXPECT_EQ("D", std::string(control.GetGadgetItemProp(1, 2)->GetID()._GetPtr()));
    EXPECT_FALSE(control.GetGadgetItemProp(1, 3));
    EXPECT_EQ("B", std::string(control.GetGadgetItemProp(0, 0)->GetID()._GetPtr()));
    control.ClearGadgets();
    EXPECT_FALSE(control.IsGadgetEquipped(GadgetType::GADGET_ION_CANNON));
}

TEST_F(GadgetControlTest, ReEquippingTheSameWeaponRecordsWithoutRedrawing)
{
    GadgetControl& control = Start();
    int const changesAtStart = m_weaponChanges;
    // RedBlaster is already equipped as the default, which start-up does not save. The call
    // therefore leaves the listener alone but does write the record.
    EXPECT_TRUE(control.SetWeaponEquipped(SegmentColour::red, Vantle::AsciiString("RedBlaster"), true));
    EXPECT_EQ(changesAtStart, m_weaponChanges);
    EXPECT_EQ(Hash("RedBlaster"), m_saveData.m_weapons[SegmentColour::red]);
    // With the last argument false the weapon changes and the listener is called, but the record
    // keeps RedBlaster.
    EXPECT_TRUE(control.SetWeaponEquipped(SegmentColour::red, Vantle::AsciiString("RedScatter"), false));
    EXPECT_EQ(changesAtStart + 1, m_weaponChanges);
    EXPECT_EQ(Hash("RedBlaster"), m_saveData.m_weapons[SegmentColour::red]) << "not saved";
}

TEST_F(GadgetControlTest, WeaponsTheStoreSellsNeedOwnershipTheDefaultOrALoan)
{
    Sell("RedBlaster", 0);
    Sell("RedScatter", 0);
    Sell("BlueFrost", 1);
    std::set<std::string> loans;
    GadgetControl& control = Start();
    control.SetInventory(&m_inventory);
    // The query refers to the local set, so filling loans later changes the answer. The control
    // holding it is replaced further down, before the set goes out of scope.
    control.SetLoanQuery([&loans](Vantle::AsciiString const& id) { return loans.count(id._GetPtr()) != 0; });
    struct Case
    {
        SegmentColour::Colour colour;
        char const* weapon;
        bool loaned;
        bool equips;
    };
    // The rows build on each other. RedScatter is refused while neither owned nor lent, then
    // accepted on loan; RedBlaster is not owned but passes as the default; BlueFrost is owned; the
    // store does not sell BlueBeam.
    Case const cases[] = {
        {SegmentColour::red, "RedScatter", false, false},
        {SegmentColour::red, "RedScatter", true, true},
        {SegmentColour::red, "RedBlaster", false, true},
        {SegmentColour::blue, "BlueFrost", false, true},
        {SegmentColour::blue, "BlueBeam", false, true},
    };
    for (Case const& c : cases)
    {
        loans.clear();
        if (c.loaned)
        {
            loans.insert(c.weapon);
        }
        int const writes = m_saveData.m_writes;
        std::string const before = Weapon(c.colour);
        EXPECT_EQ(c.equips, control.SetWeaponEquipped(c.colour, Vantle::AsciiString(c.weapon), true)) << c.weapon;
        EXPECT_EQ(c.equips ? std::string(c.weapon) : before, Weapon(c.colour)) << c.weapon;
        EXPECT_EQ(writes + (c.equips ? 1 : 0), m_saveData.m_writes) << c.weapon;
    }
    // Gadget items the store sells need ownership as well; the slot keeps what it had.
    Sell("D", 0);
    Sell("A", 1);
    EXPECT_TRUE(control.SetGadgetEquipped(1u, Vantle::AsciiString("A")));
    // Unlike an unknown id, an item that is known but not owned leaves the slot as it was.
    EXPECT_FALSE(control.SetGadgetEquipped(1u, Vantle::AsciiString("D")));
    EXPECT_EQ("A", std::string(control.GetGadgetEquipped(1)._GetPtr()));
    EXPECT_EQ(Hash("A"), m_saveData.m_gadgets[1]);
    // A saved weapon whose loan ended gives way to the default at the next start.
    m_saveData.m_weapons[SegmentColour::red] = Hash("RedScatter");
    // This start has the inventory attached before InitWithTree and no loan query, so the saved
    // RedScatter fails the ownership rule. The colour goes to RedBlaster; a saved weapon missing
    // from the tree would leave it empty instead.
    m_control.reset(new GadgetControl());
    m_control->SetSaveData(&m_saveData);
    m_control->SetInventory(&m_inventory);
    _GamePropertyPtr<GadgetProperties> tree(new GadgetProperties());
    TiXmlDocument document;
    document.Parse(kTree);
    tree->Parse(document.RootElement());
    tree->SetupDefaults();
    m_control->InitWithTree(tree);
    EXPECT_EQ("RedBlaster", Weapon(SegmentColour::red));
}

TEST_F(GadgetControlTest, WeaponsAreNewUntilTheirHintWasShown)
{
    // BlueBeam's hint counts as shown, and RedBlaster and BlueFrost have none to show, which
    // leaves RedScatter as the one new weapon.
    m_saveData.m_hints.insert(Hash("hintBeam"));
    GadgetControl& control = Start();
    std::list<_GamePropertyPtr<WeaponItemProperties>> weapons;
    EXPECT_TRUE(control.GetNewWeapons(weapons));
    std::vector<std::string> ids;
    for (auto const& weapon : weapons)
    {
        ids.push_back(weapon->GetID()._GetPtr());
    }
    EXPECT_EQ(std::vector<std::string>{"RedScatter"}, ids);
}

} // namespace GadgetControlTestLocal
} // namespace
