#pragma once

#include "bundles/BundleAssetReference.h"

namespace Vantle
{
namespace Bundle
{

/// The entity in a bundle that names a texture file and how to sample it.
class BundleTextureReference : public BundleAssetReference
{
public:
    class Builder;

    /// The type record ("BundleTextureReference").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Fulfils "BundleAsset".
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);

    /// The id of a texture with these settings: the name without extension, then
    /// " (MIPS|NOMIPS,SCALE|PAD,WRAP|CLAMP,FILTER|NOFILTER)".
    static AsciiString CreateUniqueIDString(AsciiString const& name, bool wrap, u32 rescaleMethod, bool mipMaps,
                                            bool filter);

    BundleTextureReference();

    /// Follows "TextureName" (renaming and canonical name) and "UpscaleMethod".
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    void FetchAssetFromBundleManager() override;
    AsciiString const& GetAssetName() const override { return m_textureName; }

    using BundleAssetReference::SetupNiceValues;
    /// Writes the settings, sets the id to the unique id string and last the texture name.
    void SetupNiceValues(AsciiString const& name, bool wrap, u32 rescaleMethod, bool mipMaps, bool filter);

    /// 0 for "Pad", 1 for anything else.
    u32 GetRescaleMethod() const { return m_rescaleMethod; }
    bool GetMipMaps() const;
    bool GetWrap() const;
    bool GetFilter() const;

private:
    /// The properties; the property map owns them.
    UIPropertyMapEntry<AsciiString>* m_textureNameEntry;
    UIPropertyMapEntry<bool>* m_mipMapsEntry;
    UIPropertyMapEntry<bool>* m_wrapEntry;
    UIPropertyMapEntry<bool>* m_filterEntry;
    UIPropertyMapEntry<AsciiString>* m_upscaleMethodEntry;
    u32 m_rescaleMethod;
    AsciiString m_textureName;
};

class BundleTextureReference::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("BundleTextureReference") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &BundleTextureReference::GetTypeInfoStatic(); }
};

} // namespace Bundle
} // namespace Vantle
