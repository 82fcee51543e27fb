#pragma once

#include "core/base/Delegate.h"
#include "core/math/Colour.h"
#include "core/math/Matrix44.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector4.h"
#include "renderer/2D/GameTextureContainer.h"
#include "renderer/2D/vertex/VertBatchVertex.h"
#include "renderer/mesh/QUADCUSTOMVERTEX.h"
#include "text/fonts/BakedStringTTF.h"

#include <vector>

namespace Vantle
{

class BakedStringEffect;
class TextureAtlasPage;
class GlyphQuad;
class GlyphTTF;

namespace QuoinUI
{
namespace Clipping
{
class UIConvexHull;
} // namespace Clipping
} // namespace QuoinUI

/// The glyphs of one laid-out string that lie on one glyph atlas page, as one triangle list with
/// its converted batch vertices and its clipped triangles.
class BakedStringTTF_Surface
{
public:
    /// What the batch draws a surface with: its atlas page's texture.
    class PageTextureContainer : public GameTextureContainer
    {
    public:
        /// The page is not owned; it lives until the font interface replaces its atlas.
        explicit PageTextureContainer(TextureAtlasPage* page);
        SmartPtr<Texture> GetUploadableTexture() const override;
        unsigned int GetHeight() const override;
        unsigned int GetWidth() const override;

    private:
        TextureAtlasPage* m_page;
    };

    /// Clip states: not clipped, or the clip buffer holding the clipped triangles.
    static constexpr int kNotClipped = -1;

    /// The page and the style table are not owned.
    BakedStringTTF_Surface(TextureAtlasPage* page, BakedStringTTF::TextColourisation const* styles);

    TextureAtlasPage* GetPage() const { return m_page; }
    /// The glyph is not owned.
    void AddGlyph(GlyphTTF* glyph);
    /// Builds six vertices for every glyph with a visible quad that is not a line feed.
    void FinishMesh(BakedStringEffect const* effect, Delegate1<void, GlyphQuad&> const& transform);
    /// From the vertex positions: floor of the smallest x, ceiling of the largest y (top),
    /// ceiling of the largest x, floor of the smallest y (bottom).
    void UpdateBounds();
    /// Refreshes the batch vertices unless nothing changed since the last call.
    void ConvertVerts(VertBatchVertex const* vertices, int count, _Matrix44<float> const& matrix, Colour const& colour,
                      bool pixelRounding);
    /// The triangles to draw, tinted by the colour as ConvertVerts tints them, in the vertex
    /// format of immediate drawing; positions stay in the string's own space.
    void ConvertImmediateVerts(Colour const& colour, std::vector<QUADCUSTOMVERTEX>& out) const;

    /// Every vertex: top colour times t plus bottom colour times (1 - t), t running from the
    /// bottom (0) to the top (1) of the given span.
    void Transform_LinearGradient_TopBottom(Colour const& top, Colour const& bottom, float spanTop, float spanBottom);
    /// Splits the triangles along the line y; the new vertices on it take the colour.
    void Transform_GradientSplit(Colour const& colour, float y);
    void Transform_SetAlpha(u8 alpha);
    /// Splits every crossing triangle into its parts on both sides of y.
    void SplitMesh(float y, Colour const& colour);

    /// Planes (a, b, c, d) keep the points with a x + b y + c z + d >= 0.
    void ClipAgainstPlanes(_Vector4<float> const* planes, int count);
    /// The hull lives in y-down space, moved by the offset.
    void ClipAgainstConvexHull(QuoinUI::Clipping::UIConvexHull const& hull, _Vector2<float> const& offset);
    void ResetClipping();

    /// The triangles to draw: the clipped ones when clipped, else the whole mesh.
    std::vector<VertBatchVertex> const& GetDrawVertices() const;
    std::vector<VertBatchVertex> const& GetVertices() const { return m_vertices; }
    std::vector<VertBatchVertex> const& GetConvertedVertices() const { return m_converted; }
    int GetClipState() const { return m_clipState; }
    VantleRectangleT<int> const& GetBounds() const { return m_bounds; }
    std::vector<GlyphTTF*> const& GetGlyphs() const { return m_glyphs; }
    GameTextureContainer const& GetTextureContainer() const { return m_textureContainer; }
    bool IsDirty() const { return m_dirty; }

    /// The first colour stop, and its alpha for inline colours.
    Colour m_colour;
    u8 m_inlineAlpha = 255;
    /// Whether the draw colour also tints inline colours; nothing sets it.
    bool m_tintOverrides = false;

private:
    // Copies the whole mesh into clip buffer 0 when not clipped yet.
    void BeginClipping();

    // Not owned.
    TextureAtlasPage* m_page;
    BakedStringTTF::TextColourisation const* m_styles;
    std::vector<GlyphTTF*> m_glyphs;
    std::vector<VertBatchVertex> m_vertices;
    std::vector<VertBatchVertex> m_converted;
    _Matrix44<float> m_convertedMatrix;
    Colour m_convertedColour;
    bool m_convertedRounding = false;
    bool m_dirty = true;
    PageTextureContainer m_textureContainer;
    std::vector<VertBatchVertex> m_clip[2];
    int m_clipState = kNotClipped;
    VantleRectangleT<int> m_bounds;
};

} // namespace Vantle
