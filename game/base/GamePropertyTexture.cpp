/*
 * Turns the settings of a texture property into something a batch can draw. Set-up declares the
 * linked children, then TextureChanged either hands the batch texture to the named atlas or loads
 * the file into the standalone reference. Later edits come back through the change hooks and
 * repeat the part they affect. GetTextureContainer prefers the standalone reference while it holds
 * a texture, so code that moves an image into an atlas has to empty that reference first.
 */
#include "GamePropertyTexture.h"

#include "GamePropertyDeclare.h"

#include "GamePropertyTextureAtlas.h"
#include "GameTextureLoading.h"

#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyEnum.h"
#include "properties/editor/ChildrenNamePickerDelegate.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/Texture2D.h"

// Defined above the builder registration, which takes its address, so within this file it is
// constructed first.
GamePropertyTypeInfo GamePropertyTextureIntermediate::TypeInfo("Texture", &GamePropertyTemplate::TypeInfo);

namespace
{
namespace GamePropertyTextureLocal
{
const char* const kBlendModeKey = "Blend Mode";
const char* const kAtlasKey = "Atlas";
const char* const kFilePathKey = "File Path";
const char* const kDisableLoadKey = "Disable Load";
const char* const kTextureExtension = ".tex";

::GamePropertyBuilderRegisterT<GamePropertyTexture> s_registerTexture(&GamePropertyTextureIntermediate::TypeInfo);

} // namespace GamePropertyTextureLocal
} // namespace

// The batch texture is made once and kept for the property's whole life. Atlases are handed this
// same object and fill in its record, and the methods below use it without a null test.
GamePropertyTexture::GamePropertyTexture()
    : m_blendMode(Vantle::TextureInfo::TB_Blended), m_disableLoad(false), m_batchTexture(new Vantle::VertBatchTexture())
{
}

GamePropertyTexture::~GamePropertyTexture() = default;

void GamePropertyTexture::SetupProperty()
{
    DeclareLinkedProperty(this, m_blendMode, GamePropertyTextureLocal::kBlendModeKey, Vantle::TextureInfo::TB_Blended,
                          &GamePropertyTexture::BlendModeChanged);
    GamePropertyBaseType<Vantle::AsciiString>* atlas =
        DeclareLinkedProperty(this, m_atlasName, GamePropertyTextureLocal::kAtlasKey, Vantle::AsciiString(),
                              &GamePropertyTexture::AtlasChanged);
    GamePropertyBaseType<Vantle::AsciiString>* path =
        DeclareLinkedProperty(this, m_filePath, GamePropertyTextureLocal::kFilePathKey, Vantle::AsciiString(),
                              &GamePropertyTexture::TextureChanged);
    // No hook: a change of this switch is read the next time TextureChanged runs.
    DeclareLinkedProperty(this, m_disableLoad, GamePropertyTextureLocal::kDisableLoadKey, false);
    GamePropertyContainer* atlases = GameTextureLoading::GetAtlasContainer();
    // The name picker needs the atlas container to list from, so it is left out when there is
    // none.
    if (atlas != nullptr && atlases != nullptr)
    {
        atlas->StringValues() = MakeChildrenNamePickerDelegate(_GamePropertyPtr<GamePropertyContainer>(atlases), 0,
                                                               true, 0, false, false);
    }
    if (path != nullptr)
    {
        path->StringValues() = MakeDirectoryPicker(Vantle::AsciiString(), Vantle::AsciiString(
                                                                              GamePropertyTextureLocal::kTextureExtension),
                                                   false);
    }
    // DeclareLinkedProperty copies each value into its member before it adds the hook, so the
    // first load is started here, once all four members are filled.
    TextureChanged(nullptr);
}

Vantle::AsciiString GamePropertyTexture::GetTextureFileName() const
{
    std::string name(m_filePath._GetPtr(), m_filePath.GetLength());
    name += GamePropertyTextureLocal::kTextureExtension;
    return Vantle::AsciiString(name.c_str());
}

// Null has two meanings: an empty name is a plain choice of no atlas, while a name that is not
// found is also reported. Callers treat both as standalone.
GamePropertyTextureAtlas* GamePropertyTexture::FindAtlas() const
{
    return GamePropertyTextureAtlas::FindNamed(m_atlasName);
}

// The atlas must not be null. One without a file name only queues the image, and its record comes
// after InstantiateDeferredTextures. One with a file name is searched at once and may give no
// record, the case LoadStandaloneOverride covers.
void GamePropertyTexture::UseAtlas(GamePropertyTextureAtlas* atlas)
{
    if (atlas->m_filename.IsEmpty())
    {
        atlas->AddTextureDeferred(GetTextureFileName(), m_batchTexture);
        return;
    }
    atlas->FindTexture(GetTextureFileName(), m_batchTexture);
}

void GamePropertyTexture::LoadStandalone(bool sizeOverrides)
{
    // Without a path there is no file to load (".tex" alone names none).
    Vantle::SmartPtr<Vantle::Texture2D> const texture =
        m_filePath.IsEmpty() ? Vantle::SmartPtr<Vantle::Texture2D>() : GameTextureLoading::LoadTexture(GetTextureFileName());
    m_textureRef.SetTexture(texture);
    // Clears the size left by an earlier texture, so that it cannot be applied to the new one.
    m_textureRef.SetSizeOverride(0, 0);
    if (!sizeOverrides || !texture || !GameTextureLoading::IsLowMemoryDevice())
    {
        return;
    }
    // A low-memory device loads a copy downscaled by the render scale; it still draws at the
    // size of the original.
    float const scale = GameTextureLoading::GetRenderScale();
    // Guards the division. With a scale of 0.5, a loaded copy of 256 by 128 draws as 512 by 256;
    // fractions are cut.
    if (scale > 0.0f)
    {
        m_textureRef.SetSizeOverride(static_cast<unsigned int>(static_cast<float>(texture->GetInfo().width) / scale),
                                     static_cast<unsigned int>(static_cast<float>(texture->GetInfo().height) / scale));
    }
}

// Both containers get the mode, because GetTextureContainer may hand out either of them.
void GamePropertyTexture::ApplyBlendMode()
{
    m_textureRef.SetPreferredBlendMode(static_cast<int>(m_blendMode));
    m_batchTexture->SetPreferredBlendMode(static_cast<int>(m_blendMode));
}

void GamePropertyTexture::TextureChanged(GameProperty*)
{
    // Leaving here keeps both containers and their blend modes as they were.
    if (m_disableLoad || m_filePath.IsEmpty())
    {
        return;
    }
    GamePropertyTextureAtlas* atlas = FindAtlas();
    if (atlas != nullptr)
    {
        UseAtlas(atlas);
    }
    else
    {
        LoadStandalone(true);
    }
    ApplyBlendMode();
}

void GamePropertyTexture::AtlasChanged(GameProperty*)
{
    GamePropertyTextureAtlas* atlas = FindAtlas();
    if (atlas != nullptr)
    {
        // Must be emptied even when the path is empty: a texture left here would hide the atlas
        // record from GetTextureContainer.
        m_textureRef.SetTexture(Vantle::SmartPtr<Vantle::Texture2D>());
        if (!m_filePath.IsEmpty())
        {
            UseAtlas(atlas);
        }
        return;
    }
    LoadStandalone(false);
    // The image no longer comes from an atlas, so the batch texture must not keep pointing at a
    // record of the former one.
    m_batchTexture->SetAtlasRec(static_cast<Vantle::TextureAtlasRec*>(nullptr));
}

void GamePropertyTexture::BlendModeChanged(GameProperty*)
{
    ApplyBlendMode();
}

// Takes the same path as a new file name: a packed atlas gets the image queued again, and a
// file-backed one is searched again.
void GamePropertyTexture::RefreshTexture()
{
    TextureChanged(nullptr);
}

void GamePropertyTexture::LoadStandaloneOverride()
{
    // Acts only for a texture that names an atlas, has no record from it and holds no standalone
    // copy, so repeated calls do not load the file again.
    if (m_atlasName.IsEmpty() || m_batchTexture->GetAtlasRec() != nullptr || m_textureRef.GetTexture())
    {
        return;
    }
    LoadStandalone(true);
}

void GamePropertyTexture::UnloadStandaloneOverride()
{
    // Without an atlas the standalone texture is the only image there is, so it is kept.
    if (!m_atlasName.IsEmpty())
    {
        m_textureRef.SetTexture(Vantle::SmartPtr<Vantle::Texture2D>());
    }
}

// The pointer refers to an object owned by this property, so it must not outlive it. Ask again
// after a load or unload, since the choice may have changed.
Vantle::GameTextureContainer const* GamePropertyTexture::GetTextureContainer() const
{
    if (m_textureRef.GetTexture())
    {
        return &m_textureRef;
    }
    return m_batchTexture.Get();
}

_GamePropertyPtr<GamePropertyTexture> DeclareTextureProperty(GamePropertyContainer* owner, char const* key)
{
    if (owner == nullptr)
    {
        return _GamePropertyPtr<GamePropertyTexture>();
    }
    GameProperty* found = nullptr;
    _GamePropertyPtr<GameProperty> child;
    if (GamePropCheckChildAndReorder(owner, Vantle::AsciiString(key), found, &GamePropertyTexture::TypeInfo))
    {
        child = found;
    }
    else
    {
        // The id and the parent are set before the child is added. The result of GamePropAddChild
        // is what is used from here on, not the object just created.
        _GamePropertyPtr<GamePropertyTexture> created(new GamePropertyTexture());
        created->SetID(Vantle::AsciiString(key));
        created->SetParent(owner);
        child = GamePropAddChild(owner, created.Get());
    }
    // A child of another type casts to null, and the caller then gets an empty pointer.
    _GamePropertyPtr<GamePropertyTexture> texture(
        static_cast<GamePropertyTexture*>(GameProperty::TryCastTo(child.Get(), &GamePropertyTexture::TypeInfo)));
    if (texture)
    {
        texture->SetupDefaults();
    }
    return texture;
}
