/*
 * Checks how the dashboard service turns screen names into Game Center views, links or a dialog. A
 * launch goes from the service to the simulated platform, which records each view with its state
 * and leaderboard category and closes it at the next update. The account screen and a missing
 * sign-in lead to a link instead, and an unavailable provider leads to a dialog. The last test
 * checks the orientation rules of the dashboard manager, which is a single shared object.
 */
#include "GameServicesTestSupport.h"

#include "core/device/Dialog.h"
#include "core/device/DialogManager.h"
#include "core/runtime/AppEvents.h"
#include "services/gameservices/GameCenterDashboardService.h"
#include "services/gameservices/GameCenterProviderDashboardManager.h"
#include "services/interfaces/IDashboardLaunchContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using GameServicesTestSupport::GameServicesTest;
using Vantle::AsciiString;
using Vantle::GameCenterProviderDashboardManager;
using Vantle::LocalGameCenter;

class GameCenterDashboardTest : public GameServicesTest
{
protected:
    void SetUp() override
    {
        GameServicesTest::SetUp();
        StartSignedIn();
    }

    void TearDown() override
    {
        // The dialog manager is shared by all tests, so a dialog left open here would be at the
        // front in the next one.
        while (Vantle::DialogManager::GetInstance().GetFrontDialog() != nullptr)
        {
            Vantle::Dialog* dialog = Vantle::DialogManager::GetInstance().GetFrontDialog();
            // Taken out of the manager before it is released, so the manager does not hold a
            // released dialog and the loop reaches the next one.
            Vantle::DialogManager::GetInstance().RemoveDialog(dialog);
            dialog->Release();
        }
        GameServicesTest::TearDown();
    }

    Vantle::GameCenterDashboardService* Dashboard() const { return Provider()->GetDashboardService(); }
    // Needs at least one recorded view. The reference may become invalid when another view is
    // recorded, so tests ask for it anew after each launch.
    const LocalGameCenter::RecordedView& LastView() const { return m_platform->GetRecordedViews().back(); }
};

TEST_F(GameCenterDashboardTest, ScreensOpenTheirViews)
{
    struct Case
    {
        const char* screen;
        const char* parameter;
        i32 state;
        const char* category;
    };
    // A leaderboard parameter is translated to the platform's id, "survival" to "grp.survival". An
    // unknown one still opens the leaderboards, with no category. Screens without a view of their
    // own, even unknown names, open the default view.
    const Case cases[] = {
        {"LeaderboardScreen", "", Vantle::GAMECENTERVIEWSTATE_LEADERBOARDS, ""},
        {"LeaderboardScreen", "survival", Vantle::GAMECENTERVIEWSTATE_LEADERBOARDS, "grp.survival"},
        {"LeaderboardScreen", "nowhere", Vantle::GAMECENTERVIEWSTATE_LEADERBOARDS, ""},
        {"AchievementScreen", "", Vantle::GAMECENTERVIEWSTATE_ACHIEVEMENTS, ""},
        {"P2PMatchMakerScreen", "x", Vantle::GAMECENTERVIEWSTATE_DEFAULT, ""},
        {"AddFriendsScreen", "", Vantle::GAMECENTERVIEWSTATE_DEFAULT, ""},
        {"Settings", "", Vantle::GAMECENTERVIEWSTATE_DEFAULT, ""},
    };
    for (const Case& test : cases)
    {
        // Names the screen and parameter in a failure, since all the cases run through the same
        // checks.
        SCOPED_TRACE(std::string(test.screen) + " " + test.parameter);
        Dashboard()->Launch(AsciiString(test.screen), AsciiString(test.parameter));
        EXPECT_TRUE(Dashboard()->IsShowing());
        EXPECT_EQ(LastView().m_state, test.state);
        EXPECT_EQ(LastView().m_leaderboardCategory, test.category);
        EXPECT_TRUE(LastView().m_open);
        // Nobody looks at the view: it closes at the next update.
        Frames(1);
        EXPECT_FALSE(LastView().m_open);
        EXPECT_FALSE(Dashboard()->IsShowing());
    }
}

TEST_F(GameCenterDashboardTest, KnownScreenNames)
{
    for (const char* name : {"LeaderboardScreen", "AchievementScreen", "AccountScreen", "P2PMatchMakerScreen",
                             "AddFriendsScreen"})
    {
        EXPECT_TRUE(Dashboard()->HasDashboard(AsciiString(name))) << name;
    }
    // An unknown name is not listed as a dashboard, although launching it opens the default view.
    // Names are compared with their case.
    EXPECT_FALSE(Dashboard()->HasDashboard(AsciiString("Settings")));
    EXPECT_FALSE(Dashboard()->HasDashboard(AsciiString("leaderboardscreen")));
}

TEST_F(GameCenterDashboardTest, AccountScreenOpensTheAccountLink)
{
    Dashboard()->Launch(AsciiString("AccountScreen"), AsciiString());
    // This screen is handed over as a link, so no view of our own is left showing.
    EXPECT_FALSE(Dashboard()->IsShowing());
    EXPECT_EQ(Vantle::UrlOpener::GetInstance().GetRecordedUrls(), std::vector<std::string>{"gamecenter:/me/account"});
}

TEST_F(GameCenterDashboardTest, LastScreenIsRemembered)
{
    EXPECT_EQ(Dashboard()->GetLastScreenName(), AsciiString("Default"));
    // Before any launch the remembered name is "Default", which opens the default view.
    Dashboard()->LaunchAtLastScreen();
    EXPECT_EQ(LastView().m_state, Vantle::GAMECENTERVIEWSTATE_DEFAULT);
    Dashboard()->Launch(AsciiString("LeaderboardScreen"), AsciiString("other"));
    // Lets the first view close, so the check after the next launch looks at a newly opened one.
    Frames(1);
    Dashboard()->LaunchAtLastScreen();
    EXPECT_EQ(LastView().m_leaderboardCategory, "grp.other");
    // The parameter is remembered as it was given, without the platform prefix, and is translated
    // again at each launch.
    EXPECT_EQ(Dashboard()->GetLastParameter(), AsciiString("other"));
}

TEST_F(GameCenterDashboardTest, ANewScreenReplacesTheCurrentOne)
{
    Dashboard()->Launch(AsciiString("AchievementScreen"), AsciiString());
    // Launched with no frame in between, so the first view is closed by this launch and not by the
    // update.
    Dashboard()->Launch(AsciiString("LeaderboardScreen"), AsciiString());
    // A reference to the platform's own list, so the entries show the later effect of Dismiss
    // without being fetched again.
    const std::vector<LocalGameCenter::RecordedView>& views = m_platform->GetRecordedViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_FALSE(views[0].m_open);
    EXPECT_TRUE(views[1].m_open);
    Dashboard()->Dismiss();
    EXPECT_FALSE(Dashboard()->IsShowing());
    EXPECT_FALSE(views[1].m_open);
}

TEST_F(GameCenterDashboardTest, LaunchContextsAreKeptAndLaunchTheirScreen)
{
    EXPECT_EQ(Dashboard()->CreateLaunchContext(nullptr), nullptr);
    Vantle::IDashboardLaunchContext* context = Dashboard()->CreateLaunchContext("AchievementScreen");
    ASSERT_NE(context, nullptr);
    // Contexts are kept by screen name: asking again gives the same object, with the values set on
    // it.
    EXPECT_EQ(Dashboard()->CreateLaunchContext("AchievementScreen"), context);
    EXPECT_TRUE(Dashboard()->Launch(context));
    EXPECT_EQ(LastView().m_state, Vantle::GAMECENTERVIEWSTATE_ACHIEVEMENTS);
    Vantle::IDashboardLaunchContext* board = Dashboard()->CreateLaunchContext("LeaderboardScreen");
    // The value under "page" takes the place of the parameter of a direct launch.
    board->SetValue("page", "survival");
    EXPECT_TRUE(Dashboard()->Launch(board));
    EXPECT_EQ(LastView().m_leaderboardCategory, "grp.survival");
    EXPECT_FALSE(Dashboard()->Launch(static_cast<Vantle::IDashboardLaunchContext*>(nullptr)));
}

TEST_F(GameCenterDashboardTest, UnavailableProviderOffersTheApplication)
{
    Provider()->SetAvailable(false);
    // Counted beforehand to show that the launch opens a dialog and no view.
    const size_t views = m_platform->GetRecordedViews().size();
    Dashboard()->Launch(AsciiString("AchievementScreen"), AsciiString());
    EXPECT_EQ(m_platform->GetRecordedViews().size(), views);
    Vantle::Dialog* dialog = Vantle::DialogManager::GetInstance().GetFrontDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Game Center Disabled");
    EXPECT_EQ(dialog->GetMessage(), "Sign in with the Game Center application to enable");
    ASSERT_EQ(dialog->GetButtonCount(), 2);
    EXPECT_EQ(dialog->GetButtonTitle(0), "Cancel");
    EXPECT_EQ(dialog->GetButtonTitle(1), "Sign In");
    // Button 1 is "Sign In". Pressing it opens the application through its link.
    dialog->Call(1);
    EXPECT_EQ(Vantle::UrlOpener::GetInstance().GetRecordedUrls(), std::vector<std::string>{"gamecenter://"});
}

TEST_F(GameCenterDashboardTest, NotSignedInLaunchForcesTheSignIn)
{
    m_platform->SetSignedIn(false);
    // The provider learns of the sign-out in this frame; before it, the launch would still see a
    // signed-in player.
    Frames(1);
    Dashboard()->Launch(AsciiString("AchievementScreen"), AsciiString());
    // The handler is set, so the forced sign-in sends the player to the application.
    EXPECT_EQ(Vantle::UrlOpener::GetInstance().GetRecordedUrls(), std::vector<std::string>{"gamecenter:"});
    // Unlike the account screen, this launch leaves the dashboard marked as showing after the link
    // was opened.
    EXPECT_TRUE(Dashboard()->IsShowing());
}

TEST_F(GameCenterDashboardTest, OrientationsFollowTheEngineListeners)
{
    GameCenterProviderDashboardManager& manager = GameCenterProviderDashboardManager::SharedInstance();
    // Each orientation has a bit of its own, so the masks are joined with a bitwise or.
    const u32 all = GameCenterProviderDashboardManager::MaskOf(Vantle::GAMECENTERINTERFACEORIENTATION_PORTRAIT) |
                    GameCenterProviderDashboardManager::MaskOf(Vantle::GAMECENTERINTERFACEORIENTATION_PORTRAIT_UPSIDE_DOWN) |
                    GameCenterProviderDashboardManager::MaskOf(Vantle::GAMECENTERINTERFACEORIENTATION_LANDSCAPE_LEFT) |
                    GameCenterProviderDashboardManager::MaskOf(Vantle::GAMECENTERINTERFACEORIENTATION_LANDSCAPE_RIGHT);
    EXPECT_EQ(manager.SupportedInterfaceOrientations(), all);

    // Kept in a variable because Remove must be given the same delegate as Add.
    const Vantle::AppEvents::OrientationSupportedList::DelegateType refuseAll(
        [](Vantle::Orientation, bool& allowed) { allowed = false; });
    Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Add(refuseAll);
    EXPECT_FALSE(manager.ShouldAutorotateToInterfaceOrientation(Vantle::GAMECENTERINTERFACEORIENTATION_PORTRAIT));
    // With every orientation refused the mask does not become empty: both landscape directions
    // remain.
    EXPECT_EQ(manager.SupportedInterfaceOrientations(),
              GameCenterProviderDashboardManager::MaskOf(Vantle::GAMECENTERINTERFACEORIENTATION_LANDSCAPE_LEFT) |
                  GameCenterProviderDashboardManager::MaskOf(Vantle::GAMECENTERINTERFACEORIENTATION_LANDSCAPE_RIGHT));
    // The list is shared beyond this test, so a listener left in it would refuse orientations in
    // later tests.
    Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Remove(refuseAll);

    // Left stays left and right stays right in the mapping, and the unknown value 0 falls back to
    // portrait.
    const std::pair<i32, Vantle::Orientation> cases[] = {
        {Vantle::GAMECENTERINTERFACEORIENTATION_PORTRAIT, Vantle::ORIENTATION_PORTRAIT},
        {Vantle::GAMECENTERINTERFACEORIENTATION_PORTRAIT_UPSIDE_DOWN, Vantle::ORIENTATION_PORTRAIT_UPSIDE_DOWN},
        {Vantle::GAMECENTERINTERFACEORIENTATION_LANDSCAPE_RIGHT, Vantle::ORIENTATION_LANDSCAPE_RIGHT},
        {Vantle::GAMECENTERINTERFACEORIENTATION_LANDSCAPE_LEFT, Vantle::ORIENTATION_LANDSCAPE_LEFT},
        {0, Vantle::ORIENTATION_PORTRAIT},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(GameCenterProviderDashboardManager::EngineOrientationOf(test.first), test.second) << test.first;
    }
}

} // namespace
