#include "support/FileTestSupport.h"
#include "platform/linux/shell/VantleSplashScreenView.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    FileTestSupport::TempFolder bundle;
    std::filesystem::copy_file(std::string(WYRMCRUSHER_BUNDLE) + "/Default.png", bundle / "Title.png");
    Vantle::VantleSplashScreenView view(bundle.Path(), "Title.png");
    ASSERT_TRUE(view.HasImage());
    EXPECT_EQ(bundle / "Title.png", view.GetImagePath());
    EXPECT_GT(view.GetImage().GetWidth(), 0);
}

TEST(VantleSplashScreenViewTest, NoLaunchImageLeavesTheViewEmpty)
{
    FileTestSupport::TempFolder bundle;
    Vantle::VantleSplashScreenView view(bundle.Path(), "");
    EXPECT_FALSE(view.HasImage());
    EXPECT_TRUE(view.GetImagePath().empty());
}
