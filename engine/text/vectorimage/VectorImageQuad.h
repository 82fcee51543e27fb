#pragma once

#include "core/base/SmartPtr.h"
#include "core/math/Matrix44.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "renderer/2D/GameTextureContainer.h"
#include "renderer/2D/Texture2DContainer.h"
#include "renderer/2D/VertBatchBlendMode.h"
#include "renderer/2D/vertex/VertBatchVertex.h"
#include "renderer/Texture2D.h"
#include "text/vectorimage/VectorImageView.h"

namespace Vantle
{

class VantleCamera;
class VertBatchLayer;

/// A rotated, scaled rectangle of the 2D scene showing a vector image rasterised at exactly the
/// pixel size and angle it covers on screen: the camera and the display's viewport give the
/// pixel box, the view rasterises the image for it, and Draw queues two textured triangles.
class VectorImageQuad
{
public:
    static constexpr unsigned kVertexCount = 6;

    /// What the batch draws the quad with: the texture loaded from the view.
    typedef Texture2DContainer TextureContainer;

    VectorImageQuad() = default;

    /// The angle moved into -3.14159..3.14159 by whole turns of 6.28318.
    static float Wrap2PI(float angle);

    /// Stores the pose (rotation wrapped) and the camera (not owned; it must outlive the quad),
    /// makes a view over the source, rasterises it for the quad's pixel box and loads the
    /// texture from the view.
    void Init(SmartPtr<VectorImageSource> const& source, _Vector3<float> position, _Vector2<float> size, float rotation,
              VantleCamera& camera);

    /// Records the raster pose and gives the view the pixel box the quad covers through the
    /// camera on the display's viewport, rotated and scaled as seen; then rebuilds the six
    /// vertices. A quad that covers no whole pixel in a direction gets an empty view. Nothing
    /// without a view.
    void RecreateTexture();

    /// Queues the two triangles with the quad's texture into the layer, drawn with
    /// GetDrawMatrix. Nothing without a view or a layer.
    void Draw(VertBatchLayer* layer, VertBatchBlendMode blend);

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
    VertBatchVertex const* GetVertices() const { return m_vertices; }
    TextureContainer const& GetTextureContainer() const { return m_textureContainer; }
    VantleCamera* GetCamera() const { return m_camera; }

private:
    /// The raster box and vertices for the given row-vector view and projection matrices on a
    /// viewport of the given size.
    void PlaceRaster(_Matrix44<float> const& viewMatrix, _Matrix44<float> const& projectionMatrix,
                     unsigned viewportWidth, unsigned viewportHeight);

    _Vector3<float> m_rasterOffset{0, 0, 0};
    _Vector2<float> m_rasterSize{1, 1};
    float m_rasterRotation = 0;
    SmartPtr<VectorImageView> m_view;
    TextureContainer m_textureContainer;
    /// Not owned.
    VantleCamera* m_camera = nullptr;
    VertBatchVertex m_vertices[kVertexCount] = {};
};

} // namespace Vantle
