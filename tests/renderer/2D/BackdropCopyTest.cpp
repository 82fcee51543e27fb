/*
 * Checks, by pixels and by fragments shaded, that BackdropCopy replaces the drawing of a layer's
 * first call with a copy of a stored picture, and leaves the call to the layer where a copy would
 * not do. The batches are built anew for each frame while the BackdropCopy lives on, since it has
 * to meet the same backdrop twice in a row before it copies. DrawFirstCall runs before the layer's
 * Draw: a copy empties the first call, so Draw adds only what lies over it, and without a copy
 * Draw shows everything.
 */
#include "renderer/2D/BackdropCopy.h"

#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/2D/ScreenCopyTestSupport.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <vector>

namespace BackdropCopyTestLocal
{
using namespace Vantle;

// Red, green and blue on the 0 to 255 scale of the vertices, for the upper and lower edge of the
// gradient.
const float kTop[3] = {20.0f, 32.0f, 46.0f};
const float kBottom[3] = {6.0f, 9.0f, 14.0f};

// Positions are clip coordinates (every matrix the identity): (-1, -1) to (1, 1) covers the
// surface.
class BackdropCopyTest : public VantleRendererTest::ScreenCopyGLTest
{
protected:
    /// A vertical gradient quad from (left, bottom) to (right, top), then a see-through square
    /// over the middle, as a frame's backdrop layer holds them.
    static void FillLayer(VertBatchLayer* layer, float left, float bottom, float right, float top, float alpha,
                          VertBatchBlendMode blend, float shift = 0.0f)
    {
        AddRectangle(
            layer, left, bottom, right, top,
            [&](VertBatchVertex& corner, int index) {
                // AddRectangle hands out the top corners as 0 and 1 and the bottom ones as 2 and
                // 3.
                float const* colour = index < 2 ? kTop : kBottom;
                corner.r = colour[0] + shift;
                corner.g = colour[1];
                corner.b = colour[2];
                corner.a = alpha;
            },
            blend, 0);
        // A quarter of the width by a quarter of the height: over a full view it covers 1/16 of
        // the surface, the share the fragment counts below expect. Its sort key of 1 draws it
        // after the backdrop, whose key is 0, and it stays a call of its own.
        AddRectangle(
            layer, left * 0.25f, bottom * 0.25f, right * 0.25f, top * 0.25f,
            [](VertBatchVertex& corner, int) {
                corner.r = 255.0f;
                corner.g = 255.0f;
                corner.b = 255.0f;
                corner.a = 128.0f;
            },
            VERTBATCHBLENDMODE_ALPHA, 1);
    }

    /// The surface with the layer drawn as usual.
    std::vector<u8> DrawnAsUsual(float shift = 0.0f)
    {
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        FillLayer(batch.GetLayer(0), -1.0f, -1.0f, 1.0f, 1.0f, 255.0f, VERTBATCHBLENDMODE_ALPHA, shift);
        ClearToRed();
        batch.GetLayer(0)->Draw(true);
        return ReadSurface();
    }

    using Frame = VantleRendererTest::CopiedFrame;

    Frame DrawFrame(BackdropCopy& copy, float shift = 0.0f)
    {
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        FillLayer(batch.GetLayer(0), -1.0f, -1.0f, 1.0f, 1.0f, 255.0f, VERTBATCHBLENDMODE_ALPHA, shift);
        ClearToRed();
        // Starts after the clear and ends after Draw, so the count takes in both the making of a
        // picture inside DrawFirstCall and whatever the layer still draws.
        StartCounting();
        Frame frame;
        frame.m_copied = copy.DrawFirstCall(*batch.GetLayer(0));
        batch.GetLayer(0)->Draw(true);
        frame.m_shaded = FinishCounting();
        frame.m_pixels = ReadSurface();
        return frame;
    }
};

TEST_F(BackdropCopyTest, ASettledBackdropIsCopiedWithTheSamePictureAndShadesNothing)
{
    std::vector<u8> const expected = DrawnAsUsual();
    BackdropCopy copy;
    // The first frame only learns the backdrop; the second makes its picture (shading it once)
    // and copies it; later frames shade only the square over it.
    Frame const first = DrawFrame(copy);
    EXPECT_FALSE(first.m_copied);
    // The backdrop shades the surface once and the square a sixteenth of it: 1 + 0.0625 = 1.0625.
    EXPECT_NEAR(first.m_shaded, 1.0 + 1.0 / 16.0, 1e-3);
    EXPECT_EQ(first.m_pixels, expected);
    Frame const second = DrawFrame(copy);
    EXPECT_TRUE(second.m_copied);
    // The same count as in the first frame, made up differently: 1.0 for drawing the picture,
    // nothing for copying it and 0.0625 for the square.
    EXPECT_NEAR(second.m_shaded, 1.0 + 1.0 / 16.0, 1e-3);
    EXPECT_EQ(second.m_pixels, expected);
    Frame const third = DrawFrame(copy);
    EXPECT_TRUE(third.m_copied);
    EXPECT_NEAR(third.m_shaded, 1.0 / 16.0, 1e-3);
    EXPECT_EQ(third.m_pixels, expected);
}

TEST_F(BackdropCopyTest, AChangedBackdropIsDrawnUntilItSettlesAndThenCopiedAnew)
{
    BackdropCopy copy;
    // Two frames alike bring the copy to the point where it holds a picture, which the change
    // below must make it drop.
    DrawFrame(copy);
    DrawFrame(copy);
    // The shift is added to red at both edges: 20 becomes 120 at the top and 6 becomes 106 at the
    // bottom, so a stale picture could not pass for the new one.
    std::vector<u8> const changed = DrawnAsUsual(100.0f);
    Frame const moved = DrawFrame(copy, 100.0f);
    EXPECT_FALSE(moved.m_copied);
    EXPECT_EQ(moved.m_pixels, changed);
    Frame const settled = DrawFrame(copy, 100.0f);
    EXPECT_TRUE(settled.m_copied);
    EXPECT_EQ(settled.m_pixels, changed);
}

TEST_F(BackdropCopyTest, OnlyAWholeColourCallThatFillsTheViewIsCopied)
{
    struct Case
    {
        char const* m_name;
        float m_left;
        float m_right;
        float m_alpha;
        VertBatchBlendMode m_blend;
        Hindrance m_hindrance;
        bool m_copied;
    };
    // Each refused case changes one thing from the first row. With a right edge of 0.9, for
    // instance, 0.1 of the 2 clip units stays bare, a strip of 5% of the width. Alpha blending at
    // 255 hides what lies below just as no blending does, so both are copied.
    Case const cases[] = {
        {"a backdrop over the whole view", -1.0f, 1.0f, 255.0f, VERTBATCHBLENDMODE_ALPHA, HINDRANCE_NONE, true},
        {"drawn without blending", -1.0f, 1.0f, 255.0f, VERTBATCHBLENDMODE_NONE, HINDRANCE_NONE, true},
        {"reaching past the view", -2.0f, 3.0f, 255.0f, VERTBATCHBLENDMODE_ALPHA, HINDRANCE_NONE, true},
        {"see-through", -1.0f, 1.0f, 200.0f, VERTBATCHBLENDMODE_ALPHA, HINDRANCE_NONE, false},
        {"added to what lies below", -1.0f, 1.0f, 255.0f, VERTBATCHBLENDMODE_ADD, HINDRANCE_NONE, false},
        {"leaving a strip of the view", -1.0f, 0.9f, 255.0f, VERTBATCHBLENDMODE_ALPHA, HINDRANCE_NONE, false},
        {"under a scissor", -1.0f, 1.0f, 255.0f, VERTBATCHBLENDMODE_ALPHA, HINDRANCE_SCISSOR, false},
        {"on a depth-tested layer", -1.0f, 1.0f, 255.0f, VERTBATCHBLENDMODE_ALPHA, HINDRANCE_DEPTHTEST, false},
    };
    for (Case const& c : cases)
    {
        BackdropCopy copy;
        bool copied = false;
        size_t left = 0;
        // The first frame never copies, so two are needed; the values kept afterwards are those of
        // the second.
        for (int frame = 0; frame < 2; ++frame)
        {
            VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
            batch.SetNumLayers(1);
            FillLayer(batch.GetLayer(0), c.m_left, -1.0f, c.m_right, 1.0f, c.m_alpha, c.m_blend);
            // In force only around DrawFirstCall, so that no state leaks into the next frame or
            // case.
            SetHindrance(c.m_hindrance);
            copied = copy.DrawFirstCall(*batch.GetLayer(0));
            SetHindrance(HINDRANCE_NONE);
            // Read before Clear throws the calls away. An untouched backdrop holds 6 indices, its
            // two triangles.
            left = batch.GetLayer(0)->GetDrawCall(0)->m_indices.size();
            batch.GetLayer(0)->Clear();
        }
        EXPECT_EQ(copied, c.m_copied) << c.m_name;
        // A copied call is emptied so that the layer does not draw it again.
        EXPECT_EQ(left, c.m_copied ? 0u : 6u) << c.m_name;
    }
}

TEST_F(BackdropCopyTest, ABackdropCallNamingMoreVerticesThanThePictureBatchHoldsIsCopiedWithTheSamePixels)
{
    // The backdrop joined by a far later opaque square of the same kind: one call whose indices
    // reach past a thousand vertices, though it names only eight.
    int const kPassedOver = 1500;
    auto fill = [&](VertBatchLayer* layer) {
        FillLayer(layer, -1.0f, -1.0f, 1.0f, 1.0f, 255.0f, VERTBATCHBLENDMODE_ALPHA);
        // Only the last four vertices are filled in and named by the indices; the 1500 before them
        // just push the indices up.
        std::vector<VertBatchVertex> vertices(kPassedOver + 4);
        float const xs[4] = {0.5f, 0.9f, 0.9f, 0.5f};
        float const ys[4] = {0.9f, 0.9f, 0.5f, 0.5f};
        for (int corner = 0; corner < 4; ++corner)
        {
            VertBatchVertex& vertex = vertices[kPassedOver + corner];
            vertex.x = xs[corner];
            vertex.y = ys[corner];
            vertex.g = 200.0f;
            vertex.a = 255.0f;
        }
        u16 const indices[6] = {kPassedOver, kPassedOver + 1, kPassedOver + 2, kPassedOver, kPassedOver + 2,
                                kPassedOver + 3};
        // Blend mode, sort key and the absent textures all match the backdrop's, so the square
        // joins its call: 6 + 6 = 12 indices, as the check below confirms.
        layer->AddIndexedTriangles(vertices.data(), static_cast<int>(vertices.size()), indices, 6, nullptr, nullptr,
                                   nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
        ASSERT_EQ(layer->GetDrawCall(0)->m_indices.size(), 12u);
    };
    // A frame adds 4 + 4 + 1504 = 1512 vertices, more than the 1000 that suffice for the other
    // tests' batches.
    int const kBatchVertices = 4000;
    std::vector<u8> expected;
    {
        VertBatch_GLES2 batch(64, 64, kBatchVertices, 1, 0);
        batch.SetNumLayers(1);
        fill(batch.GetLayer(0));
        ClearToRed();
        batch.GetLayer(0)->Draw(true);
        expected = ReadSurface();
    }
    BackdropCopy copy;
    // Three frames cover the three states: learning the backdrop, making its picture and copying
    // it, and copying the picture already made.
    for (int frame = 0; frame < 3; ++frame)
    {
        VertBatch_GLES2 batch(64, 64, kBatchVertices, 1, 0);
        batch.SetNumLayers(1);
        fill(batch.GetLayer(0));
        ClearToRed();
        bool const copied = copy.DrawFirstCall(*batch.GetLayer(0));
        batch.GetLayer(0)->Draw(true);
        EXPECT_EQ(copied, frame > 0) << "frame " << frame;
        EXPECT_EQ(ReadSurface(), expected) << "frame " << frame;
    }
}

TEST_F(BackdropCopyTest, ABlitTheGLRefusesLeavesTheBackdropToBeDrawn)
{
    // A target of whole numbers: a blit from the picture's colours into it is an error.
    GLuint colour = 0;
    GLuint target = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8UI, kSurfaceWidth, kSurfaceHeight);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // The target must be complete, or the blit would fail for that reason and not for the mismatch
    // of formats.
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    BackdropCopy copy;
    // Frame 0 gives no copy on any target; frames 1 and 2, where one would be due, show the
    // refusal.
    for (int frame = 0; frame < 3; ++frame)
    {
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        FillLayer(batch.GetLayer(0), -1.0f, -1.0f, 1.0f, 1.0f, 255.0f, VERTBATCHBLENDMODE_ALPHA);
        EXPECT_FALSE(copy.DrawFirstCall(*batch.GetLayer(0))) << "frame " << frame;
        // The call keeps its indices, so the layer can still draw the backdrop itself.
        EXPECT_EQ(batch.GetLayer(0)->GetDrawCall(0)->m_indices.size(), 6u) << "frame " << frame;
        // The refused blit raises a GL error, which must not be left behind for later code to
        // find.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        batch.GetLayer(0)->Clear();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &target);
    glDeleteRenderbuffers(1, &colour);
}

} // namespace BackdropCopyTestLocal
