#include "platform/linux/shell/VantleSplashScreenView.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
