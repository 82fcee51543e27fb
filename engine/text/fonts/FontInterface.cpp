/*
 * Runs the process-wide font service behind one lazily made instance. A load request turns the
 * name into a file key, resolves an alias, picks a display group and returns its cached font or
 * opens a new one, then links fallbacks if anything changed. A language change or SetGlobalScalar
 * ends in Refresh, which swaps the glyph atlas and then tells the registered strings to release.
 * Methods call each other while holding the interface lock, so that lock has to be re-entrant, and
 * the FreeType lock is taken inside it, not around it.
 */
#include "text/fonts/FontInterface.h"

#include "core/io/File.h"
#include "core/io/PathFunctions.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/BakedStringTTF.h"
#include "text/fonts/FontCacheObjectTTF.h"
#include "text/fonts/FontDisplayGroupHost.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace Vantle
{

static const char kDefaultGroupName[] = "default";
static const u32 kDefaultResolution = 100;
// Glyphs of neighbouring images are kept apart by one texel, so filtering never mixes them.
static const u32 kAtlasPadding = 1;
// Glyph pages live in memory only, at full size.
static const bool kSavePagesWhenFull = false;
static const u32 kFullSizeMultiplier = 1;
static const u32 kFontSizeSettingA = 256;
static const u32 kFontSizeSettingB = 256;

// Lower case and normalised, as font files are keyed.
static AsciiString FontFileKey(AsciiString const& name)
{
    return PathNormalize(name.ToLowercase()).ToLowercase();
}

FontInterface* FontInterface::GetInstance()
{
    // A function-local static is built on the first call, so static objects in other files can use
    // it whatever order they are initialised in.
    static FontInterface s_instance;
    return &s_instance;
}

FontInterface::FontInterface()
{
    // The interface may be made by another file's static object, before the host's own one ran.
    FontDisplayGroupHost::Install();
    CreateDefaultGroup();
}

FontInterface::~FontInterface()
{
    Shutdown();
    // Shutdown leaves one fresh default group after a successful start, and leaves all groups in
    // place when Initialize never succeeded; this loop frees whichever remain.
    for (auto& entry : m_groups)
    {
        delete entry.second;
    }
    m_groups.clear();
}

void FontInterface::CreateDefaultGroup()
{
    m_defaultGroup = new FontDisplayGroup(kDefaultGroupName, nullptr, kDefaultResolution, AsciiString(), 1.0f, 1.0f);
    m_groups[m_defaultGroup->GetName()] = m_defaultGroup;
}

bool FontInterface::Initialize(float globalScale, float hdScale, TextureAtlasTextureMode mode)
{
    ScopedCriticalSection lock(m_interfaceLock);
    m_textureMode = mode;
    CreateAtlas();
    m_defaultGroup->SetGlobalScale(1.0f);
    {
        ScopedCriticalSection freeTypeLock(m_freeTypeLock);
        // A second start keeps the running library rather than leaking it.
        if (m_library == nullptr && FT_Init_FreeType(&m_library) != 0)
        {
            m_library = nullptr;
            SetError("Freetype failed to initialize");
            return false;
        }
    }
    // A failed first start leaves this flag unset, so Shutdown does not pass a null library to
    // FT_Done_FreeType.
    m_initialised = true;
    m_defaultGroup->SetSizeScale(hdScale);
    m_defaultGroup->SetGlobalScale(globalScale);
    StartListening();
    return true;
}

void FontInterface::Shutdown()
{
    ScopedCriticalSection lock(m_interfaceLock);
    StopListening();
    if (m_initialised)
    {
        m_atlas.Reset();
        // Fonts go before the library: FT_Done_FreeType destroys the faces still open, and a font
        // closing its face afterwards would touch freed memory.
        for (auto& entry : m_groups)
        {
            delete entry.second;
        }
        m_groups.clear();
        // Lookups name the default group at any time, so a fresh one replaces the deleted one.
        CreateDefaultGroup();
        {
            ScopedCriticalSection freeTypeLock(m_freeTypeLock);
            FT_Done_FreeType(m_library);
            m_library = nullptr;
        }
        m_initialised = false;
        m_pixelBuffer.reset();
        m_pixelBufferSize = 0;
    }
    m_strings.clear();
}

void FontInterface::StartListening()
{
    // A second Initialize must not add the listener twice, and without a property table language
    // changes go unheard.
    if (m_listeningTo != nullptr || DeviceProperties::m_instance == nullptr)
    {
        return;
    }
    m_listeningTo = DeviceProperties::m_instance;
    m_listeningTo->AddOnChangeListener(DeviceProperties::LANGUAGE,
                                       DeviceProperties::OnChangeDelegate(this, &FontInterface::OnLanguageChanged));
}

void FontInterface::StopListening()
{
    // The table may have been replaced or deleted since; only the one listened to is told.
    if (m_listeningTo != nullptr && m_listeningTo == DeviceProperties::m_instance)
    {
        m_listeningTo->RemoveOnChangeListener(
            DeviceProperties::LANGUAGE, DeviceProperties::OnChangeDelegate(this, &FontInterface::OnLanguageChanged));
    }
    m_listeningTo = nullptr;
}

void FontInterface::OnLanguageChanged(DeviceProperties::DevicePropertyName, std::string const&, std::string const&)
{
    Refresh(kKeepAtlasSize, -1.0f);
}

FontCacheObjectTTF* FontInterface::LoadFontCacheObject(AsciiString const& fontName, AsciiString const& groupName)
{
    AsciiString name = FontFileKey(fontName);
    ScopedCriticalSection lock(m_interfaceLock);
    AsciiString const key = name.Trim().ToLowercase();
    auto const alias = m_aliases.find(key);
    if (alias != m_aliases.end())
    {
        // The stored value is already a file key, so an alias and its file share one cached font
        // per group.
        name = alias->second;
    }
    FontDisplayGroup* const group = GetDisplayGroup(groupName);
    if (FontCacheObjectTTF* const existing = group->GetCacheFont(name))
    {
        // Picks up fallbacks or groups added since the last pass, which would otherwise wait for
        // the next new font.
        if (m_fallbacksDirty)
        {
            ApplyFallbacks();
        }
        return existing;
    }
    std::unique_ptr<FontCacheObjectTTF> font(new FontCacheObjectTTF(name, group, kFontSizeSettingA, kFontSizeSettingB));
    if (!font->IsLoaded())
    {
        // Nothing is cached on failure, so the next request tries the file again.
        return nullptr;
    }
    FontCacheObjectTTF* const result = font.release();
    group->AddCacheFont(name, result);
    m_fallbacksDirty = true;
    ApplyFallbacks();
    return result;
}

FontDisplayGroup* FontInterface::GetDisplayGroup(AsciiString const& groupName)
{
    if (groupName.IsEmpty())
    {
        return m_defaultGroup;
    }
    auto const found = m_groups.find(groupName);
    return found == m_groups.end() ? m_defaultGroup : found->second;
}

void FontInterface::AddDisplayGroup(FontDisplayGroup* group)
{
    if (group == nullptr)
    {
        return;
    }
    FontDisplayGroup*& slot = m_groups[group->GetName()];
    if (slot != group)
    {
        // When the default group is replaced, its pointer moves before the old group is deleted,
        // so later lookups find the new one. The old group's fonts go with it, so pointers to them
        // must not be used afterwards.
        if (slot == m_defaultGroup)
        {
            m_defaultGroup = group;
        }
        delete slot;
        slot = group;
    }
    m_fallbacksDirty = true;
}

void FontInterface::AddFontAlias(AsciiString const& fontName, AsciiString const& aliasName)
{
    if (!GetFontExists(fontName))
    {
        return;
    }
    AsciiString const key = aliasName.Trim().ToLowercase();
    // emplace leaves an existing entry alone, so the first file given to an alias stands until
    // RemoveFontAlias.
    if (m_aliases.emplace(key, FontFileKey(fontName)).second)
    {
        m_fallbacksDirty = true;
    }
}

void FontInterface::AddFontFallback(AsciiString const& fontName, AsciiString const& fallbackName)
{
    // Both names are stored as file keys because ApplyFallbacks matches them against the names
    // fonts are cached under.
    m_fallbacks[FontFileKey(fontName)] = FontFileKey(fallbackName);
    m_fallbacksDirty = true;
}

void FontInterface::RemoveFontAlias(AsciiString const& aliasName)
{
    ScopedCriticalSection lock(m_interfaceLock);
    m_aliases.erase(aliasName.Trim().ToLowercase());
}

void FontInterface::RemoveFontFallback(AsciiString const& fontName)
{
    ScopedCriticalSection lock(m_interfaceLock);
    m_fallbacks.erase(FontFileKey(fontName));
}

bool FontInterface::GetFontExists(AsciiString const& fontName)
{
    AsciiString const name = FontFileKey(fontName);
    ScopedCriticalSection lock(m_interfaceLock);
    if (m_aliases.find(name.Trim()) != m_aliases.end())
    {
        return true;
    }
    for (auto const& entry : m_groups)
    {
        if (entry.second->GetCacheFont(name) != nullptr)
        {
            return true;
        }
    }
    return File::Exists(name._GetPtr());
}

bool FontInterface::HasFontAlias(AsciiString const& aliasName)
{
    ScopedCriticalSection lock(m_interfaceLock);
    return m_aliases.find(aliasName.Trim().ToLowercase()) != m_aliases.end();
}

void FontInterface::ApplyFallbacks()
{
    if (!m_fallbacksDirty)
    {
        return;
    }
    // Cleared before the walk because LoadFontCacheObject calls back here while the flag is set;
    // left set, an already loaded fallback would recurse without end. A fallback newly loaded
    // during the walk sets it again, so chains resolve: with A to B and B to C, loading A loads B,
    // whose own pass loads C and links it to B.
    m_fallbacksDirty = false;
    ScopedCriticalSection lock(m_interfaceLock);
    // Loading a fallback may change the maps below; walk copies.
    std::map<AsciiString, AsciiString> const fallbacks = m_fallbacks;
    std::vector<FontDisplayGroup*> groups;
    for (auto const& entry : m_groups)
    {
        groups.push_back(entry.second);
    }
    for (auto const& fallback : fallbacks)
    {
        for (FontDisplayGroup* const group : groups)
        {
            FontCacheObjectTTF* const font = group->GetCacheFont(fallback.first);
            if (font == nullptr)
            {
                continue;
            }
            FontCacheObjectTTF* const fallbackFont = LoadFontCacheObject(fallback.second, group->GetName());
            if (fallbackFont != nullptr)
            {
                // Nested passes may offer the same pair again; AddFallbackFont refuses a font
                // already reached.
                font->AddFallbackFont(fallbackFont);
            }
        }
    }
}

void FontInterface::SetGlobalScalar(float scale)
{
    ScopedCriticalSection lock(m_interfaceLock);
    if (scale != m_defaultGroup->GetGlobalScale())
    {
        SetGlobalScalarInternal(scale);
        Refresh(kKeepAtlasSize, -1.0f);
    }
}

void FontInterface::SetGlobalScalarInternal(float scale)
{
    if (scale != m_defaultGroup->GetGlobalScale())
    {
        m_defaultGroup->SetGlobalScale(scale);
        m_defaultGroup->UpdateGlobalScale();
    }
}

void FontInterface::Refresh(u32 atlasSize, float scale)
{
    ScopedCriticalSection lock(m_interfaceLock);
    if (atlasSize != kKeepAtlasSize)
    {
        // Pages are square and capped: a request for 4096 gives 2048 by 2048, one for 1024 gives
        // 1024 by 1024.
        m_pageWidth = std::min(atlasSize, kMaxPageSize);
        m_pageHeight = m_pageWidth;
    }
    if (scale > 0.0f && scale != m_defaultGroup->GetGlobalScale())
    {
        SetGlobalScalarInternal(scale);
    }
    // Before Initialize there is no atlas to replace; a new page size then waits for the first
    // CreateAtlas.
    if (m_atlas)
    {
        CreateAtlas();
    }
    // A string may leave the registry while it releases; walk a copy.
    std::vector<BakedStringTTF*> const strings = m_strings;
    for (BakedStringTTF* const string : strings)
    {
        string->Release();
    }
}

void FontInterface::Release()
{
    ScopedCriticalSection lock(m_interfaceLock);
    if (m_atlas)
    {
        m_atlas->Release();
    }
}

void FontInterface::CreateAtlas()
{
    ScopedCriticalSection lock(m_interfaceLock);
    // The assignment drops this interface's reference to the old atlas, so a pointer from GetAtlas
    // must not be kept across calls that replace it.
    m_atlas = SmartPtr<TextureAtlas>(new TextureAtlas(m_pageWidth, m_pageHeight, kAtlasPadding, m_textureMode,
                                                      kSavePagesWhenFull, kFullSizeMultiplier));
    m_atlas->SetForceNoMipMaps(true);
}

void FontInterface::BuildPendingTextures()
{
    ScopedCriticalSection lock(m_interfaceLock);
    if (m_atlas)
    {
        m_atlas->BuildPendingTextures();
    }
}

void FontInterface::AddStringRef(BakedStringTTF* string)
{
    ScopedCriticalSection lock(m_interfaceLock);
    m_strings.push_back(string);
}

void FontInterface::RemoveStringRef(BakedStringTTF* string)
{
    ScopedCriticalSection lock(m_interfaceLock);
    auto const found = std::find(m_strings.begin(), m_strings.end(), string);
    if (found != m_strings.end())
    {
        m_strings.erase(found);
    }
}

u8* FontInterface::ResizePixelBuffer(u32 byteCount)
{
    ScopedCriticalSection lock(m_interfaceLock);
    // The buffer only grows: after 4000 bytes, a request for 1000 returns the same memory. A zero
    // request still allocates one byte. Callers need to hold the interface lock while they use the
    // result, since a larger request from another thread frees it.
    if (byteCount > m_pixelBufferSize || !m_pixelBuffer)
    {
        m_pixelBuffer.reset(new u8[byteCount == 0 ? 1 : byteCount]);
        m_pixelBufferSize = byteCount;
    }
    return m_pixelBuffer.get();
}

void FontInterface::SetError(char const* text)
{
    if (text == nullptr)
    {
        return;
    }
    ScopedCriticalSection lock(m_interfaceLock);
    std::strncpy(m_error, text, kErrorSize - 1);
    // strncpy writes no terminator when the text fills its limit: of 300 characters 255 are
    // copied, and this sets the last byte.
    m_error[kErrorSize - 1] = '\0';
}

bool FontInterface::CheckFreeType()
{
    ScopedCriticalSection lock(m_freeTypeLock);
    return m_library != nullptr;
}

u32 FontInterface::TakeFontIndex()
{
    ScopedCriticalSection lock(m_interfaceLock);
    // Counting starts at 0 and Shutdown does not reset it, so fonts loaded after a restart do not
    // reuse the indices of deleted ones.
    return m_fontCounter++;
}

} // namespace Vantle
