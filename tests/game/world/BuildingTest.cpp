/*
 * Checks how buildings take damage, collapse, score and react to the robot, with the city fixture
 * standing in for the fight. Damage comes either from a small circle passed to TakeDamage or from
 * the robot's head, which is noticed during a step. A killed piece stays for a short collapse; its
 * removal then changes the pictures of its neighbours or, if it was the last, takes the building
 * with it. What the fight hears is read back from m_city: popups, score, released segments and the
 * scenario's kills.
 */
#include "CityTestSupport.h"
#include "WorldTestSupport.h"

#include "game/world/BuildingProperties.h"
#include "game/world/GameSave.h"
#include "game/world/WorldManager.h"

#include "game/base/LinkCheck.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace BuildingTestLocal
{
using CityTestSupport::CityFixture;

/// Something that hits: an entity whose only part is its circle.
class Hitter : public Entity
{
public:
    // The entity's shape pointer aims at this object's own member, so nothing has to be allocated
    // or freed.
    Hitter(_Vector2<float> const& centre, float radius) : m_circle(centre, radius) { m_collisionShape = &m_circle; }
    // This body runs before m_circle is destroyed and before the base destructor, so the base
    // never sees a pointer to a circle that is gone.
    ~Hitter() override { m_collisionShape = nullptr; }
    void Init(EntitySpawnInfo*) override {}
    void Destroy() override {}

private:
    Vantle::ColCircle m_circle;
};

// Adds a robot world and the robot's two builders to the city fixture, so a test can place a robot
// or hit a building by hand.
class BuildingTest : public CityFixture
{
protected:
    void SetUp() override
    {
        CityFixture::SetUp();
        // The instance is a member of this fixture, so the global pointer is good only until
        // TearDown clears it.
        SnakeWorld::SetInstance(&m_robotWorld);
        Add(new SnakeSegment::Builder());
        Add(new Snake::Builder());
    }

    void TearDown() override
    {
        // The base teardown goes first, while the robot world can still be reached; the pointer is
        // cleared after it.
        CityFixture::TearDown();
        SnakeWorld::SetInstance(nullptr);
    }

    void AddPropertyFiles() override
    {
        // The robot's files are added to those of the base fixture, under the same relative names
        // they have in the data folder.
        CityFixture::AddPropertyFiles();
        for (char const* name : {"properties/Snake.xml", "properties/SnakeSegment.xml"})
        {
            std::ifstream file(std::string(VANTLE_DATA_DIR) + "/" + name);
            std::stringstream text;
            text << file.rdbuf();
            AddFile(name, text.str());
        }
    }

    /// The fight's robot, the bundle's, its head at the point.
    Snake* PlaceRobot(_Vector2<float> const& head)
    {
        EntitySpawnInfo info;
        info.m_position = head;
        Snake* robot = static_cast<Snake*>(m_manager.Create(ENTITY_TYPE_SNAKE, &info));
        // The buildings find the robot through this link. A test that sets it back to null takes
        // the robot out of the fight without destroying the entity.
        m_city.m_links.m_robot = robot;
        return robot;
    }

    /// A scenario won by destroying its target buildings.
    static _GamePropertyPtr<ScenarioProperties> DestroyBuildingsScenario()
    {
        // The caller must hold the returned pointer for as long as the fight uses the scenario,
        // because Offer is given only the raw pointer.
        _GamePropertyPtr<ScenarioProperties> scenario(new ScenarioProperties());
        TiXmlDocument document;
        document.Parse(R"(<ScenarioProperties id="S"><ScenarioCompleteCondition id="completeCondition" value="SCENARIO_CONDITION_DESTROY_BUILDING"/></ScenarioProperties>)");
        scenario->Parse(document.RootElement());
        scenario->SetupDefaults();
        return scenario;
    }

    SnakeWorld m_robotWorld;

    /// Damage from a small circle at the point.
    float Hit(Building* building, _Vector2<float> const& at, float amount)
    {
        // The hitter lives for this one call. Its radius of 2 is small beside the 64 units between
        // piece centres, so a hit aimed at a centre stays clear of the next piece's centre.
        Hitter hitter(at, 2.0f);
        return building->TakeDamage(amount, &hitter);
    }

    // Gives an empty string when there is no sprite or no current animation, so a comparison fails
    // with a readable message instead of following a null pointer.
    static Vantle::AsciiString Animation(AnimatedSprite const* sprite)
    {
        SpriteAnimationProperties const* animation = sprite != nullptr ? sprite->GetCurrentAnimation() : nullptr;
        return animation != nullptr ? animation->GetID() : Vantle::AsciiString();
    }
};

// Piece centres of a building at the origin at scale 1 with 64-texel frames.
const _Vector2<float> kA(32.0f, -32.0f);
// A 64-unit piece has its centre 32 in from its edge, and the next column or row lies at 32 + 64 =
// 96. Going down lowers y, so B is right of A, C is below A and D is diagonal to it.
const _Vector2<float> kB(96.0f, -32.0f);
const _Vector2<float> kC(32.0f, -96.0f);
const _Vector2<float> kD(96.0f, -96.0f);

TEST_F(BuildingTest, PiecesStandFromTheUpperLeftCornerInATwoByTwoGrid)
{
    Building* tower = MakeBuilding("tower", _Vector2<float>(0.0f, 0.0f));
    ASSERT_NE(nullptr, tower);
    _Vector2<float> const expected[] = {kA, kB, kC, kD};
    for (int index = 0; index < Building::kPieceCount; ++index)
    {
        EXPECT_EQ(expected[index].x, tower->GetPiece(index).GetPosition().x);
        EXPECT_EQ(expected[index].y, tower->GetPiece(index).GetPosition().y);
    }
    // Four pieces with 4 life each make 16.
    EXPECT_EQ(16.0f, tower->GetHealth());
    EXPECT_EQ(64.0f, tower->GetCollisionCircle().GetPosition().x);
    // The circle is centred on the corner the four pieces share, and its radius is 64 * 1.2 =
    // 76.8.
    EXPECT_FLOAT_EQ(64.0f * 1.2f, tower->GetCollisionCircle().GetRadius());
    Building* house = MakeBuilding("house", _Vector2<float>(0.0f, 0.0f));
    // A house uses one of the four piece slots. The unused ones read as removed, so a loop over
    // all pieces has to test IsRemoved before it touches a sprite.
    EXPECT_TRUE(house->GetPiece(1).IsRemoved());
    EXPECT_EQ(-1, house->GetPiece(3).GetIndex());
    EXPECT_EQ(10.0f, house->GetHealth());
    EXPECT_EQ(16u, house->GetCollisionType());
}

TEST_F(BuildingTest, AShadowIsShadedOnlyBesideTheSolidPartOfItsRoof)
{
    // The roof hides its shadow under all of itself but its soft rim.
    for (char const* name : {"house", "tower"})
    {
        Building* building = MakeBuilding(name, _Vector2<float>(0.0f, 0.0f));
        ASSERT_NE(nullptr, building);
        // The hidden area is measured from the shadow's own position, so moving the building must
        // not spoil it. The second place would show an area kept in world coordinates.
        for (_Vector2<float> const& at : {_Vector2<float>(0.0f, 0.0f), _Vector2<float>(500.0f, 300.0f)})
        {
            building->SetPos(at);
            for (int index = 0; index < Building::kPieceCount; ++index)
            {
                Building::BuildingSection const& piece = building->GetPiece(index);
                if (piece.IsRemoved())
                {
                    // The empty slots of the house are passed over here, before the sprites are
                    // required to exist.
                    continue;
                }
                AnimatedSprite* roof = piece.GetSprite();
                AnimatedSprite* shadow = piece.GetShadowSprite();
                ASSERT_NE(nullptr, roof);
                ASSERT_NE(nullptr, shadow);
                // In the shadow's own frame, measured from its position.
                Vantle::VantleRectangleT<float> const& hidden = shadow->GetHiddenArea();
                float const x = roof->GetPos().x - shadow->GetPos().x;
                float const y = roof->GetPos().y - shadow->GetPos().y;
                // The rim is a fraction of the whole roof taken off each side. With a rim of 0.1,
                // a roof 64 wide would hide 64 * 0.4 = 25.6 to either side of its centre.
                float const halfWidth = roof->GetWidth() * (0.5f - Building::kRoofSoftRim);
                float const halfHeight = roof->GetHeight() * (0.5f - Building::kRoofSoftRim);
                EXPECT_FLOAT_EQ(x - halfWidth, hidden.left) << name;
                EXPECT_FLOAT_EQ(x + halfWidth, hidden.right) << name;
                EXPECT_FLOAT_EQ(y - halfHeight, hidden.top) << name;
                EXPECT_FLOAT_EQ(y + halfHeight, hidden.bottom) << name;
                // A rim of half the roof or more would give an empty or inverted area that could
                // still pass the four comparisons above.
                EXPECT_GT(halfWidth, 0.0f) << name;
            }
        }
    }
}

TEST_F(BuildingTest, TheDamageOverlayShowsInTwoStepsAndLifeZeroStillStands)
{
    Building* house = MakeBuilding("house", _Vector2<float>(0.0f, 0.0f));
    Building::BuildingSection& piece = house->GetPiece(0);
    AnimatedSprite* overlay = piece.GetDamageSprite();
    ASSERT_NE(nullptr, overlay);
    struct Step
    {
        float m_hit;
        float m_life;
        bool m_visible;
        char const* m_animation;
    };
    // The life goes 10 - 1 = 9, then 9 - 1.1 = 7.9, then 7.9 - 4 = 3.9. At 9 the overlay already
    // carries its first animation but stays hidden, so visibility and animation are checked
    // separately.
    Step const steps[] = {{1.0f, 9.0f, false, "Damage01"}, {1.1f, 7.9f, true, "Damage01"}, {4.0f, 3.9f, true, "Damage02"}};
    for (Step const& step : steps)
    {
        SCOPED_TRACE(step.m_life);
        EXPECT_FLOAT_EQ(step.m_hit, Hit(house, kA, step.m_hit));
        EXPECT_FLOAT_EQ(step.m_life, piece.GetLife());
        EXPECT_EQ(step.m_visible, overlay->IsVisible());
        EXPECT_STREQ(step.m_animation, Animation(overlay)._GetPtr());
    }
    // Exactly the life left: down to 0 and still standing; any more kills it.
    Hit(house, kA, piece.GetLife());
    EXPECT_EQ(0.0f, piece.GetLife());
    EXPECT_FALSE(piece.IsKilled());
    Hit(house, kA, 0.5f);
    EXPECT_TRUE(piece.IsKilled());
    // The extra 0.5 is not carried below zero: the health ends at 0, not at -0.5.
    EXPECT_EQ(0.0f, house->GetHealth());
}

TEST_F(BuildingTest, NegativeDamageHealsUpToTheMaximumAndAMissChangesNothing)
{
    Building* house = MakeBuilding("house", _Vector2<float>(0.0f, 0.0f));
    Hit(house, kA, 3.0f);
    // The first hit leaves 7 of 10, so only 3 of the 5 healed fit. TakeDamage returns what was
    // really applied, with its sign, not what was asked for.
    EXPECT_FLOAT_EQ(-3.0f, Hit(house, kA, -5.0f));
    EXPECT_EQ(10.0f, house->GetPiece(0).GetLife());
    // A hitter that touches no piece gets 0 back.
    EXPECT_EQ(0.0f, Hit(house, _Vector2<float>(500.0f, 500.0f), 5.0f));
    EXPECT_EQ(10.0f, house->GetHealth());
}

TEST_F(BuildingTest, DamageGoesToTheFirstPieceItTouches)
{
    Building* tower = MakeBuilding("tower", _Vector2<float>(0.0f, 0.0f));
    // Touches B and D.
    Hitter hitter(_Vector2<float>(110.0f, -64.0f), 5.0f);
    // The damage is dealt once and not shared out. B has the lower index and drops from 4 to 3, D
    // keeps its 4, and the total goes from 16 to 15.
    EXPECT_FLOAT_EQ(1.0f, tower->TakeDamage(1.0f, &hitter));
    EXPECT_FLOAT_EQ(3.0f, tower->GetPiece(1).GetLife());
    EXPECT_FLOAT_EQ(4.0f, tower->GetPiece(3).GetLife());
    EXPECT_FLOAT_EQ(15.0f, tower->GetHealth());
}

TEST_F(BuildingTest, TheRobotsHeadKillsAPieceAtOnceAndTheBuildingGoesAfterItsCollapse)
{
    Building* house = MakeBuilding("house", _Vector2<float>(0.0f, 0.0f));
    PlaceRobot(kA);
    // The head is noticed during the step and kills without going through the life, which is why
    // the piece is killed with its full 10 still there.
    Step(0.05f);
    Building::BuildingSection& piece = house->GetPiece(0);
    EXPECT_TRUE(piece.IsKilled());
    EXPECT_EQ(10.0f, piece.GetLife());
    // The popup and the score come with the kill and don't wait for the collapse.
    EXPECT_EQ(std::vector<int>{3}, m_city.m_popups);
    EXPECT_EQ(3u, m_city.Score());
    // The robot has gone: nothing runs the piece over again.
    m_city.m_links.m_robot = nullptr;
    // Killed and removed are separate states: the piece is dead but still stands while its
    // collapse runs.
    Step(0.06f);
    EXPECT_FALSE(piece.IsRemoved());
    EXPECT_FALSE(house->IsSetToDestroy());
    // The first update past 0.1 s removes the piece and, with it, the building.
    m_manager.Update(0.05f);
    EXPECT_TRUE(piece.IsRemoved());
    EXPECT_TRUE(house->IsSetToDestroy());
}

// A building tells the fight that handed itself to the buildings' builder, and nobody once the
// fight has taken itself back: a building swept away after the fight must not score for it.
TEST_F(BuildingTest, BuildingsTellOnlyTheFightHandedToTheirBuilder)
{
    _GamePropertyPtr<ScenarioProperties> const scenario = DestroyBuildingsScenario();
    m_city.Offer(scenario.Get(), 0);
    Building* before = MakeBuilding("missionBuilding", _Vector2<float>(0.0f, 0.0f));
    // The fight withdraws after the building was made but before it is hit. A building that held
    // on to the links from its creation would still score here.
    m_buildings->SetCityLinks(nullptr);
    Hit(before, kA, 20.0f);
    EXPECT_TRUE(before->GetPiece(0).IsKilled());
    // A step of 0.2 s is past the collapse time of 0.1 s, so the building falls even with no fight
    // to tell.
    Step(0.2f);
    EXPECT_TRUE(before->IsSetToDestroy());
    EXPECT_TRUE(m_city.m_popups.empty());
    EXPECT_EQ(0u, m_city.Score());
    EXPECT_EQ(0, m_city.m_scenario.GetObjectiveBuildingKills());

    // With the links back, new buildings report again, and one killed house piece brings 3 points.
    m_buildings->SetCityLinks(&m_city.m_links);
    Building* after = MakeBuilding("house", _Vector2<float>(0.0f, 0.0f));
    Hit(after, kA, 20.0f);
    EXPECT_EQ(std::vector<int>{3}, m_city.m_popups);
    EXPECT_EQ(3u, m_city.Score());
    // The fall of a target building counts for the fight's scenario.
    Building* target = MakeBuilding("missionBuilding", _Vector2<float>(1000.0f, 0.0f));
    // The building stands at x = 1000, so the centre of its first piece is at 1000 + 32 = 1032.
    Hit(target, _Vector2<float>(1000.0f + kA.x, kA.y), 20.0f);
    Step(0.2f);
    EXPECT_TRUE(target->IsSetToDestroy());
    EXPECT_EQ(1, m_city.m_scenario.GetObjectiveBuildingKills());
}

// A fight that lends its buildings no performer of their requests loses the drop: the missing
// link is reported by name, never skipped in silence.
TEST_F(BuildingTest, ARequestNoFightPerformsIsReported)
{
    // The record of skipped links is shared by the whole program, so it is emptied before the test
    // and again after it.
    LinkCheck::ClearSkipped();
    m_city.m_links.m_onRequest.Reset();
    Building* powerup = MakeBuilding("powerupBuilding", _Vector2<float>(0.0f, 0.0f));
    powerup->SetReplacement(MapSection::BUILDINGREPLACEMENT_POWERUP);
    Hit(powerup, kA, 5.0f);
    std::vector<std::string> const& skipped = LinkCheck::SkippedLinks();
    // The report is searched for among the entries, so other skipped links would not fail the
    // test.
    EXPECT_NE(skipped.end(), std::find(skipped.begin(), skipped.end(), "CityLinks.m_onRequest (kind 0)"));
    EXPECT_TRUE(m_city.m_segments.empty());
    LinkCheck::ClearSkipped();
}

TEST_F(BuildingTest, AFlyingRobotRunsOverNothing)
{
    Snake* robot = PlaceRobot(_Vector2<float>());
    robot->StartRampaging();
    ASSERT_TRUE(m_city.m_links.IsRobotFlying());
    // The house stands with its first piece under the falling robot's head.
    _Vector2<float> const head = robot->GetHead()->GetPos();
    // Taking kA off the head's position puts the centre of the first piece exactly on the head.
    Building* house = MakeBuilding("house", _Vector2<float>(head.x - kA.x, head.y - kA.y));
    // Proves that the head does touch the piece. Without this the test would also pass if the
    // house simply stood out of reach.
    ASSERT_TRUE(m_city.m_links.TestRobotHeadCollision(Vantle::ColCircle(head, 1.0f)));
    Step(0.05f);
    EXPECT_FALSE(house->GetPiece(0).IsKilled());
}

TEST_F(BuildingTest, TheRemainingPiecesShowWhichNeighboursAreGone)
{
    Building* tower = MakeBuilding("tower", _Vector2<float>(0.0f, 0.0f));
    // A tower piece has 4 life, so 5 kills A at once.
    Hit(tower, kA, 5.0f);
    Step(0.2f);
    ASSERT_TRUE(tower->GetPiece(0).IsRemoved());
    // With A gone, B has lost its neighbour to the left and C the one above, each with its own
    // picture. D met A only at a corner and stays idle.
    EXPECT_STREQ("pieceBDamage02", Animation(tower->GetPiece(1).GetSprite())._GetPtr());
    EXPECT_STREQ("pieceCDamage01", Animation(tower->GetPiece(2).GetSprite())._GetPtr());
    EXPECT_STREQ("pieceDIdle", Animation(tower->GetPiece(3).GetSprite())._GetPtr());
    Hit(tower, kD, 5.0f);
    Step(0.2f);
    // Once D is gone too, B and C have each lost both of their side neighbours and show the third
    // damage picture. The shadow has to follow the roof.
    EXPECT_STREQ("pieceBDamage03", Animation(tower->GetPiece(1).GetSprite())._GetPtr());
    EXPECT_STREQ("pieceCDamage03", Animation(tower->GetPiece(2).GetSprite())._GetPtr());
    EXPECT_STREQ("pieceCDamage03", Animation(tower->GetPiece(2).GetShadowSprite())._GetPtr());
    // Two pieces still stand, so the building stays.
    EXPECT_FALSE(tower->IsSetToDestroy());
}

TEST_F(BuildingTest, SpecialBuildingsReleaseAPowerupOrRetargetTheRobotForEveryPiece)
{
    // The robot's head is where the tower will stand, over the corner its four pieces share.
    Snake* robot = PlaceRobot(_Vector2<float>(64.0f, 2000.0f - 64.0f));
    Building* powerup = MakeBuilding("powerupBuilding", _Vector2<float>(0.0f, 0.0f));
    powerup->SetReplacement(MapSection::BUILDINGREPLACEMENT_POWERUP);
    Hit(powerup, kA, 5.0f);
    // The powerup is released by the hit itself, with no step in between, and at the centre of the
    // killed piece. The robot's rest is left at 0.
    ASSERT_EQ(std::vector<std::string>{"powerup"}, m_city.m_segments);
    EXPECT_EQ(kA.x, m_city.m_segmentPositions[0].x);
    EXPECT_EQ(0.0f, robot->GetTargetRest());
    Building* mission = MakeBuilding("missionBuilding", _Vector2<float>(1000.0f, 0.0f));
    mission->SetReplacement(MapSection::BUILDINGREPLACEMENT_MISSION);
    Hit(mission, _Vector2<float>(1000.0f + kA.x, kA.y), 5.0f);
    // The robot rests before it chooses its next target.
    EXPECT_LT(0.0f, robot->GetTargetRest());
    // The mission building makes the robot rest but releases nothing, so the count is still 1.
    EXPECT_EQ(1u, m_city.m_segments.size());
    Building* tower = MakeBuilding("tower", _Vector2<float>(0.0f, 2000.0f));
    tower->SetReplacement(MapSection::BUILDINGREPLACEMENT_POWERUP);
    Step(0.0f);
    // The tower's shared corner is at (64, 2000 - 64), where the robot's head is. One step of no
    // length kills all four pieces, and each releases its own powerup: 1 + 4 = 5.
    EXPECT_EQ(5u, m_city.m_segments.size());
}

TEST_F(BuildingTest, ThePieceScoreTakesTheContinentsModifierButThePopupDoesNot)
{
    WorldManager world;
    ASSERT_TRUE(world.InitWithWorld(WorldTestSupport::ParseWorld(R"(
<WorldProperties id="WorldProperties"><container id="Continents">
  <ContinentProperties id="North"><float id="Buildings score modifier" value="1.5"/>
    <CapitalProperties id="Capital"><int id="requiredThreatLevel" value="0"/></CapitalProperties>
    <container id="Non-Capitals"><NonCapitalProperties id="A"/></container>
  </ContinentProperties>
</container><container id="Missions">
  <MissionProperties id="M"><container id="Availability"><bool id="North" value="true"/></container></MissionProperties>
</container></WorldProperties>)")));
    // The modifier of 1.5 belongs to the continent, so a capital of that continent has to be
    // selected before it can apply.
    world.MapSetSelectedCapital(world.GetCapital(0), true);
    m_city.m_links.m_worldManager = &world;
    Building* house = MakeBuilding("house", _Vector2<float>(0.0f, 0.0f));
    Hit(house, kA, 20.0f);
    // A piece is worth 3, and 3 * 1.5 = 4.5 is scored as the whole number 5. The popup keeps the
    // plain 3.
    EXPECT_EQ(5u, m_city.Score());
    EXPECT_EQ(std::vector<int>{3}, m_city.m_popups);
}

TEST_F(BuildingTest, OnlyBuildingsNearTheCameraTakePartInCollisions)
{
    Building* near = MakeBuilding("house", _Vector2<float>(100.0f, 0.0f));
    Building* far = MakeBuilding("house", _Vector2<float>(800.0f, 0.0f));
    Step(0.0f);
    EXPECT_TRUE(near->IsInCollisionList());
    EXPECT_FALSE(far->IsInCollisionList());
    // The two houses change roles to show that the list is worked out again after a move, in both
    // directions. A house 600 along y takes part, while those at 800 and 900 along x do not.
    near->SetPos(_Vector2<float>(900.0f, 0.0f));
    far->SetPos(_Vector2<float>(0.0f, 600.0f));
    Step(0.0f);
    EXPECT_FALSE(near->IsInCollisionList());
    EXPECT_TRUE(far->IsInCollisionList());
    // The pieces move with the building: the first one is now at (32, 600 - 32 = 568).
    EXPECT_FLOAT_EQ(0.0f + kA.x, far->GetPiece(0).GetPosition().x);
    EXPECT_FLOAT_EQ(600.0f + kA.y, far->GetPiece(0).GetPosition().y);
}
} // namespace BuildingTestLocal
} // namespace
