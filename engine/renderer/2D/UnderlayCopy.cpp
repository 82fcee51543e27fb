#include "renderer/2D/UnderlayCopy.h"

#include "renderer/2D/GameTextureContainer.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/Texture.h"
#include "renderer/DisplayManager.h"
#include "renderer/FragmentCounter.h"
#include "renderer/shaders/GLES2ShaderManager.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
namespace UnderlayCopyLocal
{
using Vantle::VertBatchLayer;
/// The margin is this part of the viewport's shorter side: the view moves that far before the
/// picture is drawn again.
const int kMarginDivisor = 4;
/// How far from a whole pixel a move may be and still count as whole (float rounding in the
/// camera's matrices).
const float kWholePixelSlack = 0.01f;
/// How far, in pixels, a point of the ground may lie from where the view would draw it when the
/// view's turn or scale has drifted since the picture was drawn (a slow zoom).
const float kMostDrift = 0.25f;
/// A picture is drawn only for a view whose drift from one frame to the next would let it hold
/// for this many frames at least.
const float kFramesAPictureHolds = 4.0f;
/// How far, in pixels, the view's turn and scale may have drifted since the picture was drawn for
/// the picture to be moved rather than drawn again: its copied part and its drawn strips must
/// meet as one picture would.
const float kMostDriftToMove = 0.001f;

/// How far, in pixels, the view `to` puts a point of the ground (z = 0) from where `from` put it,
/// at most over the viewport, leaving out a move of the whole view (the copy's offset): the
/// drift of the turn and scale alone.
float Drift(_Matrix44<float> const& from, _Matrix44<float> const& to, int width, int height)
{
    double const halfWidth = width * 0.5;
    double const halfHeight = height * 0.5;
    // The turn and scale of ground points into pixels: a row vector (x, y) times [a b; c d].
    double const a = to.m[0] * halfWidth;
    double const b = to.m[1] * halfHeight;
    double const c = to.m[4] * halfWidth;
    double const d = to.m[5] * halfHeight;
    double const determinant = a * d - b * c;
    if (!(std::fabs(determinant) > 0.0))
    {
        return kMostDrift * 2.0f;
    }
    double const da = (to.m[0] - from.m[0]) * halfWidth;
    double const db = (to.m[1] - from.m[1]) * halfHeight;
    double const dc = (to.m[4] - from.m[4]) * halfWidth;
    double const dd = (to.m[5] - from.m[5]) * halfHeight;
    // Where the world's origin lies, in pixels from the viewport's middle.
    double const originX = to.m[12] * halfWidth;
    double const originY = to.m[13] * halfHeight;
    double most = 0.0;
    for (int corner = 0; corner < 4; ++corner)
    {
        // The ground point under the corner, and how far the change of turn and scale moves it.
        double const px = ((corner & 1) != 0 ? halfWidth : -halfWidth) - originX;
        double const py = ((corner & 2) != 0 ? halfHeight : -halfHeight) - originY;
        double const x = (px * d - py * c) / determinant;
        double const y = (py * a - px * b) / determinant;
        most = std::max(most, std::hypot(x * da + y * dc, x * db + y * dd));
    }
    return static_cast<float>(most);
}

/// Whether the view moved from `from` to `to` by whole pixels of a viewport this size, and by how
/// many (x to the right, y up).
bool WholePixelMove(_Matrix44<float> const& from, _Matrix44<float> const& to, int width, int height, int& x, int& y)
{
    float const pixelsX = (to.m[12] - from.m[12]) * static_cast<float>(width) * 0.5f;
    float const pixelsY = (to.m[13] - from.m[13]) * static_cast<float>(height) * 0.5f;
    float const roundedX = std::round(pixelsX);
    float const roundedY = std::round(pixelsY);
    if (std::fabs(pixelsX - roundedX) > kWholePixelSlack || std::fabs(pixelsY - roundedY) > kWholePixelSlack)
    {
        return false;
    }
    x = static_cast<int>(roundedX);
    y = static_cast<int>(roundedY);
    return true;
}

/// The calls drawn first that hide what lies under them, drawn without blending, in drawing
/// order.
std::vector<unsigned int> LeadingOpaqueCalls(VertBatchLayer const& layer)
{
    std::vector<unsigned int> order;
    layer.GetDrawingOrder(order);
    std::vector<unsigned int> leading;
    for (unsigned int index : order)
    {
        VertBatchLayer::DrawCall const* call = layer.GetDrawCall(index);
        if (call->m_indices.empty())
        {
            continue;
        }
        if (call->m_blendMode != Vantle::VERTBATCHBLENDMODE_NONE || call->m_lines || !layer.HidesWhatIsBelow(*call))
        {
            break;
        }
        leading.push_back(index);
    }
    return leading;
}
} // namespace UnderlayCopyLocal
} // namespace

namespace Vantle
{

int UnderlayCopy::MarginFor(int width, int height)
{
    return std::min(width, height) / UnderlayCopyLocal::kMarginDivisor;
}

void UnderlayCopy::Release()
{
    m_pictures[0].Release();
    m_pictures[1].Release();
    m_pictureMade = false;
}

bool UnderlayCopy::DrawLeadingOpaqueCalls(VertBatchLayer& layer)
{
    using namespace UnderlayCopyLocal;
    GLES2ShaderManager const* shaders = GLES2ShaderManager::GetInstance();
    if (shaders == nullptr || !ScreenPicture::CanCopyOntoBoundTarget())
    {
        return false;
    }
    int viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
    {
        return false;
    }
    // The batch uploads its geometry first (cutting what later opaque quads hide), so the calls
    // are read as they will be drawn.
    VertBatchBase* batch = layer.GetBatch();
    batch->BeginRenderingDrawLayer();
    batch->EndRenderingDrawLayer();
    std::vector<unsigned int> const leading = LeadingOpaqueCalls(layer);
    if (leading.empty())
    {
        return false;
    }
    _Matrix44<float> const toClip = shaders->GetWorldMatrix() * shaders->GetViewMatrix() * shaders->GetProjectionMatrix();
    // Orthographic: w stays 1, so a move of the view moves every point alike.
    if (toClip.m[3] != 0.0f || toClip.m[7] != 0.0f || toClip.m[11] != 0.0f || toClip.m[15] != 1.0f)
    {
        return false;
    }
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    bool const upsideDown =
        ScreenPicture::BoundTargetStoredTopRowFirst(DisplayManager::GetInstance()->IsScreenStoredTopRowFirst());
    float clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    PictureSignature mixed;
    mixed.Mix(&upsideDown, sizeof(upsideDown));
    mixed.Mix(viewport, sizeof(viewport));
    mixed.Mix(clearColour, sizeof(clearColour));
    VertBatchVertex const* vertices = batch->GetVertices();
    for (unsigned int index : leading)
    {
        VertBatchLayer::DrawCall const* call = layer.GetDrawCall(index);
        // A texture's pixels may be uploaded again in place: its GL name and the count of its
        // uploads tell a picture of the old pixels from one of the new.
        SmartPtr<Texture> const texture = VertBatchLayer::TextureDrawnWith(call->m_texture);
        Texture const* drawn = texture.Get();
        unsigned int const name = texture ? texture->GetGLTextureName() : 0;
        u32 const generation = texture ? texture->GetContentGeneration() : 0;
        mixed.Mix(&call->m_texture, sizeof(call->m_texture));
        mixed.Mix(&drawn, sizeof(drawn));
        mixed.Mix(&name, sizeof(name));
        mixed.Mix(&generation, sizeof(generation));
        mixed.Mix(call->m_indices.data(), call->m_indices.size() * sizeof(u16));
        for (u16 vertex : call->m_indices)
        {
            mixed.Mix(&vertices[call->m_baseVertex + vertex], sizeof(VertBatchVertex));
        }
    }
    u64 const signature = mixed.Get();
    // A view that moved by parts of a pixel since the last frame (a zoom about a point other than
    // the world's origin, a glide) is likely to go on so: a picture of it would not be copied.
    int stepX = 0;
    int stepY = 0;
    bool const settled = signature == m_lastSignature &&
                         Drift(m_lastView, toClip, viewport[2], viewport[3]) <= kMostDrift / kFramesAPictureHolds &&
                         WholePixelMove(m_lastView, toClip, viewport[2], viewport[3], stepX, stepY);
    m_lastSignature = signature;
    m_lastView = toClip;
    int moveX = 0;
    int moveY = 0;
    float const drift = m_pictureMade ? Drift(m_pictureView, toClip, viewport[2], viewport[3]) : kMostDrift * 2.0f;
    bool held = m_pictureMade && signature == m_pictureSignature && drift <= kMostDrift;
    if (held)
    {
        if (!WholePixelMove(m_pictureView, toClip, viewport[2], viewport[3], moveX, moveY))
        {
            // A view between pixels cannot be copied; drawing the picture again would not help.
            return false;
        }
        held = std::abs(moveX) <= m_margin && std::abs(moveY) <= m_margin;
        // Past the margin, the picture follows the view: most of it is copied, not shaded again.
        if (!held && drift <= kMostDriftToMove && MovePicture(layer, leading, moveX, moveY))
        {
            held = true;
            m_pictureView = toClip;
            moveX = 0;
            moveY = 0;
        }
    }
    if (!held)
    {
        if (!settled || !MakePicture(layer, leading, viewport, upsideDown))
        {
            return false;
        }
        m_pictureSignature = signature;
        m_pictureView = toClip;
        moveX = 0;
        moveY = 0;
    }
    // A point the view shows at pixel p lay at p - move in the view the picture was drawn through,
    // and the picture holds that view's pixels from its margin on.
    if (!Picture().CopyTo(static_cast<unsigned int>(target), m_margin - moveX, m_margin - moveY, viewport[2],
                          viewport[3], viewport[0], viewport[1]))
    {
        return false;
    }
    for (unsigned int index : leading)
    {
        layer.GetDrawCall(index)->m_indices.clear();
    }
    return true;
}

bool UnderlayCopy::MakePicture(VertBatchLayer& layer, std::vector<unsigned int> const& leading, int const (&viewport)[4],
                               bool upsideDown)
{
    m_pictureMade = false;
    int const margin = MarginFor(viewport[2], viewport[3]);
    int const width = viewport[2] + 2 * margin;
    int const height = viewport[3] + 2 * margin;
    if (!Picture().Prepare(width, height, upsideDown))
    {
        return false;
    }
    m_margin = margin;
    DrawPart(Picture(), layer, leading, 0, 0, width, height);
    m_pictureMade = true;
    return true;
}

bool UnderlayCopy::MovePicture(VertBatchLayer& layer, std::vector<unsigned int> const& leading, int moveX, int moveY)
{
    ScreenPicture const& from = Picture();
    ScreenPicture& to = m_pictures[1 - m_current];
    int const width = from.GetWidth();
    int const height = from.GetHeight();
    if (std::abs(moveX) >= width || std::abs(moveY) >= height || !to.Prepare(width, height, from.IsUpsideDown()))
    {
        return false;
    }
    // The new picture's pixel q shows what the old one held at q - move: the part both show is
    // copied, and what lies beyond the old picture's edges is drawn.
    int const keptLeft = std::max(0, moveX);
    int const keptBottom = std::max(0, moveY);
    int const keptWidth = width - std::abs(moveX);
    int const keptHeight = height - std::abs(moveY);
    if (!from.CopyInto(to, keptLeft - moveX, keptBottom - moveY, keptWidth, keptHeight, keptLeft, keptBottom))
    {
        return false;
    }
    if (moveX != 0)
    {
        DrawPart(to, layer, leading, moveX > 0 ? 0 : keptWidth, 0, std::abs(moveX), height);
    }
    if (moveY != 0)
    {
        DrawPart(to, layer, leading, keptLeft, moveY > 0 ? 0 : keptHeight, keptWidth, std::abs(moveY));
    }
    m_current = 1 - m_current;
    return true;
}

void UnderlayCopy::DrawPart(ScreenPicture& picture, VertBatchLayer& layer, std::vector<unsigned int> const& leading,
                            int x, int y, int width, int height)
{
    // The view's pixels land in the picture's middle, the margins around them.
    _Matrix44<float> scale = _Matrix44<float>::Identity;
    scale.m[0] = static_cast<float>(picture.GetWidth() - 2 * m_margin) / static_cast<float>(picture.GetWidth());
    scale.m[5] = static_cast<float>(picture.GetHeight() - 2 * m_margin) / static_cast<float>(picture.GetHeight());
    // Only the leading calls are drawn: the others' indices are set aside meanwhile (the batch
    // has uploaded them already).
    std::vector<std::vector<u16> > aside(layer.GetDrawCallCount());
    for (unsigned int index = 0; index < layer.GetDrawCallCount(); ++index)
    {
        if (std::find(leading.begin(), leading.end(), index) == leading.end())
        {
            aside[index].swap(layer.GetDrawCall(index)->m_indices);
        }
    }
    bool const whole = x == 0 && y == 0 && width == picture.GetWidth() && height == picture.GetHeight();
    if (whole)
    {
        picture.BeginDrawing(scale, &FragmentCounter::GetInstance());
    }
    else
    {
        picture.BeginDrawingPart(scale, &FragmentCounter::GetInstance(), x, y, width, height);
    }
    layer.Draw(false);
    picture.EndDrawing();
    for (unsigned int index = 0; index < layer.GetDrawCallCount(); ++index)
    {
        if (!aside[index].empty())
        {
            aside[index].swap(layer.GetDrawCall(index)->m_indices);
        }
    }
}

} // namespace Vantle
