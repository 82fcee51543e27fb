/*
 * Guards the names and numbers that templates and builders rely on: entity type strings, segment
 * colour groups and the enumerations registered with the property system. The name and colour
 * tests read constants and need no setup. The enumeration tests run on a fixture that starts the
 * property manager, since they create properties by type name and look up their definitions.
 */
#include "game/entities/EntityTypes.h"

#include "properties/GamePropertyEnum.h"
#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
namespace EntityTypesTestLocal
{
class EntityTypesTest : public ::testing::Test
{
protected:
    void SetUp() override { GamePropertyManager::Init(false, "base"); }
    void TearDown() override { GamePropertyManager::Destroy(); }
};

TEST(EntityTypeNamesTest, TypeNamesAndPowerupTemplates)
{
    // These strings are matched by content when an entity is created by type, so a renamed
    // constant would no longer find its builder.
    EXPECT_STREQ("AnimatedSprite", ENTITY_TYPE_SPRITE._GetPtr());
    EXPECT_STREQ("Projectile", ENTITY_TYPE_PROJECTILE._GetPtr());
    EXPECT_STREQ("Enemy", ENTITY_TYPE_ENEMY._GetPtr());
    EXPECT_STREQ("SnakeSegment", ENTITY_TYPE_SEGMENT._GetPtr());
    EXPECT_STREQ("Explosion", ENTITY_TYPE_EXPLOSION._GetPtr());
    EXPECT_STREQ("Drone", ENTITY_TYPE_DRONE._GetPtr());
    EXPECT_STREQ("Building", ENTITY_TYPE_BUILDING._GetPtr());
    EXPECT_STREQ("Snake", ENTITY_TYPE_SNAKE._GetPtr());
    EXPECT_STREQ("MechLand", EXPLOSION_MECH_LANDING._GetPtr());
    EXPECT_STREQ("powerupShield", SEGMENT_POWERUPS[0]._GetPtr());
    EXPECT_STREQ("powerupRapidFire", SEGMENT_POWERUPS[1]._GetPtr());
    EXPECT_STREQ("powerupNuke", SEGMENT_POWERUPS[2]._GetPtr());
}

TEST(EntityTypeNamesTest, OnlyRedYellowAndBlueArePrimary)
{
    using namespace SegmentColour;
    // Makes the bare name Colour mean this enumeration here, whatever other Colour the headers
    // bring in.
    typedef SegmentColour::Colour Colour;
    Colour const primary[] = {red, yellow, blue};
    // Besides the mixed colours, this covers the values that are not colours at all, such as head,
    // tail and the powerups.
    Colour const others[] = {orange, green, purple, head, tail, powerupNuke, powerupRapidFire, powerupShield, RESOURCE};
    for (Colour colour : primary)
    {
        EXPECT_TRUE(IsPrimaryColour(colour)) << colour;
    }
    for (Colour colour : others)
    {
        EXPECT_FALSE(IsPrimaryColour(colour)) << colour;
    }
}

TEST_F(EntityTypesTest, EnumerationsAreRegisteredWithTheirFirstValueAsZero)
{
    struct Case
    {
        char const* m_typeName;
        char const* m_zeroName;
        // How many values the definition holds; adding an enumerator means updating this number.
        int m_count;
    };
    Case const cases[] = {
        {"ProjectileTravel", "TRAVEL_SIMPLE", 7},
        {"GunTargeting", "TARGETING_POINT_AT", 4},
        {"SegmentInsertion", "INSERTION_AUTO", 2},
    };
    for (Case const& each : cases)
    {
        _GamePropertyPtr<GameProperty> property = GamePropertyManager::GetInstance()->CreateGamePropertyOfType(each.m_typeName);
        ASSERT_TRUE(property) << each.m_typeName;
        // Nothing has been assigned yet, so the text is the name that belongs to value zero.
        EXPECT_STREQ(each.m_zeroName, property->GetValueAsString()._GetPtr());
        EnumDefinition const* definition = FindEnumDefinition(Vantle::AsciiString(each.m_typeName));
        ASSERT_NE(nullptr, definition) << each.m_typeName;
        EXPECT_EQ(each.m_count, definition->GetCount());
    }
    // Looks the value up by name, which ties the registered text to the C++ enumerator and not
    // just to a position in the list.
    EXPECT_EQ(ProjectileTravel::TRAVEL_INSTANT, FindEnumDefinition(Vantle::AsciiString("ProjectileTravel"))
                                                    ->GetValue(Vantle::AsciiString("TRAVEL_INSTANT")));
}

TEST_F(EntityTypesTest, GunTargetingTravelsByNameInXml)
{
    GamePropertyEnum<GunTargeting::GunTargeting> written;
    written.SetID("targeting");
    written.m_value = GunTargeting::TARGETING_FIXED_FORWARD;
    TiXmlElement element("GunTargeting");
    written.Write(&element);
    // The attribute holds the name, not the number, so reordering the enumeration would not change
    // the meaning of existing files.
    EXPECT_STREQ("TARGETING_FIXED_FORWARD", element.Attribute("value"));
    // A second property, so the value checked below can only have come from the XML.
    GamePropertyEnum<GunTargeting::GunTargeting> read;
    read.Parse(&element);
    // Compares the raw number as well: the name has to come back as 2.
    EXPECT_EQ(2, static_cast<int>(read.m_value));
}
} // namespace EntityTypesTestLocal
} // namespace
