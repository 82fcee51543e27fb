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
    // No screens are loaded in this build, so there is nothing to update or draw yet.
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
