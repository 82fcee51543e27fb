/*
 * Stores how far one user has come with each achievement, as counts in a map from id to number. An
 * id without an entry counts as 0. IncreaseProgress asks the service for the definition and its
 * range, while SetProgress works on the map alone.
 */
#include "services/gameservices/GameCenterAchievementProgress.h"

#include "services/gameservices/GameCenterAchievementService.h"

#include <algorithm>

namespace Vantle
{

GameCenterAchievementProgress::GameCenterAchievementProgress(IUser* user, GameCenterAchievementService* service)
    : m_user(user), m_service(service), m_counters()
{
}

GameCenterAchievementProgress::~GameCenterAchievementProgress() = default;

bool GameCenterAchievementProgress::GetProgress(const char* id, i32& progress) const
{
    progress = 0;
    if (id == nullptr)
    {
        return false;
    }
    // A lookup that does not insert, so reading leaves no entry behind.
    const std::map<std::string, i32>::const_iterator found = m_counters.find(id);
    if (found == m_counters.end())
    {
        return false;
    }
    progress = found->second;
    return true;
}

bool GameCenterAchievementProgress::GetProgress(const IAchievement* achievement, i32& progress) const
{
    if (achievement == nullptr)
    {
        progress = 0;
        return false;
    }
    return GetProgress(achievement->GetId(), progress);
}

i32 GameCenterAchievementProgress::IncreaseProgress(const char* id, i32 amount)
{
    const IAchievement* achievement = m_service != nullptr ? m_service->FindAchievement(id) : nullptr;
    if (achievement == nullptr)
    {
        return 0;
    }
    i32 current = 0;
    GetProgress(id, current);
    if (amount <= 0)
    {
        return current;
    }
    // In 64 bits: a count set above the range plus a large amount must not wrap.
    const i64 raised = std::clamp<i64>(static_cast<i64>(current) + amount, 0, achievement->GetRange());
    // With a range of 10, a count of 8 raised by 5 gives 10. A count of 15 left by SetProgress
    // also becomes 10 on the next increase.
    m_counters[id] = static_cast<i32>(raised);
    return static_cast<i32>(raised);
}

i32 GameCenterAchievementProgress::IncreaseProgress(const IAchievement* achievement, i32 amount)
{
    return achievement != nullptr ? IncreaseProgress(achievement->GetId(), amount) : 0;
}

i32 GameCenterAchievementProgress::SetProgress(const char* id, i32 value)
{
    if (id == nullptr)
    {
        return 0;
    }
    i32 current = 0;
    GetProgress(id, current);
    // A missing id reads as 0, so a value of 0 or below stores nothing and counts never become
    // negative.
    if (current >= value)
    {
        return current;
    }
    m_counters[id] = value;
    return value;
}

i32 GameCenterAchievementProgress::SetProgress(const IAchievement* achievement, i32 value)
{
    return achievement != nullptr ? SetProgress(achievement->GetId(), value) : 0;
}

} // namespace Vantle
