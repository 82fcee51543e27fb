/*
 * Fans achievement calls out to the enabled services and levels progress between them. Most calls
 * pass straight through ForEachEnabled and leave nothing behind here; only the unlocked callback
 * is also kept as a copy. Sync works in two passes over a local map: it reads the master services
 * first, then writes the best values to the enabled ones.
 */
#include "services/aggregates/AchievementServiceAggregate.h"

#include <map>
#include <string>

namespace Vantle
{

// A service that becomes enabled after this call is not handed the callback from here; the kept
// copy is what GetUnlockedCallback returns.
void AchievementServiceAggregate::SetUnlockedCallback(const UnlockedDelegate& callback)
{
    m_unlockedCallback = callback;
    ForEachEnabled([&callback](IAchievementServiceAggregate& service) { service.SetUnlockedCallback(callback); });
}

void AchievementServiceAggregate::Sync(IUser* user)
{
    // Ordered byte-wise by id, so the progress goes out in id order.
    std::map<std::string, i32> highest;
    // This pass does not check the enabled state, so a disabled master still contributes. The map
    // has to be complete before any write, or a service could receive a value that a later master
    // beats.
    for (IService* listed : m_services)
    {
        const IAchievementService* service = dynamic_cast<const IAchievementService*>(listed);
        if (service == nullptr || !service->IsMaster())
        {
            continue;
        }
        const i32 count = service->GetAchievementCount();
        for (i32 index = 0; index < count; ++index)
        {
            const IAchievement* achievement = service->GetAchievement(index);
            if (achievement == nullptr || achievement->GetId() == nullptr)
            {
                continue;
            }
            const std::string id(achievement->GetId());
            const std::map<std::string, i32>::const_iterator found = highest.find(id);
            const i32 best = found != highest.end() ? found->second : 0;
            i32 progress = 0;
            // An id not seen yet counts as 0 and equality passes, so a reported 0 is filed but a
            // negative first value is not. If masters report 30 and then 70, the entry goes from
            // 30 to 70; in the reverse order 30 >= 70 fails and 70 stays.
            if (service->GetProgress(user, id.c_str(), progress) && progress >= best)
            {
                highest[id] = progress;
            }
        }
    }
    for (const std::pair<const std::string, i32>& entry : highest)
    {
        ForEachEnabled([&](IAchievementServiceAggregate& service)
                       { service.SetProgress(user, entry.first.c_str(), entry.second); });
    }
}

void AchievementServiceAggregate::IncreaseProgress(IUser* user, const char* id, i32 amount)
{
    ForEachEnabled([&](IAchievementServiceAggregate& service) { service.IncreaseProgress(user, id, amount); });
}

void AchievementServiceAggregate::SetProgress(IUser* user, const char* id, i32 progress)
{
    ForEachEnabled([&](IAchievementServiceAggregate& service) { service.SetProgress(user, id, progress); });
}

void AchievementServiceAggregate::Unlock(IUser* user, const char* id, bool flag)
{
    ForEachEnabled([&](IAchievementServiceAggregate& service) { service.Unlock(user, id, flag); });
}

void AchievementServiceAggregate::AddAchievementsChangedCallback(const ChangedDelegate& callback)
{
    ForEachEnabled([&](IAchievementServiceAggregate& service) { service.AddAchievementsChangedCallback(callback); });
}

void AchievementServiceAggregate::AddAchievementsUserDataChangeCallback(const UserDataChangeDelegate& callback)
{
    ForEachEnabled([&](IAchievementServiceAggregate& service)
                   { service.AddAchievementsUserDataChangeCallback(callback); });
}

void AchievementServiceAggregate::RemoveAchievementsChangedCallback(const ChangedDelegate& callback)
{
    ForEachEnabled([&](IAchievementServiceAggregate& service)
                   { service.RemoveAchievementsChangedCallback(callback); });
}

void AchievementServiceAggregate::RemoveAchievementsUserDataChangeCallback(const UserDataChangeDelegate& callback)
{
    ForEachEnabled([&](IAchievementServiceAggregate& service)
                   { service.RemoveAchievementsUserDataChangeCallback(callback); });
}

} // namespace Vantle
