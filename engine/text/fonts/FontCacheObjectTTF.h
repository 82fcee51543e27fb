#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "renderer/atlas/TextureAtlasRecHashType.h"
#include "text/fonts/PixelList.h"
#include "text/fonts/SubPixelCircleBrush.h"

#include <map>
#include <memory>
#include <vector>

struct FT_FaceRec_;

namespace Vantle
{

class FontDisplayGroup;
class FontInterface;
class GlyphTTF;
struct TextureAtlasRec;

/// One TrueType face loaded from one font file into one display group. Answers glyph metrics
/// and kerning at any point size, renders glyphs (plain or with one effect) into the font
/// interface's glyph atlas once per key, and hands characters it lacks to its fallback chain.
class FontCacheObjectTTF
{
public:
    /// An effect and its parameters; values are in pixels of the rendering resolution.
    struct EffectSettings
    {
        enum Kind : u32
        {
            EFFECT_NONE = 0,
            EFFECT_STROKE = 1,
            EFFECT_BLUR = 2,
            EFFECT_INNERGLOW = 3,
            EFFECT_BEVEL = 4,
        };

        struct BevelSettings
        {
            float m_depth;
            float m_strength;
            /// Light direction and elevation, radians.
            float m_direction;
            float m_elevation;
        };

        Kind m_kind = EFFECT_NONE;
        /// Stroke width, blur radius or glow radius.
        float m_value = 0.0f;
        BevelSettings m_bevel = {0.0f, 0.0f, 0.0f, 0.0f};

        static EffectSettings None();
        static EffectSettings Stroke(float width);
        static EffectSettings Blur(float radius);
        static EffectSettings InnerGlow(float radius);
        /// Both angles are brought into 0..6.28318.
        static EffectSettings Bevel(float depth, float strength, float direction, float elevation);
    };

    /// The bevel parameters as the glyph key and the renderer use them.
    struct BevelLevels
    {
        u32 m_strengthLevel;
        u32 m_directionLevel;
        u32 m_elevationLevel;
        float m_strength;
        float m_direction;
        float m_elevation;

        static BevelLevels From(EffectSettings::BevelSettings const& bevel);
    };

    /// Opens face 0 of the file (read whole through the file manager); IsLoaded tells whether
    /// it opened. The two size settings are kept for callers; nothing reads them.
    FontCacheObjectTTF(AsciiString const& fileName, FontDisplayGroup* group, u32 sizeSettingA, u32 sizeSettingB);
    ~FontCacheObjectTTF();

    FontCacheObjectTTF(FontCacheObjectTTF const&) = delete;
    FontCacheObjectTTF& operator=(FontCacheObjectTTF const&) = delete;

    /// Closes the face and frees the face data and every effect buffer.
    void Delete();

    /// Whether the file manager finds the file.
    static bool GetFontExists(AsciiString const& fileName);

    bool IsLoaded() const { return m_loaded; }
    AsciiString const& GetFileName() const { return m_fileName; }
    u32 GetFontIndex() const { return m_fontIndex; }
    FontDisplayGroup* GetDisplayGroup() const { return m_group; }

    /// Ignored when not above 0, and when an earlier forced scale stands and this call does not
    /// force.
    void SetFontScale(float scale, bool force);
    float GetFontScale() const { return m_scale; }
    float GetInverseScale() const { return m_inverseScale; }
    /// Dots per inch for this font alone; 0 uses the display group's.
    void SetResolutionOverride(u32 resolution) { m_resolutionOverride = resolution; }
    /// The override, or the group's resolution.
    u32 GetResolution() const;

    /// Sizes the face for the point size (FreeType is called only when size or resolution
    /// changed since the last call).
    void SetFontSize(float pointSize);
    /// Makes the next SetFontSize reach FreeType.
    void ResetCachedValues();

    bool HasGlyph(u32 code);
    /// This font when it has the glyph, else the first font of the fallback chain (depth first)
    /// that has it, else null.
    FontCacheObjectTTF* FetchFontForGlyph(u32 code);
    /// Appends to the chain unless the font is this file, already reaches this font, or this
    /// font already reaches it.
    void AddFallbackFont(FontCacheObjectTTF* font);
    /// Whether some font of the chain, at any depth, has the font's file name.
    bool HasFallbackFont(FontCacheObjectTTF const* font) const;
    std::vector<FontCacheObjectTTF*> const& GetFallbackFonts() const { return m_fallbacks; }

    /// Metrics of the character at the size, from a fallback when only that has it.
    std::unique_ptr<GlyphTTF> FetchGlyphMetrics(u32 code, float pointSize);
    /// Metrics of the character in this font.
    std::unique_ptr<GlyphTTF> RenderGlyphMetrics(u32 code, float pointSize);
    /// The rendered glyph, from the atlas when it is there, rendered otherwise (by the fallback
    /// that has it, or as this font's missing-glyph shape); null when nothing could be stored.
    std::unique_ptr<GlyphTTF> FetchGlyph(u32 code, float pointSize, EffectSettings const& effect);
    /// Renders the character with the effect into the atlas; the record, or null.
    TextureAtlasRec* RenderGlyph(u32 code, float pointSize, EffectSettings const& effect);
    static TextureAtlasRecHashType MakeHash(u32 code, float pointSize, u32 fontIndex, EffectSettings const& effect, float scale);
    /// The kerning of the pair in layout units.
    float GetKerningForPair(u32 leftCode, u32 rightCode, float pointSize);

    /// The effects on a buffer of 16-bit samples (coverage in the high byte, 255 in the low).
    void BuildStrokes(u16* samples, u32 width, u32 height, u32 strokeWidth);
    void BuildBlur(u16* samples, u32 width, u32 height, int radius);
    void BuildInnerGlow(u16* samples, u32 width, u32 height, int radius);
    void BuildBevel(u16* samples, u32 width, u32 height, EffectSettings::BevelSettings const& bevel);
    /// Scales each coverage by the mask's coverage at the same pixel (both out of 255).
    static void BuildMask(u16* samples, u16 const* mask, u32 width, u32 height);

private:
    FontInterface* Interface() const;
    // The glyph's index in the face; 0 (the missing-glyph shape) when the face lacks it.
    u32 GlyphIndex(u32 code) const;
    bool ReachesFont(FontCacheObjectTTF const* target) const;
    std::vector<float> const& BlurKernel(int radius);

    bool m_loaded = false;
    AsciiString m_fileName;
    [[maybe_unused]] u32 m_sizeSettingA;
    [[maybe_unused]] u32 m_sizeSettingB;
    // Not owned; each lives in a display group as long as this one.
    std::vector<FontCacheObjectTTF*> m_fallbacks;
    std::unique_ptr<u8[]> m_faceData;
    FT_FaceRec_* m_face = nullptr;
    float m_lastSize;
    int m_lastResolution;
    u32 m_fontIndex = 0;
    u32 m_resolutionOverride = 0;
    // Guards the edge-pixel list and the brush.
    CriticalSection m_effectsLock;
    SubPixelCircleBrush m_brush;
    PixelList m_edgePixels;
    float m_scale = 1.0f;
    float m_inverseScale = 1.0f;
    bool m_scaleForced = false;
    // Per radius: for every tap k and byte value v, the tap's weight times v.
    std::map<int, std::vector<float>> m_blurKernels;
    // Not owned; the group owns this font.
    FontDisplayGroup* m_group;
};

} // namespace Vantle
