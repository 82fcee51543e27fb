#pragma once

#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "renderer/2D/ScreenPicture.h"

#include <vector>

namespace Vantle
{

class VertBatchLayer;

/// The opaque ground under a moving view, put on the screen by copy. The calls a layer draws first
/// without blending (textured or not, without an effect) hide whatever lies under them, so their
/// picture does not depend on it: they are drawn into a picture larger than the view by a margin
/// on every side, and while they, the viewport and the view's turn and scale stay, each frame
/// copies the part of the picture the view shows, moved by whole pixels as the view moves. Of a
/// view that moves by parts of a pixel nothing is copied (the camera keeps its moves on the pixel
/// grid); the picture is drawn again once a change to what it shows has held for a frame. When
/// only the view has moved, past the margin, the picture is moved instead: what it holds of the
/// new view is copied into a second picture around the view, and only the strips that come into
/// it are drawn. The copy replaces every pixel of the viewport: what
/// the calls are drawn over must be the screen as the GL's clear colour left it. Needs what
/// ScreenPicture needs.
class UnderlayCopy
{
public:
    UnderlayCopy() = default;

    UnderlayCopy(UnderlayCopy const&) = delete;
    UnderlayCopy& operator=(UnderlayCopy const&) = delete;

    /// Puts the layer's leading opaque calls on the screen by copy when it can and empties them,
    /// so that the layer's Draw draws only what lies over them; false, changing nothing drawn,
    /// otherwise. Draws through the current matrices, viewport and framebuffer.
    bool DrawLeadingOpaqueCalls(VertBatchLayer& layer);

    /// Frees the picture (it is made again when next needed).
    void Release();

    /// The margin, in pixels, the picture has around a viewport of this size.
    static int MarginFor(int width, int height);

private:
    /// Draws the leading calls (those numbered) into a picture of the viewport and its margins.
    bool MakePicture(VertBatchLayer& layer, std::vector<unsigned int> const& leading, int const (&viewport)[4],
                     bool upsideDown);

    /// Makes the other picture around a view moved by whole pixels (x to the right, y up) from the
    /// picture's: copies what the picture holds of it and draws the strips it lacks. False,
    /// leaving the picture as it was, when the GL refused.
    bool MovePicture(VertBatchLayer& layer, std::vector<unsigned int> const& leading, int moveX, int moveY);

    /// Draws the leading calls alone into the part of `picture` from (x, y), width by height.
    void DrawPart(ScreenPicture& picture, VertBatchLayer& layer, std::vector<unsigned int> const& leading, int x, int y,
                  int width, int height);

    ScreenPicture& Picture() { return m_pictures[m_current]; }

    /// The picture the view is copied from, and the one it moves into.
    ScreenPicture m_pictures[2];
    int m_current = 0;
    bool m_pictureMade = false;
    /// What the picture shows, and what the last frame's calls showed.
    u64 m_pictureSignature = 0;
    u64 m_lastSignature = 0;
    /// The view (world to clip) the picture was drawn through, and the last frame's.
    _Matrix44<float> m_pictureView;
    _Matrix44<float> m_lastView;
    int m_margin = 0;
};

} // namespace Vantle
