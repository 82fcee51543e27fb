/*
 * Checks the score arithmetic of an attack by writing the fields of a Scoring directly, calling
 * its methods and reading the fields back. The objects are local to a test or to one round of its
 * loop, so no state passes between cases.
 */
#include "game/world/Scoring.h"

#include <gtest/gtest.h>

namespace
{
namespace ScoringTestLocal
{
TEST(ScoringTest, PointsStopCountingOnceTheAttackIsFinalisedButPrismsStillCount)
{
    Scoring scoring;
    scoring.Init();
    scoring.AddToScore(500);
    scoring.AddCollectedPremiums(2);
    // With scoring off, adding 700 leaves the score at 500, while the premiums still go from 2 to
    // 5.
    scoring.m_scoringEnabled = false;
    scoring.AddToScore(700);
    scoring.AddCollectedPremiums(3);
    EXPECT_EQ(500u, scoring.m_score);
    EXPECT_EQ(5u, scoring.GetCollectedPremiums());
}

TEST(ScoringTest, RespawnOnACapitalKeepsTheTargetThreePercentAboveTheScore)
{
    struct Case
    {
        u32 m_score;
        u32 m_target;
        u32 m_expected;
    };
    // The target becomes the larger of itself and the score plus 3 percent. 990 gives 1019.7,
    // rounded to 1020, while 100 gives only 103 and leaves 1000 alone. The last row would pass the
    // 32-bit range and stops at its maximum.
    Case const cases[] = {{990, 1000, 1020}, {100, 1000, 1000}, {1000, 1000, 1030}, {0, 0, 0}, {4200000000u, 4200000000u, 0xFFFFFFFFu}};
    for (Case const& entry : cases)
    {
        Scoring scoring;
        scoring.m_score = entry.m_score;
        scoring.m_capitalTargetScore = entry.m_target;
        scoring.ExtendCapitalTargetScore();
        EXPECT_EQ(entry.m_expected, scoring.m_capitalTargetScore) << entry.m_score << " of " << entry.m_target;
    }
}

TEST(ScoringTest, CapitalProgressIsScoreOverTargetAndZeroWithoutATarget)
{
    Scoring scoring;
    scoring.m_capitalTargetScore = 1000;
    scoring.m_score = 500;
    EXPECT_FLOAT_EQ(0.5f, scoring.GetCapitalScoreProgress());
    scoring.m_score = 1000;
    // Meeting the target exactly does not go above 1; that takes one point more, 1001 of 1000.
    EXPECT_FALSE(scoring.GetCapitalScoreProgress() > 1.0f);
    scoring.m_score = 1001;
    EXPECT_TRUE(scoring.GetCapitalScoreProgress() > 1.0f);
    // A missing target must not count as a destroyed capital (nor divide by zero).
    scoring.m_capitalTargetScore = 0;
    EXPECT_EQ(0.0f, scoring.GetCapitalScoreProgress());
}

TEST(ScoringTest, InitClearsTheAttackButKeepsTheSurvivalBestScore)
{
    Scoring scoring;
    scoring.m_survivalBestScore = 1234;
    scoring.m_capitalTargetScore = 50;
    scoring.m_score = 7;
    scoring.m_result = Scoring::RESULT_LOST;
    scoring.m_scoringEnabled = false;
    scoring.m_collectedPremiums = 4;
    scoring.Init();
    EXPECT_EQ(1234u, scoring.m_survivalBestScore);
    EXPECT_EQ(0u, scoring.m_capitalTargetScore);
    EXPECT_EQ(0u, scoring.m_score);
    EXPECT_EQ(0u, scoring.m_collectedPremiums);
    EXPECT_EQ(Scoring::RESULT_NONE, scoring.m_result);
    EXPECT_TRUE(scoring.m_scoringEnabled);
}

TEST(ScoringTest, ScoreWrapsModulo32Bits)
{
    Scoring scoring;
    // The sum is 0x100000010 and the carry is lost: unlike the capital target, the score does not
    // stop at the maximum.
    scoring.m_score = 0xFFFFFFF0u;
    scoring.AddToScore(0x20);
    EXPECT_EQ(0x10u, scoring.m_score);
}
} // namespace ScoringTestLocal
} // namespace
