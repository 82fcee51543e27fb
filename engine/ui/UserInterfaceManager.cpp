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
    // No screens are loaded in this build, so the deferred calls are all there is to run.
    RunInvokeLaterCalls();
}

void UserInterfaceManager::InvokeLater(Delegate<void()> const& call)
{
    ScopedCriticalSection guard(m_invokeLaterLock);
    m_invokeLaterCalls.push_back(call);
}

void UserInterfaceManager::RunInvokeLaterCalls()
{
    // Calls queued while these run wait for the next update, so a call that queues itself
    // cannot keep the update from ending.
    std::vector<Delegate<void()>> calls;
    {
        ScopedCriticalSection guard(m_invokeLaterLock);
        calls.swap(m_invokeLaterCalls);
    }
    for (Delegate<void()> const& call : calls)
        call();
}

void UserInterfaceManager::DrawSocialOverlay()
{
}

void UserInterfaceManager::DrawComponentBounds()
{
}

} // namespace Vantle
