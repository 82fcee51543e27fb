#include "renderer/2D/BackdropCopy.h"

#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayManager.h"
#include "renderer/FragmentCounter.h"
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
/// A call whose vertices are copied each frame to be compared stays small; its picture's batch
/// holds as many vertices as it has indices, the most it can name.
const size_t kMostIndices = 600;
const size_t kQuadIndices = 6;
const u16 kBatchAtlasSize = 64;

/// The call drawn first, as the layer draws them; -1 when the layer draws nothing.
int FirstDrawnCall(VertBatchLayer const& layer)
{
    std::vector<unsigned int> order;
    layer.GetDrawingOrder(order);
    for (unsigned int index : order)
    {
        if (!layer.GetDrawCall(index)->m_indices.empty())
        {
            return static_cast<int>(index);
        }
    }
    return -1;
}

/// Whether the call's first two triangles fill an upright rectangle that holds the whole view
/// volume's face (clip x and y from -w to w), through the matrix to clip space.
bool FillsTheView(VertBatchVertex const* vertices, std::vector<u16> const& indices, _Matrix44<float> const& toClip)
{
    VertBatchVertex clipped[kQuadIndices] = {};
    u16 const order[kQuadIndices] = {0, 1, 2, 3, 4, 5};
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
        clipped[i].x = clip[0] / clip[3];
        clipped[i].y = clip[1] / clip[3];
    }
    Vantle::VantleRectangleT<float> area;
    return VertBatchLayer::FindQuad(clipped, order, area) && area.left <= -1.0f && area.right >= 1.0f &&
           area.top <= -1.0f && area.bottom >= 1.0f;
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
    if (shaders == nullptr || !ScreenPicture::CanCopyOntoBoundTarget())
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
    // Whole colour without a texture or an effect: the call's vertices say all it draws.
    if (call->m_texture != nullptr || call->m_effect != nullptr || call->m_lines || indices.size() < kQuadIndices ||
        indices.size() % 3 != 0 || indices.size() > kMostIndices || !layer.HidesWhatIsBelow(*call))
    {
        return false;
    }
    VertBatchVertex const* vertices = layer.GetBatch()->GetVertices() + call->m_baseVertex;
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
    bool const upsideDown =
        ScreenPicture::BoundTargetStoredTopRowFirst(DisplayManager::GetInstance()->IsScreenStoredTopRowFirst());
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
    if (!m_picture.CopyTo(static_cast<unsigned int>(target), 0, 0, viewport[2], viewport[3], viewport[0], viewport[1]))
    {
        return false;
    }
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
        m_batch.reset(new VertBatch_GLES2(kBatchAtlasSize, kBatchAtlasSize, static_cast<int>(kMostIndices), 1, 0));
        m_batch->SetNumLayers(1);
    }
    // The call may have joined an older call, so its indices can reach far into the batch: only
    // the vertices it names are drawn, numbered afresh, so that they fit the picture's batch.
    VertBatchLayer::DrawCall const* call = layer.GetDrawCall(callIndex);
    VertBatchVertex const* vertices = layer.GetBatch()->GetVertices() + call->m_baseVertex;
    std::vector<u16> names;
    std::vector<VertBatchVertex> named;
    std::vector<u16> renumbered;
    renumbered.reserve(call->m_indices.size());
    for (u16 index : call->m_indices)
    {
        auto const known = std::find(names.begin(), names.end(), index);
        renumbered.push_back(static_cast<u16>(known - names.begin()));
        if (known == names.end())
        {
            names.push_back(index);
            named.push_back(vertices[index]);
        }
    }
    m_batch->Clear();
    VertBatchLayer* drawn = m_batch->GetLayer(0);
    drawn->AddIndexedTriangles(named.data(), static_cast<int>(named.size()), renumbered.data(),
                               static_cast<int>(renumbered.size()), nullptr, nullptr, nullptr, call->m_blendMode,
                               call->m_sortKey);
    VertBatchLayer::DrawCall const* added = drawn->GetDrawCall(0);
    if (added == nullptr || added->m_indices.size() != renumbered.size())
    {
        m_batch->Clear();
        return false;
    }
    m_picture.BeginDrawing(_Matrix44<float>::Identity, &FragmentCounter::GetInstance());
    drawn->Draw(true);
    m_picture.EndDrawing();
    m_batch->Clear();
    m_pictureMade = true;
    return true;
}

} // namespace Vantle
