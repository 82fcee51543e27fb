#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/MatrixManager.h"
#include "text/fonts/BakedStringTTF.h"
#include "text/layout/BakedStringBox.h"
#include "text/layout/FancyBakedString.h"
#include "text/layout/TextGLTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Vantle;

namespace ImmediateTextGLTestLocal
{

// Small enough that a block scaled by 2 still fits the surface.
const float kSize = 10.0f;
const char* const kBlock = "\xE2\x96\x88";
const FontAlignment::Type kLeftBottom = FontAlignment::Type(1 | 8);
const FontAlignment::Type kLeftTop = FontAlignment::Type(1 | 4);
const FontAlignment::Type kCentred = FontAlignment::Type(3 | 12);
// Channel difference below which two drawings of one pixel count as the same.
const int kSameChannel = 16;

typedef std::vector<u8> Image;

// The rectangle of pixels (from the bottom-left corner, inclusive) whose green channel is lit.
struct Extent
{
    int minX = 1 << 20;
    int minY = 1 << 20;
    int maxX = -1;
    int maxY = -1;
    int count = 0;

    float CentreX() const { return float(minX + maxX + 1) * 0.5f; }
    float CentreY() const { return float(minY + maxY + 1) * 0.5f; }
    int Width() const { return maxX + 1 - minX; }
    int Height() const { return maxY + 1 - minY; }
};

// Text drawn at once through the matrix manager's matrices, against the same text through a
// batch layer. The projection maps one layout unit to one pixel, y up from the bottom-left
// corner (or down from the top-left corner for the UI's y-down space).
class ImmediateTextGLTest : public TextGLTestSupport::TextGLTest
{
protected:
    void SetUp() override
    {
        TextGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        FeedIdentityMatrices();
        PixelProjection(false);
        glViewport(0, 0, kSurfaceWidth, kSurfaceHeight);
    }

    void TearDown() override
    {
        if (m_display)
        {
            BakedStringBox::s_drawAllBoundingBoxes = false;
            StopFeedingMatrices();
        }
        TextGLTest::TearDown();
    }

    static void PixelProjection(bool yDown)
    {
        float const top = yDown ? 0.0f : float(kSurfaceHeight);
        float const bottom = yDown ? float(kSurfaceHeight) : 0.0f;
        MatrixManager::SetupOrtho(top, bottom, 0.0f, float(kSurfaceWidth), -1.0f, 1.0f, nullptr);
    }

    static void Clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static Image ReadAll()
    {
        Image pixels(size_t(kSurfaceWidth) * kSurfaceHeight * 4);
        glFinish();
        glReadPixels(0, 0, kSurfaceWidth, kSurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static u8 Channel(Image const& image, int x, int y, int channel)
    {
        return image[(size_t(y) * kSurfaceWidth + size_t(x)) * 4 + size_t(channel)];
    }

    static Extent Lit(Image const& image)
    {
        Extent extent;
        for (int y = 0; y < kSurfaceHeight; ++y)
        {
            for (int x = 0; x < kSurfaceWidth; ++x)
            {
                if (Channel(image, x, y, 1) > 127)
                {
                    extent.minX = std::min(extent.minX, x);
                    extent.minY = std::min(extent.minY, y);
                    extent.maxX = std::max(extent.maxX, x);
                    extent.maxY = std::max(extent.maxY, y);
                    ++extent.count;
                }
            }
        }
        return extent;
    }

    // Pixels whose red, green or blue differ noticeably; alpha is left out, since the batch
    // blends it in its own way.
    static int Differences(Image const& a, Image const& b)
    {
        int differences = 0;
        for (size_t i = 0; i < a.size(); i += 4)
        {
            for (size_t c = 0; c < 3; ++c)
            {
                if (std::abs(int(a[i + c]) - int(b[i + c])) > kSameChannel)
                {
                    ++differences;
                    break;
                }
            }
        }
        return differences;
    }

    std::unique_ptr<BakedStringTTF> MakeString(char const* text, Colour colour = Colour::White)
    {
        BakedStringTTF::BakedStringTTFDefinition definition;
        definition.m_pointSize = kSize;
        definition.m_colour = colour;
        return std::make_unique<BakedStringTTF>(m_font, text, definition, 0, BakedStringTTF::GlyphTransformDelegate());
    }

    // The string drawn into a batch layer and flushed through an identity world matrix.
    Image DrawnThroughBatch(BakedStringTTF& string, _Vector3<float> const& position, FontAlignment::Type alignment,
                            Colour const& colour)
    {
        Clear();
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        string.Draw(position, _Vector2<float>(1.0f, 1.0f), 0.0f, alignment, nullptr, batch.GetLayer(0), 0, colour);
        batch.GetLayer(0)->Draw(true);
        return ReadAll();
    }

    Image DrawnAtOnce(BakedStringTTF& string, _Vector3<float> const& position, _Vector2<float> const& scale,
                      float rotation, FontAlignment::Type alignment, Colour const& colour)
    {
        Clear();
        // Blending as the batch blends colour.
        m_display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA);
        string.Draw(position, scale, rotation, alignment, nullptr, nullptr, 0, colour);
        return ReadAll();
    }
};

TEST_F(ImmediateTextGLTest, AStringDrawnAtOnceMatchesTheSameStringDrawnThroughABatch)
{
    std::unique_ptr<BakedStringTTF> const string = MakeString("Hi\xE2\x96\x88");
    _Vector3<float> const position(32.0f, 24.0f, 0.0f);
    Colour const tint(0xFFFFC040u);
    Image const batched = DrawnThroughBatch(*string, position, kCentred, tint);
    Image const immediate = DrawnAtOnce(*string, position, _Vector2<float>(1.0f, 1.0f), 0.0f, kCentred, tint);

    Extent const lit = Lit(batched);
    ASSERT_GT(lit.count, 60);
    // Centred on the position, and tinted by the draw colour.
    EXPECT_NEAR(32.0f, lit.CentreX(), 2.0f);
    EXPECT_NEAR(24.0f, lit.CentreY(), 2.0f);
    EXPECT_EQ(0, Differences(batched, immediate));
    // Inside the block, the last and lowest-reaching glyph.
    EXPECT_GT(Channel(immediate, lit.maxX - 1, lit.minY + 1, 0), 230);
    EXPECT_NEAR(192, Channel(immediate, lit.maxX - 1, lit.minY + 1, 1), 8);
    EXPECT_NEAR(64, Channel(immediate, lit.maxX - 1, lit.minY + 1, 2), 8);
    // The world matrix is as the draw found it.
    EXPECT_TRUE(_Matrix44<float>() == MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD));
}

TEST_F(ImmediateTextGLTest, ALayeredStringDrawnAtOnceMatchesItsBatchDrawLayerForLayer)
{
    // Each layer draws through the world matrix; none may build on the one before.
    FancyBakedStringDefinition definition;
    definition.m_pointSize = kSize;
    definition.m_colour = Colour::Green;
    definition.m_strokeWidth = 2.0f;
    definition.m_strokeColour = Colour::Red;
    FancyBakedString fancy(m_font, "H\xE2\x96\x88", definition, 0, BakedStringTTF::GlyphTransformDelegate());
    _Matrix44<float> placement;
    placement.At(3, 0) = 12.0f;
    placement.At(3, 1) = 16.0f;

    Clear();
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    fancy.Draw(placement, kLeftBottom, batch.GetLayer(0), 0, Colour::White, nullptr, false);
    batch.GetLayer(0)->Draw(true);
    Image const batched = ReadAll();

    Clear();
    m_display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA);
    fancy.Draw(placement, kLeftBottom, nullptr, 0, Colour::White, nullptr, false);
    Image const immediate = ReadAll();

    Extent const lit = Lit(batched);
    ASSERT_GT(lit.count, 40);
    EXPECT_EQ(0, Differences(batched, immediate));
}

TEST_F(ImmediateTextGLTest, AClippedStringDrawsOnlyItsClippedTrianglesAtOnce)
{
    std::unique_ptr<BakedStringTTF> const string = MakeString("\xE2\x96\x88\xE2\x96\x88", Colour::Green);
    _Vector3<float> const position(20.0f, 16.0f, 0.0f);
    // Keeps x <= 6 in the string's own space.
    _Vector4<float> const plane(-1.0f, 0.0f, 0.0f, 6.0f);
    string->ClipAgainstPlanes(&plane, 1);
    Image const batched = DrawnThroughBatch(*string, position, kLeftBottom, Colour::White);
    Image const clipped = DrawnAtOnce(*string, position, _Vector2<float>(1.0f, 1.0f), 0.0f, kLeftBottom, Colour::White);
    Extent const part = Lit(clipped);
    ASSERT_GT(part.count, 10);
    EXPECT_LE(part.maxX, 26);
    EXPECT_EQ(0, Differences(batched, clipped));

    string->ResetClipping();
    Extent const whole =
        Lit(DrawnAtOnce(*string, position, _Vector2<float>(1.0f, 1.0f), 0.0f, kLeftBottom, Colour::White));
    EXPECT_GT(whole.maxX, 32);

    // Clipped away entirely: nothing is drawn.
    _Vector4<float> const away(-1.0f, 0.0f, 0.0f, -100.0f);
    string->ClipAgainstPlanes(&away, 1);
    EXPECT_EQ(0, Lit(DrawnAtOnce(*string, position, _Vector2<float>(1.0f, 1.0f), 0.0f, kLeftBottom, Colour::White))
                     .count);
}

TEST_F(ImmediateTextGLTest, AnEmptyStringDrawsNothingAndLeavesTheWorldMatrix)
{
    _Matrix44<float> world;
    world.At(3, 0) = 5.0f;
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, world);
    std::unique_ptr<BakedStringTTF> const string = MakeString("");
    Image const image =
        DrawnAtOnce(*string, _Vector3<float>(20.0f, 20.0f, 0.0f), _Vector2<float>(1.0f, 1.0f), 0.0f, kLeftBottom,
                    Colour::White);
    EXPECT_EQ(0, Lit(image).count);
    EXPECT_TRUE(world == MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD));
}

struct Turn
{
    float degrees;
    _Vector2<float> scale;
};

class ImmediateTurnTest : public ImmediateTextGLTest, public ::testing::WithParamInterface<Turn>
{
};

TEST_P(ImmediateTurnTest, TheBlockIsScaledAndTurnedAboutItsPosition)
{
    Turn const turn = GetParam();
    std::unique_ptr<BakedStringTTF> const string = MakeString(kBlock, Colour::Green);
    _Vector3<float> const position(32.0f, 24.0f, 0.0f);
    Extent const plain =
        Lit(DrawnAtOnce(*string, position, _Vector2<float>(1.0f, 1.0f), 0.0f, kLeftBottom, Colour::White));
    ASSERT_GT(plain.count, 20);

    // The plain block's edges, taken about the position, scaled and turned counter-clockwise.
    float const radians = turn.degrees * 3.14159265f / 180.0f;
    float const sine = std::sin(radians);
    float const cosine = std::cos(radians);
    float minX = 1e9f;
    float maxX = -1e9f;
    float minY = 1e9f;
    float maxY = -1e9f;
    for (float const x : {float(plain.minX), float(plain.maxX + 1)})
    {
        for (float const y : {float(plain.minY), float(plain.maxY + 1)})
        {
            float const sx = (x - position.x) * turn.scale.x;
            float const sy = (y - position.y) * turn.scale.y;
            float const tx = position.x + sx * cosine - sy * sine;
            float const ty = position.y + sx * sine + sy * cosine;
            minX = std::min(minX, tx);
            maxX = std::max(maxX, tx);
            minY = std::min(minY, ty);
            maxY = std::max(maxY, ty);
        }
    }
    Extent const turned = Lit(DrawnAtOnce(*string, position, turn.scale, turn.degrees, kLeftBottom, Colour::White));
    EXPECT_NEAR(minX, float(turned.minX), 1.0f);
    EXPECT_NEAR(maxX, float(turned.maxX + 1), 1.0f);
    EXPECT_NEAR(minY, float(turned.minY), 1.0f);
    EXPECT_NEAR(maxY, float(turned.maxY + 1), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Turns, ImmediateTurnTest,
                         ::testing::Values(Turn{90.0f, _Vector2<float>(1.0f, 1.0f)},
                                           Turn{180.0f, _Vector2<float>(1.0f, 1.0f)},
                                           Turn{0.0f, _Vector2<float>(2.0f, 0.5f)},
                                           Turn{90.0f, _Vector2<float>(1.5f, 1.0f)}));

TEST_F(ImmediateTextGLTest, ABoxDrawnAtOnceMatchesItsBatchDraw)
{
    BakedStringBox box(m_font, kSize, 40, 30, kCentred, 0, 0);
    box.SetText(kBlock);
    box.SetColour(Colour::Green, false);
    box.SetTranslation(_Vector3<float>(12.0f, 40.0f, 0.0f), false);

    Clear();
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    box.Draw(_Matrix44<float>(), batch.GetLayer(0), 0, Colour::White, nullptr, false);
    batch.GetLayer(0)->Draw(true);
    Image const batched = ReadAll();

    Clear();
    m_display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA);
    box.Draw(_Vector2<float>(1.0f, 1.0f), 0.0f, false);
    Image const immediate = ReadAll();

    Extent const lit = Lit(immediate);
    ASSERT_GT(lit.count, 20);
    // Centred across the box, which runs from x 12 to 52, and inside it from y 40 down to 10.
    EXPECT_NEAR(32.0f, lit.CentreX(), 2.0f);
    EXPECT_GE(lit.minY, 10);
    EXPECT_LE(lit.maxY, 40);
    EXPECT_EQ(0, Differences(batched, immediate));
}

TEST_F(ImmediateTextGLTest, ABoxScaledWithTheCentreFlagKeepsItsCentre)
{
    BakedStringBox box(m_font, kSize, 40, 30, kCentred, 0, 0);
    box.SetText(kBlock);
    box.SetColour(Colour::Green, false);
    box.SetTranslation(_Vector3<float>(12.0f, 40.0f, 0.0f), false);

    Clear();
    box.Draw(_Vector2<float>(1.0f, 1.0f), 0.0f, true);
    Extent const plain = Lit(ReadAll());
    Clear();
    box.Draw(_Vector2<float>(2.0f, 1.5f), 0.0f, true);
    Extent const scaled = Lit(ReadAll());
    Clear();
    box.Draw(_Vector2<float>(2.0f, 1.5f), 0.0f, false);
    Extent const fromCorner = Lit(ReadAll());

    ASSERT_GT(plain.count, 20);
    EXPECT_NEAR(plain.CentreX(), scaled.CentreX(), 1.0f);
    EXPECT_NEAR(plain.CentreY(), scaled.CentreY(), 1.0f);
    EXPECT_NEAR(2.0f * float(plain.Width()), float(scaled.Width()), 2.0f);
    EXPECT_NEAR(1.5f * float(plain.Height()), float(scaled.Height()), 2.0f);
    // Without the flag the box grows from its top-left corner (12, 40).
    EXPECT_NEAR(12.0f + 2.0f * (plain.CentreX() - 12.0f), fromCorner.CentreX(), 1.0f);
    EXPECT_NEAR(40.0f - 1.5f * (40.0f - plain.CentreY()), fromCorner.CentreY(), 1.0f);
}

TEST_F(ImmediateTextGLTest, ABoxTurnsAboutItsTranslation)
{
    BakedStringBox box(m_font, kSize, 20, 20, kLeftTop, 0, 0);
    box.SetFirstLineTop(true);
    box.SetText(kBlock);
    box.SetColour(Colour::Green, false);
    box.SetTranslation(_Vector3<float>(32.0f, 24.0f, 0.0f), false);

    Clear();
    box.Draw(_Vector2<float>(1.0f, 1.0f), 0.0f, false);
    Extent const plain = Lit(ReadAll());
    Clear();
    box.Draw(_Vector2<float>(1.0f, 1.0f), 180.0f, false);
    Extent const turned = Lit(ReadAll());

    ASSERT_GT(plain.count, 20);
    // Right of and below the translation, then left of and above it.
    EXPECT_GE(plain.minX, 31);
    EXPECT_LE(plain.maxY, 24);
    EXPECT_LT(plain.maxX, 52);
    EXPECT_NEAR(64.0f - plain.CentreX(), turned.CentreX(), 1.0f);
    EXPECT_NEAR(48.0f - plain.CentreY(), turned.CentreY(), 1.0f);
    EXPECT_EQ(plain.Width(), turned.Width());
    EXPECT_EQ(plain.Height(), turned.Height());
}

class ImmediateOutlineTest : public ImmediateTextGLTest, public ::testing::WithParamInterface<float>
{
};

TEST_P(ImmediateOutlineTest, TheBoundsOutlineFramesTheBoxInEitherVerticalSense)
{
    float const sign = GetParam();
    // y up from the bottom edge, or (as the UI draws) down from the top edge; either way the
    // box's top edge is 40.5 pixels above the bottom of the surface and its left edge 10.5
    // pixels from the left, on pixel centres.
    Fonts()->SetVerticalSign(sign);
    PixelProjection(sign < 0.0f);
    float const top = sign > 0.0f ? 40.5f : -(float(kSurfaceHeight) - 40.5f);
    BakedStringBox box(m_font, kSize, 30, 24, kLeftTop, 0, 0);
    box.SetText(kBlock);
    box.SetColour(Colour::Green, false);
    box.SetTranslation(_Vector3<float>(10.5f, top, 0.0f), false);
    BakedStringBox::s_drawAllBoundingBoxes = true;

    Clear();
    m_display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA);
    box.Draw(_Vector2<float>(1.0f, 1.0f), 0.0f, false);
    Image const image = ReadAll();

    // Left edge at column 10, right edge one past the width at column 41, top edge at row 40
    // and bottom edge the height lower at row 16: white.
    std::array<std::array<int, 2>, 4> const edges = {{{10, 28}, {41, 28}, {25, 40}, {25, 16}}};
    for (std::array<int, 2> const& edge : edges)
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(255, Channel(image, edge[0], edge[1], c)) << edge[0] << ", " << edge[1];
        }
    }
    EXPECT_EQ(0, Channel(image, 5, 5, 1));
    EXPECT_EQ(0, Channel(image, 45, 45, 1));
    // The text is upright at the box's top-left corner, inside the frame.
    Extent const lit = Lit(image);
    Extent text;
    for (int y = 17; y < 40; ++y)
    {
        for (int x = 11; x < 41; ++x)
        {
            if (Channel(image, x, y, 1) > 127 && Channel(image, x, y, 0) < 64)
            {
                text.minX = std::min(text.minX, x);
                text.maxY = std::max(text.maxY, y);
                ++text.count;
            }
        }
    }
    ASSERT_GT(text.count, 20) << lit.count;
    EXPECT_LE(text.minX, 13);
    EXPECT_GE(text.maxY, 37);
    EXPECT_TRUE(_Matrix44<float>() == MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD));
}

INSTANTIATE_TEST_SUITE_P(VerticalSigns, ImmediateOutlineTest, ::testing::Values(1.0f, -1.0f));

TEST_F(ImmediateTextGLTest, TheBoundsOutlineOfABatchDrawFramesTheBoxWhereTheBatchShowsIt)
{
    BakedStringBox box(m_font, kSize, 30, 24, kLeftTop, 0, 0);
    box.SetText(kBlock);
    box.SetColour(Colour::Green, false);
    box.SetTranslation(_Vector3<float>(4.0f, 4.0f, 0.0f), false);
    BakedStringBox::s_drawAllBoundingBoxes = true;
    // The matrix places the box; the translation adds to it, as it does for the text.
    _Matrix44<float> matrix;
    matrix.At(3, 0) = 6.5f;
    matrix.At(3, 1) = 36.5f;

    Clear();
    m_display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA);
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    box.Draw(matrix, batch.GetLayer(0), 0, Colour::White, nullptr, false);
    batch.GetLayer(0)->Draw(true);
    Image const image = ReadAll();

    // The outline is drawn at once and the batch's text over it later, so the left edge is
    // looked at below the block.
    std::array<std::array<int, 2>, 4> const edges = {{{10, 18}, {41, 28}, {25, 40}, {25, 16}}};
    for (std::array<int, 2> const& edge : edges)
    {
        EXPECT_EQ(255, Channel(image, edge[0], edge[1], 0)) << edge[0] << ", " << edge[1];
    }
    Extent const lit = Lit(image);
    EXPECT_GE(lit.minX, 10);
    EXPECT_LE(lit.minX, 13);
}

} // namespace ImmediateTextGLTestLocal
