#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <map>
#include <vector>

namespace Vantle
{

class FontCacheObjectTTF;
class FontInterface;
class IFontDisplayGroupHost;

/// A named set of font caches that share one resolution, size scale, global scale, default font
/// and list of allowed sizes. The group owns its fonts; it reaches them, and the global font
/// interface, through the host the font system lends (SetHost).
class FontDisplayGroup
{
public:
    /// Lends the groups the font system's operations; not owned, it must outlive every group
    /// that holds fonts. Null takes it back.
    static void SetHost(IFontDisplayGroupHost* host);
    static IFontDisplayGroupHost* GetHost();

    /// A null interface makes the group use FontInterface::GetInstance().
    FontDisplayGroup(AsciiString const& name, FontInterface* fontInterface, u32 resolution,
                     AsciiString const& defaultFontName, float sizeScale, float globalScale);
    virtual ~FontDisplayGroup();

    FontDisplayGroup(FontDisplayGroup const&) = delete;
    FontDisplayGroup& operator=(FontDisplayGroup const&) = delete;

    /// Gives every font, in name order, the group's global scale without forcing it.
    void UpdateGlobalScale();
    /// Enters the font under the name; a different font already there is deleted (the font
    /// interface adds each name once, after GetCacheFont found none).
    void AddCacheFont(AsciiString const& name, FontCacheObjectTTF* font);
    /// The font entered under exactly that name, or null.
    FontCacheObjectTTF* GetCacheFont(AsciiString const& name) const;
    /// Calls the visitor with every font, in name order.
    template <typename TVisitor>
    void ForEachFont(TVisitor&& visitor) const
    {
        for (auto const& entry : m_fonts)
        {
            visitor(entry.first, entry.second);
        }
    }
    /// The group's interface, or the global one when the group has none (null without a host).
    FontInterface* GetInterface() const;

    AsciiString const& GetName() const { return m_name; }
    /// Dots per inch for fonts without a resolution of their own.
    u32 GetResolution() const { return m_resolution; }
    void SetResolution(u32 resolution) { m_resolution = resolution; }
    /// Factor on the font sizes of text definitions (the HD scale).
    float GetSizeScale() const { return m_sizeScale; }
    void SetSizeScale(float scale) { m_sizeScale = scale; }
    float GetGlobalScale() const { return m_globalScale; }
    void SetGlobalScale(float scale) { m_globalScale = scale; }
    /// The font of text whose own font name is empty or names no font.
    AsciiString const& GetDefaultFontName() const { return m_defaultFontName; }
    void SetDefaultFontName(AsciiString const& name) { m_defaultFontName = name; }
    /// Two switches the text boxes' line alignment reads.
    u32 GetLayoutSwitch(u32 index) const { return index < 2 ? m_layoutSwitches[index] : 0; }
    void SetLayoutSwitch(u32 index, u32 value);
    /// The letter spacing every new text box starts with (the game sets -1 on the default group).
    i32 GetTextBoxDefault() const { return m_textBoxDefault; }
    void SetTextBoxDefault(i32 value) { m_textBoxDefault = value; }
    /// Added to the line spacing of text definitions.
    i32 GetExtraLineSpacing() const { return m_extraLineSpacing; }
    void SetExtraLineSpacing(i32 value) { m_extraLineSpacing = value; }
    /// Point sizes text may use; empty means any.
    std::vector<float>& GetAllowedFontSizes() { return m_allowedFontSizes; }
    std::vector<float> const& GetAllowedFontSizes() const { return m_allowedFontSizes; }

private:
    AsciiString m_name;
    u32 m_resolution;
    float m_sizeScale;
    float m_globalScale;
    AsciiString m_defaultFontName;
    u32 m_layoutSwitches[2] = {0, 0};
    i32 m_textBoxDefault = 0;
    i32 m_extraLineSpacing = 0;
    std::vector<float> m_allowedFontSizes;
    // Owned.
    std::map<AsciiString, FontCacheObjectTTF*> m_fonts;
    // Not owned; outlives the group (the interface deletes its groups before it goes).
    FontInterface* m_interface;

    static IFontDisplayGroupHost* s_host;
};

} // namespace Vantle
