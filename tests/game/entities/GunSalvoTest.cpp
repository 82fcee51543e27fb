/*
 * Checks the arithmetic that places each projectile of a salvo, without creating a gun or firing
 * anything. Properties are filled in directly, GunSalvo::ForShot is asked for one projectile at a
 * time, and the results are compared with a table. Separate tests cover the lone shot and the
 * number of muzzle slots.
 */
#include "game/entities/GunProperties.h"
#include "game/entities/GunSalvo.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
namespace GunSalvoTestLocal
{
struct SalvoCase
{
    // Also becomes the name of the test instance, so it must be unique and hold only characters
    // that are valid in a test name.
    char const* name;
    int count;
    float spread;
    bool tickTock;
    int multiply;
    float multiplyStep;
    /// Expected (position, angle) per shot, projectiles of one shot in order.
    std::vector<std::pair<float, float>> shots;
};

class GunSalvoTest : public ::testing::TestWithParam<SalvoCase>
{
};

TEST_P(GunSalvoTest, ShotsTakeTheirPlaceInTheFan)
{
    SalvoCase const& c = GetParam();
    GunProperties properties;
    properties.m_numProjectilesInSalvo = c.count;
    properties.m_salvoAngleVariation = c.spread;
    properties.m_salvoTickTock = c.tickTock;
    properties.m_salvoMultiply = c.multiply;
    properties.m_salvoMultiplyPhaseOffset = c.multiplyStep;
    size_t expected = 0;
    // Shots are numbered by how many are left, so the first shot of three is asked for with 3 and
    // the last with 1.
    for (int shotsLeft = c.count; shotsLeft >= 1; --shotsLeft)
    {
        for (int multiple = 0; multiple < c.multiply; ++multiple, ++expected)
        {
            // Guards the indexing below when a table row is too short; the comparison after the
            // loops catches one that is too long.
            ASSERT_LT(expected, c.shots.size());
            GunSalvo const shot = GunSalvo::ForShot(properties, shotsLeft, multiple);
            EXPECT_NEAR(c.shots[expected].first, shot.m_position, 1e-5f) << c.name << " shot " << expected;
            EXPECT_NEAR(c.shots[expected].second, shot.m_angle, 1e-3f) << c.name << " shot " << expected;
        }
    }
    EXPECT_EQ(c.shots.size(), expected) << c.name;
}

// Positions run from 0 to 1 over the salvo. With three shots and a spread of 30 the angle is -15 +
// 30 * position, wrapped to 345, 0 and 15. A full circle starts at 0 instead, so its last shot at
// 360 falls on the first. In "multiplied" the last projectile would reach 1 + 0.5 and comes back
// to 0.5.
INSTANTIATE_TEST_SUITE_P(
    Salvos, GunSalvoTest,
    ::testing::Values(SalvoCase{"centredFan", 3, 30.0f, false, 1, 1.0f, {{0.0f, 345.0f}, {0.5f, 0.0f}, {1.0f, 15.0f}}},
                      SalvoCase{"fullCircle", 4, 360.0f, false, 1, 1.0f,
                                {{0.0f, 0.0f}, {1.0f / 3.0f, 120.0f}, {2.0f / 3.0f, 240.0f}, {1.0f, 0.0f}}},
                      SalvoCase{"tickTock", 3, 0.0f, true, 1, 1.0f, {{1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}}},
                      SalvoCase{"multiplied", 2, 0.0f, false, 2, 0.5f, {{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}}},
                      SalvoCase{"single", 1, 30.0f, false, 1, 1.0f, {{0.0f, 0.0f}}},
                      // One shot of three projectiles: no 0/0, the projectiles step from the fan's start.
                      SalvoCase{"singleShotMultiplied", 1, 40.0f, false, 3, 0.5f,
                                {{0.0f, 340.0f}, {0.5f, 0.0f}, {1.0f, 20.0f}}}),
    [](::testing::TestParamInfo<SalvoCase> const& info) { return std::string(info.param.name); });

// Spread, side offset and phase offset are all non-zero here, so exact zeros show that a lone shot
// ignores them.
TEST(GunSalvoSingleTest, ASingleShotHasNoFanNoSideShiftAndNoPhase)
{
    GunProperties properties;
    properties.m_salvoAngleVariation = 90.0f;
    properties.m_salvoPerpendicularOffset = 40.0f;
    properties.m_salvoPhaseOffset = 1.0f;
    GunSalvo const shot = GunSalvo::ForShot(properties, 1, 0);
    EXPECT_EQ(0.0f, shot.m_angle);
    EXPECT_EQ(0.0f, shot.m_side);
    EXPECT_EQ(0.0f, shot.m_phase);
}

TEST(GunSalvoSlotsTest, MuzzleSlotsFollowTheLimitOnlyWithinTheSalvo)
{
    struct Row
    {
        int count;
        int limit;
        int slots;
    };
    // A limit from 1 up to the shot count is used as it is. Otherwise the result is the count,
    // taken as at least 0, plus one: 5 shots with limit 6 give 6, and -4 shots give 1.
    Row const rows[] = {{5, 2, 2}, {5, 0, 6}, {5, -3, 6}, {5, 6, 6}, {1, 1, 1}, {0, 0, 1}, {-4, 0, 1}, {-4, 2, 1}};
    for (Row const& row : rows)
    {
        GunProperties properties;
        properties.m_numProjectilesInSalvo = row.count;
        properties.m_fireEffectSpriteLimit = row.limit;
        EXPECT_EQ(row.slots, GunSalvo::MuzzleSlotCount(properties)) << row.count << " " << row.limit;
    }
}
} // namespace GunSalvoTestLocal
} // namespace
