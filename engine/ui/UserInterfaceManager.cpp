#include "ui/UserInterfaceManager.h"

namespace Vantle
{

UserInterfaceManager::UserInterfaceManager() : m_applicationUpdateMask(UIUpdateMask::UIUPDATEMASK_GAME)
{
}

UserInterfaceManager* UserInterfaceManager::GetInstance()
{
    static UserInterfaceManager s_instance;
    return &s_instance;
}

void UserInterfaceManager::Update(float)
{
    // No screens are loaded in this build, so there is nothing to update or draw yet.
}

void UserInterfaceManager::DrawSocialOverlay()
{
}

void UserInterfaceManager::DrawComponentBounds()
{
}

} // namespace Vantle
