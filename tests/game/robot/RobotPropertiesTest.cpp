/*
 * Checks how the robot's property blocks come out of XML: defaults for omitted keys, written
 * values for present ones, enumerations read by name, and the powerup draw that relies on those
 * values. Apart from the last test, each one hands a snippet to Load, which parses it into a fresh
 * root container, and then fetches a typed block by id through Child. Those blocks are plain
 * pointers that hold no reference, so they depend on the fixture's root and should not be used
 * after another Load. The last test skips this path and opens the bundle's own files as XML.
 */
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/SnakeProperties.h"
#include "game/robot/SnakeSegmentProperties.h"

#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
namespace RobotPropertiesTestLocal
{
class RobotPropertiesTest : public ::testing::Test
{
protected:
    // The manager is up before Load creates a container, the same order StartRobot uses for the
    // full robot environment.
    void SetUp() override { GamePropertyManager::Init(false, "base"); }
    void TearDown() override
    {
        // The fixture lets go of its root first, so it holds no container by the time the manager
        // is destroyed.
        m_root = _GamePropertyPtr<GamePropertyContainer>();
        GamePropertyManager::Destroy();
    }

    /// A container read from XML as a builder reads its property file.
    GamePropertyContainer& Load(char const* xml)
    {
        // A new root replaces the previous one, so a second Load in the same test starts from
        // nothing instead of merging.
        m_root = GamePropertyContainer::NewContainer(Vantle::AsciiString("root"));
        TiXmlDocument document;
        document.Parse(xml);
        // Text without a root element must not reach Parse, which would get a null element. The
        // container then stays without children and the test stops at its null check.
        if (document.RootElement() != nullptr)
        {
            m_root->Parse(document.RootElement());
        }
        // Runs after Parse, the same order ParseInto uses for the real files. Parsed values have
        // to survive this step; the tests with written keys depend on it.
        m_root->SetupDefaults();
        return *m_root;
    }

    // Gives null both for an id that is absent and for a child of another type. The inheritance
    // test has to come before the static_cast, because the cast itself checks nothing and would
    // hand back a wrongly typed block.
    template <typename T>
    T* Child(char const* id)
    {
        GameProperty* child = m_root->GetChild(id).Get();
        return child != nullptr && child->GetInheritsFrom(&T::TypeInfo) ? static_cast<T*>(child) : nullptr;
    }

    _GamePropertyPtr<GamePropertyContainer> m_root;
};

TEST_F(RobotPropertiesTest, ASnakeTemplateWithoutKeysTakesTheDefaults)
{
    // The element carries an id and no keys, so each number below is a default. The two zoom
    // blocks have defaults of their own, which is why phone and tablet are both sampled.
    Load(R"(<container id="Snake"><SnakeProperties id="Default"/></container>)");
    SnakeProperties* snake = Child<SnakeProperties>("Default");
    ASSERT_NE(nullptr, snake);
    EXPECT_EQ(3, snake->m_startingSegments);
    EXPECT_FLOAT_EQ(0.5f, snake->m_flyInTime);
    EXPECT_FLOAT_EQ(100.0f, snake->m_speed);
    EXPECT_FLOAT_EQ(1000.0f, snake->m_landingSpeed);
    EXPECT_FLOAT_EQ(360.0f, snake->m_maxTurnAngle);
    EXPECT_FLOAT_EQ(100.0f, snake->m_targetSuccessDistance);
    EXPECT_FLOAT_EQ(0.6f, snake->m_transformDelay);
    EXPECT_FLOAT_EQ(10.0f, snake->m_buildingTargetRest);
    EXPECT_FLOAT_EQ(0.5f, snake->m_phoneZoom.m_maxZoom);
    EXPECT_FLOAT_EQ(0.7f, snake->m_tabletZoom.m_minZoom);
    EXPECT_EQ(10, snake->m_phoneZoom.m_maxSegments);
    EXPECT_FLOAT_EQ(8.0f, snake->m_visual.m_spriteBodyScale);
}

TEST_F(RobotPropertiesTest, SnakeKeysWithSpacesAreMatchedAndOutOfRangeValuesKept)
{
    // Keys are matched with their spaces and their case as written here. The target distance of
    // 5000 and the speed of -20 must come back unchanged, which shows that reading does not clamp.
    Load(R"(<container id="Snake"><SnakeProperties id="Default">
        <float id="Max turn angle" value="90"/>
        <float id="Target success distance" value="5000"/>
        <float id="Building target rest" value="3"/>
        <float id="speed" value="-20"/>
        <container id="TabletZoom"><float id="Max Zoom" value="1.25"/><int id="Min Segments" value="4"/></container>
      </SnakeProperties></container>)");
    SnakeProperties* snake = Child<SnakeProperties>("Default");
    ASSERT_NE(nullptr, snake);
    EXPECT_FLOAT_EQ(90.0f, snake->m_maxTurnAngle);
    EXPECT_FLOAT_EQ(5000.0f, snake->m_targetSuccessDistance);
    EXPECT_FLOAT_EQ(3.0f, snake->m_buildingTargetRest);
    EXPECT_FLOAT_EQ(-20.0f, snake->m_speed);
    EXPECT_FLOAT_EQ(1.25f, snake->m_tabletZoom.m_maxZoom);
    EXPECT_EQ(4, snake->m_tabletZoom.m_minSegments);
    // Only the tablet's zoom block was written, so the phone's maximum must still be its default
    // of 0.5.
    EXPECT_FLOAT_EQ(0.5f, snake->m_phoneZoom.m_maxZoom);
}

TEST_F(RobotPropertiesTest, ASegmentTemplateWithoutKeysTakesTheDefaults)
{
    Load(R"(<container id="SnakeSegment"><SnakeSegmentProperties id="plain"/></container>)");
    SnakeSegmentProperties* segment = Child<SnakeSegmentProperties>("plain");
    ASSERT_NE(nullptr, segment);
    EXPECT_FLOAT_EQ(100.0f, segment->m_health);
    EXPECT_FLOAT_EQ(100.0f, segment->m_length);
    EXPECT_FLOAT_EQ(40.0f, segment->m_collisionExtents.y);
    EXPECT_EQ(SegmentPowerup::SEGMENTPOWERUP_NONE, segment->m_powerupEffect);
    EXPECT_EQ(SegmentUpgradeLevel::UPGRADE_LEVEL_1, segment->m_upgradeLevel);
    EXPECT_EQ(SegmentColour::red, segment->m_baseColour);
    EXPECT_EQ(Vantle::AsciiString("segmentExplosionFinal"), segment->m_deathExplosion);
    EXPECT_EQ(Vantle::AsciiString("segmentInsertion"), segment->m_soundCreated);
    EXPECT_FLOAT_EQ(8.0f, segment->m_visual.m_spriteBodyScale);
    EXPECT_FLOAT_EQ(1.5f, segment->m_visual.m_spriteBodyScaleUnattached);
    // The element's id doubles as the template name. MakeSegment asks the manager for a segment by
    // such a name, and ChainNames reads it back from the segment's properties.
    EXPECT_EQ(Vantle::AsciiString("plain"), segment->GetName());
}

TEST_F(RobotPropertiesTest, SegmentEnumerationsReadByNameAndUnknownNamesReadAsTheFirst)
{
    // The first template uses valid names, including the total marker as a level; the second uses
    // a level name that does not exist.
    Load(R"(<container id="SnakeSegment">
        <SnakeSegmentProperties id="total"><SegmentUpgradeLevel id="upgradeLevel" value="UPGRADE_LEVEL_TOTAL"/>
          <SegmentColour id="baseColour" value="purple"/>
          <SegmentPowerup id="powerupEffect" value="SEGMENTPOWERUP_BUTTON_NUKE"/>
          <float id="dyingExplosionInterval" value="10"/></SnakeSegmentProperties>
        <SnakeSegmentProperties id="odd"><SegmentUpgradeLevel id="upgradeLevel" value="LEVEL_NINE"/></SnakeSegmentProperties>
      </container>)");
    SnakeSegmentProperties* total = Child<SnakeSegmentProperties>("total");
    SnakeSegmentProperties* odd = Child<SnakeSegmentProperties>("odd");
    ASSERT_NE(nullptr, total);
    ASSERT_NE(nullptr, odd);
    // The total marker is accepted like an ordinary level and has the number 3, so code that
    // indexes by level has to expect it.
    EXPECT_EQ(3, static_cast<int>(total->m_upgradeLevel));
    EXPECT_EQ(SegmentColour::purple, total->m_baseColour);
    EXPECT_EQ(SegmentPowerup::SEGMENTPOWERUP_BUTTON_NUKE, total->m_powerupEffect);
    EXPECT_FLOAT_EQ(10.0f, total->m_dyingExplosionInterval);
    // An unknown name does not reject the template: the block was still created and its level
    // falls back to the first one.
    EXPECT_EQ(SegmentUpgradeLevel::UPGRADE_LEVEL_1, odd->m_upgradeLevel);
}

TEST_F(RobotPropertiesTest, PowerupBlockKeepsDefaultsForOmittedKeysAndReadsSubBlocks)
{
    Load(R"(<container id="root"><SegmentPowerupProperties id="powerups">
        <float id="moreArmorFactor" value="0.5"/>
        <container id="focusMove"><float id="focusRangeMultiplier" value="2"/></container>
        <container id="shieldMini"><float id="shieldStrength" value="50"/></container>
      </SegmentPowerupProperties></container>)");
    SegmentPowerupProperties* powerups = Child<SegmentPowerupProperties>("powerups");
    ASSERT_NE(nullptr, powerups);
    EXPECT_FLOAT_EQ(0.5f, powerups->m_moreArmorFactor);
    EXPECT_FLOAT_EQ(1.1f, powerups->m_moreRateOfFireFactor);
    // Sub-blocks that share a key stay separate. Writing 2 into focusMove leaves focusFire at 1.4,
    // and 50 in shieldMini leaves shieldPowerup at 200.
    EXPECT_FLOAT_EQ(2.0f, powerups->m_focusMove.m_focusRangeMultiplier);
    EXPECT_FLOAT_EQ(1.4f, powerups->m_focusFire.m_focusRangeMultiplier);
    EXPECT_FLOAT_EQ(50.0f, powerups->m_shieldMini.m_shieldStrength);
    EXPECT_FLOAT_EQ(200.0f, powerups->m_shieldPowerup.m_shieldStrength);
    EXPECT_EQ(Vantle::AsciiString("segmentExplosionFinal"), powerups->m_comboExplosion[2]);
    EXPECT_FLOAT_EQ(1200.0f, powerups->m_focusMoveMaxDist);
}

TEST_F(RobotPropertiesTest, WithoutAPremiumChanceEveryDrawGivesAPowerupAndNeverTheSameTwiceInARow)
{
    // A chance of 0 takes premium segments out of the draw, which leaves the three plain names
    // tested below.
    Load(R"(<container id="root"><SegmentPowerupProperties id="powerups">
        <container id="spawnProps"><float id="chanceSpawnPremium" value="0"/></container>
      </SegmentPowerupProperties></container>)");
    SegmentPowerupProperties* powerups = Child<SegmentPowerupProperties>("powerups");
    ASSERT_NE(nullptr, powerups);
    Vantle::AsciiString previous;
    // Thirty draws make 29 neighbouring pairs. Independent, even draws from three names would
    // avoid a repeat with a chance of (2/3)^29, about 8 in a million, so a missing no-repeat rule
    // would almost surely show.
    for (int draw = 0; draw < 30; ++draw)
    {
        Vantle::AsciiString const name = powerups->m_spawnProps.ChooseSegment();
        EXPECT_TRUE(name == Vantle::AsciiString("powerupShield") || name == Vantle::AsciiString("powerupRapidFire") ||
                    name == Vantle::AsciiString("powerupNuke"))
            << name._GetPtr();
        EXPECT_FALSE(name == previous) << draw;
        previous = name;
    }
}

TEST_F(RobotPropertiesTest, TheBundlesRobotFilesLoad)
{
    for (char const* file : {"Snake.xml", "SnakeSegment.xml", "powerupProperties.xml"})
    {
        // LoadFile fails for a missing file as well as for malformed XML. The keys inside are not
        // examined here.
        TiXmlDocument document((std::string(VANTLE_PROPERTIES_DIR) + "/" + file).c_str());
        EXPECT_TRUE(document.LoadFile()) << file;
    }
}
} // namespace RobotPropertiesTestLocal
} // namespace
