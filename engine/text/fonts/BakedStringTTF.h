#pragma once

#include "core/base/Delegate.h"
#include "core/math/Colour.h"
#include "core/math/Matrix44.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/text/AsciiString.h"
#include "text/fonts/BakedStringEffect.h"
#include "text/fonts/FontAlignment.h"
#include "text/fonts/FontCacheObjectTTF.h"

#include <memory>
#include <vector>

namespace Vantle
{

class BakedStringTTF_Surface;
class DrawEffectContainer;
class TextureAtlasPage;
class GlyphQuad;
class GlyphTTF;
class VertBatchLayer;

namespace QuoinUI
{
namespace Clipping
{
class UIConvexHull;
} // namespace Clipping
} // namespace QuoinUI

/// One line of text laid out once into glyph quads over the glyph atlas, held as one triangle
/// list per atlas page, so that a draw only transforms and tints vertices. Layout units are
/// y up with the origin at the start of the baseline.
class BakedStringTTF
{
public:
    /// The inline colour and style markup of a string (TextColourisation.h).
    class TextColourisation;

    /// Moves, rotates or recolours each glyph quad while the mesh is built.
    typedef Delegate1<void, GlyphQuad&> GlyphTransformDelegate;

    struct BakedStringTTFDefinition
    {
        float m_pointSize = 12.0f;
        Colour m_colour;
        /// Layout units before the font's inverse scale.
        int m_letterSpacing = 0;
        FontCacheObjectTTF::EffectSettings m_effect;
        /// Not owned; null for none.
        TextColourisation const* m_styles = nullptr;
    };

    /// The point size used without a font.
    static constexpr float kDefaultPointSize = 12.0f;

    /// An empty string that draws nothing and is not registered with the font interface.
    BakedStringTTF();
    BakedStringTTF(FontCacheObjectTTF* font, char const* text, BakedStringTTFDefinition const& definition,
                   int firstCharIndex, GlyphTransformDelegate const& transform);
    /// Leaves the font interface's registry.
    virtual ~BakedStringTTF();

    BakedStringTTF(BakedStringTTF const&) = delete;
    BakedStringTTF& operator=(BakedStringTTF const&) = delete;

    /// Stores everything, builds the string and registers it with the font interface; with no
    /// font nothing is built or registered.
    void Init(FontCacheObjectTTF* font, char const* text, BakedStringTTFDefinition const& definition,
              int firstCharIndex, GlyphTransformDelegate const& transform);
    /// Deletes glyphs and surfaces and frees the text.
    void Shutdown();
    /// Glyphs, straight layout, surfaces and the recorded effects, in this order.
    void FullInternalRebuild();
    /// Drops the string's glyphs and meshes; the string rebuilds them at its next draw.
    virtual void Release();

    void BuildGlyphs();
    void BuildSurfaces();
    /// Re-applies circle layout, colour stops and alpha after a rebuild.
    void ApplyEffects();
    /// Bends the line around a circle of the radius; 0 turns it off at the next rebuild.
    void ApplyFormatting_Circle(float radius);
    void ApplyFormatting_LeftJustify();

    void ApplyGradient_TopBottom(Colour const& top, Colour const& bottom);
    /// Adds a line of the colour at the position (0 bottom .. 1 top of the bounds' sum).
    void ApplyGradientSplit(Colour const& colour, float position);
    void ApplyAlpha(u8 alpha);

    void ClipAgainstPlanes(_Vector4<float> const* planes, int count);
    void ClipAgainstConvexHull(QuoinUI::Clipping::UIConvexHull const& hull, _Vector2<float> const& offset);
    void ResetClipping();

    /// Rotation in degrees. With a layer the triangles go into it; without one the string is
    /// drawn at once through the matrix manager's world matrix, which is put back afterwards.
    void Draw(_Vector3<float> const& position, _Vector2<float> const& scale, float rotation,
              FontAlignment::Type alignment, VantleRectangleT<int> const* alignBounds, VertBatchLayer* layer,
              int drawLayerIndex, Colour const& colour, DrawEffectContainer* effect);
    void Draw(_Vector3<float> const& position, _Vector2<float> const& scale, float rotation,
              FontAlignment::Type alignment, VantleRectangleT<int> const* alignBounds, VertBatchLayer* layer,
              int drawLayerIndex, Colour const& colour);
    /// Without a layer the matrix is combined with the matrix manager's current world matrix
    /// for an immediate draw, and the world matrix is put back afterwards.
    void Draw(_Matrix44<float> const& matrix, FontAlignment::Type alignment, VantleRectangleT<int> const* alignBounds,
              VertBatchLayer* layer, int drawLayerIndex, Colour const& colour, DrawEffectContainer* effect,
              bool pixelRounding);

    /// Rebuilds when needed and uploads pending atlas pages; false when there is nothing to
    /// draw. The translation is the alignment's shift in the string's own space.
    bool SetupDrawInformation(FontAlignment::Type alignment, VantleRectangleT<int> const* alignBounds,
                              _Vector3<float>& translation);
    /// The alignment's shift for the bounds (integer halves, rounding toward zero).
    static _Vector3<float> AlignmentTranslation(FontAlignment::Type alignment, VantleRectangleT<int> const& bounds);
    /// Adds every surface's triangles, transformed by the matrix, to the layer.
    void DrawSurfaces(_Matrix44<float> const& matrix, VertBatchLayer* layer, int drawLayerIndex, Colour const& colour,
                      DrawEffectContainer* effect, bool pixelRounding);
    /// Draws every surface's triangles at once with the current matrices, tinted by the colour.
    void DrawSurfaces(Colour const& colour, DrawEffectContainer* effect);
    void UpdateBounds();

    /// The glyph of the character with its inline style applied: the style's font, absolute
    /// size or size change (at least 6) replace the string's.
    static std::unique_ptr<GlyphTTF> FetchFinalGlyph(FontCacheObjectTTF* font, u32 code, int pointSize,
                                                     int charIndex,
                                                     FontCacheObjectTTF::EffectSettings const& effect,
                                                     TextColourisation const* styles);
    static std::unique_ptr<GlyphTTF> FetchFinalGlyphMetric(FontCacheObjectTTF* font, u32 code, int pointSize,
                                                           int charIndex, TextColourisation const* styles);

    /// Cuts off the front of the text the longest first line whose width fits maxWidth (-1:
    /// no limit), breaking only where word wrap allows. On return text holds the line and rest
    /// what follows; a skipped blank or line feed counts in outCharCount.
    static void FitStringToWidth(FontCacheObjectTTF* font, AsciiString& text, AsciiString& rest, float pointSize,
                                 int letterSpacing, int maxWidth, float* outWidth, bool* outForcedBreak,
                                 int* outCharCount, TextColourisation const* styles, int firstCharIndex);

    /// The layout spacing every letter gets, from a definition's spacing (adds the display
    /// group's adjustment, times the font's inverse scale).
    static float LetterSpacingFor(FontCacheObjectTTF const* font, int letterSpacing);

    /// Left, top (largest y), right, bottom (smallest y).
    VantleRectangleT<int> const& GetBounds() const { return m_bounds; }
    float GetTotalWidth() const { return m_totalWidth; }
    float GetPointSize() const { return m_pointSize; }
    float GetLetterSpacing() const { return m_letterSpacing; }
    float GetCircleRadius() const { return m_circleRadius; }
    bool IsCircleFormatted() const { return m_circleFormatted; }
    bool AreGlyphsBuilt() const { return m_glyphsBuilt; }
    bool AreSurfacesBuilt() const { return m_surfacesBuilt; }
    FontCacheObjectTTF* GetFont() const { return m_font; }
    AsciiString const& GetText() const { return m_text; }
    int GetFirstCharIndex() const { return m_firstCharIndex; }
    FontCacheObjectTTF::EffectSettings const& GetGlyphEffect() const { return m_glyphEffect; }
    BakedStringEffect const& GetEffect() const { return m_effect; }
    std::vector<std::unique_ptr<GlyphTTF>> const& GetGlyphs() const { return m_glyphs; }
    std::vector<std::unique_ptr<BakedStringTTF_Surface>> const& GetSurfaces() const { return m_surfaces; }
    void SetTransformDelegate(GlyphTransformDelegate const& transform) { m_transform = transform; }

private:
    void DeleteGlyphsAndSurfaces();
    void LayoutCircle();
    // The colour stops and alpha of the effect, on the built surfaces.
    void ApplyColourEffects();
    void ApplyTopBottom(Colour const& top, Colour const& bottom);
    void ApplySplit(Colour const& colour, float position);
    BakedStringTTF_Surface* FindOrCreateSurface(TextureAtlasPage* page);
    // Makes the world the matrix manager's current world matrix, draws the surfaces at once and
    // puts the previous world matrix back.
    void DrawImmediate(_Matrix44<float> const& world, Colour const& colour, DrawEffectContainer* effect);

    VantleRectangleT<int> m_bounds;
    BakedStringEffect m_effect;
    float m_circleRadius = 0.0f;
    float m_letterSpacing = 0.0f;
    FontCacheObjectTTF::EffectSettings m_glyphEffect;
    float m_pointSize = kDefaultPointSize;
    // Not owned; fonts live until the font interface shuts down.
    FontCacheObjectTTF* m_font = nullptr;
    std::vector<std::unique_ptr<GlyphTTF>> m_glyphs;
    std::vector<std::unique_ptr<BakedStringTTF_Surface>> m_surfaces;
    AsciiString m_text;
    bool m_glyphsBuilt = false;
    bool m_surfacesBuilt = false;
    bool m_circleFormatted = false;
    bool m_registered = false;
    float m_totalWidth = 0.0f;
    // Not owned; the box that made the string keeps it.
    TextColourisation const* m_styles = nullptr;
    int m_firstCharIndex = 0;
    GlyphTransformDelegate m_transform;
};

} // namespace Vantle
