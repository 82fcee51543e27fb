/*
 * Draws into render targets on a real headless GL context and reads the results back. The common
 * path is BeginRender, Clear, EndRender, then a look at the texture and at the state left behind.
 * BeginRender replaces the framebuffer, the viewport and the display manager's top matrix, and
 * EndRender puts them back, so many tests record that state first and compare it afterwards.
 * Others cover a lost and reset device, the flipped texture matrix while a target is set, and
 * destruction at awkward moments.
 */
#include "TextureGLTest.h"

#include "renderer/DisplayManagerIphone.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2DRenderTarget.h"
#include "renderer/Texture2DRenderTarget_OpenGL.h"
#include "renderer/Texture2D_iPhone.h"

#include <GLES2/gl2.h>

#include <array>
#include <memory>

namespace Texture2DRenderTargetTestLocal
{
using namespace Vantle;
using Vantle::OpenGL::Texture2DRenderTarget_OpenGL;
using Channel = TextureInfo::ChannelDescription;

typedef std::array<u8, 4> Pixel;
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};

// Filled by one GL query that writes four integers starting at x, so the fields must stay four
// GLints in this order.
struct Viewport
{
    GLint x, y, width, height;
    bool operator==(const Viewport& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

Viewport CurrentViewport()
{
    Viewport viewport{};
    glGetIntegerv(GL_VIEWPORT, &viewport.x);
    return viewport;
}

GLint CurrentFramebuffer()
{
    // GL names are never negative, so -1 cannot be mistaken for a real framebuffer if the query
    // fails.
    GLint binding = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    return binding;
}

// Reads from whatever framebuffer is bound and changes no binding, so it can be used between
// BeginRender and EndRender.
Pixel ReadBoundPixel(int x, int y)
{
    Pixel pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

/// A top matrix that is not the identity: the display turned a quarter.
_Matrix44<float> QuarterTurn()
{
    _Matrix44<float> turn = _Matrix44<float>::Identity;
    turn.At(0, 0) = 0.0f;
    turn.At(0, 1) = 1.0f;
    turn.At(1, 0) = -1.0f;
    turn.At(1, 1) = 0.0f;
    return turn;
}

// Exact on purpose: a matrix that was saved and put back has to be the same values, with no
// rounding to forgive.
bool SameMatrix(const _Matrix44<float>& a, const _Matrix44<float>& b)
{
    for (int i = 0; i < 16; ++i)
    {
        if (a[i] != b[i])
        {
            return false;
        }
    }
    return true;
}

class Texture2DRenderTargetTest : public VantleRendererTest::TextureGLTest
{
protected:
    void SetUp() override
    {
        TextureGLTest::SetUp();
        // A skip in the base class only returns from the base SetUp, so it has to be checked here
        // before a display manager is built without a context.
        if (IsSkipped())
        {
            return;
        }
        m_display = std::make_unique<DisplayManagerIphone>();
        m_display->SetRenderResolution(kSurfaceWidth, kSurfaceHeight);
        // The arguments are top, bottom, left, right.
        m_display->SetWindowSize(0, kSurfaceHeight, 0, kSurfaceWidth);
        m_display->SetClearColour(Colour::Black);
        // Gives the tests a known starting viewport; those that set none of their own expect to
        // find this one again.
        glViewport(0, 0, kSurfaceWidth, kSurfaceHeight);
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp. After a skip the pointer is null and this does
        // nothing.
        m_display.reset();
        TextureGLTest::TearDown();
    }

    // The cast is unchecked and relies on the factory making the OpenGL class in this build.
    static SmartPtr<Texture2DRenderTarget_OpenGL> MakeTarget(unsigned int width, unsigned int height)
    {
        SmartPtr<Texture2DRenderTarget> target = Texture2DRenderTarget::CreateRenderTargetAbs(width, height);
        return SmartPtr<Texture2DRenderTarget_OpenGL>(static_cast<Texture2DRenderTarget_OpenGL*>(target.Get()));
    }

    std::unique_ptr<DisplayManagerIphone> m_display;
};

TEST_F(Texture2DRenderTargetTest, AnyChannelDescriptionMakesAnRGBATargetOfTheAskedSize)
{
    // Alpha alone, luminance with alpha, packed colour without alpha, and reversed order: the
    // layout asked for has no influence, and each one must end up with the same RGBA format.
    const Channel kChannels[][4] = {
        {Channel(Channel::CHANNEL_A, 8), {}, {}, {}},
        {Channel(Channel::CHANNEL_L, 8), Channel(Channel::CHANNEL_A, 8), {}, {}},
        {Channel(Channel::CHANNEL_R, 5), Channel(Channel::CHANNEL_G, 6), Channel(Channel::CHANNEL_B, 5), {}},
        {Channel(Channel::CHANNEL_A, 8), Channel(Channel::CHANNEL_B, 8), Channel(Channel::CHANNEL_G, 8),
         Channel(Channel::CHANNEL_R, 8)},
    };
    for (const auto& channels : kChannels)
    {
        SmartPtr<Texture2DRenderTarget> target = Texture2DRenderTarget::CreateRenderTargetAbs(256, 128, channels);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->GetWidth(), 256u);
        EXPECT_EQ(target->GetHeight(), 128u);
        EXPECT_TRUE(target->GetInfo().pixelFormat == GuaranteedPixelFormat_OpenGLES2::formats[3]);
        EXPECT_TRUE(target->HasAlpha());
        EXPECT_TRUE(target->IsDirty());
        EXPECT_TRUE(target->IsCached());
        EXPECT_EQ(target->GetHash(), 0u);
        EXPECT_EQ(target->Debug_ToString(), AsciiString("Texture2D_RenderTarget()"));
        ASSERT_NE(target->GetGLTextureName(), 0u);

        // Drawn into, the colour texture holds the picture up to its far corner.
        ASSERT_TRUE(target->BeginRender(_Vector3<float>(1, 1, 1)));
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        target->Clear(Colour::Blue);
        target->EndRender();
        // (255, 127) is the last texel of a 256 by 128 texture, so storage that came out too small
        // would show here.
        EXPECT_EQ(ReadTexel(target->GetGLTextureName(), 255, 127), kBlue);
        EXPECT_FALSE(target->IsDirty());
    }
}

TEST_F(Texture2DRenderTargetTest, TargetOfTheViewportSizeComesFromTheDisplayManager)
{
    // Bottom 30 and right 40 with zero origins make the viewport 40 wide and 30 high.
    m_display->SetWindowSize(0, 30, 0, 40);
    SmartPtr<Texture2DRenderTarget> target = Texture2DRenderTarget::CreateRenderTarget();
    EXPECT_EQ(target->GetWidth(), 40u);
    EXPECT_EQ(target->GetHeight(), 30u);
}

TEST_F(Texture2DRenderTargetTest, DrawingReplacesTopMatrixViewportAndFramebufferUntilEndRender)
{
    const GLint screen = CurrentFramebuffer();
    // Differs on purpose from the display manager's full surface, so the two possible sources of
    // the restored viewport can be told apart.
    glViewport(3, 4, 20, 10);
    m_display->SetTopMatrix(QuarterTurn());
    // Compared after EndRender to show that drawing into a target leaves the world stack alone.
    const int worldChanges = MatrixManager::GetStack(MatrixManager::MATRIXSTACK_WORLD).GetChangeCounter();
    SmartPtr<Texture2DRenderTarget_OpenGL> target = MakeTarget(32, 16);

    ASSERT_TRUE(target->BeginRender(_Vector3<float>(1, 1, 1)));
    EXPECT_TRUE(SameMatrix(m_display->GetTopMatrix(), _Matrix44<float>::Identity));
    EXPECT_EQ(CurrentViewport(), (Viewport{0, 0, 32, 16}));
    EXPECT_EQ(CurrentFramebuffer(), static_cast<GLint>(target->GetFramebufferName()));
    target->EndRender();

    EXPECT_TRUE(SameMatrix(m_display->GetTopMatrix(), QuarterTurn()));
    // The viewport found at BeginRender comes back, not the display manager's.
    EXPECT_EQ(CurrentViewport(), (Viewport{3, 4, 20, 10}));
    EXPECT_EQ(CurrentFramebuffer(), screen);
    EXPECT_EQ(MatrixManager::GetStack(MatrixManager::MATRIXSTACK_WORLD).GetChangeCounter(), worldChanges);
}

// Each target has to remember the state it found itself. The inner one must return to the outer
// target, not to the screen, and the outer one to the screen.
TEST_F(Texture2DRenderTargetTest, NestedTargetsEachRestoreWhatTheyFound)
{
    const GLint screen = CurrentFramebuffer();
    m_display->SetTopMatrix(QuarterTurn());
    SmartPtr<Texture2DRenderTarget_OpenGL> outer = MakeTarget(32, 16);
    SmartPtr<Texture2DRenderTarget_OpenGL> inner = MakeTarget(8, 8);

    ASSERT_TRUE(outer->BeginRender(_Vector3<float>(1, 1, 1)));
    outer->Clear(Colour::Red);
    ASSERT_TRUE(inner->BeginRender(_Vector3<float>(1, 1, 1)));
    inner->Clear(Colour::Green);
    inner->EndRender();

    // Back in the outer target as it was: its framebuffer, its viewport, the identity on top.
    EXPECT_EQ(CurrentFramebuffer(), static_cast<GLint>(outer->GetFramebufferName()));
    EXPECT_EQ(CurrentViewport(), (Viewport{0, 0, 32, 16}));
    EXPECT_TRUE(SameMatrix(m_display->GetTopMatrix(), _Matrix44<float>::Identity));
    glEnable(GL_SCISSOR_TEST);
    // Limits the second clear to the far corner pixel of the 32 by 16 target. Blue there proves
    // that drawing goes on in the outer target, and red at (0, 0) that its earlier picture
    // survived the inner one.
    glScissor(31, 15, 1, 1);
    outer->Clear(Colour::Blue);
    glDisable(GL_SCISSOR_TEST);
    outer->EndRender();

    EXPECT_EQ(CurrentFramebuffer(), screen);
    EXPECT_EQ(CurrentViewport(), (Viewport{0, 0, kSurfaceWidth, kSurfaceHeight}));
    EXPECT_TRUE(SameMatrix(m_display->GetTopMatrix(), QuarterTurn()));
    EXPECT_EQ(ReadTexel(outer->GetGLTextureName(), 0, 0), kRed);
    EXPECT_EQ(ReadTexel(outer->GetGLTextureName(), 31, 15), kBlue);
    EXPECT_EQ(ReadTexel(inner->GetGLTextureName(), 7, 7), kGreen);
}

TEST_F(Texture2DRenderTargetTest, SecondBeginOfTheSameTargetIsRefused)
{
    const GLint screen = CurrentFramebuffer();
    m_display->SetTopMatrix(QuarterTurn());
    SmartPtr<Texture2DRenderTarget_OpenGL> target = MakeTarget(16, 16);
    ASSERT_TRUE(target->BeginRender(_Vector3<float>()));
    // The refused call must not save state again: it would record the target's own framebuffer and
    // the identity matrix, and the single EndRender below would then restore those in place of the
    // screen's.
    EXPECT_FALSE(target->BeginRender(_Vector3<float>()));
    target->EndRender();
    EXPECT_EQ(CurrentFramebuffer(), screen);
    EXPECT_TRUE(SameMatrix(m_display->GetTopMatrix(), QuarterTurn()));
}

TEST_F(Texture2DRenderTargetTest, TargetWithoutGLObjectsRefusesToBeginAndChangesNothing)
{
    const GLint screen = CurrentFramebuffer();
    glViewport(1, 2, 30, 20);
    m_display->SetTopMatrix(QuarterTurn());
    SmartPtr<Texture2DRenderTarget_OpenGL> target = MakeTarget(16, 16);
    // Losing the device drops the GL objects and zeroes their names, while the target object
    // itself lives on.
    target->DeviceLost(m_display.get());
    EXPECT_EQ(target->GetGLTextureName(), 0u);
    EXPECT_EQ(target->GetFramebufferName(), 0u);

    EXPECT_FALSE(target->BeginRender(_Vector3<float>()));
    // A caller that ends anyway puts nothing back, since nothing was replaced.
    target->EndRender();
    EXPECT_EQ(CurrentFramebuffer(), screen);
    EXPECT_EQ(CurrentViewport(), (Viewport{1, 2, 30, 20}));
    EXPECT_TRUE(SameMatrix(m_display->GetTopMatrix(), QuarterTurn()));
    // With no texture there is no image to read, and the result is null instead of an empty block.
    EXPECT_EQ(target->GenerateData(), nullptr);
}

TEST_F(Texture2DRenderTargetTest, DeviceResetRemakesTheObjectsAndMarksTheTargetDirty)
{
    SmartPtr<Texture2DRenderTarget_OpenGL> target = MakeTarget(16, 16);
    ASSERT_TRUE(target->BeginRender(_Vector3<float>()));
    target->EndRender();
    // The target has to be clean first, or the dirty flag after the reset would prove nothing.
    ASSERT_FALSE(target->IsDirty());

    target->DeviceLost(m_display.get());
    target->DeviceReset(m_display.get());
    // The new texture does not hold the old picture and no frame was kept, so the owner has to
    // draw again.
    EXPECT_TRUE(target->IsDirty());
    EXPECT_NE(target->GetGLTextureName(), 0u);
    EXPECT_TRUE(glIsFramebuffer(target->GetFramebufferName()));
    EXPECT_TRUE(glIsRenderbuffer(target->GetDepthRenderbufferName()));
    EXPECT_FLOAT_EQ(target->DeviceResetGetTimeEstimate(), 0.0001f);
    ASSERT_TRUE(target->BeginRender(_Vector3<float>()));
    target->Clear(Colour::Green);
    target->EndRender();
    EXPECT_EQ(ReadTexel(target->GetGLTextureName(), 15, 15), kGreen);
}

TEST_F(Texture2DRenderTargetTest, AKeptFrameComesBackAfterALostDeviceAndTheTargetStaysClean)
{
    SmartPtr<Texture2DRenderTarget_OpenGL> target = MakeTarget(16, 8);
    ASSERT_TRUE(target->BeginRender(_Vector3<float>()));
    target->Clear(Colour::Red);
    glEnable(GL_SCISSOR_TEST);
    // Rows 0 and 1 turn blue and the six above stay red. An image restored upside down would fail,
    // since row 1 would change places with row 6.
    glScissor(0, 0, 16, 2);
    target->Clear(Colour::Blue);
    glDisable(GL_SCISSOR_TEST);
    target->EndRender();
    target->SaveCurrentFrameForRecreate();
    ASSERT_TRUE(target->HasSavedFrame());
    // Saving reads the image without drawing anywhere: the screen's binding is as it was.
    EXPECT_EQ(CurrentFramebuffer(), static_cast<GLint>(GetContext().GetFramebuffer()));

    target->DeviceLost(m_display.get());
    target->DeviceReset(m_display.get());
    // The picture is back, so there is no reason to ask for a redraw.
    EXPECT_FALSE(target->IsDirty());
    EXPECT_EQ(ReadTexel(target->GetGLTextureName(), 3, 1), kBlue);
    EXPECT_EQ(ReadTexel(target->GetGLTextureName(), 12, 6), kRed);
}

TEST_F(Texture2DRenderTargetTest, DrawingAgainDropsTheKeptFrameSoALostDeviceAsksForARedraw)
{
    SmartPtr<Texture2DRenderTarget_OpenGL> target = MakeTarget(8, 8);
    ASSERT_TRUE(target->BeginRender(_Vector3<float>()));
    target->Clear(Colour::Red);
    target->EndRender();
    target->SaveCurrentFrameForRecreate();
    // Another owner's picture replaces the kept one: bringing the old one back would show it in
    // place of theirs and never ask them to draw again.
    ASSERT_TRUE(target->BeginRender(_Vector3<float>()));
    target->Clear(Colour::Green);
    target->EndRender();
    EXPECT_FALSE(target->HasSavedFrame());

    target->DeviceLost(m_display.get());
    target->DeviceReset(m_display.get());
    // Same reset as with a kept frame, yet dirty this time, because the second BeginRender
    // discarded the copy.
    EXPECT_TRUE(target->IsDirty());
}

TEST_F(Texture2DRenderTargetTest, ClearKeepsTheDisplayManagersDepthFlagsAndClearColour)
{
    m_display->SetClearColour(Colour::Blue);
    // Depth testing and depth writes are off before the clear, so a Clear that switches either on
    // for its own use has to switch it off again, both in GL and in the display manager's record.
    m_display->SetDepthBuffer(false);
    m_display->SetDepthBufferWrite(false);
    SmartPtr<Texture2DRenderTarget_OpenGL> target = MakeTarget(8, 8);
    ASSERT_TRUE(target->BeginRender(_Vector3<float>()));
    target->Clear(Colour::Red);
    EXPECT_EQ(ReadBoundPixel(4, 4), kRed);
    target->EndRender();

    EXPECT_FALSE(m_display->GetDepthBuffer());
    EXPECT_FALSE(m_display->GetDepthBufferWrite());
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Starts at the opposite of the expected value, so a query that writes nothing fails the test.
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(depthMask, GL_FALSE);
    EXPECT_EQ(m_display->GetClearColour(), Colour::Blue);
    // The next frame's clear still uses the display manager's colour.
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(GetContext().ReadPixel(1, 1), kBlue);
}

TEST_F(Texture2DRenderTargetTest, SetFlipsVAndUnSetRestoresTheTextureMatrix)
{
    SmartPtr<Texture2DRenderTarget_OpenGL> target = MakeTarget(8, 8);
    MatrixStack& textures = MatrixManager::GetStack(MatrixManager::MATRIXSTACK_TEXTURE);
    // Leaves one saved matrix on the stack, so the depth of 0 found later shows that Set emptied
    // the stack and did not just replace its top.
    textures.Push();
    const int changes = textures.GetChangeCounter();

    // Set binds to the unit it is given and advances the number for the next texture, here from 1
    // to 2.
    unsigned int unit = 1;
    target->Set(&unit);
    EXPECT_EQ(unit, 2u);
    EXPECT_EQ(g_CurrentlySetOpenGLTexture, target.Get());
    EXPECT_EQ(iPhone::g_CurrentlySetTexture, target.Get());
    GLint bound = 0;
    // The query answers for the active unit, so it has to come before the switch back to unit 0.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned int>(bound), target->GetGLTextureName());
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(textures.GetDepth(), 0);
    // Set counts two changes on the texture stack, and UnSet adds a third when it restores the
    // identity.
    EXPECT_EQ(textures.GetChangeCounter(), changes + 2);
    // v runs the other way: v' = 1 - v, so v = 0 samples the picture's top row.
    const _Matrix44<float>& flip = textures.GetCurrent();
    const float u = 0.25f;
    const float v = 0.75f;
    // Coordinates multiply as a row vector with the offset in row 3. Here u stays 0.25 and v =
    // 0.75 becomes 1 - 0.75 = 0.25.
    EXPECT_FLOAT_EQ(u * flip.At(0, 0) + v * flip.At(1, 0) + flip.At(3, 0), u);
    EXPECT_FLOAT_EQ(u * flip.At(0, 1) + v * flip.At(1, 1) + flip.At(3, 1), 1.0f - v);

    target->UnSet(true);
    EXPECT_EQ(g_CurrentlySetOpenGLTexture, nullptr);
    EXPECT_EQ(iPhone::g_CurrentlySetTexture, nullptr);
    EXPECT_TRUE(SameMatrix(textures.GetCurrent(), _Matrix44<float>::Identity));
    EXPECT_EQ(textures.GetChangeCounter(), changes + 3);
}

TEST_F(Texture2DRenderTargetTest, GeneratedDataHoldsTheImageBottomRowFirstAndLeavesTheTargetClean)
{
    SmartPtr<Texture2DRenderTarget_OpenGL> target = MakeTarget(4, 2);
    ASSERT_TRUE(target->BeginRender(_Vector3<float>()));
    target->Clear(Colour::Red);
    glEnable(GL_SCISSOR_TEST);
    // Only the bottom row of the two turns green, which makes the row order in the data visible.
    glScissor(0, 0, 4, 1);
    target->Clear(Colour::Green);
    glDisable(GL_SCISSOR_TEST);
    target->EndRender();
    // EndRender already left the target clean, so it is marked dirty again to show that
    // GenerateData clears the flag.
    target->SetDirty();

    TextureSource::Data* data = target->GenerateData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(target->IsDirty());
    EXPECT_EQ(data->info.width, 4u);
    EXPECT_EQ(data->info.height, 2u);
    EXPECT_EQ(data->info.layers, 1u);
    EXPECT_EQ(data->info.mipmaps, 1u);
    EXPECT_TRUE(data->info.pixelFormat == GuaranteedPixelFormat_OpenGLES2::formats[3]);
    unsigned int size = 0;
    const u8* pixels = data->GetLayer(0, 0, size);
    ASSERT_EQ(size, 4u * 2u * 4u);
    EXPECT_EQ((Pixel{pixels[0], pixels[1], pixels[2], pixels[3]}), kGreen);
    // A row is 4 pixels of 4 bytes, so byte 16 starts the second row, the red upper one.
    EXPECT_EQ((Pixel{pixels[16], pixels[17], pixels[18], pixels[19]}), kRed);
    target->DestroyData(data);
}

TEST_F(Texture2DRenderTargetTest, DestroyingTheSetTargetForgetsIt)
{
    SmartPtr<Texture2DRenderTarget_OpenGL> target = MakeTarget(8, 8);
    // A null unit pointer is accepted, for callers that do not count texture units.
    target->Set(nullptr);
    ASSERT_EQ(g_CurrentlySetOpenGLTexture, target.Get());
    // Drops the last reference. The two globals are plain pointers here, and if destruction did
    // not clear them they would point at a dead object.
    target = SmartPtr<Texture2DRenderTarget_OpenGL>();
    EXPECT_EQ(g_CurrentlySetOpenGLTexture, nullptr);
    EXPECT_EQ(iPhone::g_CurrentlySetTexture, nullptr);
}

TEST_F(Texture2DRenderTargetTest, DestroyingATargetWhileDrawingReturnsToWhereItStarted)
{
    const GLint screen = CurrentFramebuffer();
    m_display->SetTopMatrix(QuarterTurn());
    SmartPtr<Texture2DRenderTarget_OpenGL> target = MakeTarget(8, 8);
    ASSERT_TRUE(target->BeginRender(_Vector3<float>()));
    // Destroyed between BeginRender and the EndRender that never comes, so the destruction itself
    // has to put back the framebuffer, viewport and top matrix.
    target = SmartPtr<Texture2DRenderTarget_OpenGL>();
    EXPECT_EQ(CurrentFramebuffer(), screen);
    EXPECT_EQ(CurrentViewport(), (Viewport{0, 0, kSurfaceWidth, kSurfaceHeight}));
    EXPECT_TRUE(SameMatrix(m_display->GetTopMatrix(), QuarterTurn()));
}

} // namespace Texture2DRenderTargetTestLocal
