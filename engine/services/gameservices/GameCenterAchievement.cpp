/*
 * Holds one achievement's settings, fixed at construction, and lends out its texts as pointers
 * that last as long as the object.
 */
#include "services/gameservices/GameCenterAchievement.h"

namespace Vantle
{

// Null texts become empty, so the getters never answer null. The lower limit of 1 on the range
// lets the service divide by it.
GameCenterAchievement::GameCenterAchievement(GameCenterAchievementService* service, const char* id,
                                             const char* providerId, const char* name, i32 range, bool visible)
    : m_service(service), m_id(id != nullptr ? id : ""), m_providerId(providerId != nullptr ? providerId : ""),
      m_name(name != nullptr ? name : ""), m_range(range >= 1 ? range : 1), m_visible(visible)
{
}

GameCenterAchievement::~GameCenterAchievement() = default;

const char* GameCenterAchievement::GetName() const
{
    return m_name.c_str();
}

const char* GameCenterAchievement::GetId() const
{
    return m_id.c_str();
}

const char* GameCenterAchievement::GetProviderId() const
{
    return m_providerId.c_str();
}

i32 GameCenterAchievement::GetRange() const
{
    return m_range;
}

bool GameCenterAchievement::IsVisible() const
{
    return m_visible;
}

} // namespace Vantle
