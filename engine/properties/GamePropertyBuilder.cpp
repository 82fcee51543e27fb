/*
 * Ties each property type's record to the builder that makes it, and answers name and inheritance
 * questions from the record's base chain.
 */
#include "properties/GamePropertyBuilder.h"

#include "properties/GamePropertyManager.h"

GamePropertyBuilderBase::GamePropertyBuilderBase(GamePropertyTypeInfo* record) : m_typeInfo(record), m_baseBuilder(nullptr)
{
    record->m_builder = this;
    // A base whose builder is made later leaves this pointer null; GetBaseBuilder then asks the
    // manager by name and keeps the answer.
    if (record->m_base != nullptr)
    {
        m_baseBuilder = record->m_base->m_builder;
    }
}

char const* GamePropertyBuilderBase::GetName()
{
    return m_typeInfo->m_name._GetPtr();
}

char const* GamePropertyBuilderBase::GetBaseClassName()
{
    return m_typeInfo->m_base != nullptr ? m_typeInfo->m_base->m_name._GetPtr() : nullptr;
}

IGamePropertyBuilder* GamePropertyBuilderBase::GetBaseBuilder()
{
    if (m_baseBuilder == nullptr && GetBaseClassName() != nullptr)
    {
        GamePropertyManager* manager = GamePropertyManager::GetInstance();
        if (manager != nullptr)
        {
            m_baseBuilder = manager->GetBuilder(GetBaseClassName());
        }
    }
    return m_baseBuilder;
}

bool GamePropertyBuilderBase::DoesInherit(char const* typeName)
{
    if (typeName == nullptr)
    {
        return false;
    }
    // The type's own name is compared first, so this answer needs no manager; for other names a
    // missing manager or builder means false.
    if (m_typeInfo->m_name.Equals(Vantle::AsciiString(typeName)))
    {
        return true;
    }
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    IGamePropertyBuilder* other = manager != nullptr ? manager->GetBuilder(typeName) : nullptr;
    if (other == nullptr)
    {
        return false;
    }
    return GamePropertyTypeInfo::InheritsFrom(m_typeInfo, other->GetTypeInfo());
}
