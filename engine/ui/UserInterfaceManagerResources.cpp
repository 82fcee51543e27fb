// The UI manager's resources: named string tables, the texture and atlas caches and the
// placeholder textures.
#include "ui/UserInterfaceManager.h"

#include "core/base/ConsoleLog.h"
#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "core/io/PathFunctions.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/shaders/DrawEffectContainer.h"
#include "renderer/shaders/Effect.h"
#include "renderer/shaders/EffectDataTypes.h"
#include "renderer/shaders/EffectGroup.h"
#include "renderer/shaders/EffectManager.h"
#include "renderer/texturecache/DownScaleTextureLoader.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/texturedata/TextureLoader.h"

#include "renderer/fonts/FontDisplayGroup.h"
#include "text/IFileSystemReference.h"
#include "text/fonts/FontInterface.h"
#include "text/StringTable.h"
#include "ui/UIColourBoost.h"
#include "ui/definitions/UIDataNames.h"
#include "ui/project/QuoinUIProjectConfiguration.h"


namespace Vantle
{

// Loads and hands out the resources the UI draws with: string tables, textures, atlases,
// placeholder images, font settings and the colour boost effect. String tables stay registered by
// name until removed, whereas the texture and atlas caches hold weak pointers, so a cached asset
// lives only while something else holds it. One lock guards both caches and the file-change
// events, and loading a string table takes the scene lock instead. The boost effect has to be
// loaded before a container for it can be obtained.
static char const* const kHeaderSuffix = "_header.str";
static char const* const kLanguageFileExtension = ".str";
// Used only when the configuration has no language mappings; with mappings, the configured default
// suffix takes this role.
static char const* const kFallbackLanguage = "en";
// Success is zero, so a result must be compared with these constants and not tested as a boolean.
static const int kStringTableLoaded = 0;
static const int kStringTableFailed = 1;
/// Multipliers below this load textures at full size.
static const u32 kMinDownscaleMultiplier = 2;
/// The blank placeholder: one opaque white pixel, in the guaranteed four-byte format.
static const unsigned kBlankPixelFormatIndex = 3;
// The array's size is passed on as the size of the pixel data, so it must match the four-byte
// format chosen above.
static const u8 kBlankPixel[4] = {255, 255, 255, 255};

void UserInterfaceManager::LoadStringTables()
{
    for (AsciiString const& name : m_configuration->m_stringTables)
    {
        StringTable* table = nullptr;
        LoadStringTable(name, table);
        // The pointer is tested and not the result, because a table whose language files failed
        // can still be registered and so can still become the default. An empty default name
        // matches nothing.
        if (table != nullptr && !m_configuration->m_defaultStringTable.IsEmpty() &&
            name.EqualsI(m_configuration->m_defaultStringTable))
            m_defaultStringTable = table;
    }
}

int UserInterfaceManager::LoadStringTable(AsciiString const& name)
{
    StringTable* table = nullptr;
    return LoadStringTable(name, table);
}

int UserInterfaceManager::LoadStringTable(AsciiString const& name, StringTable*& table)
{
    ScopedCriticalSection lock(m_updateSceneLock);
    // A registered table is returned without touching its files. One that was registered after its
    // files failed therefore reports kStringTableLoaded from the second call on. If the search
    // finds nothing, table is null, and it stays null on the early failures below.
    table = GetStringTable(name._GetPtr());
    if (table != nullptr)
        return kStringTableLoaded;
    // A table name from data is a plain file name: its files stay in the string-table folder.
    if (!QuoinUI::UIDataNames::IsPlainFileName(name))
    {
        Vantle::ConsoleLog::WriteLine(std::string("String table not loaded: \"") + name._GetPtr() + "\" is not a plain file name");
        return kStringTableFailed;
    }
    // With the root "strings" and the name "menu", the header is "strings/menu_header.str", and
    // the file for a language suffix "fr" is "strings/menu_fr.str".
    AsciiString base(m_configuration->m_stringTableRootPath);
    base.Append("/");
    base.Append(name);
    AsciiString header(base);
    header.Append(kHeaderSuffix);
    std::unique_ptr<StringTable> created(new StringTable());
    int result = kStringTableLoaded;
    if (m_configuration->m_languageMappings.empty())
    {
        // A failure here returns before the table is registered: the unique_ptr frees it, and the
        // next call tries the files again.
        if (!created->Load(header._GetPtr(), IFileSystemReference(), nullptr, kFallbackLanguage))
            return kStringTableFailed;
    }
    else if (!created->LoadHeader(header._GetPtr()))
    {
        result = kStringTableFailed;
    }
    else
    {
        AsciiString language(base);
        language.Append("_");
        language.Append(m_languageSuffix);
        language.Append(kLanguageFileExtension);
        AsciiString fallback(base);
        fallback.Append("_");
        fallback.Append(m_configuration->m_defaultLanguageSuffix);
        fallback.Append(kLanguageFileExtension);
        // The current language is tried first, and the default language's file is read only if
        // that fails. Only when both fail is the result a failure.
        if (!created->LoadLanguage(language._GetPtr()) && !created->LoadLanguage(fallback._GetPtr()))
            result = kStringTableFailed;
    }
    // With language mappings the table is registered even when its files failed: texts then show
    // their missing-string form instead of asking for the files again.
    table = created.get();
    // The pointer was copied out just before because release() leaves created empty. The flag is
    // true for a table made here and false for one handed in through AddStringTable.
    m_stringTables.emplace_back(name, QuoinUI::UIStringTableReference(created.release(), true));
    return result;
}

// The first table under a name wins: a second one is ignored without a message, even if its name
// differs only in case.
void UserInterfaceManager::AddStringTable(const char* name, StringTable* table)
{
    if (name == nullptr || table == nullptr || GetStringTable(name) != nullptr)
        return;
    m_stringTables.emplace_back(AsciiString(name), QuoinUI::UIStringTableReference(table, false));
}

// Searches the list in order and ignores case. It takes no lock itself; LoadStringTable calls it
// with the scene lock already held.
StringTable* UserInterfaceManager::GetStringTable(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    AsciiString key(name);
    for (auto const& entry : m_stringTables)
    {
        if (entry.first.EqualsI(key))
        {
            // A copy of the handle gives the writable table without touching the entry.
            QuoinUI::UIStringTableReference reference = entry.second;
            return reference;
        }
    }
    return nullptr;
}

void UserInterfaceManager::RemoveStringTable(const char* name)
{
    if (name == nullptr)
        return;
    AsciiString key(name);
    for (auto it = m_stringTables.begin(); it != m_stringTables.end(); ++it)
    {
        if (it->first.EqualsI(key))
        {
            // The default is a plain pointer to one of these tables, so it is cleared before the
            // table goes and cannot be left dangling.
            if (m_defaultStringTable == static_cast<StringTable*>(it->second))
                m_defaultStringTable = nullptr;
            it->second.Destroy();
            // Erasing invalidates the iterator, hence the return at once. One match is enough,
            // because both ways of adding a table refuse a name that is already present.
            m_stringTables.erase(it);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Textures and atlases.

SmartPtr<Texture2D> UserInterfaceManager::LoadTexture(AsciiString const& path, Texture::Pow2RescaleMethod method, bool first,
                                                      bool wrap)
{
    if (path.IsEmpty())
        return SmartPtr<Texture2D>();
    // The key carries the options as well as the path. The wrap mode is written onto the texture
    // itself, so one texture could not serve both a wrapping and a clamping user of the same file.
    QuoinUI::UITextureLoadParams key;
    key.m_path = PathNormalize(path);
    key.m_method = method;
    key.m_first = first;
    key.m_wrap = wrap;
    // The lock is held for this lookup and again for the store at the end, but not during the
    // load, so reading a file does not block other lookups. If two threads load the same key, the
    // later store replaces the earlier.
    SmartPtr<Texture2D> texture = GetLoadedTexture(key);
    if (texture)
        return texture;
    SmartPtr<TextureSource> source;
    // Multipliers of 0 and 1 both take the full-size path; downscaling begins at 2.
    if (m_textureDownscaleMultiplier < kMinDownscaleMultiplier)
        source = SmartPtr<TextureSource>(TextureLoader::CreateLoader(key.m_path, nullptr).Get());
    else
        source = DownScaleTextureLoader::CreateLoader(key.m_path, true, m_textureDownscaleMultiplier);
    // Failures are not cached, here or after the load below, so each later request tries the file
    // again.
    if (!source)
        return SmartPtr<Texture2D>();
    texture = Texture2D::Load(source, first ? 1u : 0u, method, true);
    if (!texture)
        return texture;
    // Wrap repeats on both axes; without it the texture is clamped to its edges.
    TextureSamplerSettings::TEXTURE_WRAP_TYPES mode =
        wrap ? TextureSamplerSettings::WRAP_REPEAT : TextureSamplerSettings::WRAP_CLAMP_TO_EDGE;
    // The sampler state is marked dirty only when a mode really changes.
    if (texture->m_wrapS != mode || texture->m_wrapT != mode)
    {
        texture->m_wrapS = mode;
        texture->m_wrapT = mode;
        texture->m_samplerStateDirty = 1;
    }
    ScopedCriticalSection lock(m_cachedTexturesLock);
    // Assigning also overwrites an expired entry left under this key by a texture that has since
    // been freed.
    m_textureCache[key] = WeakPtr<Texture2D>(texture);
    return texture;
}

SmartPtr<Texture2D> UserInterfaceManager::GetLoadedTexture(QuoinUI::UITextureLoadParams const& key)
{
    ScopedCriticalSection lock(m_cachedTexturesLock);
    auto found = m_textureCache.find(key);
    // An entry whose texture is gone locks to an empty pointer, so callers see the same result as
    // for a path never loaded.
    return found != m_textureCache.end() ? found->second.Lock() : SmartPtr<Texture2D>();
}

SmartPtr<TextureAtlas> UserInterfaceManager::GetLoadedTextureAtlas(AsciiString const& path)
{
    AsciiString normalised = PathNormalize(path);
    ScopedCriticalSection lock(m_cachedTexturesLock);
    for (auto const& entry : m_atlasCache)
    {
        if (entry.first.EqualsI(normalised))
            return entry.second.Lock();
    }
    return SmartPtr<TextureAtlas>();
}

SmartPtr<TextureAtlas> UserInterfaceManager::LoadTextureAtlas(AsciiString const& path)
{
    SmartPtr<TextureAtlas> atlas = GetLoadedTextureAtlas(path);
    if (atlas)
        return atlas;
    AsciiString normalised = PathNormalize(path);
    // Held until the function returns, across the file read. The atlas enters the cache before it
    // is filled, and the lock keeps other threads from fetching it in between.
    ScopedCriticalSection lock(m_cachedTexturesLock);
    u32 multiplier = m_textureDownscaleMultiplier < kMinDownscaleMultiplier ? 1 : m_textureDownscaleMultiplier;
    atlas = SmartPtr<TextureAtlas>(new TextureAtlas(multiplier));
    bool stored = false;
    // An expired entry for the same path is reused, so the list keeps one entry per path however
    // often the atlas is reloaded.
    for (auto& entry : m_atlasCache)
    {
        if (entry.first.EqualsI(normalised))
        {
            entry.second = WeakPtr<TextureAtlas>(atlas);
            stored = true;
        }
    }
    if (!stored)
        m_atlasCache.emplace_back(normalised, WeakPtr<TextureAtlas>(atlas));
    atlas->SetTextureDownscaleMultiplier(multiplier);
    File file(normalised._GetPtr(), FileOpenMode::FILEOPENMODE_READ);
    // If the file does not open, the only strong pointer ends here. The weak entry just stored
    // expires with it, and the next call starts afresh.
    if (!file.Open())
        return SmartPtr<TextureAtlas>();
    atlas->Load(file, true);
    file.Close();
    return atlas;
}

// Listeners run with the cache lock held, so other threads wait for the caches until the last
// listener has returned.
void UserInterfaceManager::FireEventTextureAssetFileChanged(AsciiString const& path)
{
    ScopedCriticalSection lock(m_cachedTexturesLock);
    m_textureFileChangedListeners.Dispatch(path);
}

void UserInterfaceManager::FireEventTextureAtlasAssetFileChanged(AsciiString const& path)
{
    ScopedCriticalSection lock(m_cachedTexturesLock);
    m_atlasFileChangedListeners.Dispatch(path);
}

SmartPtr<Texture2D> UserInterfaceManager::GetPlaceholderTexture(i32 type) const
{
    // The type is used as an array index, so anything outside the first and last enumerators gives
    // an empty pointer. A new placeholder type has to lie between those two.
    if (type < UIPLACEHOLDERTEXTURE_DEFAULT || type > UIPLACEHOLDERTEXTURE_BLANK)
        return SmartPtr<Texture2D>();
    return m_placeholderTextures[type];
}

void UserInterfaceManager::LoadPlaceholderTextures()
{
    // With the setting off, the blank texture is not made either, and the slots are left as they
    // are.
    if (m_configuration->m_loadDefaultTextures == 0)
        return;
    // These strong pointers keep the placeholders loaded, which the weak texture cache alone would
    // not do.
    m_placeholderTextures[UIPLACEHOLDERTEXTURE_DEFAULT] =
        LoadTexture(m_configuration->m_defaultTexturePath, Texture::POW2_PAD, false, false);
    m_placeholderTextures[UIPLACEHOLDERTEXTURE_DEFAULT_BOX] =
        LoadTexture(m_configuration->m_defaultBoxTexturePath, Texture::POW2_PAD, false, false);
    TextureInfo::DataInfo info;
    info.pixelFormat = GuaranteedPixelFormat_OpenGLES2::formats[kBlankPixelFormatIndex];
    // The blank comes from memory and needs no file. It does not go through LoadTexture, so it is
    // not in the texture cache.
    SmartPtr<TextureSource> blank(new MemoryBlockTextureSource(info, kBlankPixel, sizeof(kBlankPixel), AsciiString("UIManager.blank(1, 1)")));
    m_placeholderTextures[UIPLACEHOLDERTEXTURE_BLANK] = Texture2D::Load(blank, 1, Texture::POW2_PAD, true);
}

// ---------------------------------------------------------------------------------------------
// Fonts.

AsciiString const& UserInterfaceManager::GetDefaultFontName() const
{
    return m_configuration->m_defaultFontPath;
}

void UserInterfaceManager::SetDefaultFontName(AsciiString const& name)
{
    // The name is written in two places: the configuration, which GetDefaultFontName reads, and
    // the font display group. Setting only one would let them disagree.
    m_configuration->m_defaultFontPath = name;
    FontInterface::GetInstance()->GetDisplayGroup(AsciiString())->SetDefaultFontName(name);
}

std::vector<AsciiString> const& UserInterfaceManager::GetAvailableFontNames() const
{
    return m_configuration->m_fontPaths;
}

std::vector<float> UserInterfaceManager::GetAllowedFontSizes() const
{
    return FontInterface::GetInstance()->GetDisplayGroup(AsciiString())->GetAllowedFontSizes();
}

// ---------------------------------------------------------------------------------------------
// The colour boost.

void UserInterfaceManager::LoadEffects()
{
    // The effect is loaded once. A failed load leaves the member empty, so a later call tries
    // again.
    if (m_colourEffect)
        return;
    SmartPtr<Effect> effect = EffectManager::m_instance.Load(AsciiString(QuoinUI::kColourBoostEffectName), false, nullptr, nullptr);
    if (!effect)
        return;
    // Each channel of the boost rides in one component of every vertex's normal.
    for (int channel = 0; channel < 3; ++channel)
        effect->AddVertexProperty(QuoinUI::kColourBoostChannelNames[channel], 1, EffectDataTypes::FLOAT, channel);
    SmartPtr<EffectGroup> group(new EffectGroup());
    group->AddEffect(effect);
    group->m_ready = true;
    // Assigned last, when the group holds its effect and is marked ready, because
    // GetBoostColourEffect takes a non-empty member as usable.
    m_colourEffect = group;
}

// Gives null until LoadEffects has succeeded. Each call makes a new container around the one
// shared effect group, and the manager keeps no pointer to it.
DrawEffectContainer* UserInterfaceManager::GetBoostColourEffect()
{
    if (!m_colourEffect)
        return nullptr;
    DrawEffectContainer* container = new DrawEffectContainer();
    container->SetEffectGroup(m_colourEffect);
    container->SelectEffect(QuoinUI::kColourBoostEffectName);
    return container;
}

} // namespace Vantle
