/*
 * Owns one dynamic texture atlas, which is either read from a file or filled at run time. Set-up
 * tries the file first and otherwise creates empty pages from the format, size and padding
 * properties. For a run-time atlas, textures are queued with AddTextureDeferred and become usable
 * only after InstantiateDeferredTextures, whereas a file-backed one is searched with FindTexture.
 * A flag remembers whether anything was queued since the last load or revert, so that
 * RevertToSaved has work to do only then.
 */
#include "GamePropertyTextureAtlas.h"

#include "GamePropertyDeclare.h"
#include "GamePropertyTexture.h"
#include "GameTextureLoading.h"

#include "core/base/MissingNames.h"
#include "core/io/File.h"
#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyEnum.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/atlas/DynamicTextureAtlas.h"

VANTLE_PROPERTY_CLASS_REGISTER(GamePropertyTextureAtlas, GamePropertyTemplate)

namespace Vantle
{
EnumDefinition VantlePropertyEnumBuild(TextureAtlasTextureMode*)
{
    return MakeEnumDefinition({{ATLAS_TEXTURE_MODE_RGBA8, "ATLAS_TEXTURE_MODE_RGBA8"},
                               {ATLAS_TEXTURE_MODE_RGBA4, "ATLAS_TEXTURE_MODE_RGBA4"},
                               {ATLAS_TEXTURE_MODE_RGB8, "ATLAS_TEXTURE_MODE_RGB8"}});
}
} // namespace Vantle

namespace
{
namespace GamePropertyTextureAtlasLocal
{
const int kDefaultPageSize = 1024;
const int kDefaultPadding = 0;
const char* const kFormatKey = "AtlasFormat";
const char* const kWidthKey = "Width";
const char* const kHeightKey = "Height";
const char* const kPaddingKey = "Padding";
const char* const kFilenameKey = "Filename";

typedef Vantle::TextureAtlasTextureMode Mode;
::GamePropertyBuilderRegisterT<::GamePropertyEnum<Mode>> s_registerModeProperty(&::GamePropertyBaseType<Mode>::TypeInfo);
::EnumDefinitionRegisterT<Mode> s_registerModeDefinition;

} // namespace GamePropertyTextureAtlasLocal
} // namespace

// The kind of thing reported as missing, passed to MissingNames along with the name.
char const* const GamePropertyTextureAtlas::kMissingAtlas = "texture atlas";

GamePropertyTextureAtlas* GamePropertyTextureAtlas::FindNamed(Vantle::AsciiString const& name,
                                                              Vantle::SourceLocation const& location)
{
    GamePropertyContainer* atlases = GameTextureLoading::GetAtlasContainer();
    // An empty name means that no atlas is wanted, so it is not reported.
    if (atlases == nullptr || name.IsEmpty())
    {
        return nullptr;
    }
    int const index = atlases->FindChildIterator(name);
    // An index at or past the size means the name was not found. A child of that name with another
    // type fails the cast and is reported as missing too.
    GamePropertyTextureAtlas* found =
        index < atlases->GetSize() ? dynamic_cast<GamePropertyTextureAtlas*>(atlases->GetChild(index).Get()) : nullptr;
    if (found == nullptr)
    {
        // Its textures then load one by one, and what loads or unloads it by name does nothing.
        Vantle::MissingNames::Report(kMissingAtlas, name._GetPtr(), Vantle::MissingNames::Where(location));
    }
    return found;
}

GamePropertyTextureAtlas::GamePropertyTextureAtlas()
    : m_format(Vantle::ATLAS_TEXTURE_MODE_RGBA8),
      m_width(GamePropertyTextureAtlasLocal::kDefaultPageSize),
      m_height(GamePropertyTextureAtlasLocal::kDefaultPageSize),
      m_padding(GamePropertyTextureAtlasLocal::kDefaultPadding),
      m_hasRuntimeTextures(false)
{
}

GamePropertyTextureAtlas::~GamePropertyTextureAtlas() = default;

// The file name is declared last, so the format, sizes and padding are already in the members when
// CreateAtlas reads them.
void GamePropertyTextureAtlas::SetupProperty()
{
    using GamePropertyTextureAtlasLocal::kDefaultPageSize;
    auto const changed = &GamePropertyTextureAtlas::AtlasParametersChanged;
    DeclareLinkedProperty(this, m_format, GamePropertyTextureAtlasLocal::kFormatKey, Vantle::ATLAS_TEXTURE_MODE_RGBA8,
                          changed);
    DeclareLinkedProperty(this, m_width, GamePropertyTextureAtlasLocal::kWidthKey, kDefaultPageSize, changed);
    DeclareLinkedProperty(this, m_height, GamePropertyTextureAtlasLocal::kHeightKey, kDefaultPageSize, changed);
    DeclareLinkedProperty(this, m_padding, GamePropertyTextureAtlasLocal::kPaddingKey,
                          GamePropertyTextureAtlasLocal::kDefaultPadding, changed);
    // No hook: a new file name takes effect at the next set-up.
    GamePropertyBaseType<Vantle::AsciiString>* filename =
        DeclareLinkedProperty(this, m_filename, GamePropertyTextureAtlasLocal::kFilenameKey, Vantle::AsciiString());
    // Called directly because the property has no hook. If the file opens, this creates the atlas;
    // if not, m_atlas is left as it was, and the test below builds an empty one just when there is
    // none yet.
    FilenameChanged(filename);
    if (!m_atlas)
    {
        AtlasParametersChanged(nullptr);
    }
}

// Tests by really opening the file for reading, so a name that is set but cannot be opened counts
// the same as no file.
bool GamePropertyTextureAtlas::FileOpens(Vantle::AsciiString const& name)
{
    if (name.IsEmpty())
    {
        return false;
    }
    Vantle::File file(name._GetPtr(), Vantle::FileOpenMode::FILEOPENMODE_READ, 0);
    return file.Open();
}

void GamePropertyTextureAtlas::CreateAtlas()
{
    // Pages of a low-memory device are made smaller by the render scale.
    int const downscale = static_cast<int>(GameTextureLoading::GetRenderScale());
    // Negative settings become 0 before the cast, since -1 as an unsigned value would ask for
    // 4294967295 pixels.
    u32 const width = static_cast<u32>(m_width > 0 ? m_width : 0);
    u32 const height = static_cast<u32>(m_height > 0 ? m_height : 0);
    u32 const padding = static_cast<u32>(m_padding > 0 ? m_padding : 0);
    m_atlas = Vantle::SmartPtr<Vantle::DynamicTextureAtlas>(new Vantle::DynamicTextureAtlas(
        width, height, padding, m_format, false, static_cast<u32>(downscale > 0 ? downscale : 1)));
}

void GamePropertyTextureAtlas::FilenameChanged(GameProperty* property)
{
    if (property == nullptr)
    {
        return;
    }
    Vantle::AsciiString const name = property->GetValueAsString();
    if (!FileOpens(name))
    {
        return;
    }
    // Loads into a fresh atlas, so nothing from earlier pages mixes with the file's contents.
    // Records taken from the previous atlas are not renewed here.
    CreateAtlas();
    Vantle::File file(name._GetPtr(), Vantle::FileOpenMode::FILEOPENMODE_READ, 0);
    if (file.Open())
    {
        m_atlas->Load(file, false);
    }
    m_hasRuntimeTextures = false;
    // The file decides the page size and format, so the members are overwritten with what was
    // loaded. With properties at 1024 and a file of 2048 pages, m_width becomes 2048. Only the
    // members are written, not the properties' own values.
    m_width = static_cast<int>(m_atlas->GetPageWidth());
    m_height = static_cast<int>(m_atlas->GetPageHeight());
    m_format = m_atlas->GetTextureMode();
}

void GamePropertyTextureAtlas::AtlasParametersChanged(GameProperty*)
{
    // A file-backed atlas takes its parameters from the file, so edits to these properties do not
    // rebuild it.
    if (FileOpens(m_filename))
    {
        return;
    }
    // The new atlas starts empty. Textures that were in the old one have to be queued again, which
    // is what GamePropertyTexture::RefreshTexture does.
    CreateAtlas();
}

void GamePropertyTextureAtlas::LoadTextureData()
{
    if (m_atlas)
    {
        m_atlas->LoadTextureData();
    }
}

void GamePropertyTextureAtlas::UnloadTextureData()
{
    if (m_atlas)
    {
        m_atlas->UnloadTextureData();
    }
}

// Shorthand that passes on the texture's file name and its own batch texture, the object which is
// to receive the record.
void GamePropertyTextureAtlas::AddTextureDeferred(GamePropertyTexture* texture)
{
    if (texture == nullptr)
    {
        return;
    }
    AddTextureDeferred(texture->GetTextureFileName(), texture->GetBatchTexture());
}

void GamePropertyTextureAtlas::AddTextureDeferred(Vantle::AsciiString const& fileName,
                                                  Vantle::SmartPtr<Vantle::VertBatchTexture> const& batch)
{
    // Only queues the request. The batch texture travels with it so that the loader can connect it
    // to the packed image later.
    m_loader.AddTexture(fileName, m_atlas.Get(), batch, Vantle::SmartPtr<Vantle::VertBatchTexture>(), false,
                        Vantle::TextureAtlasSmartLoader::Transform(), 0);
    // Set when the texture is queued, not when it is built, so a revert acts even if the queue was
    // not yet worked through.
    m_hasRuntimeTextures = true;
}

void GamePropertyTextureAtlas::InstantiateDeferredTextures()
{
    if (!m_atlas)
    {
        return;
    }
    // The order matters: the loader first brings the queued images to the atlas, and only then can
    // the atlas build what is pending.
    m_loader.LoadTextures(*m_atlas);
    m_atlas->BuildPendingTextures();
}

void GamePropertyTextureAtlas::RevertToSaved()
{
    // With nothing added since the last load or revert, the atlas is left alone, so a second call
    // in a row does nothing.
    if (!m_hasRuntimeTextures || !m_atlas)
    {
        return;
    }
    m_atlas->Revert();
    m_hasRuntimeTextures = false;
}

bool GamePropertyTextureAtlas::FindTexture(Vantle::AsciiString const& fileName,
                                           Vantle::SmartPtr<Vantle::VertBatchTexture> const& batch)
{
    if (!batch || !m_atlas)
    {
        return false;
    }
    // The record is stored even when the search finds nothing, so a miss clears the one the batch
    // texture had before. Returning false for a missing batch texture or atlas, by contrast,
    // changes nothing.
    batch->SetAtlasRec(m_atlas->FindAtlasRec(fileName._GetPtr()));
    return batch->GetAtlasRec() != nullptr;
}
