#pragma once

#include "core/base/Types.h"
#include "renderer/2D/ScreenPicture.h"

#include <memory>

namespace Vantle
{

class VertBatch_GLES2;
class VertBatchLayer;

/// A backdrop drawn by copy: the first call of a batch layer that covers the whole viewport with
/// whole colour, without a texture or an effect (its vertices say all it draws), is kept as a
/// picture in a texture and blitted onto the screen instead of drawn. A software driver blits
/// between surfaces of one pixel format and orientation by copying memory and shades nothing
/// for it, where the drawn backdrop shades every pixel of the screen. The picture is made again
/// when the call's vertices, the matrices or the viewport change, once the change has held for a
/// frame (a backdrop that moves every frame is drawn as usual). Needs a GL that blits (OpenGL ES
/// 3); the picture is kept as ScreenPicture keeps it (stored the other way up, the pixels may
/// differ by a rounding step and the blit is drawn).
class BackdropCopy
{
public:
    BackdropCopy();
    ~BackdropCopy();

    BackdropCopy(BackdropCopy const&) = delete;
    BackdropCopy& operator=(BackdropCopy const&) = delete;

    /// Puts the first call of the layer on the screen by copy when it qualifies, and empties it
    /// so that the layer's Draw draws only what lies over it; false, changing nothing, otherwise.
    /// Draws through the current matrices, viewport and framebuffer.
    bool DrawFirstCall(VertBatchLayer& layer);

    /// Frees the picture (it is made again when next needed).
    void Release();

private:
    /// Draws the call into the picture, upside down or not; false when the picture cannot be made.
    bool MakePicture(VertBatchLayer& layer, unsigned int call, int width, int height, bool upsideDown);

    ScreenPicture m_picture;
    /// What the picture shows, and what the last frame's call was, as signatures.
    u64 m_pictureSignature = 0;
    bool m_pictureMade = false;
    u64 m_lastSignature = 0;
    /// Draws the call into the picture.
    std::unique_ptr<VertBatch_GLES2> m_batch;
};

} // namespace Vantle
