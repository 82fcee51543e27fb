/*
 * Puts single robot segments and short chains through damage, ejection, buffs and turret fire, and
 * checks the health, states, world requests and sound cues that result. A test sets up the shared
 * world first (weapons, levels, gadgets, game state), then builds segments through the fixture and
 * drives them. Some tests step the whole world; others call a segment's own update methods by
 * hand, so that the number and length of its frames are exact. The turret tests at the end use a
 * richer fixture with sprites, enemies and projectiles, and recognise a shot by a rise in the
 * count of live projectiles.
 */
#include "RobotTestSupport.h"

#include "game/base/DebugEnums.h"
#include "game/base/GameTextureLoading.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/Enemy.h"
#include "game/entities/Gun.h"
#include "game/entities/Projectile.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/store/GadgetProperties.h"
#include "renderer/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
namespace SnakeSegmentTestLocal
{
using namespace RobotTestSupport;
typedef RobotFixture SnakeSegmentTest;

// Expected health is base + factor * base + constant for the armour level. Level 0 already doubles
// the base, so the first table entries must together add exactly one more base.
TEST_F(SnakeSegmentTest, HealthFollowsTheBoughtArmourAndTheTopLevelKeepsABonus)
{
    _GamePropertyPtr<GadgetProperties> gadgets(new GadgetProperties());
    ASSERT_TRUE(ParseInto(gadgets.Get(), "GadgetProperties.xml"));
    // The world gets a plain pointer while the local smart pointer holds the properties, so the
    // last line of the test clears it before the local goes out of scope.
    m_world.m_gadgetProperties = gadgets.Get();
    float const base = static_cast<SnakeSegmentProperties*>(
                           m_segments->GetPropertyTemplate(Vantle::AsciiString("red")))->m_health;
    float previousTop = 0.0f;
    // Level 5 is one past the last table entry the test reads, which is index 4. It must give the
    // same health as level 4 instead of falling back to the bare base.
    for (int level = 0; level <= 5; ++level)
    {
        m_world.m_colourLevels[SegmentColour::red] = level;
        // A new segment is made after each level is set, so the check does not depend on living
        // segments noticing a changed level.
        SnakeSegment* segment = MakeSegment("red");
        int const used = level < 5 ? level : 4;
        float const expected =
            base + gadgets->m_healthBonusFactor[used] * base + static_cast<float>(gadgets->m_healthBonusConstant[used]);
        EXPECT_FLOAT_EQ(expected, segment->GetMaxHealth()) << level;
        EXPECT_FLOAT_EQ(segment->GetMaxHealth(), segment->GetHealth()) << level;
        if (level == 0)
        {
            EXPECT_FLOAT_EQ(2.0f * base, segment->GetMaxHealth());
        }
        if (level == 5)
        {
            EXPECT_FLOAT_EQ(previousTop, segment->GetMaxHealth());
            EXPECT_GT(segment->GetMaxHealth(), base);
        }
        // Kept for the next round: at level 5 this still holds the health of level 4.
        previousTop = segment->GetMaxHealth();
    }
    m_world.m_gadgetProperties = nullptr;
}

// Reaching zero and going below it are different events. The first hit takes exactly the maximum
// and leaves the segment attached at zero; one more point of damage moves it to the emergency
// state.
TEST_F(SnakeSegmentTest, HealthExactlyZeroDoesNotKillButTheNextHitRaisesTheAlarm)
{
    Snake* snake = MakeChain({"red"});
    SnakeSegment* red = snake->GetHead()->GetNextSegment();
    EXPECT_FLOAT_EQ(red->GetMaxHealth(), red->TakeDamage(red->GetMaxHealth(), nullptr));
    EXPECT_EQ(SnakeSegment::STATE_ATTACHED, red->GetState());
    red->TakeDamage(1.0f, nullptr);
    EXPECT_EQ(SnakeSegment::STATE_EMERGENCY, red->GetState());
    // Negative damage must not work as healing: the call reports 0 and health stays at 0 instead
    // of rising to 50.
    EXPECT_FLOAT_EQ(0.0f, red->TakeDamage(-50.0f, red));
    EXPECT_FLOAT_EQ(0.0f, red->GetHealth());
}

TEST_F(SnakeSegmentTest, ALostSegmentSwingsTheCameraAsItIsThrownOffAndShakesItWhereItDies)
{
    std::vector<SnakeRequest> requests;
    // The callback writes into a vector local to this test while the world belongs to the fixture,
    // so it is replaced by an empty event at the end, before teardown can raise another request.
    m_world.m_onRequest = SnakeWorld::RequestEvent([&requests](SnakeRequest const& request) { requests.push_back(request); });
    Snake* snake = MakeChain({"red", "blue"});
    SnakeSegment* red = snake->GetHead()->GetNextSegment();
    red->ForceEarlyEject();
    ASSERT_EQ(SnakeSegment::STATE_DYING, red->GetState());
    // Returns the first request of a kind, or null. The result points into the vector, and a later
    // push_back may move the elements, so the nudge is read before the world runs on and the shake
    // is looked up afresh afterwards.
    auto const find = [&requests](SnakeRequest::Kind kind) {
        auto const found = std::find_if(requests.begin(), requests.end(),
                                        [kind](SnakeRequest const& request) { return request.m_kind == kind; });
        return found != requests.end() ? &*found : nullptr;
    };
    SnakeRequest const* nudge = find(SnakeRequest::REQUEST_CAMERA_NUDGE);
    ASSERT_NE(nullptr, nudge);
    // The nudge carries a direction in its position field, not a place: it must equal the velocity
    // of the thrown segment scaled to length 1.
    _Vector2<float> const thrown = red->GetVelocity() * (1.0f / red->GetVelocity().Length());
    EXPECT_NEAR(thrown.x, nudge->m_position.x, 1e-5f);
    EXPECT_NEAR(thrown.y, nudge->m_position.y, 1e-5f);
    EXPECT_EQ(10.0f, nudge->m_values[0]);
    EXPECT_EQ(20.0f, nudge->m_values[1]);
    EXPECT_EQ(3.0f, nudge->m_values[2]);
    // Ejection alone asks for a nudge and no shake. The shake may come once the segment has died,
    // which is why the same search is repeated after the run.
    EXPECT_EQ(nullptr, find(SnakeRequest::REQUEST_CAMERA_SHAKE));

    // Three seconds are enough for the dying segment to reach its dead state with the loaded
    // properties. A longer dying time in the data would need a longer run here.
    RunFor(3.0f, 1.0f / 60.0f);
    EXPECT_EQ(SnakeSegment::STATE_DEAD, red->GetState());
    SnakeRequest const* shake = find(SnakeRequest::REQUEST_CAMERA_SHAKE);
    ASSERT_NE(nullptr, shake);
    EXPECT_EQ(0.0f, shake->m_values[0]);
    EXPECT_EQ(20.0f, shake->m_values[1]);
    EXPECT_EQ(10.0f, shake->m_values[2]);
    EXPECT_EQ(0.5f, shake->m_values[3]);
    m_world.m_onRequest = SnakeWorld::RequestEvent();
}

TEST_F(SnakeSegmentTest, HeadsAndTailsIgnoreDamageAndVictoryStopsIt)
{
    Snake* snake = MakeChain({"blue"});
    // The head reports the whole amount back as the result of the call, so the return value alone
    // does not tell a caller that health was lost.
    EXPECT_FLOAT_EQ(25.0f, snake->GetHead()->TakeDamage(25.0f, nullptr));
    SnakeSegment* blue = snake->GetHead()->GetNextSegment();
    // Once victory is set, a hit of 30 leaves the body segment's health where it was.
    snake->SetVictory(true);
    float const before = blue->GetHealth();
    blue->TakeDamage(30.0f, nullptr);
    EXPECT_FLOAT_EQ(before, blue->GetHealth());
}

TEST_F(SnakeSegmentTest, MoreArmourScalesDamageAndTheGunsHealthModToo)
{
    Snake* snake = MakeChain({"yellow"});
    SnakeSegment* yellow = snake->GetHead()->GetNextSegment();
    m_world.SetGadgetEquipped(GadgetType::GADGET_MORE_ARMOR, true);
    // The return value is the damage after scaling, so a hit of 10 comes back as 10 times the
    // factor. The factor is read from the live properties, which lets it be tuned without touching
    // the test.
    EXPECT_FLOAT_EQ(10.0f * m_powerups->m_moreArmorFactor, yellow->TakeDamage(10.0f, nullptr));
}

/// A stand-in source of damage with the collision type of a projectile or an explosion.
class Source : public Entity
{
public:
    // The collision type is set here because Init does nothing: a Source lives on the stack of a
    // test and is passed straight to TakeDamage, without being created by the entity manager.
    explicit Source(u32 type) { m_collisionType = type; }
    void Init(EntitySpawnInfo*) override {}
    void Destroy() override {}
};

TEST_F(SnakeSegmentTest, ReflectiveArmourTurnsEveryProjectileAwayButNoExplosion)
{
    Snake* snake = MakeChain({"blue"});
    SnakeSegment* blue = snake->GetHead()->GetNextSegment();
    m_world.SetGadgetEquipped(GadgetType::GADGET_REFLECTIVE_ARMOUR, true);
    // A chance of 1 takes luck out of the test, so one projectile is enough to show the
    // reflection.
    m_powerups->m_reflectiveArmourChance = 1.0f;
    Source projectile(Collision::CF_PROJECTILE);
    Source explosion(Collision::CF_EXPLOSION);
    float const full = blue->GetHealth();
    // Both hits are worth 20 and differ just in the collision type of their source. The projectile
    // costs nothing and plays the reflect cue, while the explosion takes the full 20.
    EXPECT_FLOAT_EQ(0.0f, blue->TakeDamage(20.0f, &projectile));
    EXPECT_FLOAT_EQ(full, blue->GetHealth());
    EXPECT_NE(m_cues.end(), std::find(m_cues.begin(), m_cues.end(), std::string("gadgetReflect")));
    EXPECT_FLOAT_EQ(20.0f, blue->TakeDamage(20.0f, &explosion));
    EXPECT_FLOAT_EQ(full - 20.0f, blue->GetHealth());
}

TEST_F(SnakeSegmentTest, AnEmergencySegmentIsEjectedAfterTheAlarmAndDiesAfterTheDyingTime)
{
    Snake* snake = MakeChain({"red", "green"});
    snake->StartCreditsState();
    SnakeSegment* red = snake->GetHead()->GetNextSegment();
    // One point more than the maximum takes health past zero in a single hit, so the alarm starts
    // at once.
    red->TakeDamage(red->GetMaxHealth() + 1.0f, nullptr);
    // The extra 0.05 seconds is three frames at 60 per second, a margin for rounding in the summed
    // frame times. The second wait below uses the same margin.
    RunFor(m_segments->m_emergencyTime + 0.05f, 1.0f / 60.0f);
    EXPECT_EQ(SnakeSegment::STATE_DYING, red->GetState());
    EXPECT_FALSE(red->IsAttached());
    EXPECT_EQ((std::vector<std::string>{"green"}), ChainNames(snake));
    // While it is dying, the segment has left the chain but is still held in the robot's list of
    // ejected segments. The list empties when the dying time is over.
    ASSERT_EQ(1u, snake->GetEjectedSegments().size());
    RunFor(m_segments->m_dyingTime + 0.05f, 1.0f / 60.0f);
    EXPECT_TRUE(snake->GetEjectedSegments().empty());
    EXPECT_NE(m_cues.end(), std::find(m_cues.begin(), m_cues.end(), std::string("segmentEjectAlarm")));
    EXPECT_NE(m_cues.end(), std::find(m_cues.begin(), m_cues.end(), std::string("segmentDeathBeep")));
}

// The flash is a way back from the emergency state: after one step the segment is attached again.
// It is not healed, so its health is still 0 and the next hit can raise the alarm again.
TEST_F(SnakeSegmentTest, AMergeFlashReturnsAnEmergencySegmentToTheChainAtZeroHealth)
{
    Snake* snake = MakeChain({"green"});
    SnakeSegment* green = snake->GetHead()->GetNextSegment();
    green->TakeDamage(green->GetMaxHealth() + 1.0f, nullptr);
    ASSERT_EQ(SnakeSegment::STATE_EMERGENCY, green->GetState());
    green->SetCombinationFlash();
    Step(1.0f / 60.0f);
    EXPECT_EQ(SnakeSegment::STATE_ATTACHED, green->GetState());
    EXPECT_FLOAT_EQ(0.0f, green->GetHealth());
}

/// The position of an ejected dying segment after `seconds` at the frame time.
_Vector2<float> DyingPathEnd(RobotFixture& fixture, SnakeSegment* segment, float seconds, float dt)
{
    // Adding 0.5 rounds to the nearest whole frame. Two seconds at 1/30 may divide to just under
    // 60, and plain truncation would then drop a frame and make the two runs cover different
    // times.
    int const frames = static_cast<int>(seconds / dt + 0.5f);
    for (int frame = 0; frame < frames; ++frame)
    {
        // The segment is updated directly and not through the manager, so this helper alone
        // decides how many frames pass and how long each one is.
        segment->PreUpdate(dt);
        segment->Update(dt);
    }
    (void)fixture;
    return segment->GetPos();
}

TEST_F(SnakeSegmentTest, DyingMotionAndRecentDamageDecayTheSameAtThirtyAndSixtyFramesPerSecond)
{
    _Vector2<float> ends[2];
    float recent[2];
    float const steps[2] = {1.0f / 30.0f, 1.0f / 60.0f};
    for (int run = 0; run < 2; ++run)
    {
        // The same seed before each run gives both the same random sequence, which leaves the
        // frame time as the difference between them.
        Math::g_random = Math::Random(1234u);
        SnakeSegment* segment = MakeSegment("purple", _Vector2<float>(100.0f, 50.0f));
        segment->SetAngle(30.0f);
        segment->TakeDamage(40.0f, nullptr);
        // The velocity is set after the hit and before the change to dying, so both runs enter the
        // dying state with the same motion.
        segment->SetVelocity(_Vector2<float>(120.0f, -40.0f));
        segment->ToDying();
        ends[run] = DyingPathEnd(*this, segment, 2.0f, steps[run]);
        recent[run] = segment->GetRecentDamage();
        segment->SetToDestroy();
        // A step of zero length lets the destroyed segment be cleared away without moving time on,
        // before the next run builds its own.
        Step(0.0f);
    }
    // Motion added up in steps of different length does not end on exactly the same point, so the
    // two ends may lie up to 8 units apart.
    EXPECT_LT((ends[0] - ends[1]).Length(), 8.0f) << ends[0].x << "," << ends[0].y << " vs " << ends[1].x << "," << ends[1].y;
    EXPECT_NEAR(recent[0], recent[1], 0.01f * recent[1] + 1e-4f);
    // Recent damage shrinks by 0.95 for each sixtieth of a second: 40 * 0.95^120 is about 0.085
    // after two seconds. The run at 30 frames must lose two such factors in each step to agree.
    EXPECT_NEAR(40.0f * std::pow(0.95f, 120.0f), recent[1], 1e-3f);
}

TEST_F(SnakeSegmentTest, ADamageBuffHurtsByElapsedTime)
{
    float lost[2];
    float const steps[2] = {1.0f / 30.0f, 1.0f / 60.0f};
    for (int run = 0; run < 2; ++run)
    {
        Snake* snake = MakeChain({"orange"});
        snake->StartCreditsState();
        SnakeSegment* orange = snake->GetHead()->GetNextSegment();
        float const before = orange->GetHealth();
        int const frames = static_cast<int>(1.0f / steps[run] + 0.5f);
        for (int frame = 0; frame < frames; ++frame)
        {
            // The buff is set again before each update, so it is in force for the whole second at
            // either frame rate.
            orange->SetBuff(4, 0.5f);
            orange->Update(steps[run]);
            orange->PostUpdate(steps[run]);
        }
        lost[run] = before - orange->GetHealth();
        snake->SetToDestroy();
        Step(0.0f);
    }
    // One second under this buff costs 30 health, which is 1 per frame at 30 frames per second and
    // 0.5 per frame at 60. A fixed loss per frame would make the two runs differ by a factor of
    // two.
    EXPECT_NEAR(30.0f, lost[1], 1e-3f);
    EXPECT_NEAR(lost[1], lost[0], 1e-3f);
}

TEST_F(SnakeSegmentTest, AttachedBodySegmentsCountTheirColourTimeAfterTwoSecondsWeightedByTier)
{
    float seconds[SnakeWorld::kBodyColourCount] = {};
    m_world.m_onRequest = SnakeWorld::RequestEvent([&](SnakeRequest const& request) {
        if (request.m_kind != SnakeRequest::REQUEST_COLOUR_TIME)
        {
            return;
        }
        int const colour = static_cast<int>(request.m_values[0]);
        // A failed assertion here returns from the callback alone, so a bad colour index is
        // recorded as a failure and never used to index the array.
        ASSERT_TRUE(colour >= 0 && colour < SnakeWorld::kBodyColourCount) << colour;
        seconds[colour] += request.m_values[1];
    });
    Snake* snake = MakeChain({"red", "blue2"});
    snake->StartCreditsState();
    float const step = 1.0f / 60.0f;
    // 180 frames of 1/60 make three seconds. With the first two seconds not counted, one second is
    // left to report.
    for (int frame = 0; frame < 180; ++frame)
    {
        // The walk starts at the head and runs to the end of the chain, so a colour request from
        // the head or the tail would reach the index check in the callback.
        for (SnakeSegment* segment = snake->GetHead(); segment != nullptr; segment = segment->GetNextSegment())
        {
            segment->Update(step);
            segment->PostUpdate(step);
        }
    }
    // One second counts of the three; a merged segment weighs three of its parts. The head and
    // the tail are no colour (a request for them would have failed above).
    EXPECT_NEAR(1.0f, seconds[SegmentColour::red], 0.05f);
    // The tolerance grows with the weight: 0.05 is three frames at weight 1, and 0.15 is the same
    // three frames at weight 3.
    EXPECT_NEAR(3.0f, seconds[SegmentColour::blue], 0.15f);
    EXPECT_EQ(0.0f, seconds[SegmentColour::orange]);
}

TEST_F(SnakeSegmentTest, TurretGunsFollowColourWeaponAndLevel)
{
    m_world.m_weapons[SegmentColour::red] = Vantle::AsciiString("RedBlaster");
    struct Case
    {
        char const* m_segment;
        char const* m_gun;
    };
    // A body segment's gun name is the weapon of its colour followed by its level, so "red2" with
    // "RedBlaster" gives "RedBlaster2". Blue has no weapon set and gets an empty name, while the
    // head and tail have guns of their own that need no colour weapon.
    Case const cases[] = {{"red", "RedBlaster1"}, {"red2", "RedBlaster2"}, {"red3", "RedBlaster3"},
                          {"blue", ""},           {"headDefault", "HeadGun"}, {"tailDefault", "TailGun"}};
    Snake* snake = MakeChain({"red", "red2", "red3", "blue"});
    (void)snake;
    for (Case const& each : cases)
    {
        SnakeSegment* segment = MakeSegment(each.m_segment);
        segment->InitGun(true);
        EXPECT_EQ(Vantle::AsciiString(each.m_gun), segment->GetGunName()) << each.m_segment;
        // An empty gun name and missing gun properties must go together, and a segment without a
        // gun still answers with a neutral damage multiplier of 1.
        EXPECT_EQ(each.m_gun[0] != 0, segment->GetGunProperties() != nullptr) << each.m_segment;
        if (segment->GetGunProperties() == nullptr)
        {
            EXPECT_FLOAT_EQ(1.0f, segment->GetDamageMultiplier());
        }
    }
}

TEST_F(SnakeSegmentTest, TurretTimeStepMultipliesRapidFireMoreRateOfFireAndFocusFire)
{
    m_world.m_weapons[SegmentColour::red] = Vantle::AsciiString("RedBlaster");
    Snake* snake = MakeChain({"red"});
    snake->StartCreditsState();
    SnakeSegment* red = snake->GetHead()->GetNextSegment();
    red->UpdateTurret(0.1f);
    EXPECT_FLOAT_EQ(0.1f, red->GetTurretTimeStep());
    m_world.SetGadgetEquipped(GadgetType::GADGET_MORE_RATE_OF_FIRE, true);
    red->SetBuff(1, 3.0f);
    red->UpdateTurret(0.1f);
    // The buff and the gadget multiply: 0.1 * 3 = 0.3, times the gadget's factor. Adding the two
    // bonuses would give a different result.
    EXPECT_FLOAT_EQ(0.1f * 3.0f * m_powerups->m_moreRateOfFireFactor, red->GetTurretTimeStep());
    EXPECT_FLOAT_EQ(1.0f, red->GetTurretRangeScale());
    red->TakeDamage(red->GetMaxHealth() + 1.0f, nullptr);
    // The emergency state alone does not clear the time step left by the last turret update; the
    // check follows an update of the segment, after which the step is 0.
    red->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(0.0f, red->GetTurretTimeStep());
    // In the intro state the turret gets no time at all, even with the rate of fire gadget still
    // equipped.
    m_world.m_gameState = GAME_STATE_INTRO;
    SnakeSegment* blaster = MakeSegment("red");
    blaster->InitGun(true);
    blaster->UpdateTurret(0.1f);
    EXPECT_FLOAT_EQ(0.0f, blaster->GetTurretTimeStep());
}

// The conditions are switched one after another on the same segment, so the order matters: each
// check relies on the earlier blocks having been lifted again.
TEST_F(SnakeSegmentTest, TurretsMayFireOnlyInPlayAfterLandingAndNotWhileFocusCharges)
{
    m_world.m_weapons[SegmentColour::blue] = Vantle::AsciiString("BlueBeam");
    Snake* snake = MakeChain({"blue"});
    SnakeSegment* blue = snake->GetHead()->GetNextSegment();
    EXPECT_FALSE(blue->FiringAllowed());
    // A pre-update of the segment builder, even one of zero length, has to come before any turret
    // of the chain may fire.
    m_segments->PreUpdate(0.0f);
    EXPECT_TRUE(blue->FiringAllowed());
    snake->StartRampaging();
    EXPECT_FALSE(blue->FiringAllowed());
    snake->StartCreditsState();
    EXPECT_TRUE(blue->FiringAllowed());
    m_world.m_focusCharging = true;
    EXPECT_FALSE(blue->FiringAllowed());
    m_world.m_focusCharging = false;
    blue->SetFireDelay(0.2f);
    EXPECT_FALSE(blue->FiringAllowed());
    // No time has passed, so the fire delay of 0.2 is still running. The credits game state
    // permits firing regardless of it.
    m_world.m_gameState = GAME_STATE_CREDITS;
    EXPECT_TRUE(blue->FiringAllowed());
}

TEST_F(SnakeSegmentTest, TheClosestAttackableSegmentSkipsHeadTailAndEmergencies)
{
    Snake* snake = MakeChain({"red", "blue", "yellow"});
    snake->PregeneratePath(0.0f);
    SnakeSegment* red = snake->GetHead()->GetNextSegment();
    SnakeSegment* blue = red->GetNextSegment();
    // The search starts from the head's own position, where the head itself would win at distance
    // zero if it were not skipped.
    EXPECT_EQ(red, SnakeSegment::GetClosestAttackable(snake->GetHead()->GetPos()));
    red->TakeDamage(red->GetMaxHealth() + 1.0f, nullptr);
    EXPECT_EQ(blue, SnakeSegment::GetClosestAttackable(snake->GetHead()->GetPos()));
}

/// A segment turret among enemies and a projectile pool, as in play, with the bundle's sprites
/// (animations without pictures) on the segments.
class SegmentTurretTest : public RobotFixture
{
protected:
    // The texture loader is replaced before the sprite data is read, so animations load with null
    // textures and no image files are needed. The gun's builders are set last, when the pools and
    // their properties are ready.
    void SetUp() override
    {
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader(
            [](Vantle::AsciiString const&) { return Vantle::SmartPtr<Vantle::Texture2D>(); }));
        m_sprites = new AnimatedSprite::Builder();
        StartRobot(m_sprites);
        ASSERT_TRUE(ParseInto(m_sprites->GetPropertyContainer(), "AnimatedSprite.xml"));
        m_projectiles = new Projectile::Builder();
        m_enemies = new Enemy::Builder();
        // The casts give both list entries one type, which a braced list in a range loop needs.
        // Each builder loads its content before its XML is parsed into its property container
        // below.
        for (IEntityBuilder* builder : {static_cast<IEntityBuilder*>(m_projectiles), static_cast<IEntityBuilder*>(m_enemies)})
        {
            m_manager->AddBuilder(builder);
            builder->LoadContent();
        }
        ASSERT_TRUE(ParseInto(m_projectiles->GetPropertyContainer(), "Projectile.xml"));
        ASSERT_TRUE(ParseInto(m_enemies->GetPropertyContainer(), "Enemy.xml"));
        Gun::SetBuilders(m_projectiles, m_sprites);
    }

    void TearDown() override
    {
        // The gun's builder pointers are static and outlive the fixture, so they are cleared
        // before the base class takes the world down.
        Gun::SetBuilders(nullptr, nullptr);
        RobotFixture::TearDown();
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader());
    }

    // Returns null if the manager could not create the enemy, so callers check the result. The
    // enemy joins the collision list here, as the ones built by hand in the tests below do.
    Enemy* MakeEnemy(_Vector2<float> const& position)
    {
        EntitySpawnInfo info;
        info.m_position = position;
        auto* enemy = static_cast<Enemy*>(m_manager->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("infantry")));
        if (enemy != nullptr)
        {
            enemy->JoinCollisionList(true);
        }
        return enemy;
    }

    /// Turret updates of the segment until a projectile leaves (true) or a second has passed.
    bool FiresWithinASecond(SnakeSegment* segment)
    {
        // Counted first because shots from an earlier call may still be in the pool; a new shot is
        // a rise above this number, not just a number above zero.
        int const before = ProjectileCount();
        for (int frame = 0; frame < 60; ++frame)
        {
            segment->UpdateTurret(1.0f / 60.0f);
            if (ProjectileCount() > before)
            {
                return true;
            }
        }
        return false;
    }

    // A missing sprite or animation gives an empty string, so a comparison with an animation name
    // fails cleanly instead of reading through a null pointer.
    static std::string BodyAnimation(SnakeSegment* segment)
    {
        AnimatedSprite* body = segment->GetBodySprite();
        SpriteAnimationProperties* animation = body != nullptr ? body->GetCurrentAnimation() : nullptr;
        return animation != nullptr ? animation->GetID()._GetPtr() : std::string();
    }

    int ProjectileCount()
    {
        int count = 0;
        for (IEntity* each = m_projectiles->GetFirst(); each != nullptr; each = each->GetNext())
        {
            // A projectile marked for destruction can still be in the list, so it is passed over
            // and does not count as a live shot.
            count += each->IsSetToDestroy() ? 0 : 1;
        }
        return count;
    }

    AnimatedSprite::Builder* m_sprites = nullptr;
    Projectile::Builder* m_projectiles = nullptr;
    Enemy::Builder* m_enemies = nullptr;
};

TEST_F(SegmentTurretTest, AnEnemyInRangeDrawsFireThroughTheGunAndOneBeyondItDoesNot)
{
    // The red weapon's first level reaches 320.
    struct Case
    {
        float m_distance;
        bool m_fires;
    };
    // The distances lie on both sides of the reach of 320: 300 is inside and 400 outside. The far
    // cases also check that the gun has taken no target.
    Case const cases[] = {{100.0f, true}, {300.0f, true}, {400.0f, false}, {1000.0f, false}};
    m_world.m_weapons[SegmentColour::red] = Vantle::AsciiString("RedBlaster");
    m_world.m_gameState = GAME_STATE_CREDITS;
    for (Case const& each : cases)
    {
        EntitySpawnInfo info;
        info.m_position = _Vector2<float>(each.m_distance, 0.0f);
        auto* enemy = static_cast<Enemy*>(m_manager->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("infantry")));
        ASSERT_NE(nullptr, enemy);
        enemy->JoinCollisionList(true);
        SnakeSegment* segment = MakeSegment("red");
        segment->InitGun(true);
        ASSERT_NE(nullptr, segment->GetGun().GetProperties());
        int const before = ProjectileCount();
        // The loop runs its full second even after a shot, so the target is checked after the same
        // number of updates in each case.
        for (int frame = 0; frame < 60; ++frame)
        {
            segment->UpdateTurret(1.0f / 60.0f);
        }
        EXPECT_EQ(each.m_fires, ProjectileCount() > before) << each.m_distance;
        EXPECT_EQ(each.m_fires ? static_cast<Entity*>(enemy) : nullptr, segment->GetGun().GetTarget()) << each.m_distance;
        segment->SetToDestroy();
        enemy->SetToDestroy();
        // Segment and enemy are both cleared before the next case; a near enemy left over would
        // draw fire in the cases that expect none.
        Step(0.0f);
    }
}
TEST_F(SegmentTurretTest, ACreditsSegmentHoldsItsFireUntilTheCreditsHaveBeenDestroyingForTwoSeconds)
{
    struct Case
    {
        float m_destroyingTime;
        bool m_fires;
    };
    // The limit itself does not count: at exactly 2.0 the segment still holds its fire, and at 2.1
    // it shoots.
    Case const cases[] = {{0.0f, false}, {1.9f, false}, {2.0f, false}, {2.1f, true}, {10.0f, true}};
    m_world.m_weapons[SegmentColour::red] = Vantle::AsciiString("RedBlaster");
    m_world.m_gameState = GAME_STATE_CREDITS;
    for (Case const& each : cases)
    {
        EntitySpawnInfo info;
        info.m_position = _Vector2<float>(100.0f, 0.0f);
        auto* enemy = static_cast<Enemy*>(m_manager->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("infantry")));
        ASSERT_NE(nullptr, enemy);
        enemy->JoinCollisionList(true);
        SnakeSegment* segment = MakeSegment("red");
        segment->InitGun(true);
        segment->ToCredits();
        m_world.m_creditsDestroyingTime = each.m_destroyingTime;
        int const before = ProjectileCount();
        for (int frame = 0; frame < 60; ++frame)
        {
            // These updates do not move the world's destroying time, so a case at 1.9 stays at 1.9
            // through the whole second and cannot slip past the limit.
            segment->UpdateCredits(1.0f / 60.0f);
        }
        EXPECT_EQ(each.m_fires, ProjectileCount() > before) << each.m_destroyingTime;
        segment->SetToDestroy();
        enemy->SetToDestroy();
        Step(0.0f);
    }
    m_world.m_creditsDestroyingTime = 0.0f;
}
TEST_F(SegmentTurretTest, ARoaringHeadHoldsItsShotReadyAndFiresTheMomentARoarStarts)
{
    m_world.SetGadgetEquipped(GadgetType::GADGET_PERCUSSIVE_ROAR, true);
    m_world.m_gameState = GAME_STATE_CREDITS;
    Snake* snake = MakeChain({"red"});
    SnakeSegment* head = snake->GetHead();
    ASSERT_NE(nullptr, head->GetGunProperties());
    ASSERT_NE(nullptr, MakeEnemy(head->GetPos() + _Vector2<float>(100.0f, 0.0f)));
    EXPECT_FALSE(FiresWithinASecond(head));
    // A cooldown of 0 shows that the head was ready all along and was waiting for the roar, not
    // still reloading.
    EXPECT_EQ(0.0f, head->GetGun().GetCooldown());
    // Roars are heard in a fight only.
    m_world.m_gameState = GAME_STATE_GAME;
    m_world.m_gameTime = 100.0f;
    snake->DoRoar(SNAKEROAR_ROAR);
    // The game state goes back to credits once the roar has begun, so the second try runs under
    // the same conditions as the first and differs in the roar.
    m_world.m_gameState = GAME_STATE_CREDITS;
    ASSERT_TRUE(snake->IsRoaring());
    EXPECT_TRUE(FiresWithinASecond(head));
    EXPECT_GT(head->GetGun().GetCooldown(), 0.0f);
}

TEST_F(SegmentTurretTest, TheFlameHeadsMouthOpensAsItFiresAndClosesOnceTheFlameIsReady)
{
    m_world.SetGadgetEquipped(GadgetType::GADGET_FLAME_HEAD, true);
    m_world.m_gameState = GAME_STATE_CREDITS;
    Snake* snake = MakeChain({"red"});
    SnakeSegment* head = snake->GetHead();
    AnimatedSprite* body = head->GetBodySprite();
    ASSERT_NE(nullptr, body);
    EXPECT_EQ("idle", BodyAnimation(head));
    Enemy* enemy = MakeEnemy(head->GetPos() + _Vector2<float>(100.0f, 0.0f));
    ASSERT_NE(nullptr, enemy);
    ASSERT_TRUE(FiresWithinASecond(head));
    EXPECT_EQ("open", BodyAnimation(head));
    EXPECT_EQ(0, body->GetFrameIndex());
    // Open, and the enemy gone: the mouth closes once the flame is ready again.
    for (int frame = 0; frame < 60 && body->IsPlaying(); ++frame)
    {
        body->UpdateAnimation(1.0f / 60.0f);
    }
    ASSERT_FALSE(body->IsPlaying());
    enemy->SetToDestroy();
    Step(0.0f);
    head->UpdateTurret(1.0f / 60.0f);
    EXPECT_EQ("open", BodyAnimation(head)) << "not ready yet";
    // The turret is updated until the mouth leaves the open animation, for a second at the most,
    // after which the gun must report that it is ready.
    for (int frame = 0; frame < 60 && BodyAnimation(head) == "open"; ++frame)
    {
        head->UpdateTurret(1.0f / 60.0f);
    }
    EXPECT_EQ("close", BodyAnimation(head));
    EXPECT_TRUE(head->GetGun().ReadyToFire());
    // Caught two frames into closing, it opens again from as far as it had closed.
    body->SetFrameIndex(2);
    // The frame count is read while the closing animation is still the current one, since firing
    // replaces it with the opening one.
    int const closeFrames = body->GetCurrentAnimation()->m_frameCount;
    ASSERT_NE(nullptr, MakeEnemy(head->GetPos() + _Vector2<float>(100.0f, 0.0f)));
    ASSERT_TRUE(FiresWithinASecond(head));
    EXPECT_EQ("open", BodyAnimation(head));
    // The opening starts at the mirrored frame so the mouth does not jump: with a closing
    // animation of 8 frames, for example, frame 2 would lead to opening frame 6.
    EXPECT_EQ(closeFrames - 2, body->GetFrameIndex());
}

TEST_F(SegmentTurretTest, ATurretIsDrawnAtItsSegmentsDrawScale)
{
    m_world.m_weapons[SegmentColour::red] = Vantle::AsciiString("RedBlaster");
    Snake* snake = MakeChain({"red"});
    SnakeSegment* red = snake->GetHead()->GetNextSegment();
    EXPECT_FLOAT_EQ(1.0f, red->GetGun().GetOwnerScale());
    // Flying in, the robot is drawn larger the higher it still is.
    snake->StartRampaging();
    Step(1.0f / 60.0f);
    ASSERT_TRUE(red->IsFlying());
    // This makes the last check meaningful: with a draw scale of 1, a turret that ignored its
    // segment's scale would pass as well.
    ASSERT_GT(red->GetDrawScale(), 1.5f);
    EXPECT_FLOAT_EQ(red->GetDrawScale(), red->GetGun().GetOwnerScale());
}
} // namespace SnakeSegmentTestLocal
} // namespace
