#pragma once

#include "core/base/Types.h"
#include "core/math/Matrix44.h"

#include <cstddef>

namespace Vantle
{

class FragmentCounter;

/// A picture kept in a texture of its own, drawn into now and then and put on the screen by a
/// framebuffer blit. A software driver blits between surfaces of one pixel format and orientation
/// by copying memory and shades nothing for it, where drawing shades every pixel again. The
/// picture is stored the way up its target is (a window's surface top row first, framebuffers the
/// GL makes and off-screen surfaces bottom row first) and in its target's byte order, so that the
/// blit is a plain copy and the pixels are those drawing would give. Needs a GL that blits (OpenGL
/// ES 3). Coordinates given here count from the picture's bottom left, as GL draws into it.
class ScreenPicture
{
public:
    ScreenPicture() = default;
    ~ScreenPicture();

    ScreenPicture(ScreenPicture const&) = delete;
    ScreenPicture& operator=(ScreenPicture const&) = delete;

    /// Whether the context blits; asked once.
    static bool ContextBlits();

    /// Whether a copy onto the framebuffer bound now puts there what drawing would: the context
    /// blits, no scissor and no depth test is on (a blit heeds neither) and the target is
    /// single-sampled (a blit cannot resolve into samples). Every copy asks before it empties
    /// the calls it replaces.
    static bool CanCopyOntoBoundTarget();

    /// Whether a picture for the framebuffer bound now must be stored upside down: the screen
    /// (framebuffer 0) when it is stored top row first, as its owner tells.
    static bool BoundTargetStoredTopRowFirst(bool screenTopRowFirst);

    /// Keeps or makes the texture and framebuffer of this size and orientation; false, with
    /// nothing kept, when the GL cannot make them.
    bool Prepare(int width, int height, bool upsideDown);

    /// Binds the picture's framebuffer with a viewport over all of it, cleared to the GL's clear
    /// colour, and the projection followed by `scale` (applied in clip space) and, upside down, a
    /// turn of its rows. Returns the framebuffer and projection to put back with EndDrawing.
    /// `fragments` (may be null; not owned) counts the draws into the picture against the
    /// picture's own size until EndDrawing gives it back its screen size.
    void BeginDrawing(_Matrix44<float> const& scale, FragmentCounter* fragments);
    /// As BeginDrawing, but only the picture's rectangle from (x, y), width by height, is cleared
    /// and drawn into (a scissor: the rest keeps its pixels and costs no shading).
    void BeginDrawingPart(_Matrix44<float> const& scale, FragmentCounter* fragments, int x, int y, int width,
                          int height);
    void EndDrawing();

    /// Blits the picture's rectangle from (x, y), width by height, to framebuffer `target` at
    /// (toX, toY), unscaled, and leaves `target` bound; false when the GL refused the blit (what
    /// the copy stands for must then be drawn).
    bool CopyTo(unsigned int target, int x, int y, int width, int height, int toX, int toY) const;

    /// Blits the picture's rectangle from (x, y), width by height, into picture `to` (of the same
    /// orientation) at (toX, toY), unscaled; false when the GL refused the blit.
    bool CopyInto(ScreenPicture const& to, int x, int y, int width, int height, int toX, int toY) const;

    /// Frees the texture and framebuffer.
    void Release();

    bool IsMade() const { return m_framebuffer != 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsUpsideDown() const { return m_upsideDown; }

private:
    unsigned int m_texture = 0;
    unsigned int m_framebuffer = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_upsideDown = false;
    /// The row in the framebuffer of the picture's row y, and of the first row of a rectangle
    /// from row y, height rows high (stored upside down, the rows run the other way).
    int StoredRow(int y, int height) const { return m_upsideDown ? m_height - y - height : y; }

    /// Whether drawing is limited to a part of the picture (BeginDrawingPart).
    bool m_drawingPart = false;
    /// What BeginDrawing replaced.
    int m_savedTarget = 0;
    int m_savedViewport[4] = {0, 0, 0, 0};
    _Matrix44<float> m_savedProjection;
    /// The counter BeginDrawing was handed (not owned), and its screen size then.
    FragmentCounter* m_fragments = nullptr;
    int m_savedCountedSize[2] = {0, 0};
};

/// A running signature of what a picture shows (its geometry, matrices, viewport), to tell
/// whether a kept picture still holds.
class PictureSignature
{
public:
    void Mix(void const* bytes, size_t size)
    {
        unsigned char const* byte = static_cast<unsigned char const*>(bytes);
        for (size_t i = 0; i < size; ++i)
        {
            m_value = (m_value ^ byte[i]) * kStep;
        }
    }
    u64 Get() const { return m_value; }

private:
    static constexpr u64 kStep = 1099511628211ull;
    u64 m_value = 1469598103934665603ull;
};

} // namespace Vantle
