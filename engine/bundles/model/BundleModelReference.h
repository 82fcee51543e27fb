#pragma once

#include "bundles/BundleAssetReference.h"
#include "bundles/model/BundleModelSettings.h"

namespace Vantle
{
namespace Bundle
{

/// The entity in a bundle that names a model; animation references among its children name the
/// animations a skinned model is to play.
class BundleModelReference : public BundleAssetReference
{
public:
    typedef BundleModelSettings SettingsStruct;
    class Builder;

    /// The type record ("BundleModelReference").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Fulfils "BundleAsset"; accepts children that fulfil "BundleAnimation".
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);

    BundleModelReference();

    /// Follows "ModelName" (renaming and canonical name); the flags take effect at the next fetch.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    void FetchAssetFromBundleManager() override;
    AsciiString const& GetAssetName() const override { return m_modelName; }
    using BundleAssetReference::SetupNiceValues;
    /// Points the reference at a model loaded with the settings.
    void SetupNiceValues(AsciiString const& name, SettingsStruct const& settings);
    /// The flags from the properties, and every animation child's name added (never removed).
    void UpdateSettings();
    /// The common name, then " (C)" for a crowd model and " (T)" for a translated one.
    AsciiString CreateName(AsciiString const& name) const;
    SettingsStruct const& GetSettings() const { return m_settings; }

private:
    /// The property map owns the entries.
    UIPropertyMapEntry<AsciiString>* m_modelNameEntry;
    UIPropertyMapEntry<bool>* m_translateEntry;
    UIPropertyMapEntry<bool>* m_crowdEntry;
    AsciiString m_modelName;
    SettingsStruct m_settings;
};

class BundleModelReference::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("BundleModelReference") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &BundleModelReference::GetTypeInfoStatic(); }
};

} // namespace Bundle
} // namespace Vantle
