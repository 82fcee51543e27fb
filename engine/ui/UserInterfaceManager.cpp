#include "ui/UserInterfaceManager.h"

namespace Vantle
{

UserInterfaceManager::UserInterfaceManager()
    : m_applicationUpdateMask(UIUpdateMask::UIUPDATEMASK_GAME), m_stringTables()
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

void UserInterfaceManager::AddStringTable(const char* name, StringTable* table)
{
    if (name == nullptr || table == nullptr)
    {
        return;
    }
    m_stringTables.emplace(name, table);
}

StringTable* UserInterfaceManager::GetStringTable(const char* name) const
{
    if (name == nullptr)
    {
        return nullptr;
    }
    const std::map<std::string, StringTable*>::const_iterator found = m_stringTables.find(name);
    return found != m_stringTables.end() ? found->second : nullptr;
}

void UserInterfaceManager::RemoveStringTable(const char* name)
{
    if (name != nullptr)
    {
        m_stringTables.erase(name);
    }
}

} // namespace Vantle
