/*
 * Resolves an asset and path to an entity on demand and remembers the result weakly. GetEntity
 * returns the cached entity while it lives; otherwise it asks the installed loader for another
 * reference and takes over that reference's cached entity. An empty reference never reaches the
 * loader, so SetPrefabLoader matters only to lookups that miss the cache.
 */
#include "gamecore/GameCorePrefabReference.h"

#include "gamecore/GameCoreEntity.h"

namespace Vantle
{
namespace GameCore
{

namespace
{

GameCorePrefabReference::PrefabLoader& PrefabLoaderSlot()
{
    // Built on first call, so the loader can be installed during static initialization of another
    // source file.
    static GameCorePrefabReference::PrefabLoader s_loader;
    return s_loader;
}

} // namespace

GameCorePrefabReference::GameCorePrefabReference(GameCorePrefabReference const& other)
{
    // The copy gets its own record, so a later Set on one leaves the other alone. A source with a
    // record but an empty asset yields no record, dropping its path.
    if (!other.IsEmpty())
        m_record = std::make_unique<Record>(*other.m_record);
}

GameCorePrefabReference& GameCorePrefabReference::operator=(GameCorePrefabReference const& other)
{
    if (this == &other)
        return *this;
    m_record.reset();
    if (!other.IsEmpty())
        m_record = std::make_unique<Record>(*other.m_record);
    return *this;
}

GameCorePrefabReference::~GameCorePrefabReference() {}

GameCorePrefabReference const& GameCorePrefabReference::GetEmptyInstance()
{
    static GameCorePrefabReference const s_empty;
    return s_empty;
}

void GameCorePrefabReference::SetPrefabLoader(PrefabLoader const& loader)
{
    PrefabLoaderSlot() = loader;
}

void GameCorePrefabReference::Set(Assets::EntityAsset const& asset, AsciiString const& path)
{
    if (!m_record)
        m_record = std::make_unique<Record>();
    if (m_record->m_asset == asset && m_record->m_path == path)
        return;
    m_record->m_asset = asset;
    m_record->m_path = path;
    // Without this, GetEntity would keep returning the entity of the previous asset and path.
    m_record->m_cachedEntity.Clear();
}

bool GameCorePrefabReference::IsEmpty() const
{
    return !m_record || m_record->m_asset.IsEmpty();
}

GameCoreEntity* GameCorePrefabReference::GetEntity() const
{
    if (IsEmpty())
        return nullptr;
    if (m_record->m_cachedEntity.Get() == nullptr)
    {
        GameCorePrefabReference const* found = PrefabLoaderSlot()(m_record->m_asset, m_record->m_path);
        // Reading only the found reference's cache avoids a nested load. A miss stores null, so
        // the next call asks the loader again.
        m_record->m_cachedEntity.Set(found != nullptr ? found->GetEntityCachedPtr() : nullptr);
    }
    return m_record->m_cachedEntity.Get();
}

GameCoreEntity* GameCorePrefabReference::GetEntityCachedPtr() const
{
    return m_record ? m_record->m_cachedEntity.Get() : nullptr;
}

void GameCorePrefabReference::SetEntityCachedPtr(GameCoreEntity* entity)
{
    if (IsEmpty())
        return;
    m_record->m_cachedEntity.Set(entity);
}

Assets::EntityAsset const& GameCorePrefabReference::GetAsset() const
{
    return m_record ? m_record->m_asset : Assets::EntityAsset::GetEmptyInstance();
}

AsciiString const& GameCorePrefabReference::GetPathTo() const
{
    return m_record ? m_record->m_path : AsciiString::EmptyString;
}

} // namespace GameCore
} // namespace Vantle
