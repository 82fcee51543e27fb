/*
 * Checks that a gadget property tree built from XML text has the expected child keys, defaults and
 * values, and that the C++ members bound to those keys agree with them. The fixture brings up the
 * property manager, Load parses a string and then fills in defaults, and the tests inspect the
 * tree both as properties, by dotted path or child order, and as plain members. Two tests leave
 * the tree aside and exercise the gadget enum alone, through its name table and its binary form.
 * The order is fixed: manager first, then parse, then defaults, and the tree is released before
 * the manager is destroyed.
 */
#include "game/store/GadgetItemProperties.h"
#include "game/store/GadgetProperties.h"
#include "game/store/GadgetType.h"
#include "game/store/WeaponItemProperties.h"

#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "game/base/GamePropertyTexture.h"
#include "properties/GamePropertyEnum.h"
#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace
{
namespace GadgetPropertiesTestLocal
{
class GadgetPropertiesTest : public ::testing::Test
{
protected:
    // The manager must exist before the test body runs, since tests build property trees and ask
    // GetInstance for a property by its type name.
    void SetUp() override { GamePropertyManager::Init(false, "base"); }
    void TearDown() override
    {
        // Drops the fixture's reference while the manager still exists. gtest destroys the fixture
        // object only after TearDown, so without this line the tree would outlive the manager.
        m_properties = _GamePropertyPtr<GadgetProperties>();
        GamePropertyManager::Destroy();
    }

    /// The tree as the game reads it: the file's content merged in, then the code's keys.
    GadgetProperties& Load(char const* xml)
    {
        // Each call starts from a new tree and lets go of the previous one, so references and item
        // pointers taken from an earlier Load must not be used afterwards.
        m_properties = _GamePropertyPtr<GadgetProperties>(new GadgetProperties());
        TiXmlDocument document;
        document.Parse(xml);
        // Text without a root element skips the parse, and the tree then holds nothing but
        // defaults.
        if (document.RootElement() != nullptr)
        {
            m_properties->Parse(document.RootElement());
        }
        // Defaults come second so that they fill gaps without overriding the file: with kFile,
        // buySegmentPriceMult stays 3 although its default is 2, while buyRetryPrice, which the
        // file omits, becomes 15000000.
        m_properties->SetupDefaults();
        return *m_properties;
    }

    // Returns the ids in child order, which lets a test compare names and positions in one step. A
    // null container gives an empty list, so the comparison fails instead of crashing.
    static std::vector<std::string> ChildIds(GamePropertyContainer* container)
    {
        std::vector<std::string> ids;
        for (int index = 0; container != nullptr && index < container->GetSize(); ++index)
        {
            ids.push_back(container->GetChild(index)->GetID()._GetPtr());
        }
        return ids;
    }

    // Resolves a dotted path such as "IntroScreen.buyRetryPrice" from the given root. A path that
    // leads nowhere yields a marker that matches no expected value, so the failure message shows
    // which key is absent.
    static std::string Text(GameProperty* root, char const* path)
    {
        _GamePropertyPtr<GameProperty> const& child = root->GetChild(path);
        return child ? child->GetValueAsString()._GetPtr() : std::string("<missing>");
    }

    // Keeps the tree alive for as long as the test uses the reference that Load returned.
    _GamePropertyPtr<GadgetProperties> m_properties;
};

// Plain and Blaster carry no keys, so whatever they report comes from the defaults. The level 2
// constant stands before the level 2 factor, the reverse of the declared order, which makes
// reordering visible.
char const* const kFile = R"(
<GadgetProperties id="GadgetProperties">
  <container id="Gadgets">
    <GadgetItemProperties id="FocusFire">
      <string id="title" value="gadget_focus_title"/>
      <GadgetType id="gadget" value="GADGET_FOCUS_FIRE"/>
      <int id="gadgetSlot" value="3"/>
    </GadgetItemProperties>
    <GadgetItemProperties id="Plain"/>
  </container>
  <container id="Weapons">
    <WeaponItemProperties id="Vulcan">
      <vector2 id="shopTexUVPos" value="0.25,0.5"/>
      <SegmentColour id="colour" value="blue"/>
      <SegmentPowerup id="powerup" value="SEGMENTPOWERUP_HEAL"/>
      <string id="updateVersionHint" value="hintVulcan"/>
    </WeaponItemProperties>
    <WeaponItemProperties id="Blaster"/>
  </container>
  <container id="IntroScreen">
    <int id="buySegmentPriceMult" value="3"/>
    <float id="repairAllEffectTimePerSeg" value="0.25"/>
  </container>
  <int id="Upgrade2HealthBonusConstant" value="40"/>
  <float id="Upgrade2HealthBonusFactor" value="0.5"/>
</GadgetProperties>)";

// For the sampled entries the position in the table equals the numeric value, so 16 and
// GADGET_FOCUS_FIRE lead to each other in both directions. GADGET_TOTAL is itself an entry, at 29,
// which is why the count is 30 and not 29.
TEST_F(GadgetPropertiesTest, GadgetTypeNamesEveryGadgetInOrderAndUnknownNamesReadAsNone)
{
    EnumDefinition const* definition = FindEnumDefinition("GadgetType");
    ASSERT_NE(nullptr, definition);
    // Stops the test here on a shorter table, because the cases below index up to 29.
    ASSERT_EQ(30, definition->GetCount());
    struct Case
    {
        int m_index;
        char const* m_name;
    };
    Case const cases[] = {{0, "GADGET_NONE"},         {1, "GADGET_REARRANGE"},      {7, "GADGET_QUICK_TIERS_ALL_LEVELS"},
                          {16, "GADGET_FOCUS_FIRE"},  {28, "GADGET_REFLECTIVE_ARMOUR"}, {29, "GADGET_TOTAL"}};
    for (Case const& entry : cases)
    {
        EXPECT_STREQ(entry.m_name, definition->GetNameAtIndex(entry.m_index)._GetPtr());
        EXPECT_EQ(entry.m_index, definition->GetValue(Vantle::AsciiString(entry.m_name)));
    }
    _GamePropertyPtr<GameProperty> property = GamePropertyManager::GetInstance()->CreateGamePropertyOfType("GadgetType");
    ASSERT_TRUE(property);
    EXPECT_STREQ("GADGET_NONE", property->GetValueAsString()._GetPtr());
    property->SetValueFromString("GADGET_ION_CANNON");
    EXPECT_STREQ("GADGET_ION_CANNON", property->GetValueAsString()._GetPtr());
    // Names are matched with case. A name that does not match resets the value to GADGET_NONE; it
    // does not leave the GADGET_ION_CANNON set just above.
    property->SetValueFromString("gadget_ion_cannon");
    EXPECT_STREQ("GADGET_NONE", property->GetValueAsString()._GetPtr());
    std::vector<Vantle::AsciiString> choices;
    // StringValues returns a callable, which is then given the vector to fill and the property it
    // is asked about. It yields as many choices as the definition has entries, in the same
    // numbering.
    property->StringValues()(choices, property.Get());
    ASSERT_EQ(30u, choices.size());
    EXPECT_STREQ("GADGET_MINI_SHIELDS", choices[12]._GetPtr());
}

// The written bytes contain the enumerator's name as text, so renaming an enumerator changes the
// stored data.
TEST_F(GadgetPropertiesTest, BinaryFormStoresTheGadgetByName)
{
    struct Case
    {
        GadgetType::GadgetType m_gadget;
        char const* m_name;
    };
    Case const cases[] = {{GadgetType::GADGET_NONE, "GADGET_NONE"},
                          {GadgetType::GADGET_PERCUSSIVE_ROAR, "GADGET_PERCUSSIVE_ROAR"}};
    for (Case const& entry : cases)
    {
        GamePropertyEnum<GadgetType::GadgetType> written;
        written.SetID("gadget");
        written.m_value = entry.m_gadget;
        // The reader below uses the same byte order; the two must be changed together.
        Vantle::DataStreamWriter writer(64, Vantle::Endian::ENDIANNESS_LITTLE);
        written.Write(writer);
        // Built with an explicit length, so zero bytes in the binary data do not cut the search
        // short.
        std::string const bytes(reinterpret_cast<char const*>(writer.GetData()), writer.GetSize());
        EXPECT_NE(std::string::npos, bytes.find(entry.m_name)) << entry.m_name;

        GamePropertyEnum<GadgetType::GadgetType> read;
        // Starts from a gadget that neither case uses. A Parse that left the value alone would
        // otherwise go unnoticed, above all for GADGET_NONE.
        read.m_value = GadgetType::GADGET_MORE_SPEED;
        Vantle::DataStreamReader reader(writer.GetData(), writer.GetSize(), Vantle::Endian::ENDIANNESS_LITTLE);
        read.Parse(reader);
        EXPECT_EQ(entry.m_gadget, read.m_value) << entry.m_name;
    }
}

TEST_F(GadgetPropertiesTest, EmptyFileGivesEveryKeyItsDefault)
{
    GadgetProperties& properties = Load("<GadgetProperties id=\"GadgetProperties\"/>");
    EXPECT_STREQ("GadgetProperties", properties.GetID()._GetPtr());
    EXPECT_STREQ("properties/GadgetProperties.xml", properties.GetSaveXmlPath()._GetPtr());
    // Three containers come first, then the factors, constants and prices for levels 1 to 4. Level
    // 0 has no key of its own, and later tests depend on these positions.
    EXPECT_EQ((std::vector<std::string>{"Gadgets", "Weapons", "IntroScreen", "Upgrade1HealthBonusFactor",
                                        "Upgrade2HealthBonusFactor", "Upgrade3HealthBonusFactor",
                                        "Upgrade4HealthBonusFactor", "Upgrade1HealthBonusConstant",
                                        "Upgrade2HealthBonusConstant", "Upgrade3HealthBonusConstant",
                                        "Upgrade4HealthBonusConstant", "Upgrade1HealthPrice", "Upgrade2HealthPrice",
                                        "Upgrade3HealthPrice", "Upgrade4HealthPrice"}),
              ChildIds(&properties));
    struct Case
    {
        char const* m_path;
        char const* m_text;
    };
    // Whole-number floats print without a fraction, so the scroll speed of 100.0 is expected as
    // "100".
    Case const cases[] = {
        {"IntroScreen.buySegmentPrice", "5000000"},   {"IntroScreen.buySegmentPriceMult", "2"},
        {"IntroScreen.buyPowerupPrice", "10000000"},  {"IntroScreen.buyPowerupPriceMult", "10"},
        {"IntroScreen.buyRepairPrice", "40000000"},   {"IntroScreen.buyRearrangePrice", "80000000"},
        {"IntroScreen.buyRetryPrice", "15000000"},    {"IntroScreen.buyRestoreIntegrityPrice", "5"},
        {"IntroScreen.screenScrollSpeed", "100"},     {"IntroScreen.repairAllEffectTimePerSeg", "0.6"},
        {"IntroScreen.repairAllEffectTimeExponent", "2"},
        {"IntroScreen.repairAllEffectDelayFinalSplosion", "1"},
        {"IntroScreen.repairAllEffectDelayStart", "1"}, {"Upgrade1HealthBonusFactor", "0"},
        {"Upgrade4HealthBonusConstant", "0"},         {"Upgrade1HealthPrice", "10"},
        {"Upgrade2HealthPrice", "20"},                {"Upgrade3HealthPrice", "50"},
        {"Upgrade4HealthPrice", "90"},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(entry.m_text, Text(&properties, entry.m_path)) << entry.m_path;
    }
    // The same defaults are read again through the members, which shows that creating a key also
    // sets the member bound to it.
    GadgetProperties::IntroProperties const& intro = properties.m_introProperties;
    EXPECT_EQ(2, intro.m_buySegmentPriceMult);
    EXPECT_EQ(10, intro.m_buyPowerupPriceMult);
    EXPECT_FLOAT_EQ(100.0f, intro.m_screenScrollSpeed);
    EXPECT_FLOAT_EQ(0.6f, intro.m_repairAllEffectTimePerSeg);
    // Indexed by level, with level 0 first. It has five entries, so kArmourLevelCount must not
    // exceed five unless this table grows too.
    int const prices[] = {0, 10, 20, 50, 90};
    for (int level = 0; level < GadgetProperties::kArmourLevelCount; ++level)
    {
        // Level 0 is the neutral level: factor 1, constant 0 and price 0, without any key behind
        // it. The other levels default to factor 0.
        EXPECT_FLOAT_EQ(level == 0 ? 1.0f : 0.0f, properties.m_healthBonusFactor[level]) << level;
        EXPECT_EQ(0, properties.m_healthBonusConstant[level]) << level;
        EXPECT_EQ(prices[level], properties.m_healthPrice[level]) << level;
    }
}

TEST_F(GadgetPropertiesTest, FileValuesReachTheMembersAndLevelZeroStaysFixed)
{
    GadgetProperties& properties = Load(kFile);
    EXPECT_EQ(3, properties.m_introProperties.m_buySegmentPriceMult);
    EXPECT_FLOAT_EQ(0.25f, properties.m_introProperties.m_repairAllEffectTimePerSeg);
    // The file has an IntroScreen container but no retry price in it, so a partly filled container
    // still receives its missing keys.
    EXPECT_EQ(15000000, properties.m_introProperties.m_buyRetryPrice);
    struct Case
    {
        int m_level;
        float m_factor;
        int m_constant;
    };
    // Only level 2 is set in the file. Its neighbours are checked as well, so a value stored one
    // level too high or too low would be caught.
    Case const cases[] = {{0, 1.0f, 0}, {1, 0.0f, 0}, {2, 0.5f, 40}, {3, 0.0f, 0}};
    for (Case const& entry : cases)
    {
        EXPECT_FLOAT_EQ(entry.m_factor, properties.m_healthBonusFactor[entry.m_level]) << entry.m_level;
        EXPECT_EQ(entry.m_constant, properties.m_healthBonusConstant[entry.m_level]) << entry.m_level;
    }
    // Keys the file gave out of order take their declared places.
    std::vector<std::string> const ids = ChildIds(&properties);
    ASSERT_GE(ids.size(), 11u);
    // Three containers and the level 1 factor come before it, giving index 4. The constants start
    // at index 7, so the level 2 constant is at 8.
    EXPECT_EQ("Upgrade2HealthBonusFactor", ids[4]);
    EXPECT_EQ("Upgrade2HealthBonusConstant", ids[8]);
}

TEST_F(GadgetPropertiesTest, ItemsKeepFileOrderAndMissingKeysTakeTheirDefaults)
{
    GadgetProperties& properties = Load(kFile);
    ASSERT_TRUE(properties.m_gadgets);
    ASSERT_TRUE(properties.m_weapons);
    EXPECT_STREQ("GadgetItemProperties", properties.m_gadgets->CreatesChildrenOfType()._GetPtr());
    EXPECT_STREQ("WeaponItemProperties", properties.m_weapons->CreatesChildrenOfType()._GetPtr());
    EXPECT_EQ((std::vector<std::string>{"FocusFire", "Plain"}), ChildIds(properties.m_gadgets.Get()));

    struct GadgetCase
    {
        int m_index;
        GadgetType::GadgetType m_gadget;
        GadgetSlotType m_slot;
        char const* m_title;
    };
    // The second row is the item without keys: its title reads "String", its gadget is GADGET_NONE
    // and its slot is 0.
    GadgetCase const gadgets[] = {{0, GadgetType::GADGET_FOCUS_FIRE, 3, "gadget_focus_title"},
                                  {1, GadgetType::GADGET_NONE, 0, "String"}};
    for (GadgetCase const& entry : gadgets)
    {
        // TryCastTo compares run-time type information and gives null for a property of another
        // type, so the static_cast is followed by a null check before use.
        auto* item = static_cast<GadgetItemProperties*>(GameProperty::TryCastTo(
            properties.m_gadgets->GetChild(entry.m_index).Get(), &GadgetItemProperties::TypeInfo));
        ASSERT_NE(nullptr, item) << entry.m_index;
        EXPECT_EQ(entry.m_gadget, item->m_gadget) << entry.m_index;
        EXPECT_EQ(entry.m_slot, item->m_gadgetSlot) << entry.m_index;
        EXPECT_STREQ(entry.m_title, item->m_title._GetPtr()) << entry.m_index;
        EXPECT_STREQ("String", item->m_description._GetPtr()) << entry.m_index;
        EXPECT_STREQ("String", item->m_analyticTag._GetPtr()) << entry.m_index;
        // Neither item names an icon, yet the texture reference is set after defaults.
        EXPECT_TRUE(item->m_shopIconTex) << entry.m_index;
        // FocusFire supplies just title, gadget and gadgetSlot. They end up at positions 0, 6 and
        // 7, with the created keys placed between them.
        EXPECT_EQ((std::vector<std::string>{"title", "description", "analyticTag", "shopTexUVPos", "shopTexUVSize",
                                            "shopIconTex", "gadget", "gadgetSlot"}),
                  ChildIds(item))
            << entry.m_index;
    }

    EXPECT_EQ((std::vector<std::string>{"Vulcan", "Blaster"}), ChildIds(properties.m_weapons.Get()));
    struct WeaponCase
    {
        int m_index;
        SegmentColour::Colour m_colour;
        SegmentPowerup::SegmentPowerup m_powerup;
        char const* m_hint;
        float m_uvX;
    };
    WeaponCase const weapons[] = {{0, SegmentColour::blue, SegmentPowerup::SEGMENTPOWERUP_HEAL, "hintVulcan", 0.25f},
                                  {1, SegmentColour::red, SegmentPowerup::SEGMENTPOWERUP_NONE, "", 0.0f}};
    for (WeaponCase const& entry : weapons)
    {
        auto* weapon = static_cast<WeaponItemProperties*>(GameProperty::TryCastTo(
            properties.m_weapons->GetChild(entry.m_index).Get(), &WeaponItemProperties::TypeInfo));
        ASSERT_NE(nullptr, weapon) << entry.m_index;
        // A cast to the base type succeeds too, so type checks follow inheritance and are not
        // limited to the exact type.
        EXPECT_NE(nullptr, GameProperty::TryCastTo(weapon, &BaseItemProperties::TypeInfo));
        EXPECT_EQ(entry.m_colour, weapon->m_colour) << entry.m_index;
        EXPECT_EQ(entry.m_powerup, weapon->m_powerup) << entry.m_index;
        EXPECT_STREQ(entry.m_hint, weapon->m_updateVersionHint._GetPtr()) << entry.m_index;
        EXPECT_STREQ("weaponStats", weapon->m_stats._GetPtr()) << entry.m_index;
        // Vulcan's text "0.25,0.5" gives x = 0.25. The size is missing from both weapons and
        // defaults to 1.
        EXPECT_FLOAT_EQ(entry.m_uvX, weapon->m_shopTexUVPos.x) << entry.m_index;
        EXPECT_FLOAT_EQ(1.0f, weapon->m_shopTexUVSize.x) << entry.m_index;
    }
}

// A key keeps its declared type whatever the file says: the slot arrives as a string and the level
// 3 price as a float, and both are read as integers, 5 and 70.
TEST_F(GadgetPropertiesTest, KeysOfAnotherTypeAreConvertedAndEditsReachTheMembers)
{
    GadgetProperties& properties = Load(R"(
<GadgetProperties id="GadgetProperties">
  <container id="Gadgets">
    <GadgetItemProperties id="Nav">
      <string id="gadgetSlot" value="5"/>
    </GadgetItemProperties>
  </container>
  <float id="Upgrade3HealthPrice" value="70"/>
</GadgetProperties>)");
    ASSERT_TRUE(properties.m_gadgets);
    auto* item = static_cast<GadgetItemProperties*>(
        GameProperty::TryCastTo(properties.m_gadgets->GetChild(0).Get(), &GadgetItemProperties::TypeInfo));
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(5, item->m_gadgetSlot);
    EXPECT_EQ(70, properties.m_healthPrice[3]);

    struct Case
    {
        GameProperty* m_root;
        char const* m_path;
        char const* m_text;
    };
    // Each edit goes in through a property found by path and is later read from the plain member,
    // so the test passes only if the two stay linked after loading.
    Case const edits[] = {{item, "gadgetSlot", "6"},
                          {item, "gadget", "GADGET_MAGNET_TAIL"},
                          {&properties, "Upgrade4HealthBonusFactor", "0.75"},
                          {&properties, "IntroScreen.buyPowerupPriceMult", "7"}};
    for (Case const& entry : edits)
    {
        _GamePropertyPtr<GameProperty> const& child = entry.m_root->GetChild(entry.m_path);
        ASSERT_TRUE(child) << entry.m_path;
        child->SetValueFromString(Vantle::AsciiString(entry.m_text));
    }
    EXPECT_EQ(6, item->m_gadgetSlot);
    EXPECT_EQ(GadgetType::GADGET_MAGNET_TAIL, item->m_gadget);
    EXPECT_FLOAT_EQ(0.75f, properties.m_healthBonusFactor[4]);
    EXPECT_EQ(7, properties.m_introProperties.m_buyPowerupPriceMult);
}
} // namespace GadgetPropertiesTestLocal
} // namespace
