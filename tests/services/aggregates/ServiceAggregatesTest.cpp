/*
 * Checks how an aggregate turns one call into calls on the services appended to it. Depending on
 * the call, it passes it to the enabled services, asks them in turn until one has an answer, or
 * combines their values before handing the result on. The aggregates are built directly, without a
 * service manager, and refer to fakes on the stack. The fakes share a log, and because services
 * are visited in the order they were appended, the log shows both who was reached and when.
 */
#include "services/aggregates/AchievementServiceAggregate.h"
#include "services/aggregates/AnalyticsV2ServiceAggregate.h"
#include "services/aggregates/AppStoreServiceAggregate.h"
#include "services/aggregates/LeaderboardServiceAggregate.h"
#include "services/aggregates/PurchaseServiceAggregate.h"
#include "services/aggregates/UserServiceAggregate.h"
#include "services/aggregates/VersionServiceAggregate.h"
#include "services/interfaces/IAchievementService.h"
#include "services/interfaces/IAppStoreService.h"
#include "services/interfaces/IPurchaseService.h"
#include "services/interfaces/IVersionService.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using Vantle::AsciiString;

/// Every fake answers with its name as provider name and appends "name call" to a shared log.
template <typename TInterface>
class Recording : public TInterface
{
public:
    // The log is held by reference, so it has to be declared before the fakes that use it.
    Recording(const char* name, std::vector<std::string>& log, bool enabled = true) : m_name(name), m_log(log)
    {
        // The base class depends on the template parameter, so the inherited method is found only
        // through this.
        this->SetEnabled(enabled);
    }
    AsciiString GetProviderName() const override { return AsciiString(m_name.c_str()); }

protected:
    // Can be const although it appends, since the log is a reference to an object outside the
    // fake. This lets const overrides record calls too.
    void Note(const std::string& call) const { m_log.push_back(m_name + " " + call); }

    std::string m_name;
    std::vector<std::string>& m_log;
};

class Analytics : public Recording<Vantle::IAnalyticsV2Service>
{
public:
    using Recording::Recording;
    void Emit(const char* name, const Params&) override { Note(name); }
    void SetUserProperty(const char* name, i64 value) override { Note(std::string(name) + "=" + std::to_string(value)); }
    void Update() override { Note("update"); }
};

TEST(ServiceAggregatesTest, AnalyticsReachOnlyTheEnabledServices)
{
    std::vector<std::string> log;
    Analytics on("on", log);
    Analytics off("off", log, false);
    Vantle::AnalyticsV2ServiceAggregate aggregate;
    ASSERT_TRUE(aggregate.AppendService(&on));
    ASSERT_TRUE(aggregate.AppendService(&off));

    aggregate.Emit("won", Vantle::AnalyticsV2EventParamList());
    aggregate.SetUserProperty("level", static_cast<i64>(4));
    aggregate.Update();
    // The disabled service was accepted by AppendService above but leaves no entry: the enabled
    // flag is checked when a call is passed on, not when the service is added.
    EXPECT_EQ(log, (std::vector<std::string>{"on won", "on level=4", "on update"}));
}

TEST(ServiceAggregatesTest, AnAggregateListsOnlyServicesOfItsInterface)
{
    std::vector<std::string> log;
    Analytics analytics("a", log);
    Vantle::UserServiceAggregate users;
    Vantle::AnalyticsV2ServiceAggregate other;
    EXPECT_FALSE(users.AppendService(&analytics));
    // An aggregate is itself a service, so this compiles, but it must be refused. An aggregate
    // that listed itself would pass its calls back to itself without end.
    EXPECT_FALSE(other.AppendService(&other));
    EXPECT_EQ(users.GetServiceCount(), 0);
}

TEST(ServiceAggregatesTest, ServiceAtIndexIsNullOutsideTheList)
{
    std::vector<std::string> log;
    Analytics first("first", log);
    Vantle::AnalyticsV2ServiceAggregate aggregate;
    aggregate.AppendService(&first);
    const struct
    {
        // With one service in the list only index 0 is valid, so -1 and 1 test the places just
        // outside both ends.
        i32 index;
        Vantle::IService* expected;
    } cases[] = {{-1, nullptr}, {0, &first}, {1, nullptr}};
    for (const auto& testCase : cases)
        EXPECT_EQ(aggregate.GetServiceAt(testCase.index), testCase.expected) << testCase.index;
    // The result tells whether the service was listed, so the second removal of the same one
    // reports false.
    EXPECT_TRUE(aggregate.RemoveService(&first));
    EXPECT_FALSE(aggregate.RemoveService(&first));
    EXPECT_EQ(aggregate.GetServiceAt(0), nullptr);
}

class AppStore : public Recording<Vantle::IAppStoreService>
{
public:
    AppStore(const char* name, std::vector<std::string>& log, bool enabled, bool installed)
        : Recording(name, log, enabled), m_installed(installed)
    {
    }
    bool IsAppInstalled(const Vantle::IApplication*) override
    {
        // Noted before answering, so the log shows which stores were asked, whatever they replied.
        // The application is not looked at, which lets the tests pass null.
        Note("asked");
        return m_installed;
    }

private:
    bool m_installed;
};

TEST(ServiceAggregatesTest, IsAppInstalledAsksDisabledStoresAndStopsAtTheFirstYes)
{
    std::vector<std::string> log;
    AppStore disabled("disabled", log, false, false);
    AppStore yes("yes", log, true, true);
    AppStore never("never", log, true, true);
    Vantle::AppStoreServiceAggregate aggregate;
    for (AppStore* store : {&disabled, &yes, &never})
        aggregate.AppendService(store);
    EXPECT_TRUE(aggregate.IsAppInstalled(nullptr));
    // The disabled store is asked and says no, the next says yes, and the third is not asked at
    // all. Unlike the analytics calls, this query ignores the enabled flag.
    EXPECT_EQ(log, (std::vector<std::string>{"disabled asked", "yes asked"}));

    // When no store says yes, the result is false. The same fake is listed in two aggregates here,
    // which is allowed.
    Vantle::AppStoreServiceAggregate onlyNo;
    onlyNo.AppendService(&disabled);
    EXPECT_FALSE(onlyNo.IsAppInstalled(nullptr));
}

class Store : public Recording<Vantle::IPurchaseService>
{
public:
    // Stores are created disabled, so finding one below also shows that the currency lookup
    // ignores the enabled flag.
    Store(const char* name, std::vector<std::string>& log, const char* currency)
        : Recording(name, log, false), m_currency(currency)
    {
    }
    // Compares the text, not the pointers; the currency must not be null.
    bool SupportsCurrency(const char* currency) const override { return m_currency == currency; }

private:
    std::string m_currency;
};

TEST(ServiceAggregatesTest, FindServiceForCurrencyTakesTheFirstThatSellsInIt)
{
    std::vector<std::string> log;
    Store dollars("dollars", log, "USD");
    Store first("first", log, "EUR");
    Store second("second", log, "EUR");
    Vantle::PurchaseServiceAggregate aggregate;
    for (Store* store : {&dollars, &first, &second})
        aggregate.AppendService(store);
    // Both "first" and "second" sell in EUR, and the one appended earlier wins. A currency that no
    // store sells in gives null.
    EXPECT_EQ(aggregate.FindServiceForCurrency("EUR"), &first);
    EXPECT_EQ(aggregate.FindServiceForCurrency("GBP"), nullptr);
}

class Achievements : public Recording<Vantle::IAchievementService>
{
public:
    // Keeps only the pointer to its id, so the string must be owned elsewhere and must not move.
    class Achievement : public Vantle::IAchievement
    {
    public:
        explicit Achievement(const char* id) : m_id(id) {}
        const char* GetId() const override { return m_id; }

    private:
        const char* m_id;
    };

    // The progress is kept in a map, so the definitions come out sorted by id, whatever order the
    // test wrote them in.
    Achievements(const char* name, std::vector<std::string>& log, bool master,
                 std::map<std::string, i32> progress, bool enabled = true)
        : Recording(name, log, enabled), m_master(master), m_progress(std::move(progress))
    {
        // Reserved, so the ids do not move while the definitions point at them.
        m_ids.reserve(m_progress.size());
        for (const auto& entry : m_progress)
            m_achievements.emplace_back(m_ids.emplace_back(entry.first).c_str());
    }
    bool IsMaster() const override { return m_master; }
    i32 GetAchievementCount() const override { return static_cast<i32>(m_achievements.size()); }
    const Vantle::IAchievement* GetAchievement(i32 index) const override
    {
        // The range is checked on the signed index before the cast, since a negative value would
        // become a huge size_t.
        return index >= 0 && index < GetAchievementCount() ? &m_achievements[static_cast<size_t>(index)] : nullptr;
    }
    // Returns false and leaves progress untouched when the id is unknown, so "no progress" differs
    // from a progress of 0. The user is ignored, which is why the tests can sync with null.
    bool GetProgress(Vantle::IUser*, const char* id, i32& progress) const override
    {
        const auto found = m_progress.find(id);
        if (found == m_progress.end())
            return false;
        progress = found->second;
        return true;
    }
    void SetProgress(Vantle::IUser*, const char* id, i32 progress) override
    {
        // Only recorded, not stored: GetProgress keeps returning the initial values, so what one
        // service receives during a sync cannot change the values read afterwards.
        Note(std::string(id) + "=" + std::to_string(progress));
    }

private:
    bool m_master;
    std::map<std::string, i32> m_progress;
    // Owns the text the definitions point at. A copied fake would still point at the ids of the
    // original, so the fakes are passed around by address.
    std::vector<std::string> m_ids = std::vector<std::string>();
    std::vector<Achievement> m_achievements;
};

TEST(ServiceAggregatesTest, SyncSpreadsTheHighestMasterProgressInIdOrder)
{
    std::vector<std::string> log;
    Achievements low("low", log, true, {{"a", 3}});
    Achievements high("high", log, true, {{"b", 2}, {"a", 5}});
    // Its 9 for "a" is higher than that of any master but does not count, because it is no master.
    // For the same reason "c", which only it knows, is not sent to anyone.
    Achievements follower("follower", log, false, {{"a", 9}, {"c", 1}});
    Achievements disabled("disabled", log, true, {{"a", 7}}, false);
    Vantle::AchievementServiceAggregate aggregate;
    for (Achievements* service : {&low, &high, &follower, &disabled})
        aggregate.AppendService(service);
    // For "a" the masters hold 3, 5 and 7, so 7 goes out to the enabled services, while the
    // disabled one that supplied it receives nothing. For "b" only "high" has a value, 2, and it
    // is sent to "low" as well, although "low" does not define that id.
    aggregate.Sync(nullptr);
    // A disabled master still counts; a follower only receives. "a" goes out first.
    EXPECT_EQ(log, (std::vector<std::string>{"low a=7", "high a=7", "follower a=7", "low b=2", "high b=2",
                                             "follower b=2"}));
}

TEST(ServiceAggregatesTest, SyncWithTwoMastersTakesTheHigherValue)
{
    std::vector<std::string> log;
    Achievements first("first", log, true, {{"a", 3}});
    Achievements second("second", log, true, {{"a", 5}, {"b", 2}});
    Achievements follower("follower", log, false, {});
    Vantle::AchievementServiceAggregate aggregate;
    for (Achievements* service : {&first, &second, &follower})
        aggregate.AppendService(service);
    aggregate.Sync(nullptr);
    // The higher of 3 and 5 wins for "a", and it is sent even to the service that already has it.
    // The follower defines no achievements and still receives both.
    EXPECT_EQ(log, (std::vector<std::string>{"first a=5", "second a=5", "follower a=5", "first b=2", "second b=2",
                                             "follower b=2"}));
}

TEST(ServiceAggregatesTest, TheUnlockedCallbackIsKeptAndHandedOn)
{
    std::vector<std::string> log;
    Achievements service("service", log, true, {});
    Vantle::AchievementServiceAggregate aggregate;
    aggregate.AppendService(&service);
    std::string unlocked;
    // Set after the service was appended, so services that are already listed must also reach the
    // new callback.
    aggregate.SetUnlockedCallback([&unlocked](const char* id) { unlocked = id; });
    EXPECT_FALSE(aggregate.GetUnlockedCallback().IsEmpty());
    // The service reports the unlock, and the aggregate hands the id on to the callback it keeps.
    service.NotifyUnlocked("first_blood");
    EXPECT_EQ(unlocked, "first_blood");
}

class Version : public Recording<Vantle::IVersionService>
{
public:
    Version(const char* name, std::vector<std::string>& log, i32 update, const char* url)
        : Recording(name, log), m_update(update), m_url(url)
    {
    }
    i32 GetVersionUpdate() override { return m_update; }
    const char* GetStoreUrl() override { return m_url; }
    void Sync() override { Note("sync"); }

    // Public so that a test can change the answer between two syncs.
    i32 m_update;
    const char* m_url;
};

TEST(ServiceAggregatesTest, VersionAnswersComeFromTheFirstServiceThatHasOne)
{
    std::vector<std::string> log;
    // An update value of 4 counts as no answer. With this service alone the aggregate therefore
    // returns 0, the same as when it is empty, and it moves on to the next service once there is
    // one.
    Version silent("silent", log, 4, nullptr);
    Version answering("answering", log, 2, "https://store.example/a");
    Vantle::VersionServiceAggregate aggregate;
    EXPECT_EQ(aggregate.GetVersionUpdate(), 0);
    aggregate.AppendService(&silent);
    EXPECT_EQ(aggregate.GetVersionUpdate(), 0);
    EXPECT_EQ(aggregate.GetStoreUrl(), nullptr);
    aggregate.AppendService(&answering);
    EXPECT_EQ(aggregate.GetVersionUpdate(), 2);
    EXPECT_STREQ(aggregate.GetStoreUrl(), "https://store.example/a");
}

TEST(ServiceAggregatesTest, VersionSyncRunsWhenTheFirstServiceLosesItsAnswer)
{
    std::vector<std::string> log;
    Version first("first", log, 1, nullptr);
    Version second("second", log, 0, nullptr);
    Vantle::VersionServiceAggregate aggregate;
    aggregate.AppendService(&first);
    aggregate.AppendService(&second);

    // The first service answers 1, so the value is remembered and no service is synced.
    aggregate.Sync();
    EXPECT_EQ(aggregate.GetLastVersionUpdate(), 1);
    // The first service changes from 1, an answer, to 4, which is none. The next Sync notices the
    // change and syncs both services; the one after finds 4 already remembered and does nothing,
    // so the log holds just one pair of entries.
    first.m_update = 4;
    aggregate.Sync();
    aggregate.Sync();
    EXPECT_EQ(log, (std::vector<std::string>{"first sync", "second sync"}));
    // The remembered value is what the first service returned, not the 0 that GetVersionUpdate
    // would give for a missing answer.
    EXPECT_EQ(aggregate.GetLastVersionUpdate(), 4);
}

class Leaderboards : public Recording<Vantle::ILeaderboardService>
{
public:
    using Recording::Recording;
    // The user and the delegate are ignored, so the test can pass null and an empty delegate.
    void SetLeaderboardScore(const Vantle::IUser*, const char* id, i64 score, const ScoreDelegate&) override
    {
        Note(std::string(id) + " " + std::to_string(score));
    }
};

class Users : public Recording<Vantle::IUserService>
{
public:
    using Recording::Recording;
    // Only these two callback methods record anything, and they stand for one adding and one
    // removing call.
    void AddUserChangedCallback(const UserChangeDelegate&) override { Note("add changed"); }
    void RemoveUserListChangedCallback(const UserListChangedDelegate&) override { Note("remove list"); }
};

TEST(ServiceAggregatesTest, ScoresAndUserCallbacksFanOutToEveryEnabledService)
{
    std::vector<std::string> log;
    Leaderboards board("board", log);
    Leaderboards off("off", log, false);
    Vantle::LeaderboardServiceAggregate leaderboards;
    leaderboards.AppendService(&board);
    leaderboards.AppendService(&off);
    leaderboards.SetLeaderboardScore(nullptr, "city", 1200, Vantle::ILeaderboardServiceAggregate::ScoreDelegate());

    Users users("users", log);
    Vantle::UserServiceAggregate userAggregate;
    userAggregate.AppendService(&users);
    userAggregate.AddUserChangedCallback(Vantle::IUserServiceAggregate::UserChangeDelegate());
    userAggregate.RemoveUserListChangedCallback(Vantle::IUserServiceAggregate::UserListChangedDelegate());
    // The disabled leaderboard gets no score. The delegates are empty and are still passed on, so
    // the aggregate does not filter them.
    EXPECT_EQ(log, (std::vector<std::string>{"board city 1200", "users add changed", "users remove list"}));
}

} // namespace
