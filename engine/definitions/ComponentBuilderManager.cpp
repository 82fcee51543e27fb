/*
 * Keeps a list of builders, searched linearly by name, and a queue of type records whose
 * inheritance set-up is deferred. Registration fills both under one lock, and a later
 * initialisation call drains the queue. A builder can be looked up as soon as it is listed, even
 * before its record is initialised.
 */
#include "definitions/ComponentBuilderManager.h"

#include "definitions/IEntityBuilder.h"
#include "definitions/UIComponentTypeInfo.h"

namespace Vantle
{
namespace QuoinUI
{

ComponentBuilderManager& ComponentBuilderManager::GetInstance()
{
    static ComponentBuilderManager s_instance;
    return s_instance;
}

void ComponentBuilderManager::RegisterType(UIComponentTypeInfo* typeInfo)
{
    ScopedCriticalSection guard(m_registryLock);
    GameCore::Entities::IEntityBuilder* builder = typeInfo->GetBuilder();
    // Without a builder there is no name to check for duplicates, so registering such a record
    // twice queues it twice.
    if (builder == nullptr)
    {
        m_pendingTypes.push_back(typeInfo);
        return;
    }
    AsciiString const& name = builder->GetName();
    // GetBuilder enters m_registryLock again on this thread, so the lock must stay re-entrant.
    if (GetBuilder(name) != nullptr)
    {
        return;
    }
    const TypeName typeName(name);
    for (std::pair<TypeName, GameCore::Entities::IEntityBuilder*>& entry : m_builders)
    {
        if (entry.first.Equals(typeName))
        {
            entry.second = builder;
            m_pendingTypes.push_back(typeInfo);
            return;
        }
    }
    m_builders.emplace_back(typeName, builder);
    m_pendingTypes.push_back(typeInfo);
}

GameCore::Entities::IEntityBuilder* ComponentBuilderManager::GetBuilder(AsciiString const& typeName)
{
    const TypeName name(typeName);
    ScopedCriticalSection guard(m_registryLock);
    for (std::pair<TypeName, GameCore::Entities::IEntityBuilder*> const& entry : m_builders)
    {
        if (entry.first.Equals(name))
        {
            return entry.second;
        }
    }
    return nullptr;
}

void ComponentBuilderManager::InitializeAllTypeInfos()
{
    std::vector<UIComponentTypeInfo*> pending;
    {
        ScopedCriticalSection guard(m_registryLock);
        // The swap empties the queue under the lock, and the loop below runs without it; records
        // registered meanwhile wait for the next call.
        pending.swap(m_pendingTypes);
    }
    for (UIComponentTypeInfo* typeInfo : pending)
    {
        typeInfo->InitInheritanceDepth();
    }
}

unsigned int ComponentBuilderManager::GetBuilderCount()
{
    ScopedCriticalSection guard(m_registryLock);
    return static_cast<unsigned int>(m_builders.size());
}

} // namespace QuoinUI
} // namespace Vantle
