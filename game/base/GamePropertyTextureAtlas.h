#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/SourceLocation.h"
#include "properties/EnumDefinition.h"
#include "properties/GamePropertyTemplate.h"
#include "renderer/atlas/TextureAtlasTextureMode.h"
#include "renderer/atlasloader/TextureAtlasSmartLoader.h"


namespace Vantle
{
class DynamicTextureAtlas;
class VertBatchTexture;

/// The atlas page formats a property file may name, registered as "AtlasTextureMode".
inline char const* VantlePropertyEnumName(TextureAtlasTextureMode*)
{
    return "AtlasTextureMode";
}
EnumDefinition VantlePropertyEnumBuild(TextureAtlasTextureMode*);
} // namespace Vantle

class GamePropertyTexture;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(GamePropertyTextureAtlas, GamePropertyTemplate)
/// One texture atlas of the property tree: an atlas file loaded as it is, or an atlas packed at
/// run time from the textures that texture properties queue into it, in pages of a given size
/// and format.
class GamePropertyTextureAtlas : public GamePropertyTextureAtlasIntermediate
{
public:
    /// The kind under which an atlas name that finds no atlas is reported as missing.
    static char const* const kMissingAtlas;

    GamePropertyTextureAtlas();
    ~GamePropertyTextureAtlas() override;

    /// The atlas of that name among the game's "Texture Atlases"; null when there is none. A name
    /// the list does not carry is reported as missing, as asked at `location` (nothing is
    /// reported before the list is loaded, nor for an empty name).
    static GamePropertyTextureAtlas* FindNamed(Vantle::AsciiString const& name,
                                               Vantle::SourceLocation const& location = Vantle::SourceLocation::Current());

    /// Declares the parameters, then loads the named atlas file or builds an empty packed atlas.
    void SetupProperty() override;
    /// A new empty packed atlas from the parameters, unless a loadable atlas file is named.
    void AtlasParametersChanged(GameProperty* property);
    /// Loads the atlas file the property names, when one opens.
    void FilenameChanged(GameProperty* property);
    void LoadTextureData();
    void UnloadTextureData();
    /// Queues the texture property's file to fill its batch texture.
    void AddTextureDeferred(GamePropertyTexture* texture);
    /// Queues the file to fill the batch texture.
    void AddTextureDeferred(Vantle::AsciiString const& fileName, Vantle::SmartPtr<Vantle::VertBatchTexture> const& batch);
    /// Packs every queued texture, then builds the pending pages.
    void InstantiateDeferredTextures();
    /// Drops the textures queued at run time, when any were.
    void RevertToSaved();
    /// Points the batch texture at the atlas's record of that name; whether it now has one.
    bool FindTexture(Vantle::AsciiString const& fileName, Vantle::SmartPtr<Vantle::VertBatchTexture> const& batch);

    Vantle::DynamicTextureAtlas* GetAtlas() const { return m_atlas.Get(); }
    bool HasRuntimeTextures() const { return m_hasRuntimeTextures; }
    Vantle::TextureAtlasSmartLoader& GetLoader() { return m_loader; }

    Vantle::TextureAtlasTextureMode m_format;
    int m_width;
    int m_height;
    int m_padding;
    Vantle::AsciiString m_filename;

private:
    void CreateAtlas();
    static bool FileOpens(Vantle::AsciiString const& name);

    Vantle::TextureAtlasSmartLoader m_loader;
    /// Counted: the atlas's record requests and the loader hold it too.
    Vantle::SmartPtr<Vantle::DynamicTextureAtlas> m_atlas;
    bool m_hasRuntimeTextures;
};
