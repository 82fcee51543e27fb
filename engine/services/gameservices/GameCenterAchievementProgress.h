#pragma once

#include "core/base/Types.h"

#include <map>
#include <string>

namespace Vantle
{

class GameCenterAchievementService;
class IAchievement;
class IUser;

/// One user's achievement counters, by achievement id.
class GameCenterAchievementProgress
{
public:
    /// Neither the user nor the service is owned; the service owns the record.
    GameCenterAchievementProgress(IUser* user, GameCenterAchievementService* service);
    ~GameCenterAchievementProgress();

    IUser* GetUser() const { return m_user; }
    /// Sets progress to the stored count (0 when none); answers whether one is stored.
    bool GetProgress(const char* id, i32& progress) const;
    bool GetProgress(const IAchievement* achievement, i32& progress) const;
    /// Adds a positive amount, limited to 0..range, and answers the new count; 0 for an id the
    /// service does not define; the current count for an amount of 0 or below.
    i32 IncreaseProgress(const char* id, i32 amount);
    i32 IncreaseProgress(const IAchievement* achievement, i32 amount);
    /// Raises the count to the value (not limited to the range) and answers the count; a value
    /// at or below the current count changes nothing.
    i32 SetProgress(const char* id, i32 value);
    i32 SetProgress(const IAchievement* achievement, i32 value);

private:
    IUser* m_user;
    GameCenterAchievementService* m_service;
    /// Ordered byte-wise by id.
    std::map<std::string, i32> m_counters;
};

} // namespace Vantle
