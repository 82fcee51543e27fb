/*
 * Tracks achievement progress for the default user and exchanges it with the platform. Initialise
 * reads the definitions; after that, changes go into a progress record and their ids into
 * m_changed. Update does the timed work: it requests the platform's own progress once and sends
 * the collected changes in batches. Loaded progress is merged into the records by
 * OnAchievementsLoaded, which then has the achievement aggregate synchronise. The user arguments
 * are ignored, as each call works on the record of whoever is the default user at that moment.
 */
#include "services/gameservices/GameCenterAchievementService.h"

#include "core/runtime/SystemManager.h"
#include "services/ServiceManager.h"
#include "services/gameservices/GameCenterAchievement.h"
#include "services/gameservices/GameCenterAchievementProgress.h"
#include "services/gameservices/IGameCenterPlatform.h"
#include "services/gameservices/Provider_GameCenter.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace
{
namespace AchievementServiceLocal
{
const char* const kServiceElement = "IAchievementService";
const char* const kAchievementElement = "achievement";
const char* const kMasterElement = "isMaster";
const char* const kValueAttribute = "value";
const char* const kIdAttribute = "id";
const char* const kNameAttribute = "name";
const char* const kProviderIdAttribute = "providerID";
const char* const kRangeAttribute = "range";
const char* const kVisibleAttribute = "visible";
// Matching is exact and case-sensitive, and the two lists differ: "yes" is accepted only for the
// master flag, "TRUE" and "True" only for visibility.
const char* const kMasterValues[] = {"true", "yes", "1"};
const char* const kVisibleValues[] = {"TRUE", "True", "true", "1"};
// The achievement aggregate synchronises with the default user of the online account provider.
const char* const kAccountProviderName = "Provider_Quoinnet";
const double kPercent = 100.0;

bool IsOneOf(const char* value, const char* const* values, size_t count)
{
    if (value == nullptr)
    {
        return false;
    }
    for (size_t index = 0; index < count; ++index)
    {
        if (std::strcmp(value, values[index]) == 0)
        {
            return true;
        }
    }
    return false;
}

// Leading decimal digits, as the C library reads them, saturated to 32 bits.
i32 ReadInteger(const char* text)
{
    // "12abc" reads as 12 and text without leading digits as 0. "5000000000" fits the 64-bit
    // result and is then limited to 2147483647.
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<i32>(std::clamp<long long>(value, std::numeric_limits<i32>::min(),
                                                  std::numeric_limits<i32>::max()));
}

// A platform percentage of the range as a whole count, saturated.
i32 CountFromPercent(double percent, i32 range)
{
    const double value = percent / kPercent * range;
    // Written as a negation so that a percentage that is not a number also gives 0.
    if (!(value > 0.0))
    {
        return 0;
    }
    // Converting a double outside the 32-bit range is undefined, so large values are caught before
    // the cast.
    if (value >= static_cast<double>(std::numeric_limits<i32>::max()))
    {
        return std::numeric_limits<i32>::max();
    }
    // Fractions are cut off: 25 percent of a range of 10 is 2.5 and counts as 2.
    return static_cast<i32>(value);
}
} // namespace AchievementServiceLocal
} // namespace

namespace Vantle
{

// Times are in seconds. A load time of 0 lets the first Update that finds the service available
// send the request, and a report deadline of 0 means that no change is waiting.
GameCenterAchievementService::GameCenterAchievementService(Provider_GameCenter* provider)
    : m_provider(provider), m_nextReportTime(0), m_reportDeadline(0), m_nextLoadTime(0), m_master(false),
      m_loadRequested(false), m_achievements(), m_progress(), m_achievementsById(), m_changed(),
      m_clock(&SystemManager::GetSecondsSinceEpoch)
{
}

GameCenterAchievementService::~GameCenterAchievementService() = default;

bool GameCenterAchievementService::Initialise()
{
    using namespace AchievementServiceLocal;
    if (!IAchievementService::Initialise())
    {
        return false;
    }
    const TiXmlElement* provider = m_provider != nullptr ? m_provider->GetProviderConfig() : nullptr;
    if (provider == nullptr)
    {
        return false;
    }
    const TiXmlElement* master = provider->FirstChildElement(kMasterElement);
    m_master = master != nullptr &&
               IsOneOf(master->Attribute(kValueAttribute), kMasterValues, std::size(kMasterValues));
    const TiXmlElement* service = provider->FirstChildElement(kServiceElement);
    if (service == nullptr)
    {
        return false;
    }
    for (const TiXmlElement* element = service->FirstChildElement(kAchievementElement); element != nullptr;
         element = element->NextSiblingElement(kAchievementElement))
    {
        const char* rangeText = element->Attribute(kRangeAttribute);
        // A missing range takes the default, but text without a number reads as 0 and so ends the
        // list below.
        const i32 range = rangeText != nullptr ? ReadInteger(rangeText) : kDefaultRange;
        // A range of zero or below ends the list.
        if (range <= 0)
        {
            // Achievements read so far are kept, and Initialise still succeeds.
            break;
        }
        const char* visibleText = element->Attribute(kVisibleAttribute);
        // Visible when the attribute is missing; a text outside the accepted list hides the
        // achievement.
        const bool visible =
            visibleText == nullptr || IsOneOf(visibleText, kVisibleValues, std::size(kVisibleValues));
        std::unique_ptr<GameCenterAchievement> achievement = std::make_unique<GameCenterAchievement>(
            this, element->Attribute(kIdAttribute), element->Attribute(kProviderIdAttribute),
            element->Attribute(kNameAttribute), range, visible);
        // On a repeated id emplace keeps the first entry, which is also the one FindAchievement's
        // scan from the front returns. The pointer is taken before the move below empties the
        // unique_ptr; the object itself stays in place when the vector grows.
        m_achievementsById.emplace(achievement->GetId(), achievement.get());
        m_achievements.push_back(std::move(achievement));
    }
    return true;
}

AsciiString GameCenterAchievementService::GetProviderName() const
{
    return Provider_GameCenter::ProviderName();
}

u64 GameCenterAchievementService::Now() const
{
    return m_clock();
}

void GameCenterAchievementService::SetUnlockedCallback(const UnlockedDelegate& callback)
{
    m_unlockedCallback = callback;
}

GameCenterAchievementProgress& GameCenterAchievementService::GetDefaultRecord()
{
    IUser* user = ServiceManager::GetDefaultUser(Provider_GameCenter::kProviderName);
    // The key is the user pointer, and null is a valid key, so progress made without a default
    // user gets a record as well. Records live on the heap and nothing here erases them, which
    // keeps the plain pointers in m_changed usable.
    std::unique_ptr<GameCenterAchievementProgress>& slot = m_progress[user];
    if (slot == nullptr)
    {
        slot = std::make_unique<GameCenterAchievementProgress>(user, this);
    }
    return *slot;
}

const GameCenterAchievementProgress* GameCenterAchievementService::FindDefaultRecord() const
{
    IUser* user = ServiceManager::GetDefaultUser(Provider_GameCenter::kProviderName);
    // Unlike GetDefaultRecord this creates nothing, so it can serve the const readers.
    const auto found = m_progress.find(user);
    return found != m_progress.end() ? found->second.get() : nullptr;
}

void GameCenterAchievementService::MarkChanged(const char* id, GameCenterAchievementProgress* record)
{
    const u64 now = Now();
    // Each change pushes the report back, which gathers a burst of changes into one report. The
    // deadline is set only by the first change since the last report, so a steady stream of
    // changes cannot postpone it forever.
    m_nextReportTime = now + kReportDelaySeconds;
    if (m_reportDeadline == 0)
    {
        m_reportDeadline = now + kReportDeadlineSeconds;
    }
    // Only the id and its record are kept; ReportChanges reads the count when it sends, so
    // repeated changes to an id become one entry with the latest count.
    m_changed[id] = record;
}

void GameCenterAchievementService::IncreaseProgress(IUser*, const char* id, i32 amount)
{
    // An amount of 0 passes: it changes and marks nothing, but still notifies if the achievement
    // is already complete.
    if (amount < 0 || id == nullptr)
    {
        return;
    }
    GameCenterAchievementProgress& record = GetDefaultRecord();
    const i32 count = record.IncreaseProgress(id, amount);
    // Ids without a definition are marked too; ReportChanges skips them.
    if (amount >= 1)
    {
        MarkChanged(id, &record);
    }
    const IAchievement* achievement = FindAchievement(id);
    // With a range of 10, a count of 8 and an amount of 5 the count stops at 10 and the callback
    // is told. Further calls on a complete achievement notify again.
    if (achievement != nullptr && count >= achievement->GetRange())
    {
        NotifyUnlocked(id);
    }
}

void GameCenterAchievementService::SetProgress(IUser*, const char* id, i32 value)
{
    if (id == nullptr)
    {
        return;
    }
    const std::map<std::string, GameCenterAchievement*>::const_iterator found = m_achievementsById.find(id);
    // Unknown ids leave before GetDefaultRecord, so they create neither a record nor a counter.
    if (found == m_achievementsById.end())
    {
        return;
    }
    const GameCenterAchievement* achievement = found->second;
    GameCenterAchievementProgress& record = GetDefaultRecord();
    i32 current = 0;
    // Read before the update, because the comparison below needs the old count to tell whether
    // anything rose.
    record.GetProgress(achievement, current);
    record.SetProgress(achievement, value);
    if (current < value)
    {
        MarkChanged(id, &record);
    }
    // Tests the value passed in, not the stored count: with a range of 10 already reached, setting
    // 5 notifies nobody, while setting 10 again does.
    if (value >= achievement->GetRange())
    {
        NotifyUnlocked(id);
    }
}

void GameCenterAchievementService::Unlock(IUser*, const char* id, bool)
{
    if (id == nullptr)
    {
        return;
    }
    const std::map<std::string, GameCenterAchievement*>::const_iterator found = m_achievementsById.find(id);
    if (found == m_achievementsById.end())
    {
        return;
    }
    const GameCenterAchievement* achievement = found->second;
    GameCenterAchievementProgress& record = GetDefaultRecord();
    i32 current = 0;
    record.GetProgress(id, current);
    // The amount still missing: a range of 10 and a count of 4 give 6. A count of 15 gives -5,
    // which is passed on as 0, so the count stays at 15, nothing is marked and the notification
    // still goes out.
    const i64 difference = static_cast<i64>(achievement->GetRange()) - current;
    const i32 count = record.IncreaseProgress(id, static_cast<i32>(std::max<i64>(difference, 0)));
    if (difference >= 1)
    {
        MarkChanged(id, &record);
    }
    if (count >= achievement->GetRange())
    {
        NotifyUnlocked(id);
    }
}

i32 GameCenterAchievementService::GetAchievementCount() const
{
    return static_cast<i32>(m_achievements.size());
}

bool GameCenterAchievementService::GetProgress(IUser*, const char* id, i32& progress) const
{
    // Without a record for the default user the answer is 0 and false, the same as for an id with
    // no counter.
    const GameCenterAchievementProgress* record = FindDefaultRecord();
    if (record == nullptr)
    {
        progress = 0;
        return false;
    }
    return record->GetProgress(id, progress);
}

const IAchievement* GameCenterAchievementService::GetAchievement(i32 index) const
{
    if (index < 0 || index >= GetAchievementCount())
    {
        return nullptr;
    }
    return m_achievements[static_cast<size_t>(index)].get();
}

const IAchievement* GameCenterAchievementService::FindAchievement(const char* id) const
{
    if (id == nullptr)
    {
        return nullptr;
    }
    // Scans the owned list in configuration order, so the first of several equal ids is found.
    for (const std::unique_ptr<GameCenterAchievement>& achievement : m_achievements)
    {
        if (std::strcmp(achievement->GetId(), id) == 0)
        {
            return achievement.get();
        }
    }
    return nullptr;
}

float GameCenterAchievementService::GetProgressFraction(IUser*, const char* id) const
{
    const IAchievement* achievement = FindAchievement(id);
    const IUser* user = ServiceManager::GetDefaultUser(Provider_GameCenter::kProviderName);
    const GameCenterAchievementProgress* record = FindDefaultRecord();
    // A default user is required here, although GetProgress also answers from a record kept under
    // null.
    if (user == nullptr || achievement == nullptr || record == nullptr)
    {
        return 0.0f;
    }
    i32 count = 0;
    record->GetProgress(id, count);
    // The achievement's constructor keeps the range at 1 or more, so this never divides by zero. A
    // count of 3 in a range of 4 gives 0.75; 15 in a range of 10 is limited to 1 below.
    const float fraction = static_cast<float>(count) / static_cast<float>(achievement->GetRange());
    if (fraction <= 0.0f)
    {
        return 0.0f;
    }
    return std::min(fraction, 1.0f);
}

std::vector<std::string> GameCenterAchievementService::GetChangedIds() const
{
    std::vector<std::string> ids;
    for (const auto& entry : m_changed)
    {
        ids.push_back(entry.first);
    }
    return ids;
}

void GameCenterAchievementService::Update()
{
    // Nothing is lost while the service is unavailable: changed ids stay in m_changed, and the
    // load has not yet been requested or is already under way.
    if (!IsAvailable())
    {
        return;
    }
    const u64 now = Now();
    if (!m_loadRequested && now >= m_nextLoadTime)
    {
        m_nextLoadTime = now + kLoadIntervalSeconds;
        // Set before the request: the flag is never cleared, so the load happens once a run.
        m_loadRequested = true;
        IGameCenterPlatform::GetInstance().LoadAchievements(IGameCenterPlatform::AchievementsLoaded(
            this, &GameCenterAchievementService::OnAchievementsLoaded));
    }
    // Waits only while both times lie ahead; reaching either one is enough. With no change waiting
    // the deadline is 0, so the test falls through to the empty check.
    if (now < m_nextReportTime && now < m_reportDeadline)
    {
        return;
    }
    if (m_changed.empty())
    {
        return;
    }
    ReportChanges(now);
}

void GameCenterAchievementService::ReportChanges(u64 now)
{
    // Back to 0 so that the next change starts a new deadline.
    m_reportDeadline = 0;
    std::vector<GameCenterAchievementRecord> reports;
    for (const auto& entry : m_changed)
    {
        const IAchievement* achievement = FindAchievement(entry.first.c_str());
        // Marked ids that have no definition are passed over here and forgotten by the clear at
        // the end.
        if (achievement == nullptr)
        {
            continue;
        }
        i32 count = 0;
        entry.second->GetProgress(entry.first.c_str(), count);
        // The percentage is reckoned in single precision.
        const float percent =
            static_cast<float>(count) / static_cast<float>(achievement->GetRange()) * static_cast<float>(100);
        GameCenterAchievementRecord report;
        // The platform knows the achievement by its provider identifier, not by the game's id. A
        // count of 3 in a range of 4 is sent as 75 percent.
        report.m_identifier = achievement->GetProviderId();
        report.m_percentComplete = static_cast<double>(percent);
        reports.push_back(report);
    }
    m_nextReportTime = now + kReportDelaySeconds;
    // Nothing is retried: a failed report leaves the counters as they are.
    IGameCenterPlatform::GetInstance().ReportAchievements(reports, IGameCenterPlatform::Completion());
    m_changed.clear();
}

void GameCenterAchievementService::OnAchievementsLoaded(const std::vector<GameCenterAchievementRecord>& loaded,
                                                        i32 error)
{
    // A failed load changes no counter, and it is not repeated because m_loadRequested stays set.
    if (error != GAMECENTERPLATFORMERROR_NONE)
    {
        return;
    }
    // Called for its side effect: the default user's record must exist, or the loop over
    // m_progress could have nothing to fill.
    GetDefaultRecord();
    for (const GameCenterAchievementRecord& record : loaded)
    {
        const GameCenterAchievement* achievement = nullptr;
        for (const std::unique_ptr<GameCenterAchievement>& candidate : m_achievements)
        {
            if (record.m_identifier == candidate->GetProviderId())
            {
                achievement = candidate.get();
                break;
            }
        }
        // Identifiers the platform reports but the configuration lacks are ignored.
        if (achievement == nullptr)
        {
            continue;
        }
        const i32 value = AchievementServiceLocal::CountFromPercent(record.m_percentComplete, achievement->GetRange());
        // Counts only rise this way: an increase ignores amounts below 1.
        for (const auto& entry : m_progress)
        {
            i32 current = 0;
            entry.second->GetProgress(achievement->GetId(), current);
            // The loaded value is applied to every record, not just the default user's. With a
            // count of 7, a loaded 5 gives -2 and is ignored, while a loaded 10 adds 3.
            // MarkChanged is not called, so loaded progress is not queued to be reported back.
            const i64 difference = static_cast<i64>(value) - current;
            if (difference >= 1)
            {
                entry.second->IncreaseProgress(achievement->GetId(), static_cast<i32>(difference));
            }
        }
    }
    ServiceManager* manager = m_provider != nullptr ? m_provider->GetServiceManager() : nullptr;
    IAchievementServiceAggregate* aggregate =
        manager != nullptr ? manager->GetServiceAggregate<IAchievementServiceAggregate>() : nullptr;
    // Comes after the merge, so the aggregate starts its synchronisation with the loaded counts
    // already in the records.
    if (aggregate != nullptr)
    {
        aggregate->Sync(ServiceManager::GetDefaultUser(AchievementServiceLocal::kAccountProviderName));
    }
}

} // namespace Vantle
