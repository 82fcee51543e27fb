#pragma once

#include "services/interfaces/IAchievementService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The achievement services: progress and callback registrations go to every enabled service;
/// Sync spreads the highest progress that any master service reports.
class AchievementServiceAggregate : public ServiceAggregate<IAchievementServiceAggregate>
{
public:
    /// Keeps a copy of the callback, then hands it to every enabled service.
    void SetUnlockedCallback(const UnlockedDelegate& callback) override;
    /// Every enabled service ends with the highest progress any master service reported for
    /// each achievement, progress 0 included, in id order.
    void Sync(IUser* user) override;
    void IncreaseProgress(IUser* user, const char* id, i32 amount) override;
    void SetProgress(IUser* user, const char* id, i32 progress) override;
    void Unlock(IUser* user, const char* id, bool flag) override;
    void AddAchievementsChangedCallback(const ChangedDelegate& callback) override;
    void AddAchievementsUserDataChangeCallback(const UserDataChangeDelegate& callback) override;
    void RemoveAchievementsChangedCallback(const ChangedDelegate& callback) override;
    void RemoveAchievementsUserDataChangeCallback(const UserDataChangeDelegate& callback) override;

    /// The copy SetUnlockedCallback kept.
    const UnlockedDelegate& GetUnlockedCallback() const { return m_unlockedCallback; }
};

} // namespace Vantle
