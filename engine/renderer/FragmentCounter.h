#pragma once

#include "core/base/Types.h"
#include "core/math/Matrix44.h"

#include <map>
#include <string>

namespace Vantle
{

/// Counts the fragments the draws of each frame shade, per draw layer, blended apart from opaque:
/// the pixels a software driver runs the fragment shader on, and so most of its work. Each
/// triangle is taken to clip space, clipped to the view volume and measured on the screen; the
/// depth test is not taken into account (the driver shades before it tests), a scissor only when
/// its owner tells it (SetPart: the driver rasterizes within it). Off unless
/// enabled, so the draws pay one test of a flag. Used on the render thread only.
class FragmentCounter
{
public:
    /// The fragments of one layer, summed over the frames counted.
    struct LayerTotal
    {
        double m_blended = 0.0;
        double m_opaque = 0.0;
        /// The pixels of the 4 x 4 blocks a software driver shades for them: every block a
        /// triangle touches, whole, once for each triangle.
        double m_blocks = 0.0;
        /// Frames in which the layer drew anything.
        u64 m_frames = 0;
    };

    /// The process's counter.
    static FragmentCounter& GetInstance();

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    /// The size of the screen the draws land on, in pixels.
    void SetScreenSize(int width, int height);
    int GetScreenWidth() const { return m_width; }
    int GetScreenHeight() const { return m_height; }

    /// The draws that follow land only in this rectangle of the screen (a scissor), in pixels from
    /// its bottom left, until ClearPart.
    void SetPart(int x, int y, int width, int height);
    void ClearPart() { m_hasPart = false; }

    /// The draws that follow count under this layer name until another is set.
    void SetLayer(std::string const& name);
    std::string const& GetLayer() const { return m_layer; }
    /// The frames that end from now on are summed up under this name (the screen they show).
    void SetGroup(std::string const& name) { m_group = name; }

    /// The triangles a draw drops unshaded by their winding on the screen (y up), as face
    /// culling does.
    enum Culled
    {
        CULLED_NONE,
        CULLED_CLOCKWISE,
        CULLED_COUNTERCLOCKWISE,
    };

    /// Counts the triangles named by indices (three a triangle; null for consecutive vertices)
    /// into vertices whose position (three floats) starts every stride bytes, through the matrix
    /// that takes a position, as a row vector, to clip space; triangles of the culled winding
    /// count nothing.
    void AddTriangles(void const* vertices, size_t stride, u16 const* indices, size_t count,
                      _Matrix44<float> const& toClip, bool blended, Culled culled = CULLED_NONE);

    /// Ends a frame: its fragments are added to the totals, and the next frame starts at zero.
    void EndFrame();

    /// The fragments drawn since the last EndFrame.
    double GetFrameFragments() const { return m_frameBlended + m_frameOpaque; }
    double GetFrameBlended() const { return m_frameBlended; }
    /// The pixels of the shaded 4 x 4 blocks drawn since the last EndFrame.
    double GetFrameBlockPixels() const { return m_frameBlocks; }
    /// Frames ended so far in the group.
    u64 GetFrameCount(std::string const& group = std::string()) const;
    /// Fragments per frame of the group, in screens; 0 before its first frame.
    double GetScreensPerFrame(std::string const& group = std::string()) const;

    /// Forgets every figure; the enabled flag, the screen size and the layer stay.
    void Reset();

    /// A few lines for each group: its fragments per frame in screens, blended and opaque, and
    /// the pixels of the 4 x 4 blocks shaded for them, then each layer's share, largest first.
    std::string Summarise() const;

    /// The screen area, in pixels, of one clip-space triangle (x, y, z, w each) once clipped to the
    /// view volume: a helper for the counting, open to tests.
    static double ClippedArea(float const (&clip)[3][4], int width, int height);
    /// The same area, positive when the triangle winds counter-clockwise on the screen (y up).
    static double SignedClippedArea(float const (&clip)[3][4], int width, int height);
    /// The pixels of the 4 x 4 blocks (from the screen's corner) that have a pixel centre in the
    /// clipped triangle: what a software driver shades for it.
    static double ShadedBlockPixels(float const (&clip)[3][4], int width, int height);

private:
    FragmentCounter() = default;

    bool m_enabled = false;
    int m_width = 0;
    int m_height = 0;
    /// The scissor the draws land in, when there is one.
    bool m_hasPart = false;
    int m_part[4] = {0, 0, 0, 0};
    std::string m_layer;
    double m_frameBlended = 0.0;
    double m_frameOpaque = 0.0;
    double m_frameBlocks = 0.0;
    std::string m_group;
    /// This frame's fragments per layer.
    std::map<std::string, LayerTotal> m_frame;
    struct Group
    {
        u64 m_frames = 0;
        std::map<std::string, LayerTotal> m_layers;
    };
    std::map<std::string, Group> m_groups;
};

} // namespace Vantle
