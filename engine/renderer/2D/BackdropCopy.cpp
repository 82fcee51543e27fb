#include "renderer/2D/BackdropCopy.h"

#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/MatrixManager.h"
#include "renderer/shaders/GLES2ShaderManager.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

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
const u64 kSignatureStart = 1469598103934665603ull;
const u64 kSignatureStep = 1099511628211ull;
/// OpenGL ES 3 blits between framebuffers.
const int kBlittingMajorVersion = 3;

/// Whether the context blits, and whether its textures take the window surfaces' byte order
/// (blue, green, red, alpha), asked once.
struct Abilities
{
    bool m_blits = false;
    bool m_bgra = false;
};

Abilities const& GetAbilities()
{
    static Abilities const s_abilities = [] {
        Abilities abilities;
        char const* version = reinterpret_cast<char const*>(glGetString(GL_VERSION));
        int major = 0;
        if (version != nullptr && std::strncmp(version, "OpenGL ES ", 10) == 0)
        {
            major = version[10] - '0';
        }
        abilities.m_blits = major >= kBlittingMajorVersion && major <= 9;
        char const* extensions = reinterpret_cast<char const*>(glGetString(GL_EXTENSIONS));
        abilities.m_bgra = extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888") != nullptr;
        return abilities;
    }();
    return s_abilities;
}

void Mix(u64& signature, void const* bytes, size_t size)
{
    unsigned char const* byte = static_cast<unsigned char const*>(bytes);
    for (size_t i = 0; i < size; ++i)
    {
        signature = (signature ^ byte[i]) * kSignatureStep;
    }
}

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

bool BackdropCopy::s_screenTopRowFirst = false;

BackdropCopy::BackdropCopy() = default;

BackdropCopy::~BackdropCopy()
{
    Release();
}

void BackdropCopy::Release()
{
    if (m_framebuffer != 0)
    {
        glDeleteFramebuffers(1, &m_framebuffer);
    }
    if (m_texture != 0)
    {
        glDeleteTextures(1, &m_texture);
    }
    m_framebuffer = 0;
    m_texture = 0;
    m_width = 0;
    m_height = 0;
    m_pictureMade = false;
}

bool BackdropCopy::DrawFirstCall(VertBatchLayer& layer)
{
    using namespace BackdropCopyLocal;
    GLES2ShaderManager const* shaders = GLES2ShaderManager::GetInstance();
    if (shaders == nullptr || !GetAbilities().m_blits || glIsEnabled(GL_SCISSOR_TEST))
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
    bool const upsideDown = target == 0 && s_screenTopRowFirst;
    u64 signature = kSignatureStart;
    Mix(signature, &upsideDown, sizeof(upsideDown));
    Mix(signature, viewport, sizeof(viewport));
    Mix(signature, toClip.m, sizeof(toClip.m));
    Mix(signature, &call->m_blendMode, sizeof(call->m_blendMode));
    Mix(signature, indices.data(), indices.size() * sizeof(u16));
    for (u16 index : indices)
    {
        Mix(signature, &vertices[index], sizeof(VertBatchVertex));
    }
    bool const shown = m_pictureMade && signature == m_pictureSignature;
    bool const settled = signature == m_lastSignature;
    m_lastSignature = signature;
    if (!shown && !(settled && MakePicture(layer, static_cast<unsigned int>(first), viewport[2], viewport[3], upsideDown)))
    {
        return false;
    }
    m_pictureSignature = signature;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, upsideDown ? m_height : 0, m_width, upsideDown ? 0 : m_height, viewport[0], viewport[1], viewport[0] + viewport[2],
                      viewport[1] + viewport[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    call->m_indices.clear();
    return true;
}

bool BackdropCopy::MakePicture(VertBatchLayer& layer, unsigned int callIndex, int width, int height, bool upsideDown)
{
    using namespace BackdropCopyLocal;
    m_pictureMade = false;
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (m_framebuffer == 0 || width != m_width || height != m_height || upsideDown != m_upsideDown ||
        !glIsFramebuffer(m_framebuffer))
    {
        Release();
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // A window system's surfaces hold blue, green, red, alpha; framebuffers a program makes
        // hold red, green, blue, alpha as a rule. Of one format, the copy keeps the bytes (and
        // the driver writes the picture as it writes the target).
        GLenum const format = upsideDown && GetAbilities().m_bgra ? GL_BGRA_EXT : GL_RGBA;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
        bool const complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        if (!complete)
        {
            Release();
            return false;
        }
        m_width = width;
        m_height = height;
        m_upsideDown = upsideDown;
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
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, width, height);
    // Upside down, the picture's first row is the screen's top one.
    _Matrix44<float> const projection = MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION);
    _Matrix44<float> flip = _Matrix44<float>::Identity;
    flip.m[5] = upsideDown ? -1.0f : 1.0f;
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION, projection * flip);
    MatrixManager::_UploadCurrentMatrices(false);
    drawn->Draw(true);
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION, projection);
    MatrixManager::_UploadCurrentMatrices(false);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    m_batch->Clear();
    m_pictureMade = true;
    return true;
}

} // namespace Vantle
