#pragma once

#include "bundles/BundleAssetReference.h"

namespace Vantle
{
namespace Bundle
{

/// The entity in a bundle that names a sound the bundle keeps resident.
class BundleSoundReference : public BundleAssetReference
{
public:
    class Builder;

    /// The type record ("BundleSoundReference").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Fulfils "BundleAsset" and "BundleSound".
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);

    BundleSoundReference();

    /// Follows "SoundName" (renaming and canonical name).
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    void FetchAssetFromBundleManager() override;
    AsciiString const& GetAssetName() const override { return m_soundName; }
    /// Sets the id to the name without extension and then "SoundName" to the name.
    void SetupNiceValues(AsciiString const& name) override;

private:
    /// "SoundName"; the property map owns it.
    UIPropertyMapEntry<AsciiString>* m_soundNameEntry;
    AsciiString m_soundName;
};

class BundleSoundReference::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("BundleSoundReference") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &BundleSoundReference::GetTypeInfoStatic(); }
};

} // namespace Bundle
} // namespace Vantle
