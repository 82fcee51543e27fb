#pragma once

#include "core/base/Types.h"
#include "services/interfaces/IAchievementService.h"

#include <string>

namespace Vantle
{

class GameCenterAchievementService;

/// One configured achievement: the game's id, the platform's identifier and the count that
/// completes it.
class GameCenterAchievement : public IAchievement
{
public:
    /// The service owns the achievement and outlives it. A range below 1 is raised to 1.
    GameCenterAchievement(GameCenterAchievementService* service, const char* id, const char* providerId,
                          const char* name, i32 range, bool visible);
    ~GameCenterAchievement() override;

    const char* GetName() const override;
    const char* GetId() const override;
    const char* GetProviderId() const override;
    i32 GetRange() const override;
    bool IsVisible() const override;

private:
    [[maybe_unused]] GameCenterAchievementService* m_service;
    std::string m_id;
    std::string m_providerId;
    std::string m_name;
    i32 m_range;
    bool m_visible;
};

} // namespace Vantle
