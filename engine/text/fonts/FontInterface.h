#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/device/DeviceProperties.h"
#include "core/text/AsciiString.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasTextureMode.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;

namespace Vantle
{

class BakedStringTTF;
class FontCacheObjectTTF;
class FontDisplayGroup;

/// The process-wide font system: the FreeType library, the one glyph atlas every font renders
/// into, the display groups holding the loaded fonts, font aliases and fallbacks, and the
/// registry of live laid-out strings. Locks are taken in the order interface, glyph atlas,
/// FreeType, font effects.
class FontInterface
{
public:
    static constexpr u32 kDefaultPageSize = 512;
    static constexpr u32 kMaxPageSize = 2048;
    /// Passed as the atlas size to Refresh to keep the current one.
    static constexpr u32 kKeepAtlasSize = 0xFFFFFFFFu;

    /// Constructed on first use, destroyed at process exit.
    static FontInterface* GetInstance();

    ~FontInterface();

    FontInterface(FontInterface const&) = delete;
    FontInterface& operator=(FontInterface const&) = delete;

    /// Creates the glyph atlas and starts FreeType; false (with the error text set) when
    /// FreeType does not start.
    bool Initialize(float globalScale, float hdScale, TextureAtlasTextureMode mode);
    /// Ends FreeType and deletes the atlas, the display groups and their fonts. The interface
    /// keeps an empty default group, so lookups stay valid and Initialize may run again.
    void Shutdown();

    /// The font of that file (or alias) in the named group (the default group for an empty or
    /// unknown name), loaded on first request; null when the file cannot be opened.
    FontCacheObjectTTF* LoadFontCacheObject(AsciiString const& fontName, AsciiString const& groupName);

    /// The group of that name; the default group for an empty name or a name no group has.
    FontDisplayGroup* GetDisplayGroup(AsciiString const& groupName);
    /// Enters the group (owned from now on) under its name, replacing a group of that name.
    void AddDisplayGroup(FontDisplayGroup* group);
    /// Lets the alias stand for the font file; nothing happens when the file does not exist or
    /// the alias is already taken.
    void AddFontAlias(AsciiString const& fontName, AsciiString const& aliasName);
    /// Makes the fallback the one fallback of the font (a later call replaces it).
    void AddFontFallback(AsciiString const& fontName, AsciiString const& fallbackName);
    /// Forgets the alias; fonts already loaded through it stay loaded.
    void RemoveFontAlias(AsciiString const& aliasName);
    /// Forgets the font's fallback; fonts already linked to it keep the link until they are deleted.
    void RemoveFontFallback(AsciiString const& fontName);
    /// True for an alias, a font some group holds, or a file the file manager finds.
    bool GetFontExists(AsciiString const& fontName);
    /// Whether the name (trimmed, without regard to case) is a font alias.
    bool HasFontAlias(AsciiString const& aliasName);
    /// Links every loaded font to its fallback when fonts or fallbacks changed since last time.
    void ApplyFallbacks();

    /// Changes the default group's global scale and re-renders every glyph.
    void SetGlobalScalar(float scale);
    /// Changes the default group's global scale and its fonts' scales, nothing else.
    void SetGlobalScalarInternal(float scale);
    /// Replaces the glyph atlas (so every glyph is rendered again) and tells every registered
    /// string to drop its glyphs. kKeepAtlasSize keeps the page size; a scale not above 0 keeps
    /// the scale.
    void Refresh(u32 atlasSize, float scale);
    /// Drops the glyph atlas's page textures; the images stay and the next build uploads them.
    void Release();
    /// Replaces the glyph atlas by an empty one of the current page size and mode.
    void CreateAtlas();
    /// Lets the glyph atlas take up its pending page changes.
    void BuildPendingTextures();

    void AddStringRef(BakedStringTTF* string);
    /// Removes the first registration of the string, if any.
    void RemoveStringRef(BakedStringTTF* string);

    /// The shared scratch buffer for glyph rendering, grown to at least byteCount bytes (its
    /// contents are not kept when it grows).
    u8* ResizePixelBuffer(u32 byteCount);
    /// Keeps at most 255 bytes of the text; null is ignored.
    void SetError(char const* text);
    char const* GetError() const { return m_error; }
    /// Whether FreeType is running.
    bool CheckFreeType();

    /// The glyph atlas; null before Initialize. Read it under the interface lock.
    TextureAtlas* GetAtlas() const { return m_atlas.Get(); }
    CriticalSection& GetInterfaceLock() { return m_interfaceLock; }
    CriticalSection& GetFreeTypeLock() { return m_freeTypeLock; }
    /// Null until Initialize succeeds; call into it under the FreeType lock.
    FT_LibraryRec_* GetFreeTypeLibrary() const { return m_library; }
    /// The next font index; every font cache takes one.
    u32 TakeFontIndex();

    TextureAtlasTextureMode GetTextureMode() const { return m_textureMode; }
    u32 GetPageWidth() const { return m_pageWidth; }
    u32 GetPageHeight() const { return m_pageHeight; }
    /// -1 while the UI (laid out y-down) updates and draws; text drawing multiplies its
    /// vertical axis by it.
    float GetVerticalSign() const { return m_verticalSign; }
    void SetVerticalSign(float sign) { m_verticalSign = sign; }
    /// 1 builds glyph quads with their first triangle in one vertex order, other values in the
    /// other.
    int GetQuadWinding() const { return m_quadWinding; }
    void SetQuadWinding(int winding) { m_quadWinding = winding; }

private:
    static constexpr u32 kErrorSize = 256;

    FontInterface();

    void OnLanguageChanged(DeviceProperties::DevicePropertyName name, std::string const& oldValue,
                           std::string const& newValue);
    void StartListening();
    void StopListening();
    void CreateDefaultGroup();

    FT_LibraryRec_* m_library = nullptr;
    // Guards the state below, except the group, alias and fallback maps which their callers set
    // up from the main thread.
    CriticalSection m_interfaceLock;
    // Guards the library and every call into FreeType.
    CriticalSection m_freeTypeLock;
    bool m_initialised = false;
    TextureAtlasTextureMode m_textureMode = ATLAS_TEXTURE_MODE_LA8;
    u32 m_pageWidth = kDefaultPageSize;
    u32 m_pageHeight = kDefaultPageSize;
    SmartPtr<TextureAtlas> m_atlas;
    // Owned.
    std::map<AsciiString, FontDisplayGroup*> m_groups;
    // Also entered in m_groups.
    FontDisplayGroup* m_defaultGroup = nullptr;
    std::map<AsciiString, AsciiString> m_aliases;
    std::map<AsciiString, AsciiString> m_fallbacks;
    bool m_fallbacksDirty = true;
    u32 m_fontCounter = 0;
    // Not owned: each string registers itself and leaves when destroyed.
    std::vector<BakedStringTTF*> m_strings;
    std::unique_ptr<u8[]> m_pixelBuffer;
    u32 m_pixelBufferSize = 0;
    char m_error[kErrorSize] = {};
    float m_verticalSign = 1.0f;
    int m_quadWinding = 1;
    // The device-property table the language listener was added to, or null.
    DeviceProperties* m_listeningTo = nullptr;
};

} // namespace Vantle
