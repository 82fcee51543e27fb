#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "gamecore/metadata/EntityAssetBase.h"

namespace Vantle
{
namespace GameCore
{
namespace MetaData
{

/// Describes a texture file: its source size and the settings an asset exporter uses for it.
class EntityAssetTexture : public EntityAssetBase
{
public:
    class Builder;

    /// One way an exporter may store a texture. Only the names reach the "Compression" drop-down.
    struct CompressionMethod
    {
        char const* m_name;
        /// Null when there is none.
        char const* m_alternativeName;
        /// Further names; none in any row.
        char const* m_otherNames[3];
        u32 m_formatCode;
        char const* m_description;
    };

    static constexpr u32 kCompressionMethodCount = 7;
    static const CompressionMethod compressionMethods[kCompressionMethodCount];

    /// Answers the width and height of the image in the texture file at a path, false when no
    /// file system has a loadable texture there. Textures are read by the renderer's texture
    /// loader, which sits above the entity model; it lends itself through this.
    typedef Delegate3<bool, AsciiString const&, u32&, u32&> TextureSizeReader;

    /// The type record ("EntityAssetTexture").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    static void SetTextureSizeReader(TextureSizeReader const& reader);

    explicit EntityAssetTexture(AsciiString const& path);
    ~EntityAssetTexture() override;

    /// True for ".tga", ".jpg", ".png" and ".tex" in any ASCII case; false for a null text.
    bool HandlesExtension(char const* extension) const override;
    /// Sets "SourceWidth" and "Width" to the image's width and "SourceHeight" and "Height" to its
    /// height; leaves them as they are when the file is missing or not a texture.
    void CreateDefaultProperties() override;

    UIPropertyMapEntry<unsigned int>* GetSourceWidthEntry() const { return m_sourceWidth; }
    UIPropertyMapEntry<unsigned int>* GetSourceHeightEntry() const { return m_sourceHeight; }
    UIPropertyMapEntry<unsigned int>* GetWidthEntry() const { return m_width; }
    UIPropertyMapEntry<unsigned int>* GetHeightEntry() const { return m_height; }

private:
    /// All owned by the property map.
    UIPropertyMapEntry<unsigned int>* m_sourceWidth;
    UIPropertyMapEntry<unsigned int>* m_sourceHeight;
    UIPropertyMapEntry<unsigned int>* m_width;
    UIPropertyMapEntry<unsigned int>* m_height;
    UIPropertyMapEntry<bool>* m_mipMaps;
    UIPropertyMapEntry<bool>* m_wrapping;
    UIPropertyMapEntry<AsciiString>* m_textureAtlas;
    UIPropertyMapEntry<AsciiString>* m_compression;
};

class EntityAssetTexture::Builder : public Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("EntityAssetTexture") {}
    GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &EntityAssetTexture::GetTypeInfoStatic(); }
};

} // namespace MetaData
} // namespace GameCore
} // namespace Vantle
