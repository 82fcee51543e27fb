#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "services/interfaces/IAchievementService.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

class GameCenterAchievement;
class GameCenterAchievementProgress;
class Provider_GameCenter;
struct GameCenterAchievementRecord;

/// The provider's achievements as counters: each configured achievement completes at its range;
/// changes are reported to the platform as percentages in batches, and the platform's stored
/// percentages are loaded once per run and raise the local counters. Every call works on the
/// provider's default user, whatever user it is given.
class GameCenterAchievementService : public IAchievementService
{
public:
    /// Seconds since 1970.
    typedef Delegate0<u64> Clock;

    /// A report goes out this long after the last change...
    static constexpr u64 kReportDelaySeconds = 1;
    /// ...and at the latest this long after the first unreported change.
    static constexpr u64 kReportDeadlineSeconds = 61;
    /// The earliest time of the one load after the service became available.
    static constexpr u64 kLoadIntervalSeconds = 60;
    /// An achievement without a range attribute completes at this count.
    static constexpr i32 kDefaultRange = 100;

    /// The provider owns the service and outlives it.
    explicit GameCenterAchievementService(Provider_GameCenter* provider);
    ~GameCenterAchievementService() override;

    /// Reads the master flag and the achievements; false without an "IAchievementService" element.
    bool Initialise() override;
    /// Starts the one load and sends a due report.
    void Update() override;
    AsciiString GetProviderName() const override;

    void SetUnlockedCallback(const UnlockedDelegate& callback) override;
    void IncreaseProgress(IUser* user, const char* id, i32 amount) override;
    void SetProgress(IUser* user, const char* id, i32 value) override;
    /// Raises the count to the range; the flag has no effect.
    void Unlock(IUser* user, const char* id, bool flag) override;

    bool IsMaster() const override { return m_master; }
    i32 GetAchievementCount() const override;
    bool GetProgress(IUser* user, const char* id, i32& progress) const override;
    const IAchievement* GetAchievement(i32 index) const override;
    const IAchievement* FindAchievement(const char* id) const override;
    float GetProgressFraction(IUser* user, const char* id) const override;

    /// Replaces the clock (the system's seconds since 1970 by default).
    void SetClock(const Clock& clock) { m_clock = clock; }
    /// Ids changed since the last report, in id order.
    std::vector<std::string> GetChangedIds() const;

private:
    /// The record of the provider's default user, made when missing.
    GameCenterAchievementProgress& GetDefaultRecord();
    const GameCenterAchievementProgress* FindDefaultRecord() const;
    void MarkChanged(const char* id, GameCenterAchievementProgress* record);
    u64 Now() const;
    void ReportChanges(u64 now);
    void OnAchievementsLoaded(const std::vector<GameCenterAchievementRecord>& loaded, i32 error);

    Provider_GameCenter* m_provider;
    u64 m_nextReportTime;
    /// 0: no unreported change.
    u64 m_reportDeadline;
    u64 m_nextLoadTime;
    bool m_master;
    bool m_loadRequested;
    /// In file order.
    std::vector<std::unique_ptr<GameCenterAchievement>> m_achievements;
    /// Keyed by user pointer; a null key holds the counts made while nobody is signed in.
    std::map<IUser*, std::unique_ptr<GameCenterAchievementProgress>> m_progress;
    /// The first definition of each id.
    std::map<std::string, GameCenterAchievement*> m_achievementsById;
    /// Emptied at each report.
    std::map<std::string, GameCenterAchievementProgress*> m_changed;
    Clock m_clock;
};

} // namespace Vantle
