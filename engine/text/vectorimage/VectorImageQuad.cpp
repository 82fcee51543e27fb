#include "text/vectorimage/VectorImageQuad.h"

#include "core/math/Math.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/DisplayManager.h"
#include "renderer/VantleCamera.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{
namespace
{
namespace VectorImageQuadLocal
{
const float kPi = 3.14159f;
const float kTwoPi = 6.28318f;
// Binary angle units (65536 a turn) per degree, as the draw rotation counts them.
const float kBinaryAnglePerDegree = 182.0f;
const float kHalf = 0.5f;
// Batch vertex colours run 0 to 255.
const float kWhite = 255.0f;

// Corners of the unit quad in the order c0..c3, so that the image's top edge is the top of the
// screen whichever way the camera's y axis points.
const _Vector2<float> kCornersYUp[4] = {{-kHalf, kHalf}, {kHalf, -kHalf}, {kHalf, kHalf}, {-kHalf, -kHalf}};
const _Vector2<float> kCornersYDown[4] = {{-kHalf, -kHalf}, {kHalf, kHalf}, {kHalf, -kHalf}, {-kHalf, kHalf}};
// The vertices, first to fourth, are the corners c0, c2, c1, c3.
const int kVertexCorners[4] = {0, 2, 1, 3};
// Two triangles over the four vertices.
const int kTriangleVertices[VectorImageQuad::kVertexCount] = {0, 1, 2, 2, 3, 0};

_Matrix44<float> Scaling(float x, float y)
{
    _Matrix44<float> m = _Matrix44<float>::Identity;
    m.At(0, 0) = x;
    m.At(1, 1) = y;
    return m;
}

_Matrix44<float> RotationZ(float radians)
{
    _Matrix44<float> m = _Matrix44<float>::Identity;
    m.RotateZ(std::sin(radians), std::cos(radians));
    return m;
}

_Matrix44<float> Translation(_Vector3<float> t)
{
    _Matrix44<float> m = _Matrix44<float>::Identity;
    m.At(3, 0) = t.x;
    m.At(3, 1) = t.y;
    m.At(3, 2) = t.z;
    return m;
}

void RotateByBinaryAngle(_Matrix44<float>& m, float degrees)
{
    const unsigned short angle = static_cast<unsigned short>(static_cast<int>(degrees * kBinaryAnglePerDegree));
    m.RotateZ(Math::SinIdx(angle), Math::CosIdx(angle));
}
} // namespace VectorImageQuadLocal
} // namespace

float VectorImageQuad::Wrap2PI(float angle)
{
    using namespace VectorImageQuadLocal;
    if (!std::isfinite(angle))
    {
        return 0;
    }
    // Whole turns at once first, so a huge angle does not take millions of steps.
    if (std::fabs(angle) > 1000 * kTwoPi)
    {
        angle = std::fmod(angle, kTwoPi);
    }
    while (angle > kPi)
    {
        angle -= kTwoPi;
    }
    while (angle < -kPi)
    {
        angle += kTwoPi;
    }
    return angle;
}

void VectorImageQuad::Init(SmartPtr<VectorImageSource> const& source, _Vector3<float> inPosition,
                           _Vector2<float> inSize, float inRotation, VantleCamera& camera)
{
    position = inPosition;
    size = inSize;
    rotation = Wrap2PI(inRotation);
    m_camera = &camera;
    m_view = new VectorImageView(source, VectorImageSource::View());
    RecreateTexture();
    // The texture keeps the view as its source and locks it again on each change notification,
    // so every RecreateTexture rasterises anew; the first lock is the texture's first upload.
    m_textureContainer.SetTexture(
        Texture2D::Load(SmartPtr<TextureSource>(m_view), 0, Texture::POW2_SCALE, false));
}

void VectorImageQuad::RecreateTexture()
{
    if (!m_view || m_camera == nullptr)
    {
        return;
    }
    DisplayManager const* display = DisplayManager::GetInstance();
    const int viewportWidth = display->GetViewportWidth();
    const int viewportHeight = display->GetViewportHeight();
    PlaceRaster(*m_camera->GetViewMatrix(), *m_camera->GetProjectionMatrix(), unsigned(std::max(viewportWidth, 0)),
                unsigned(std::max(viewportHeight, 0)));
}

void VectorImageQuad::Draw(VertBatchLayer* layer, VertBatchBlendMode blend)
{
    if (!m_view || layer == nullptr)
    {
        return;
    }
    const _Matrix44<float> transform = GetDrawMatrix();
    layer->AddTriangles(m_vertices, int(kVertexCount), &m_textureContainer, nullptr, &transform, blend, 0);
}

void VectorImageQuad::PlaceRaster(_Matrix44<float> const& viewMatrix, _Matrix44<float> const& projectionMatrix,
                                  unsigned viewportWidth, unsigned viewportHeight)
{
    using namespace VectorImageQuadLocal;
    m_rasterOffset = _Vector3<float>(position.x - std::trunc(position.x), position.y - std::trunc(position.y), 0);
    m_rasterSize = size;
    m_rasterRotation = rotation;

    const _Matrix44<float> viewProjection = viewMatrix * projectionMatrix;
    const _Matrix44<float> local = Scaling(size.x, size.y) * RotationZ(rotation) * Translation(m_rasterOffset);
    const _Matrix44<float> toClip = local * viewProjection;

    // Corners through the linear part only: offsets from the quad's projected centre.
    _Vector2<float> const* corners = viewMatrix.At(1, 1) >= 0 ? kCornersYUp : kCornersYDown;
    _Vector3<float> clip[4];
    _Vector2<float> pixel[4];
    const float halfWidth = viewportWidth * kHalf;
    const float halfHeight = viewportHeight * kHalf;
    for (int k = 0; k < 4; ++k)
    {
        clip[k] = toClip.TransformVector(_Vector3<float>(corners[k].x, corners[k].y, 0));
        pixel[k] = _Vector2<float>(clip[k].x * halfWidth, clip[k].y * halfHeight);
    }
    float minX = pixel[0].x, maxX = pixel[0].x, minY = pixel[0].y, maxY = pixel[0].y;
    for (_Vector2<float> const& s : pixel)
    {
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
    }
    const int left = static_cast<int>(std::trunc(minX - kHalf));
    const int right = static_cast<int>(std::trunc(maxX + kHalf));
    const int top = static_cast<int>(std::trunc(minY - kHalf));
    const int bottom = static_cast<int>(std::trunc(maxY + kHalf));
    const int width = right - left;
    const int height = bottom - top;

    VectorImageSource::View view;
    if (width <= 0 || height <= 0)
    {
        // Nothing to rasterise: the texture gets an empty image rather than a division by 0.
        m_view->SetView(view);
        return;
    }
    const float w = float(width);
    const float h = float(height);
    view.width = u32(width);
    view.height = u32(height);
    view.matrix = VectorImageDOM::Matrix2x3((pixel[2].x - pixel[0].x) / w, (pixel[2].y - pixel[0].y) / h,
                                            (pixel[3].x - pixel[0].x) / w, (pixel[3].y - pixel[0].y) / h,
                                            -kHalf - left / w, -kHalf - top / h);
    m_view->SetView(view);

    _Matrix44<float> fromClip = viewProjection;
    fromClip.Invert();
    VertBatchVertex corners4[4];
    for (int v = 0; v < 4; ++v)
    {
        const int k = kVertexCorners[v];
        const _Vector3<float> local = fromClip.TransformVector(clip[k]);
        corners4[v] = VertBatchVertex{local.x, local.y, local.z, pixel[k].x / w + kHalf, pixel[k].y / h + kHalf,
                                      kWhite, kWhite, kWhite, kWhite, 0, 0, 1};
    }
    for (unsigned i = 0; i < kVertexCount; ++i)
    {
        m_vertices[i] = corners4[kTriangleVertices[i]];
    }
}

_Matrix44<float> VectorImageQuad::GetDrawMatrix() const
{
    using namespace VectorImageQuadLocal;
    _Matrix44<float> d = _Matrix44<float>::Identity;
    const float degrees = m_rasterRotation * 180.0f / kPi;
    RotateByBinaryAngle(d, -degrees);
    // A raster size of 0 in a direction had no image; it is not stretched.
    const float scaleX = m_rasterSize.x != 0 ? size.x / m_rasterSize.x : 1.0f;
    const float scaleY = m_rasterSize.y != 0 ? size.y / m_rasterSize.y : 1.0f;
    for (int r = 0; r < 4; ++r)
    {
        d.At(r, 0) *= scaleX;
        d.At(r, 1) *= scaleY;
    }
    RotateByBinaryAngle(d, degrees);
    d.At(3, 0) += position.x - m_rasterOffset.x;
    d.At(3, 1) += position.y - m_rasterOffset.y;
    d.At(3, 2) += position.z;
    return d;
}

} // namespace Vantle
