#pragma once

#include "GamePropertyEnums.h"
#include "GameTextureReference.h"

#include "core/base/SmartPtr.h"
#include "properties/GamePropertyTemplate.h"

namespace Vantle
{
class GameTextureContainer;
class VertBatchTexture;
}

class GamePropertyTextureAtlas;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(GamePropertyTexture, GamePropertyTemplate)
/// A texture named by a property file (type "Texture"): a ".tex" file path, an optional atlas of
/// the game's "Texture Atlases", a blend mode and a switch that keeps it from loading. It keeps
/// a batch texture pointed at the image's atlas record, and a standalone texture when there is
/// no atlas (or, on request, beside it).
class GamePropertyTexture : public GamePropertyTextureIntermediate
{
public:
    GamePropertyTexture();
    ~GamePropertyTexture() override;

    void SetupProperty() override;
    /// Prepares the texture from the current settings (the "File Path" hook).
    void TextureChanged(GameProperty* property);
    /// Re-points the texture at the new atlas, or loads it standalone without one.
    void AtlasChanged(GameProperty* property);
    void BlendModeChanged(GameProperty* property);
    /// TextureChanged again, after an atlas was rebuilt.
    void RefreshTexture();
    /// Loads an atlas texture standalone when its atlas gives none.
    void LoadStandaloneOverride();
    void UnloadStandaloneOverride();

    /// The file path with ".tex" appended.
    Vantle::AsciiString GetTextureFileName() const;
    /// The atlas named by "Atlas" among the game's atlases, or null.
    GamePropertyTextureAtlas* FindAtlas() const;
    Vantle::SmartPtr<Vantle::VertBatchTexture> const& GetBatchTexture() const { return m_batchTexture; }
    /// What batch draws take: the standalone container while it holds a texture, else the own
    /// batch texture (which gives no texture while nothing is placed in it).
    Vantle::GameTextureContainer const* GetTextureContainer() const;
    GameTextureReference const& GetTextureRef() const { return m_textureRef; }

    Vantle::TextureInfo::TextureBlendMode m_blendMode;
    Vantle::AsciiString m_atlasName;
    Vantle::AsciiString m_filePath;
    bool m_disableLoad;

private:
    /// Queues into a packed atlas, or finds the record in a file-backed one.
    void UseAtlas(GamePropertyTextureAtlas* atlas);
    void LoadStandalone(bool sizeOverrides);
    void ApplyBlendMode();

    GameTextureReference m_textureRef;
    Vantle::SmartPtr<Vantle::VertBatchTexture> m_batchTexture;
};

/// The texture child of that id in `owner`, retyped or created when missing, in code order and
/// set up; null without an owner.
_GamePropertyPtr<GamePropertyTexture> DeclareTextureProperty(GamePropertyContainer* owner, char const* key);
