#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/Matrix44.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "renderer/2D/VertBatchBlendMode.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

#include <memory>
#include <vector>

namespace Vantle
{

class DrawEffectContainer;
class EffectProperty;
class GameTextureContainer;
class Texture;
class VertBatchBase;

namespace QuoinUI
{
namespace Clipping
{
class UIConvexHull;
} // namespace Clipping
} // namespace QuoinUI

/// Writes src's position times the matrix (a row vector, no division by w) into dst; the other
/// fields of dst stay.
void TransformVertBatchVertex(VertBatchVertex const& src, _Matrix44<float> const& matrix, VertBatchVertex& dst);

// One layer of 2D geometry. Every addition lands in the batch's one vertex array and in the
// index list of a draw call: the run of geometry sharing texture, effect, blend, sort key and
// primitive kind.
class VertBatchLayer
{
public:
    // One run of geometry drawn with one glDrawElements. Its indices count from its base vertex,
    // so a call never needs a vertex number above 65535 however full the batch is.
    class DrawCall
    {
    public:
        /// Not owned.
        GameTextureContainer const* m_texture = nullptr;
        /// Not owned.
        DrawEffectContainer* m_effect = nullptr;
        /// The effect's "DiffuseMap" property; null without an effect. Owned by the effect.
        EffectProperty* m_diffuseMap = nullptr;
        /// Vertex numbers relative to m_baseVertex.
        std::vector<u16> m_indices;
        /// Where the call's indices start in the batch's index buffer; set at upload.
        u32 m_firstIndex = 0;
        /// The batch vertex that index 0 names.
        u32 m_baseVertex = 0;
        int m_sortKey = 0;
        VertBatchBlendMode m_blendMode = VERTBATCHBLENDMODE_ALPHA;
        /// GL_LINES instead of GL_TRIANGLES.
        bool m_lines = false;
        /// Its quads lie apart, cut by whoever laid them (MarkLaidApart): the batch's cut does
        /// not compare them with one another again.
        bool m_laidApart = false;
        int m_drawCount = 0;
        int m_triangleCount = 0;
    };

    /// The batch owns the layer and outlives it.
    VertBatchLayer(VertBatchBase* batch, int layerIndex);
    ~VertBatchLayer();

    VertBatchLayer(VertBatchLayer const&) = delete;
    VertBatchLayer& operator=(VertBatchLayer const&) = delete;

    /// Destroys every draw call and forgets the recorded hulls.
    void Clear();
    /// Draws the calls by sort key (creation order among equal keys), one glDrawElements each,
    /// then leaves alpha blending on. With clearAfterwards the calls and hulls go; the vertices
    /// stay until the batch is cleared.
    void Draw(bool clearAfterwards);
    /// The batch that owns the layer and holds its vertices.
    VertBatchBase* GetBatch() const { return m_batch; }
    /// The batch's name, copied on first use.
    AsciiString const& GetProfilingName();
    int GetLayerIndex() const { return m_layerIndex; }
    unsigned int GetDrawCallCount() const { return static_cast<unsigned int>(m_drawCalls.size()); }
    /// In creation order; null out of range.
    DrawCall const* GetDrawCall(unsigned int index) const;
    DrawCall* GetDrawCall(unsigned int index);

    /// The newest call that matches and can take vertexCount more vertices, else a new one.
    DrawCall* GetDrawingCall(GameTextureContainer const* texture, DrawEffectContainer* effect,
                             VertBatchBlendMode blend, int sortKey, bool lines, int vertexCount);

    /// For a batch texture (kind 0): maps each vertex's (u, v) into its atlas image's rectangle, or,
    /// with neither an atlas image nor a texture, sets it to the batch's fallback coordinate.
    /// Other containers, or none, leave the coordinates as they are.
    void CalcUVs(VertBatchVertex* vertices, int count, GameTextureContainer const* texture) const;

    /// A quad of the given size centred on position, rotated about the pivot, with texture
    /// coordinates (uMin, vMin) to (uMax, vMax).
    void AddQuadEx(_Vector3<float> const& position, _Vector2<float> const& size, float rotationDegrees,
                   GameTextureContainer const* texture, Colour const& colour, DrawEffectContainer* effect,
                   _Matrix44<float> const* transform, float uMin, float vMin, float uMax, float vMax,
                   _Vector2<float> const& pivot, VertBatchBlendMode blend, int sortKey, bool snapToPixels);
    /// count / 3 triangles; leftover vertices are stored but not drawn.
    void AddTriangles(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                      DrawEffectContainer* effect, _Matrix44<float> const* transform, VertBatchBlendMode blend,
                      int sortKey);
    /// Triangles by indices into the given vertices; an index beyond them drops the addition.
    void AddIndexedTriangles(VertBatchVertex const* vertices, int count, unsigned short const* indices,
                             int indexCount, GameTextureContainer const* texture, DrawEffectContainer* effect,
                             _Matrix44<float> const* transform, VertBatchBlendMode blend, int sortKey);
    void AddTriStrip(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                     DrawEffectContainer* effect, _Matrix44<float> const* transform, VertBatchBlendMode blend,
                     int sortKey);
    /// A fan around the first vertex.
    void AddTriFan(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                   DrawEffectContainer* effect, _Matrix44<float> const* transform, VertBatchBlendMode blend,
                   int sortKey);
    /// A line list: consecutive pairs are segments.
    void AddLines(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                  DrawEffectContainer* effect, _Matrix44<float> const* transform, VertBatchBlendMode blend,
                  int sortKey);
    /// A line list, or with list false a polyline joining the points.
    void AddLinesInternal(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                          DrawEffectContainer* effect, _Matrix44<float> const* transform, VertBatchBlendMode blend,
                          int sortKey, bool list);
    /// A fan of segments triangles; the rim's last point repeats its first.
    void AddCircle(_Vector3<float> const& centre, float radius, int segments, GameTextureContainer const* texture,
                   Colour const& colour, DrawEffectContainer* effect, _Matrix44<float> const* transform,
                   VertBatchBlendMode blend, int sortKey);
    /// A strip twice width across along the polyline, mitred at the joints; fewer than two
    /// points draw nothing.
    void AddThickLine(_Vector2<float> const* points, unsigned int count, float width, Colour const& colour,
                      GameTextureContainer const* texture, DrawEffectContainer* effect,
                      _Matrix44<float> const* transform, VertBatchBlendMode blend, int sortKey);

    /// Cuts away what whole-colour quads hide: a quad (two triangles that tile an axis-aligned
    /// rectangle) drawn before an opaque quad of this layer keeps only the part that no later
    /// opaque quad covers, and goes when nothing of it shows. A quad whose texture coordinates
    /// and colours do not vary evenly over it stays whole, as do quads the batch has no room to
    /// cut. The picture stays the same, with fewer fragments to shade. Before the upload.
    void CutHiddenQuads();
    /// Marks the calls from number firstCall on as laid apart: their owner cut its quads so that
    /// none hides another (the ground, cut as it is laid, while the batch has room for every
    /// piece). The cut still takes them as covers and cuts them under the other opaque quads.
    void MarkLaidApart(unsigned int firstCall);
    /// The same over layers of one batch drawn one after another in this order through the same
    /// matrices: an opaque quad of a later layer hides what earlier layers put under it, and the
    /// batch's areas covered afterwards hide what any of them put there.
    static void CutHiddenQuads(VertBatchLayer* const* layers, size_t count);

    /// The call numbers in the order Draw takes the calls: by sort key, creation order among
    /// equal keys (empty calls included).
    void GetDrawingOrder(std::vector<unsigned int>& order) const;

    /// Whether the call's pixels replace what lies below them: drawn without blending (and
    /// without an effect), or opaque as IsOpaque tells.
    bool HidesWhatIsBelow(DrawCall const& call) const;

    /// The texture a call of this container draws with (an atlas image's page texture for a
    /// batch texture); null for none.
    static SmartPtr<Texture> TextureDrawnWith(GameTextureContainer const* container);

    /// Whether the two triangles of six indices into vertices tile an axis-aligned rectangle
    /// (every corner on one of its corners, their areas adding up to its own), which area then
    /// holds with left <= right and top <= bottom.
    static bool FindQuad(VertBatchVertex const* vertices, u16 const* indices, VantleRectangleT<float>& area);

    /// Records a hull for CollidesWithHull; the hull must outlive the next Clear.
    void AddHull(QuoinUI::Clipping::UIConvexHull const& hull);
    /// False with no recorded hull; true with nine or more; otherwise whether the hull's box
    /// overlaps a recorded hull's box.
    bool CollidesWithHull(QuoinUI::Clipping::UIConvexHull const& hull) const;

private:
    // The index patterns of the list operations.
    enum Pattern
    {
        PATTERN_TRIANGLES,
        PATTERN_STRIP,
        PATTERN_FAN,
        PATTERN_LINELIST,
        PATTERN_POLYLINE,
    };

    void AddList(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                 DrawEffectContainer* effect, _Matrix44<float> const* transform, VertBatchBlendMode blend, int sortKey,
                 Pattern pattern);
    /// Copies count vertices into the batch, maps their texture coordinates and writes the effect's
    /// vertex constants; returns the first batch vertex number.
    u32 StoreVertices(VertBatchVertex const* vertices, int count, GameTextureContainer const* texture,
                      DrawEffectContainer* effect, _Matrix44<float> const* transform);

    /// Whether an alpha-blended call draws only whole colours: no effect, a texture without an
    /// alpha channel (or none) and every vertex's alpha at its full 255. Such a call is drawn
    /// without blending: the picture is the same, and a software driver then knows that what it
    /// covers is hidden and need not be shaded.
    bool IsOpaque(DrawCall const& call, Texture const* texture) const;

    /// Adds the drawn calls' figures to the rendering statistics under the profiling name while
    /// someone views them.
    void ReportStatistics();

    /// A call made fresh, from the spares when there are any.
    std::unique_ptr<DrawCall> TakeSpareDrawCall();

    std::vector<std::unique_ptr<DrawCall> > m_drawCalls;
    /// Calls of earlier frames, kept for the room of their index lists.
    std::vector<std::unique_ptr<DrawCall> > m_spareDrawCalls;
    std::vector<QuoinUI::Clipping::UIConvexHull const*> m_hulls;
    // The owning batch; it outlives its layers.
    VertBatchBase* m_batch;
    AsciiString m_profilingName;
    int m_layerIndex;
};

} // namespace Vantle
