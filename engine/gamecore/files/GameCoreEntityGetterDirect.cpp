/*
 * Holds one entity through a weak pointer and reads that pointer afresh for every lookup, clone,
 * copy and text, so each of them sees null once the entity is gone.
 */
#include "gamecore/files/GameCoreEntityGetterDirect.h"

#include "gamecore/GameCoreEntity.h"

namespace Vantle
{
namespace GameCore
{

namespace
{
char const kToStringPrefix[] = "EntityGetterDirect{ Entity=";
char const kToStringSuffix[] = " }";
char const kDirectNullText[] = "NULL";
} // namespace

GameCoreEntityGetterDirect::GameCoreEntityGetterDirect(GameCoreEntity& entity) : m_entity(&entity) {}

GameCoreEntity* GameCoreEntityGetterDirect::GetEntity()
{
    return m_entity.Get();
}

GameCoreEntityGetterDirect* GameCoreEntityGetterDirect::Clone() const
{
    // Uses the private default constructor because the public one needs a live entity; this way a
    // getter whose target is deleted can still be cloned, giving a clone that reads null.
    GameCoreEntityGetterDirect* copy = new GameCoreEntityGetterDirect();
    copy->m_entity = m_entity.Get();
    return copy;
}

std::string GameCoreEntityGetterDirect::ToString() const
{
    GameCoreEntity* entity = m_entity.Get();
    return std::string(kToStringPrefix) + (entity == nullptr ? std::string(kDirectNullText) : entity->GetPathFromRoot()) +
           kToStringSuffix;
}

void GameCoreEntityGetterDirect::SetInternal(GameCoreEntityGetterDirect const& other)
{
    m_entity = other.m_entity.Get();
}

} // namespace GameCore
} // namespace Vantle
