/*
 * Checks how achievement counts rise, when an unlock is announced and when changes are sent to the
 * simulated Game Center. The tests change counts through the service and move a clock of their
 * own, so that waiting takes no real time. Changes gather in a list of ids until a second passes
 * without a new one, or about a minute passes under steady changes, and are then reported together
 * as percentages. The platform stores a report one update after it was sent.
 */
#include "GameServicesTestSupport.h"

#include "services/aggregates/AchievementServiceAggregate.h"
#include "services/gameservices/GameCenterAchievementProgress.h"
#include "services/gameservices/GameCenterAchievementService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using GameServicesTestSupport::GameServicesTest;

class GameCenterAchievementTest : public GameServicesTest
{
protected:
    void SetUp() override
    {
        GameServicesTest::SetUp();
        // The provider has to be running before the next lines, since Service() goes through it.
        StartSignedIn();
        // The service reads m_now from here on, so time moves only when a test moves it.
        Service()->SetClock(Vantle::GameCenterAchievementService::Clock([this]() { return m_now; }));
        Service()->SetUnlockedCallback(
            Vantle::IAchievementServiceAggregate::UnlockedDelegate([this](const char* id) { m_unlocked.push_back(id); }));
    }

    Vantle::GameCenterAchievementService* Service() const { return Provider()->GetAchievementService(); }
    i32 Count(const char* id) const
    {
        // GetProgress overwrites this for a known or an unknown id, so a result of -1 would mean
        // the count was not written at all.
        i32 count = -1;
        Service()->GetProgress(nullptr, id, count);
        return count;
    }
    /// Moves the clock a second at a time, one update each.
    void Seconds(int count)
    {
        for (int second = 0; second < count; ++second)
        {
            ++m_now;
            Frames(1);
        }
    }
    // Gives the stored percentage under the platform's id, or -1 when there is none, because 0
    // could be a real stored value.
    double Stored(const char* identifier)
    {
        // Held in a local so the iterator below stays valid.
        const auto stored = m_platform->GetStoredAchievements();
        const auto found = stored.find(identifier);
        return found != stored.end() ? found->second : -1.0;
    }

    std::vector<std::string> m_unlocked;
};

TEST_F(GameCenterAchievementTest, IncreaseStopsAtTheRangeAndFiresEachTimeItIsReached)
{
    Service()->IncreaseProgress(nullptr, "ten", 3);
    Service()->IncreaseProgress(nullptr, "ten", 4);
    EXPECT_EQ(Count("ten"), 7);
    EXPECT_TRUE(m_unlocked.empty());
    // The count is 7 and the range 10, so adding 5 stops at 10 instead of 12 and announces the
    // unlock.
    Service()->IncreaseProgress(nullptr, "ten", 5);
    EXPECT_EQ(Count("ten"), 10);
    // Already at the range, the count cannot grow, yet the unlock is announced again, which makes
    // two entries.
    Service()->IncreaseProgress(nullptr, "ten", 1);
    EXPECT_EQ(Count("ten"), 10);
    EXPECT_EQ(m_unlocked, (std::vector<std::string>{"ten", "ten"}));
    // A negative step is ignored rather than taken off.
    Service()->IncreaseProgress(nullptr, "ten", -3);
    EXPECT_EQ(Count("ten"), 10);
}

TEST_F(GameCenterAchievementTest, SetIsNotLimitedAndOnlyRaises)
{
    // Setting may pass the range of 10, but the fraction stays at 1.0 instead of 1.5.
    Service()->SetProgress(nullptr, "ten", 15);
    EXPECT_EQ(Count("ten"), 15);
    EXPECT_FLOAT_EQ(Service()->GetProgressFraction(nullptr, "ten"), 1.0f);
    EXPECT_EQ(m_unlocked.size(), 1u);
    // The lower value is not taken, but the achievement is still at or above its range, so the
    // callback runs a second time.
    Service()->SetProgress(nullptr, "ten", 12);
    EXPECT_EQ(Count("ten"), 15);
    EXPECT_EQ(m_unlocked.size(), 2u);
    // Increasing past a set count above the range limits it to the range.
    Service()->IncreaseProgress(nullptr, "ten", 2147483647);
    EXPECT_EQ(Count("ten"), 10);
}

TEST_F(GameCenterAchievementTest, LowerSetMarksNothing)
{
    Service()->SetProgress(nullptr, "hundred", 40);
    // Gives the first change time to be reported, so the list of changed ids is empty before the
    // lower value is set.
    Seconds(2);
    Service()->SetProgress(nullptr, "hundred", 20);
    EXPECT_TRUE(Service()->GetChangedIds().empty());
    EXPECT_EQ(Count("hundred"), 40);
    EXPECT_FLOAT_EQ(Service()->GetProgressFraction(nullptr, "hundred"), 0.4f);
}

TEST_F(GameCenterAchievementTest, UnlockRaisesToTheRange)
{
    Service()->IncreaseProgress(nullptr, "ten", 4);
    // The increase is reported first, so the id found in the list below comes from the unlock.
    Seconds(2);
    Service()->Unlock(nullptr, "ten", false);
    EXPECT_EQ(Count("ten"), 10);
    EXPECT_EQ(Service()->GetChangedIds(), std::vector<std::string>{"ten"});
    EXPECT_EQ(m_unlocked, std::vector<std::string>{"ten"});
    // Unknown ids leave no count and announce nothing, whichever method is used.
    Service()->Unlock(nullptr, "missing", false);
    Service()->SetProgress(nullptr, "missing", 3);
    Service()->IncreaseProgress(nullptr, "missing", 3);
    EXPECT_EQ(Count("missing"), 0);
    EXPECT_EQ(m_unlocked, std::vector<std::string>{"ten"});
}

TEST_F(GameCenterAchievementTest, ChangesAreReportedTogetherASecondAfterTheLast)
{
    Service()->IncreaseProgress(nullptr, "ten", 1);
    Seconds(0);
    ++m_now;
    Service()->IncreaseProgress(nullptr, "ten", 1);
    ++m_now;
    Service()->SetProgress(nullptr, "hundred", 50);
    // The clock stands still during these frames, so no full second has passed since the last
    // change and both ids still wait.
    Frames(2);
    EXPECT_EQ(Service()->GetChangedIds().size(), 2u);
    EXPECT_LT(Stored("grp.ten"), 0.0);
    // One second after the last change the report goes out and the list empties. The next frame
    // lets the platform store it.
    Seconds(1);
    EXPECT_TRUE(Service()->GetChangedIds().empty());
    Frames(1);
    // 2 of 10 is 20 percent, and 50 of 100 is 50 percent.
    EXPECT_DOUBLE_EQ(Stored("grp.ten"), 20.0);
    EXPECT_DOUBLE_EQ(Stored("grp.hundred"), 50.0);
}

TEST_F(GameCenterAchievementTest, SteadyChangesAreReportedAboutEveryMinute)
{
    std::vector<u64> reportTimes;
    // 500 steps move the clock by 250 seconds, enough for at least three reports spaced 61 seconds
    // apart.
    for (int step = 0; step < 500; ++step)
    {
        // Changes every half second: the clock moves a second every other change.
        m_now += step % 2;
        Service()->IncreaseProgress(nullptr, "hundred", 1);
        // Taken before the frame: a list that was filled here and is empty afterwards means that
        // this frame sent a report.
        const size_t before = Service()->GetChangedIds().size();
        Frames(1);
        if (before != 0 && Service()->GetChangedIds().empty())
        {
            reportTimes.push_back(m_now);
        }
    }
    ASSERT_GE(reportTimes.size(), 3u);
    for (size_t index = 1; index < reportTimes.size(); ++index)
    {
        EXPECT_EQ(reportTimes[index] - reportTimes[index - 1], 61u);
    }
}

TEST_F(GameCenterAchievementTest, LoadedPercentagesOnlyRaiseCounts)
{
    // The provider is stopped so that it starts again with percentages already stored on the
    // platform.
    Vantle::ServiceManager::Destroy();
    m_platform->ReportAchievements({{"grp.ten", 55.5}, {"grp.hundred", 20.0}}, Vantle::IGameCenterPlatform::Completion());
    m_platform->SetSignedIn(true);
    m_platform->Update();
    Start();
    // The restarted provider has a new service, which needs the test clock again.
    Service()->SetClock(Vantle::GameCenterAchievementService::Clock([this]() { return m_now; }));
    Service()->IncreaseProgress(nullptr, "ten", 3);
    Service()->SetProgress(nullptr, "hundred", 27);
    // The first update asks for the stored percentages; the next delivers them.
    Frames(2);
    // 55.5 percent of 10 is 5.55, cut to 5, which beats the local 3. For the other one, 20 percent
    // of 100 is 20, below the local 27, which stays.
    EXPECT_EQ(Count("ten"), 5);
    EXPECT_EQ(Count("hundred"), 27);
}

TEST_F(GameCenterAchievementTest, ProgressWithoutDefaultUserIsKeptUnderNoUser)
{
    m_platform->SetSignedIn(false);
    // The provider notices the sign-out during an update, so the default user is gone only after
    // this frame.
    Frames(1);
    ASSERT_EQ(DefaultUser(), nullptr);
    Service()->IncreaseProgress(nullptr, "ten", 2);
    EXPECT_EQ(Count("ten"), 2);
    // The count of 2 is kept, but without a user the fraction is 0, not 0.2.
    EXPECT_FLOAT_EQ(Service()->GetProgressFraction(nullptr, "ten"), 0.0f);
}

TEST_F(GameCenterAchievementTest, AggregateFansProgressOutToTheService)
{
    Vantle::IAchievementServiceAggregate* aggregate =
        Manager()->GetServiceAggregate<Vantle::IAchievementServiceAggregate>();
    ASSERT_NE(aggregate, nullptr);
    aggregate->SetProgress(nullptr, "ten", 6);
    EXPECT_EQ(Count("ten"), 6);
    aggregate->Unlock(nullptr, "ten", true);
    EXPECT_EQ(Count("ten"), 10);
    // Ids are compared with their case.
    EXPECT_EQ(Service()->FindAchievement("TEN"), nullptr);
    EXPECT_EQ(Service()->GetAchievement(-1), nullptr);
    EXPECT_EQ(Service()->GetAchievement(2), nullptr);
}

TEST_F(GameCenterAchievementTest, ProgressRecordRefusesUnknownIdsAndNulls)
{
    Vantle::GameCenterAchievementProgress record(nullptr, Service());
    // A value other than 0, to show that a failed lookup still writes the count.
    i32 count = 9;
    EXPECT_FALSE(record.GetProgress(static_cast<const char*>(nullptr), count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(record.IncreaseProgress("missing", 4), 0);
    EXPECT_EQ(record.IncreaseProgress(static_cast<const Vantle::IAchievement*>(nullptr), 4), 0);
    EXPECT_EQ(record.SetProgress(static_cast<const char*>(nullptr), 4), 0);
    // An increase by 0 creates no entry, so the lookup after it still fails.
    EXPECT_EQ(record.IncreaseProgress("ten", 0), 0);
    EXPECT_FALSE(record.GetProgress("ten", count));
}

} // namespace
