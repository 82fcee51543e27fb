#pragma once

#include "core/base/Delegate.h"
#include "core/text/AsciiString.h"
#include "gamecore/EntityAsset.h"
#include "gamecore/GameCoreEntityWeakPtr.h"

#include <memory>

namespace Vantle
{
namespace GameCore
{

class GameCoreEntity;

/// The link from an entity to an entity inside a prefab: the prefab's asset and the path of the
/// entity below the prefab's root (segments joined with "."; empty for the root). The entity is
/// found through the prefab cache on first use and then held weakly.
class GameCorePrefabReference
{
public:
    /// Answers the reference of the entity at a path inside the prefab of an asset, loading the
    /// prefab when needed; null or an empty reference when it cannot be found. The prefab cache
    /// sits above the entity model and lends itself through this.
    typedef Delegate2<GameCorePrefabReference const*, Assets::EntityAsset const&, AsciiString const&> PrefabLoader;

    GameCorePrefabReference() {}
    GameCorePrefabReference(Assets::EntityAsset const& asset, AsciiString const& path) { Set(asset, path); }
    GameCorePrefabReference(GameCorePrefabReference const& other);
    GameCorePrefabReference& operator=(GameCorePrefabReference const& other);
    virtual ~GameCorePrefabReference();

    /// One process-wide empty reference.
    static GameCorePrefabReference const& GetEmptyInstance();
    static void SetPrefabLoader(PrefabLoader const& loader);

    /// Keeps the cached entity when asset and path are the same as before; otherwise takes them
    /// and forgets the cached entity.
    void Set(Assets::EntityAsset const& asset, AsciiString const& path);
    /// No record, or an empty asset.
    bool IsEmpty() const;
    void Clear() { m_record.reset(); }

    /// The referenced entity, loading the prefab when needed; null when empty or not found.
    virtual GameCoreEntity* GetEntity() const;
    /// The cached entity without loading.
    GameCoreEntity* GetEntityCachedPtr() const;
    /// Caches the entity (null clears the cache); does nothing for an empty reference.
    void SetEntityCachedPtr(GameCoreEntity* entity);
    /// The asset, or the shared empty asset.
    Assets::EntityAsset const& GetAsset() const;
    /// The path inside the prefab, or the empty text.
    AsciiString const& GetPathTo() const;

private:
    struct Record
    {
        Assets::EntityAsset m_asset;
        AsciiString m_path;
        /// Reads null once the entity is deleted; copies of a reference share the entity.
        mutable GameCoreEntityWeakPtr<GameCoreEntity> m_cachedEntity;
    };

    std::unique_ptr<Record> m_record;
};

} // namespace GameCore
} // namespace Vantle
