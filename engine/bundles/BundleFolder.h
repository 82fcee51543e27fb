#pragma once

#include "bundles/BundleAssetReference.h"

namespace Vantle
{
namespace Bundle
{

/// Groups references inside a bundle. It never holds an asset, and a bundle's status counts it
/// as satisfied.
class BundleFolder : public BundleAssetReference
{
public:
    class Builder;

    /// The type record ("BundleFolder").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Fulfils "BundleAsset"; children must fulfil "BundleAsset".
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);

    BundleFolder();

    /// A folder holds no asset.
    void FetchAssetFromBundleManager() override {}
};

class BundleFolder::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("BundleFolder") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &BundleFolder::GetTypeInfoStatic(); }
};

} // namespace Bundle
} // namespace Vantle
