/*
 * Checks how the launch image is looked up, read and drawn. The first tests run without a GL
 * context: they pin the order of the candidate names and, with files placed in temporary bundle
 * folders, which picture is taken and what error text remains when none can be. The parameterised
 * fixture then makes a headless context, loads the built-in shader programs or leaves them out,
 * draws a two-coloured picture and reads pixels back. Both runs must give the same picture.
 */
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "platform/linux/gl/HeadlessEGLContext.h"
#include "platform/linux/shell/VantleSplashScreenView.h"
#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/texturedata/PNGWriter.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace SplashScreenViewTestLocal
{
// One set of lookup inputs with the names expected for it, in the order they are tried.
struct NameCase
{
    const char* m_launchImageFile;
    bool m_retina;
    bool m_tablet;
    bool m_landscape;
    bool m_wideScreen;
    std::vector<std::string> m_names;
};

// An empty name stands for Default, and a .png ending is dropped in either case. Without retina
// the @2x suffix is empty and the repeats stay in the list: a portrait tablet gives
// Launch-Portrait twice, then Launch twice. The name png has no dot, so nothing is cut from it.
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
    // The copy gets a name other than Default.png, so finding it proves that the given name was
    // used.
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
    // The explicit length of 16 keeps the zero bytes of the last case, where a plain C string
    // would stop at the first one. It covers the 8-byte PNG signature and the length and type of
    // the first chunk, but none of that chunk's data.
    const BrokenCase kBroken[] = {
        {"empty", "", "empty"},
        {"text", "not a picture at all", "not a picture"},
        {"a cut-short PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), "not a picture"},
    };
    for (const BrokenCase& broken : kBroken)
    {
        VantleTestSupport::TemporaryFolder bundle;
        // The view below is given an empty image name, which makes Default.png the file it looks
        // for.
        VantleTestSupport::WriteFile(bundle / "Default.png", broken.m_contents);
        Vantle::VantleSplashScreenView view(bundle.Path(), "");
        EXPECT_FALSE(view.HasImage()) << broken.m_what;
        EXPECT_TRUE(view.GetImagePath().empty()) << broken.m_what;
        const std::string& error = view.GetImageError();
        // HasImage alone does not tell which file was at fault, so the message must carry the full
        // path and the reason, all on one line.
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
    // On a case-sensitive file system these are three names different from Default.png, found only
    // by a lookup that ignores case.
    for (const char* stored : {"default.png", "DEFAULT.PNG", "Default.PNG"})
    {
        VantleTestSupport::TemporaryFolder bundle;
        std::filesystem::copy_file(std::string(WYRMCRUSHER_BUNDLE) + "/Default.png", bundle / stored);
        Vantle::VantleSplashScreenView view(bundle.Path(), "Default.png");
        EXPECT_TRUE(view.HasImage()) << stored << ": " << view.GetImageError();
        EXPECT_TRUE(view.GetImageError().empty()) << stored;
    }
}

namespace
{
namespace SplashScreenViewTestLocal
{
/// A 6 x 4 picture (no power of two) as a PNG file: the left half red, the right half blue.
std::string HalfRedHalfBluePNG()
{
    const int kImageWidth = 6;
    const int kImageHeight = 4;
    // Bytes blue, green, red, alpha, as the writer takes them.
    std::vector<unsigned char> bits;
    for (int y = 0; y < kImageHeight; ++y)
    {
        for (int x = 0; x < kImageWidth; ++x)
        {
            // Columns 0 to 2 are red, stored as 0, 0, 255, 255; columns 3 to 5 are blue, stored as
            // 255, 0, 0, 255.
            const bool left = x < kImageWidth / 2;
            bits.insert(bits.end(), {static_cast<unsigned char>(left ? 0 : 255), 0, static_cast<unsigned char>(left ? 255 : 0), 255});
        }
    }
    std::vector<u8> png;
    if (!Vantle::EncodePNG(bits.data(), kImageWidth, kImageHeight, true, png))
    {
        // An empty string stands for a failed encoding, and the drawing test asserts against it
        // before writing the file.
        return std::string();
    }
    return std::string(png.begin(), png.end());
}
} // namespace SplashScreenViewTestLocal
} // namespace

/// The splash on a headless GL context, with the engine's built-in programs loaded from the
/// assembled bundle or not at all.
class VantleSplashScreenViewGLTest : public ::testing::TestWithParam<bool>
{
protected:
    static constexpr int kViewWidth = 64;
    static constexpr int kViewHeight = 48;

    void SetUp() override
    {
        m_context = std::make_unique<Vantle::HeadlessEGLContext>(kViewWidth, kViewHeight);
        if (!m_context->IsValid())
        {
            // Skipping leaves SetUp here, and the test body is not run, but gtest still calls
            // TearDown, which therefore checks the context again.
            GTEST_SKIP() << "No headless OpenGL ES 2.0 context: " << m_context->GetError();
        }
        // GL is used from the thread the test runs on, so that thread is named as the render
        // thread before other renderer calls.
        Vantle::DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
        // The format finder and the shader programs are shared by the process and may date from an
        // earlier test's context, so both are cleared before this context is used.
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        Vantle::GLES2ShaderManager::GetInstance()->ClearPrograms();
        if (GetParam())
        {
            m_shaderFiles = new Vantle::FileSystem_Direct();
            m_shaderFiles->Initialise(WYRMCRUSHER_BUNDLE, true);
            ::FileManager::GetInstance()->AddSystem(m_shaderFiles, kShaderFilesId, 0);
            // The bundle has to be added to the file manager first, because the programs are
            // loaded from it.
            Vantle::DisplayManager::LoadBuiltInShaderPrograms();
        }
    }

    void TearDown() override
    {
        if (m_context == nullptr || !m_context->IsValid())
        {
            return;
        }
        // GL programs belong to their context, so they are cleared while it still exists; the
        // context itself goes last.
        Vantle::GLES2ShaderManager::GetInstance()->ClearPrograms();
        // This is null in the run without built-in programs, where no file system was added.
        if (m_shaderFiles != nullptr)
        {
            ::FileManager::GetInstance()->RemoveSystem(m_shaderFiles);
        }
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        m_context.reset();
    }

    std::array<u8, 4> ReadPixel(int x, int y)
    {
        std::array<u8, 4> pixel{};
        // glReadPixels reads from the bound framebuffer, so the context's own is bound here
        // whatever the drawing left behind.
        glBindFramebuffer(GL_FRAMEBUFFER, m_context->GetFramebuffer());
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    static constexpr unsigned int kShaderFilesId = 0x5B1A;
    std::unique_ptr<Vantle::HeadlessEGLContext> m_context;
    /// Owned by the file manager once added.
    Vantle::FileSystem_Direct* m_shaderFiles = nullptr;
};

TEST_P(VantleSplashScreenViewGLTest, LaunchImageIsDrawnFromItsEngineTextureOverTheWholeView)
{
    const std::string png = SplashScreenViewTestLocal::HalfRedHalfBluePNG();
    ASSERT_FALSE(png.empty());
    VantleTestSupport::TemporaryFolder bundle;
    VantleTestSupport::WriteFile(bundle / "Default.png", png);

    Vantle::VantleSplashScreenView view(bundle.Path(), "");
    ASSERT_TRUE(view.HasImage()) << view.GetImageError();
    ASSERT_TRUE(view.GetTexture());
    // Texture sides are powers of two: the picture's width of 6 is raised to 8, while its height
    // of 4 already fits.
    EXPECT_EQ(8, view.GetTexture()->GetInfo().width);
    EXPECT_EQ(4, view.GetTexture()->GetInfo().height);
    // Black differs from both halves of the picture, so a part of the view left undrawn would show
    // up in the samples.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    view.Draw(kViewWidth, kViewHeight, 1.0f);

    // Which program is used follows from whether the built-in ones were loaded; the pixels below
    // must not depend on it.
    EXPECT_EQ(GetParam(), view.DrewWithBuiltInProgram());
    // The samples lie at x 8 and 56 of 64, well away from the middle where filtering may blend the
    // colours. Rows 46 and 1 show that the picture reaches close to the top and bottom edges.
    EXPECT_EQ((std::array<u8, 4>{255, 0, 0, 255}), ReadPixel(kViewWidth / 8, kViewHeight / 2));
    EXPECT_EQ((std::array<u8, 4>{0, 0, 255, 255}), ReadPixel(kViewWidth * 7 / 8, kViewHeight / 2));
    EXPECT_EQ((std::array<u8, 4>{255, 0, 0, 255}), ReadPixel(kViewWidth / 8, kViewHeight - 2));
    EXPECT_EQ((std::array<u8, 4>{0, 0, 255, 255}), ReadPixel(kViewWidth * 7 / 8, 1));
}

// The name function replaces gtest's default suffixes, which would be the indices 0 and 1.
INSTANTIATE_TEST_SUITE_P(Programs, VantleSplashScreenViewGLTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("BuiltIn") : std::string("OwnFallback");
                         });
