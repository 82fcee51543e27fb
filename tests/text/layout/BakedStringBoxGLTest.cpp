#include "text/layout/BakedStringBox.h"

#include "renderer/2D/VertBatch_GLES2.h"
#include "text/layout/FancyBakedString.h"
#include "text/layout/TextGLTestSupport.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>

using namespace Vantle;

namespace BakedStringBoxGLTestLocal
{

const float kSize = 24.0f;

typedef TextGLTestSupport::TextGLTest BakedStringBoxGLTest;

TEST_F(BakedStringBoxGLTest, FullBlockDrawsItsColourInsideItsBoundsAndNothingOutside)
{
    // U+2588 FULL BLOCK: one glyph that covers its whole cell.
    BakedStringBox box(m_font, kSize, kSurfaceWidth, kSurfaceHeight, FontAlignment::Type(1 | 4), 0, 0);
    box.SetText("\xE2\x96\x88");
    box.SetColour(Colour::Green, false);
    box.Update();
    ASSERT_EQ(1u, box.GetLines().size());
    VantleRectangleT<int> const bounds = box.GetBounds();
    ASSERT_GT(bounds.right - bounds.left, 6);
    ASSERT_GT(bounds.top - bounds.bottom, 6);

    // Layout units to clip space: one unit a pixel, the box's top-left corner at the surface's.
    _Matrix44<float> matrix;
    matrix.At(0, 0) = 2.0f / float(kSurfaceWidth);
    matrix.At(1, 1) = 2.0f / float(kSurfaceHeight);
    matrix.At(3, 0) = -1.0f;
    matrix.At(3, 1) = 1.0f;
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    box.Draw(matrix, batch.GetLayer(0), 0, Colour::White, nullptr, false);
    ASSERT_EQ(1u, batch.GetLayer(0)->GetDrawCallCount());
    batch.GetLayer(0)->Draw(true);

    // Pixels counted from the bottom-left corner; the box's y runs down from the top edge.
    int const centreX = (bounds.left + bounds.right) / 2;
    int const centreY = kSurfaceHeight + (bounds.top + bounds.bottom) / 2;
    std::array<u8, 4> const inside = GetContext().ReadPixel(centreX, centreY);
    EXPECT_LT(inside[0], 40);
    EXPECT_GT(inside[1], 215);
    EXPECT_LT(inside[2], 40);
    std::array<u8, 4> const outside = GetContext().ReadPixel(kSurfaceWidth - 2, 1);
    EXPECT_EQ((std::array<u8, 4>{0, 0, 0, 255}), outside);
}

} // namespace BakedStringBoxGLTestLocal
