#include "platform/linux/gl/HeadlessEGLContext.h"
#include "platform/linux/shell/VantleSplashScreenView.h"
#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture.h"
#include "renderer/texturedata/PNGWriter.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace SplashScreenViewTestLocal
{
struct NameCase
{
    const char* m_launchImageFile;
    bool m_retina;
    bool m_tablet;
    bool m_landscape;
    bool m_wideScreen;
    std::vector<std::string> m_names;
};

const NameCase kNames[] = {
    {"", false, false, true, false, {"Default", "Default"}},
    {"Launch.PNG", false, false, true, false, {"Launch", "Launch"}},
    {"Launch.png", true, false, false, true, {"Launch-568h@2x", "Launch@2x", "Launch"}},
    {"Launch", true, true, true, false, {"Launch-Landscape@2x", "Launch-Landscape", "Launch@2x", "Launch"}},
    {"Launch", false, true, false, false, {"Launch-Portrait", "Launch-Portrait", "Launch", "Launch"}},
    {"png", false, false, true, false, {"png", "png"}},
};
} // namespace SplashScreenViewTestLocal
} // namespace

TEST(VantleSplashScreenViewTest, CandidateNamesFollowTheLookupOrder)
{
    for (const SplashScreenViewTestLocal::NameCase& names : SplashScreenViewTestLocal::kNames)
    {
        EXPECT_EQ(names.m_names,
                  Vantle::VantleSplashScreenView::CandidateNames(names.m_launchImageFile, names.m_retina, names.m_tablet,
                                                                 names.m_landscape, names.m_wideScreen))
            << names.m_launchImageFile;
    }
}

TEST(VantleSplashScreenViewTest, ReadsTheLaunchImageTheManifestNames)
{
    VantleTestSupport::TemporaryFolder bundle;
    std::filesystem::copy_file(std::string(WYRMCRUSHER_BUNDLE) + "/Default.png", bundle / "Title.png");
    Vantle::VantleSplashScreenView view(bundle.Path(), "Title.png");
    ASSERT_TRUE(view.HasImage());
    EXPECT_EQ(bundle / "Title.png", view.GetImagePath());
    EXPECT_GT(view.GetImageWidth(), 0);
    EXPECT_GT(view.GetImageHeight(), 0);
    EXPECT_TRUE(view.GetImageError().empty());
}

TEST(VantleSplashScreenViewTest, UnreadableLaunchImageIsReportedAndLeftOut)
{
    struct BrokenCase
    {
        const char* m_what;
        std::string m_contents;
        const char* m_reason;
    };
    const BrokenCase kBroken[] = {
        {"empty", "", "empty"},
        {"text", "not a picture at all", "not a picture"},
        {"a cut-short PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), "not a picture"},
    };
    for (const BrokenCase& broken : kBroken)
    {
        VantleTestSupport::TemporaryFolder bundle;
        VantleTestSupport::WriteFile(bundle / "Default.png", broken.m_contents);
        Vantle::VantleSplashScreenView view(bundle.Path(), "");
        EXPECT_FALSE(view.HasImage()) << broken.m_what;
        EXPECT_TRUE(view.GetImagePath().empty()) << broken.m_what;
        const std::string& error = view.GetImageError();
        EXPECT_NE(std::string::npos, error.find(bundle / "Default.png")) << broken.m_what << ": " << error;
        EXPECT_NE(std::string::npos, error.find(broken.m_reason)) << broken.m_what << ": " << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << broken.m_what << ": " << error;
    }
}

TEST(VantleSplashScreenViewTest, NoLaunchImageLeavesTheViewEmptyAndSaysWhichIsMissing)
{
    VantleTestSupport::TemporaryFolder bundle;
    Vantle::VantleSplashScreenView view(bundle.Path(), "Title.png");
    EXPECT_FALSE(view.HasImage());
    EXPECT_TRUE(view.GetImagePath().empty());
    EXPECT_NE(std::string::npos, view.GetImageError().find(bundle / "Title.png" + ": missing")) << view.GetImageError();
}

TEST(VantleSplashScreenViewTest, LaunchImageNameMatchesWithoutRegardToCase)
{
    for (const char* stored : {"default.png", "DEFAULT.PNG", "Default.PNG"})
    {
        VantleTestSupport::TemporaryFolder bundle;
        std::filesystem::copy_file(std::string(WYRMCRUSHER_BUNDLE) + "/Default.png", bundle / stored);
        Vantle::VantleSplashScreenView view(bundle.Path(), "Default.png");
        EXPECT_TRUE(view.HasImage()) << stored << ": " << view.GetImageError();
        EXPECT_TRUE(view.GetImageError().empty()) << stored;
    }
}

TEST(VantleSplashScreenViewGLTest, LaunchImageIsDrawnFromItsEngineTextureOverTheWholeView)
{
    const int kViewWidth = 64;
    const int kViewHeight = 48;
    Vantle::HeadlessEGLContext context(kViewWidth, kViewHeight);
    if (!context.IsValid())
    {
        GTEST_SKIP() << "No headless OpenGL ES 2.0 context: " << context.GetError();
    }
    Vantle::DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
    Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);

    // A 6 x 4 picture (no power of two): the left half red, the right half blue; bytes blue,
    // green, red, alpha as the writer takes them.
    const int kImageWidth = 6;
    const int kImageHeight = 4;
    std::vector<unsigned char> bits;
    for (int y = 0; y < kImageHeight; ++y)
    {
        for (int x = 0; x < kImageWidth; ++x)
        {
            const bool left = x < kImageWidth / 2;
            bits.insert(bits.end(), {static_cast<unsigned char>(left ? 0 : 255), 0, static_cast<unsigned char>(left ? 255 : 0), 255});
        }
    }
    std::vector<u8> png;
    ASSERT_TRUE(Vantle::EncodePNG(bits.data(), kImageWidth, kImageHeight, true, png));
    VantleTestSupport::TemporaryFolder bundle;
    VantleTestSupport::WriteFile(bundle / "Default.png", std::string(png.begin(), png.end()));

    {
        Vantle::VantleSplashScreenView view(bundle.Path(), "");
        ASSERT_TRUE(view.HasImage()) << view.GetImageError();
        ASSERT_TRUE(view.GetTexture());
        EXPECT_EQ(8, view.GetTexture()->GetInfo().width);
        EXPECT_EQ(4, view.GetTexture()->GetInfo().height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        view.Draw(kViewWidth, kViewHeight, 1.0f);

        std::array<u8, 4> left{};
        std::array<u8, 4> right{};
        glBindFramebuffer(GL_FRAMEBUFFER, context.GetFramebuffer());
        glReadPixels(kViewWidth / 8, kViewHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left.data());
        glReadPixels(kViewWidth * 7 / 8, kViewHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right.data());
        EXPECT_EQ((std::array<u8, 4>{255, 0, 0, 255}), left);
        EXPECT_EQ((std::array<u8, 4>{0, 0, 255, 255}), right);
    }
    Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
}
