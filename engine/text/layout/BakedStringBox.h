#pragma once

#include "core/base/Delegate.h"
#include "core/math/Colour.h"
#include "core/math/Matrix44.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "text/fonts/BakedStringTTF.h"
#include "text/fonts/FontAlignment.h"
#include "text/fonts/TextColourisation.h"
#include "text/layout/BakedStringBoxSettings.h"

#include <memory>
#include <vector>

namespace Vantle
{

class DrawEffectContainer;
class FancyBakedString;
class FontCacheObjectTTF;
class StringTable;
class VertBatchLayer;

/// A block of text in a box: broken into lines that fit the width, shrunk until it fits (a
/// point at a time, or through a list of allowed sizes), placed by its alignment, and built as
/// one layered line per fitted line with the box's effects.
class BakedStringBox
{
public:
    /// Fill modes.
    enum FillMode
    {
        FILLMODE_SOLID = 1,
        FILLMODE_GRADIENT2 = 2,
        FILLMODE_GRADIENT3 = 3,
        FILLMODE_METALLIC = 4,
    };

    /// The smallest point size fitting shrinks to.
    static constexpr float kMinFitPointSize = 5.0f;

    /// Draws every box's outline after its text.
    static bool s_drawAllBoundingBoxes;
    /// The UI's default string table, whose right-to-left flag reverses the line order; the UI
    /// sets it, since this layer cannot reach the UI manager.
    static Delegate0<StringTable const*> s_defaultStringTable;

    BakedStringBox(FontCacheObjectTTF* font, float pointSize, int width, int height, FontAlignment::Type alignment,
                   int maxLines, int verticalSpacing);
    explicit BakedStringBox(BakedStringBoxSettings const& settings);
    ~BakedStringBox();
    BakedStringBox(BakedStringBox const&) = delete;
    BakedStringBox& operator=(BakedStringBox const&) = delete;

    void Init(FontCacheObjectTTF* font, float pointSize, int width, int height, FontAlignment::Type alignment,
              int maxLines, int verticalSpacing);
    void Shutdown();

    /// Null or the stored text is ignored.
    void SetText(char const* text);
    void SetColourisationEnabled(BakedStringTTF::TextColourisation::ColourisationMode mode);
    void SetFontSize(float pointSize);
    void SetShadow(float size, Colour const& colour, _Vector3<float> const& offset, int style);
    void SetInnerGlow(float size, Colour const& colour);
    void SetBevel(float depth, float strength, float direction, float elevation, Colour const& lit,
                  Colour const& opposite);
    void SetSecondStroke(float size, Colour const& colour, _Vector2<float> const& offset);
    /// The flag is ignored.
    void SetColour(Colour const& colour, bool flag);
    void SetGradient(Colour const& top, Colour const& bottom, bool flag);
    void SetMetallicGradient(Colour const& c1, Colour const& c2, Colour const& c3, Colour const& c4, bool flag);
    void SetStroke(float width, Colour const& colour);
    void SetMaxLines(int maxLines);
    void SetHorizontalLineSpacing(int spacing);
    /// Lines then break only at line feeds, and the size is not reduced.
    void DisableFitToSize();
    void SetScrollPos(_Vector2<float> const& position);
    _Vector2<float> const& GetScrollPos() const { return m_scroll; }
    /// With centre, x moves left by half the width and y up by half the height first.
    void SetTranslation(_Vector3<float> const& translation, bool centre);
    void SetClippingConvexHull(QuoinUI::Clipping::UIConvexHull const* hull,
                               QuoinUI::Clipping::UIConvexHull const* shadowHull);
    void SetTransformDelegate(BakedStringTTF::GlyphTransformDelegate const& transform);
    void SetFirstLineTop(bool value) { m_firstLineTop = value; }
    /// Bottom alignment stacks lines in reading order, the last on the bottom edge; false
    /// stacks them the other way up, the first on the bottom edge.
    void SetLineOrder(bool readingOrder) { m_lineOrder = readingOrder; }
    void SetAllowedFontSizes(std::vector<float> const* sizes);

    /// Rebuilds the lines and places them, as far as they are dirty.
    void Update();

    /// Breaks the text into lines no wider than width (-1: only at line feeds); returns
    /// whether some line was cut inside a word.
    static bool FitStrings(FontCacheObjectTTF* font, float pointSize, AsciiString const& text, int horizontalSpacing,
                           int width, std::vector<AsciiString>& lines, std::vector<int>& lineStarts,
                           BakedStringTTF::TextColourisation const* styles);
    float CalcFinalPointSizeUsingAllowedList();
    /// Shrinks the point size until the lines fit the height; returns whether the last fit cut
    /// a line inside a word.
    bool FitIntoVerticalBounds();
    void RebuildMeshes();
    void RebuildAlignments();
    void RebuildClipping();
    void DeleteStrings();

    /// Left, top (largest y), right, bottom (smallest y); all zero without lines.
    VantleRectangleT<int> GetBounds();
    VantleRectangleT<float> CalculateLocalBounds();
    VantleRectangleT<float> CalculateShadowLocalBounds();
    int GetCurrentVerticalSpacing() const;
    int GetCurrentFirstLineVerticalSpacing() const { return int(m_sizeInUse); }

    void ClipToRectangle(float x, float y, float width, float height);
    void ClipToConvexHull(QuoinUI::Clipping::UIConvexHull const& hull);
    void ClipShadowToConvexHull(QuoinUI::Clipping::UIConvexHull const& hull);

    /// Draws at once from the translation, each line's place scaled and rotated (degrees) about
    /// it; with centre, scaling happens about the box's centre.
    void Draw(_Vector2<float> const& scale, float rotation, bool centre);
    void Draw(_Matrix44<float> const& matrix, VertBatchLayer* layer, int drawLayerIndex, Colour const& colour,
              DrawEffectContainer* effect, bool pixelRounding);
    /// Outlines the box in white at once: from the translation, its width plus 1 across and its
    /// height down (y by the font interface's vertical sign).
    void DrawBounds();

    std::vector<std::unique_ptr<FancyBakedString>> const& GetLines() const { return m_lines; }
    std::vector<AsciiString> const& GetLineTexts() const { return m_lineTexts; }
    std::vector<int> const& GetLineStarts() const { return m_lineStarts; }
    float GetPointSize() const { return m_pointSize; }
    float GetSizeInUse() const { return m_sizeInUse; }
    AsciiString const& GetText() const { return m_text; }
    bool IsMeshDirty() const { return m_meshDirty; }
    bool IsLayoutDirty() const { return m_layoutDirty; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    FontAlignment::Type GetAlignment() const { return m_alignment; }
    _Vector3<float> const& GetTranslation() const { return m_translation; }
    BakedStringTTF::TextColourisation* GetColourisation() const { return m_styles.get(); }

private:
    // Fits the stored text at the size into the out lines; returns whether a word was cut.
    bool FitAt(float size, std::vector<AsciiString>& lines, std::vector<int>& starts) const;
    bool TooManyLines(size_t lineCount) const;
    // Whether a font refresh released some line's glyphs since the lines were built.
    bool LinesReleased() const;
    void PlaceLines();
    // Draws the box's four edges as white lines through the world matrix, which is put back.
    void DrawOutline(_Matrix44<float> const& world);

    bool m_meshDirty = true;
    bool m_layoutDirty = true;
    std::vector<std::unique_ptr<FancyBakedString>> m_lines;
    std::vector<AsciiString> m_lineTexts;
    std::vector<int> m_lineStarts;
    // Not owned.
    FontCacheObjectTTF* m_font = nullptr;
    float m_pointSize = 12.0f;
    float m_sizeInUse = 12.0f;
    float m_lastGlobalScale = 0.0f;
    int m_width = 0;
    int m_height = 0;
    int m_maxLines = 0;
    bool m_fitDisabled = false;
    FontAlignment::Type m_alignment = FontAlignment::Type(0);
    int m_horizontalSpacing = 0;
    int m_verticalSpacing = 0;
    AsciiString m_text;
    bool m_hasText = false;
    _Vector3<float> m_translation{0.0f, 0.0f, 0.0f};
    _Vector2<float> m_scroll{0.0f, 0.0f};
    int m_fillMode = FILLMODE_SOLID;
    bool m_metallic = false;
    Colour m_fillColours[4] = {Colour::White, Colour::White, Colour::White, Colour::White};
    float m_strokeWidth = 0.0f;
    int m_strokeMode = FILLMODE_SOLID;
    Colour m_strokeColours[3] = {Colour::White, Colour::White, Colour::White};
    float m_innerGlowSize = 0.0f;
    Colour m_innerGlowColour;
    float m_shadowSize = 0.0f;
    Colour m_shadowColour;
    _Vector3<float> m_shadowOffset{0.0f, 0.0f, 0.0f};
    int m_shadowStyle = 0;
    float m_secondStrokeSize = 0.0f;
    Colour m_secondStrokeColour;
    _Vector2<float> m_secondStrokeOffset{0.0f, 0.0f};
    float m_bevelDepth = 0.0f;
    float m_bevelStrength = 0.0f;
    float m_bevelDirection = 0.0f;
    float m_bevelElevation = 0.0f;
    Colour m_bevelLitColour;
    Colour m_bevelOppositeColour;
    // Not owned.
    std::vector<float> const* m_allowedFontSizes = nullptr;
    bool m_firstLineTop = false;
    bool m_lineOrder = true;
    // Not owned.
    QuoinUI::Clipping::UIConvexHull const* m_hull = nullptr;
    QuoinUI::Clipping::UIConvexHull const* m_shadowHull = nullptr;
    bool m_hullClipping = false;
    std::unique_ptr<BakedStringTTF::TextColourisation> m_styles;
    BakedStringTTF::GlyphTransformDelegate m_transform;
};

} // namespace Vantle
