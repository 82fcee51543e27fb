#pragma once

#include "gamecore/EntityAsset.h"
#include "gamecore/GameCoreEntity.h"

namespace Vantle
{
namespace Bundle
{

/// A named group of asset references loaded and unloaded as a whole. Its status (content loaded
/// or not, shown as editor row colours) is recomputed by the manager's per-frame update once a
/// reference marked it dirty. Main thread only.
class BundleEntity : public GameCore::GameCoreEntity
{
public:
    class Builder;

    /// The type record ("BundleEntity").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Fulfils "BundleEntity"; children must fulfil "BundleAsset".
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);

    BundleEntity();
    ~BundleEntity() override;

    /// "Load content" and "Unload content" set true act and read back false.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// False while the file path is empty, else the file's unsaved flag.
    bool IsUnsaved() const override;
    void SetUnsaved() override;

    /// Every reference below the bundle loads, respectively unloads, its asset.
    void LoadContent();
    void UnloadContent();
    /// The status is recomputed by the next Update.
    void UpdateStatus() { m_statusDirty = true; }
    /// Recomputes the status when it is dirty.
    void Update();
    bool IsContentLoaded() const { return m_contentLoaded; }
    void SetAutoUnload(bool autoUnload) { m_autoUnload = autoUnload ? 1 : 0; }
    bool IsAutoUnloadEnabled() const { return m_autoUnload == 1; }
    /// The scene entity whose lifetime keeps the bundle loaded; null clears it.
    void SetDependantSceneEntity(GameCore::GameCoreEntity* entity);
    GameCore::GameCoreEntity* GetDependantSceneEntity() const { return m_dependantSceneEntity.Get(); }
    /// "Load On Startup".
    bool GetLoadOnStartup() const;
    void SetAssetFilePath(AsciiString const& path) { m_entityAsset.SetAssetFilePath(path); }
    AsciiString const& GetAssetFilePath() const { return m_entityAsset.GetAssetFilePath(); }
    /// Sets the file path to "bundles/{id}.xml" when it is empty.
    void InitAssetFilePath();
    /// Hands the bundle to the entity editor's save hook; its answer.
    bool SaveXML();

private:
    /// Calls the action on every reference below the bundle, depth first.
    template <typename Action>
    void ForEachReference(Action action);

    /// The properties; the property map owns them.
    UIPropertyMapEntry<bool>* m_unloadContentEntry;
    UIPropertyMapEntry<bool>* m_loadContentEntry;
    UIPropertyMapEntry<bool>* m_loadOnStartupEntry;
    GameCore::Assets::EntityAsset m_entityAsset;
    bool m_statusDirty;
    bool m_contentLoaded;
    u32 m_autoUnload;
    GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> m_dependantSceneEntity;
};

class BundleEntity::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("BundleEntity") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &BundleEntity::GetTypeInfoStatic(); }
};

} // namespace Bundle
} // namespace Vantle
