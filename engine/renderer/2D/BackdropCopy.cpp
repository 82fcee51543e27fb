#include "renderer/2D/BackdropCopy.h"

#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/shaders/GLES2ShaderManager.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
namespace BackdropCopyLocal
{
using Vantle::VertBatchLayer;
using Vantle::VertBatchVertex;
/// A call whose vertices are copied each frame to be compared stays small.
const size_t kMostIndices = 600;
const size_t kQuadIndices = 6;
const float kOpaqueAlpha = 255.0f;
const u16 kBatchAtlasSize = 64;
const int kBatchVertices = 1024;
/// The call drawn first: the lowest sort key, the earliest made among equal keys, as the layer
/// draws them; -1 when the layer draws nothing.
int FirstDrawnCall(VertBatchLayer const& layer)
{
    int first = -1;
    for (unsigned int i = 0; i < layer.GetDrawCallCount(); ++i)
    {
        VertBatchLayer::DrawCall const* call = layer.GetDrawCall(i);
        if (call->m_indices.empty())
        {
            continue;
        }
        if (first < 0 || call->m_sortKey < layer.GetDrawCall(static_cast<unsigned int>(first))->m_sortKey)
        {
            first = static_cast<int>(i);
        }
    }
    return first;
}

/// Whether the call's first two triangles fill an upright rectangle that holds the whole view
/// volume's face (clip x and y from -w to w), through the matrix to clip space.
bool FillsTheView(VertBatchVertex const* vertices, std::vector<u16> const& indices, _Matrix44<float> const& toClip)
{
    float xs[kQuadIndices];
    float ys[kQuadIndices];
    float const* m = toClip.m;
    for (size_t i = 0; i < kQuadIndices; ++i)
    {
        VertBatchVertex const& p = vertices[indices[i]];
        float clip[4];
        for (int k = 0; k < 4; ++k)
        {
            clip[k] = p.x * m[k] + p.y * m[4 + k] + p.z * m[8 + k] + m[12 + k];
        }
        if (!(clip[3] > 0.0f))
        {
            return false;
        }
        xs[i] = clip[0] / clip[3];
        ys[i] = clip[1] / clip[3];
    }
    float left = xs[0];
    float right = xs[0];
    float bottom = ys[0];
    float top = ys[0];
    for (size_t i = 1; i < kQuadIndices; ++i)
    {
        left = std::min(left, xs[i]);
        right = std::max(right, xs[i]);
        bottom = std::min(bottom, ys[i]);
        top = std::max(top, ys[i]);
    }
    if (left > -1.0f || right < 1.0f || bottom > -1.0f || top < 1.0f)
    {
        return false;
    }
    // Every corner on the rectangle's corners, and the triangles' areas adding up to its own.
    double twiceAreas = 0.0;
    for (size_t triangle = 0; triangle < kQuadIndices; triangle += 3)
    {
        for (size_t k = triangle; k < triangle + 3; ++k)
        {
            if ((xs[k] != left && xs[k] != right) || (ys[k] != bottom && ys[k] != top))
            {
                return false;
            }
        }
        twiceAreas += std::fabs(double(xs[triangle + 1] - xs[triangle]) * double(ys[triangle + 2] - ys[triangle]) -
                                double(xs[triangle + 2] - xs[triangle]) * double(ys[triangle + 1] - ys[triangle]));
    }
    return twiceAreas == 2.0 * (double(right) - left) * (double(top) - bottom);
}
} // namespace BackdropCopyLocal
} // namespace

namespace Vantle
{

BackdropCopy::BackdropCopy() = default;

BackdropCopy::~BackdropCopy()
{
    Release();
}

void BackdropCopy::Release()
{
    m_picture.Release();
    m_pictureMade = false;
}

bool BackdropCopy::DrawFirstCall(VertBatchLayer& layer)
{
    using namespace BackdropCopyLocal;
    GLES2ShaderManager const* shaders = GLES2ShaderManager::GetInstance();
    if (shaders == nullptr || !ScreenPicture::ContextBlits() || glIsEnabled(GL_SCISSOR_TEST))
    {
        return false;
    }
    int const first = FirstDrawnCall(layer);
    if (first < 0)
    {
        return false;
    }
    VertBatchLayer::DrawCall* call = layer.GetDrawCall(static_cast<unsigned int>(first));
    std::vector<u16> const& indices = call->m_indices;
    if (call->m_texture != nullptr || call->m_effect != nullptr || call->m_lines || indices.size() < kQuadIndices ||
        indices.size() % 3 != 0 || indices.size() > kMostIndices ||
        (call->m_blendMode != VERTBATCHBLENDMODE_NONE && call->m_blendMode != VERTBATCHBLENDMODE_ALPHA))
    {
        return false;
    }
    VertBatchVertex const* vertices = layer.GetBatch()->GetVertices() + call->m_baseVertex;
    // Whole colour: without blending, or blended at full alpha everywhere.
    for (u16 index : indices)
    {
        if (call->m_blendMode == VERTBATCHBLENDMODE_ALPHA && vertices[index].a < kOpaqueAlpha)
        {
            return false;
        }
    }
    _Matrix44<float> const toClip = shaders->GetWorldMatrix() * shaders->GetViewMatrix() * shaders->GetProjectionMatrix();
    if (!FillsTheView(vertices, indices, toClip))
    {
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
    {
        return false;
    }
    // The picture is stored the way up its target is, so that the blit is a plain copy.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    bool const upsideDown = ScreenPicture::BoundTargetStoredTopRowFirst();
    PictureSignature mixed;
    mixed.Mix(&upsideDown, sizeof(upsideDown));
    mixed.Mix(viewport, sizeof(viewport));
    mixed.Mix(toClip.m, sizeof(toClip.m));
    mixed.Mix(&call->m_blendMode, sizeof(call->m_blendMode));
    mixed.Mix(indices.data(), indices.size() * sizeof(u16));
    for (u16 index : indices)
    {
        mixed.Mix(&vertices[index], sizeof(VertBatchVertex));
    }
    u64 const signature = mixed.Get();
    bool const shown = m_pictureMade && signature == m_pictureSignature;
    bool const settled = signature == m_lastSignature;
    m_lastSignature = signature;
    if (!shown && !(settled && MakePicture(layer, static_cast<unsigned int>(first), viewport[2], viewport[3], upsideDown)))
    {
        return false;
    }
    m_pictureSignature = signature;
    m_picture.CopyTo(static_cast<unsigned int>(target), 0, 0, viewport[2], viewport[3], viewport[0], viewport[1]);
    call->m_indices.clear();
    return true;
}

bool BackdropCopy::MakePicture(VertBatchLayer& layer, unsigned int callIndex, int width, int height, bool upsideDown)
{
    using namespace BackdropCopyLocal;
    m_pictureMade = false;
    if (!m_picture.Prepare(width, height, upsideDown))
    {
        return false;
    }
    if (!m_batch)
    {
        m_batch.reset(new VertBatch_GLES2(kBatchAtlasSize, kBatchAtlasSize, kBatchVertices, 1, 0));
        m_batch->SetNumLayers(1);
    }
    VertBatchLayer::DrawCall const* call = layer.GetDrawCall(callIndex);
    u16 vertexCount = 0;
    for (u16 index : call->m_indices)
    {
        vertexCount = std::max<u16>(vertexCount, static_cast<u16>(index + 1u));
    }
    m_batch->Clear();
    VertBatchLayer* drawn = m_batch->GetLayer(0);
    drawn->AddIndexedTriangles(layer.GetBatch()->GetVertices() + call->m_baseVertex, vertexCount, call->m_indices.data(),
                               static_cast<int>(call->m_indices.size()), nullptr, nullptr, nullptr, call->m_blendMode,
                               call->m_sortKey);
    m_picture.BeginDrawing(_Matrix44<float>::Identity);
    drawn->Draw(true);
    m_picture.EndDrawing();
    m_batch->Clear();
    m_pictureMade = true;
    return true;
}

} // namespace Vantle
