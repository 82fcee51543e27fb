#pragma once

#include "core/base/SmartPtr.h"
#include "core/math/Matrix44.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "text/vectorimage/VectorImageView.h"

namespace Vantle
{

/// A rotated, scaled rectangle of the 2D scene showing a vector image rasterised at exactly the
/// pixel size and angle it covers on screen. This holds the quad's pose, its view and the
/// placement of its texture; loading the texture and queueing the triangles come with the
/// renderer's camera and vertex batches, so the camera's matrices and the viewport size are
/// passed in here.
class VectorImageQuad
{
public:
    /// The parts of a batch vertex that the quad computes.
    struct Vertex
    {
        _Vector3<float> position;
        _Vector2<float> uv;
    };
    static const unsigned kVertexCount = 6;

    VectorImageQuad() = default;

    /// The angle moved into -3.14159..3.14159 by whole turns of 6.28318.
    static float Wrap2PI(float angle);

    /// Stores the pose (rotation wrapped) and makes a view over the source with an all-zero view.
    void Init(SmartPtr<VectorImageSource> const& source, _Vector3<float> position, _Vector2<float> size, float rotation);

    /// Records the raster pose and gives the view the pixel box the quad covers through the
    /// camera (row-vector view and projection matrices) on a viewport of the given size,
    /// rotated and scaled as seen; then rebuilds the six vertices. A quad that covers no
    /// whole pixel in a direction gets an empty view. Nothing without a view.
    void RecreateTexture(_Matrix44<float> const& viewMatrix, _Matrix44<float> const& projectionMatrix,
                         unsigned viewportWidth, unsigned viewportHeight);

    /// The matrix the six vertices are drawn with: the texture stretched along the image's own
    /// axes by size / raster size, placed at the position less the fraction it had when last
    /// rasterised (so an unmoved quad stays on whole units).
    _Matrix44<float> GetDrawMatrix() const;

    /// Written directly by the owner between draws (z stays 0; rotation wrapped as Wrap2PI).
    _Vector3<float> position{0, 0, 0};
    /// In world units.
    _Vector2<float> size{1, 1};
    /// Radians; shown only from the next RecreateTexture.
    float rotation = 0;

    _Vector3<float> GetRasterOffset() const { return m_rasterOffset; }
    _Vector2<float> GetRasterSize() const { return m_rasterSize; }
    float GetRasterRotation() const { return m_rasterRotation; }
    SmartPtr<VectorImageView> const& GetView() const { return m_view; }
    /// Two triangles over the four corners: first, second, third, third, fourth, first.
    Vertex const* GetVertices() const { return m_vertices; }

private:
    _Vector3<float> m_rasterOffset{0, 0, 0};
    _Vector2<float> m_rasterSize{1, 1};
    float m_rasterRotation = 0;
    SmartPtr<VectorImageView> m_view;
    Vertex m_vertices[kVertexCount] = {};
};

} // namespace Vantle
