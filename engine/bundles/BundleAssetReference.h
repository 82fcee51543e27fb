#pragma once

#include "core/base/EventListenerList.h"
#include "bundles/BundleAsset.h"
#include "core/base/SmartPtr.h"
#include "gamecore/GameCoreEntity.h"

namespace Vantle
{
namespace Bundle
{

class BundleEntity;

/// The entity in a bundle that names a shared asset: it fetches the asset from the bundle manager,
/// is one of its users while its bundle's content is loaded, and shows the asset's state as its
/// editor row colours. Main thread only.
class BundleAssetReference : public GameCore::GameCoreEntity
{
public:
    typedef EventListenerList<BundleAssetReference*> Listeners;

    class Builder;

    /// The type record ("BundleAssetReference").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);

    BundleAssetReference();
    /// Lets go of the asset (FreeAsset).
    ~BundleAssetReference() override;

    Json::Value GetDebugStrBody() const override;
    void OnAddedToParent(GameCore::HierarchyChangeEventArgs const& args) override;
    void OnRemovedFromParent(GameCore::HierarchyChangeEventArgs const& args) override;

    /// Asks the manager for the asset; the base holds none.
    virtual void FetchAssetFromBundleManager() {}
    /// The canonical asset name; empty in the base.
    virtual AsciiString const& GetAssetName() const { return AsciiString::EmptyString; }
    /// Points the reference at a named asset, as the manager does for references it creates
    /// itself; kinds that are named by more than a name have their own form.
    virtual void SetupNiceValues(AsciiString const&) {}

    /// Fetches the asset, becomes its user (subscribing to its events once) and loads it.
    void LoadContent();
    /// Stops using the asset; the subscriptions stay.
    void UnloadContent();
    /// Stops using the asset, drops the subscriptions and releases it.
    void FreeAsset();
    SmartPtr<BundleAsset> GetAsset() const { return m_asset; }
    bool IsUsingAsset() const { return m_isUsingAsset; }
    /// Sets the editor colours from the asset's state and marks the bundle above for a refresh.
    void SetVisualOfLoaded();
    /// The nearest bundle above, or null.
    BundleEntity* FindOwningBundle();

    /// Fired after the asset's load, respectively unload, finished.
    Listeners& GetOnAssetLoaded() { return m_onAssetLoaded; }
    Listeners& GetOnAssetUnloaded() { return m_onAssetUnloaded; }

protected:
    /// Stores the asset a kind fetched.
    void SetAsset(SmartPtr<BundleAsset> const& asset) { m_asset = asset; }
    /// Common renaming rule: an id that still begins with the kind's prefix follows the name.
    void RenameFromName(char const* prefix, AsciiString const& name);
    /// Everything from the last "." removed, backslashes turned into "/".
    static AsciiString CreateName(AsciiString const& name);

private:
    void AssetLoaded(SmartPtr<BundleAsset> asset);
    void AssetUnloaded(SmartPtr<BundleAsset> asset);
    void Subscribe();
    void Unsubscribe();

    SmartPtr<BundleAsset> m_asset;
    bool m_isUsingAsset;
    /// The reference is subscribed to its asset's events; it subscribes once however often it
    /// loads and unloads.
    bool m_subscribed;
    Listeners m_onAssetLoaded;
    Listeners m_onAssetUnloaded;
};

class BundleAssetReference::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("BundleAssetReference") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &BundleAssetReference::GetTypeInfoStatic(); }
};

} // namespace Bundle
} // namespace Vantle
