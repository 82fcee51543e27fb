// The UI manager's screens: load records, synchronous and asynchronous loads of binary screen
// files, the loaded event, game-side handles, internal screens, modal dialogs and removal.
#include "ui/UITestSupport.h"

#include "gamecore/EntityRegistry.h"
#include "ui/LoadScreenJob.h"
#include "ui/UIScreen.h"
#include "ui/callbacks/UICallback.h"
#include "ui/widgets/ComponentScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

/// Counts how often the manager updates it.
class ScreenUpdateCounter : public Component
{
public:
    // Calls the base first, so the component's own update work still happens and the counter only
    // observes it.
    void Update(float seconds) override
    {
        Component::Update(seconds);
        ++m_updates;
    }
    int m_updates = 0;
};

/// A named callback that does nothing.
class ScreenNamedCallback : public UITestSupport::PlainCallback
{
public:
    explicit ScreenNamedCallback(char const* name) : PlainCallback(name, 0xFFFF0000u) {}
};

/// Records its binding changes.
class ScreenRecordingHandle : public QuoinUI::UIScreen
{
public:
    // Building the handle is enough to make it wait for the screen of that name. The counters show
    // how often it was bound and unbound.
    explicit ScreenRecordingHandle(char const* name) : UIScreen(AsciiString(name), nullptr) {}
    void OnScreenPtrBound() override { ++m_bound; }
    void OnScreenPtrUnbound() override { ++m_unbound; }
    int m_bound = 0;
    int m_unbound = 0;
};

class UserInterfaceManagerScreensTest : public UIFixture
{
protected:
    // One new frame and one scene update. Events that the manager holds back until the end of an
    // update have run when this returns.
    static void RunUpdate()
    {
        NextFrame();
        Manager().Update(0.016f);
    }
    // Walks the root's children from first to last, so the result is the order in which the
    // screens stand, by id.
    static std::vector<std::string> ScreenOrder()
    {
        std::vector<std::string> ids;
        for (Component* child = Manager().GetRootComponent()->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            ids.push_back(child->GetId()._GetPtr());
        return ids;
    }
};

// Compares the two ways a loaded delegate is called. After a first load it waits for the next
// update; on a record that is already loaded it runs inside the call, and the update after that
// must not run it again. Letter case does not matter, so "menu", "MENU" and "Menu" share one
// record and one screen.
TEST_F(UserInterfaceManagerScreensTest, ASecondLoadFindsTheRecordAndCallsItsDelegateAtOnce)
{
    WriteScreen("menu", R"(<screen Id="menu"/>)");
    int loaded = 0;
    QuoinUI::ScreenXmlData::Listener onLoaded([&](QuoinUI::ScreenXmlData&) { ++loaded; });
    QuoinUI::ScreenXmlData* record = Manager().BeginLoadScreen(AsciiString("menu"), false, false, onLoaded);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(QuoinUI::ScreenXmlData::STATE_LOADED, record->m_state);
    // The loaded event waits for the end of an update, also after a synchronous load.
    EXPECT_EQ(0, loaded);
    RunUpdate();
    EXPECT_EQ(1, loaded);
    EXPECT_EQ(record, Manager().BeginLoadScreen(AsciiString("MENU"), false, false, onLoaded));
    EXPECT_EQ(2, loaded);
    RunUpdate();
    EXPECT_EQ(2, loaded);
    EXPECT_EQ(1u, ScreenOrder().size());
    EXPECT_EQ(record->m_screen, Manager().LoadScreen(AsciiString("Menu")));
}

// The screen exists as soon as the load returns, but it stays disabled until the loaded event at
// the end of the update enables it.
TEST_F(UserInterfaceManagerScreensTest, EnableOnLoadAppliesWhenTheLoadedEventRuns)
{
    WriteScreen("later", R"(<screen Id="later"/>)");
    QuoinUI::ScreenXmlData* record = Manager().BeginLoadScreen(AsciiString("later"), true);
    ASSERT_NE(nullptr, record);
    ASSERT_NE(nullptr, record->m_screen);
    EXPECT_FALSE(record->m_screen->IsEnabled());
    RunUpdate();
    EXPECT_TRUE(record->m_screen->IsEnabled());
    EXPECT_TRUE(record->m_screen->GetFinishedLoading());
}

// A failed load keeps its record in the failed state. The next request tries the file again and
// turns that same record to loaded, so pointers to it stay good.
TEST_F(UserInterfaceManagerScreensTest, AMissingFileFailsAndALaterRequestReadsItAgain)
{
    EXPECT_EQ(nullptr, Manager().LoadScreen(AsciiString("absent")));
    QuoinUI::ScreenXmlData* record = Manager().GetLoadedScreenData(AsciiString("absent"));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(QuoinUI::ScreenXmlData::STATE_FAILED, record->m_state);
    EXPECT_FALSE(Manager().CheckScreensFileExists(AsciiString("absent")));
    WriteScreen("absent", R"(<screen Id="absent"/>)");
    EXPECT_TRUE(Manager().CheckScreensFileExists(AsciiString("absent")));
    EXPECT_NE(nullptr, Manager().LoadScreen(AsciiString("absent")));
    EXPECT_EQ(QuoinUI::ScreenXmlData::STATE_LOADED, record->m_state);
}

TEST_F(UserInterfaceManagerScreensTest, ScreensStandInPriorityOrderAndTakeTheirRecordsName)
{
    // The priorities are 5, 0 and 5 in load order. The lowest stands first and equal ones keep
    // their load order, giving zero, first, second. The third file calls its screen "renamed", yet
    // the record's name replaces that id.
    WriteScreen("first", R"(<screen Id="first"><property name="screenPriority" value="5"/></screen>)");
    WriteScreen("zero", R"(<screen Id="zero"><property name="screenPriority" value="0"/></screen>)");
    WriteScreen("second", R"(<screen Id="renamed"><property name="screenPriority" value="5"/></screen>)");
    for (char const* name : {"first", "zero", "second"})
        ASSERT_NE(nullptr, Manager().LoadScreen(AsciiString(name))) << name;
    EXPECT_EQ((std::vector<std::string>{"zero", "first", "second"}), ScreenOrder());
}

// The two resolved paths differ by the project's root folder, which only the cart path carries.
// Names with a slash, empty names and names of spaces alone yield no record at all.
TEST_F(UserInterfaceManagerScreensTest, TheScreenFileIsReadFromTheProjectsScreensFolderOnly)
{
    WriteScreen("menu", R"(<screen Id="menu"/>)");
    EXPECT_STREQ("screens/menu.uiscreen", UserInterfaceManager::ResolveScreenFileName(AsciiString("menu"))._GetPtr());
    EXPECT_STREQ("ui/screens/menu.uiscreen", Manager().ResolveScreenCartPath(AsciiString("menu"))._GetPtr());
    for (char const* name : {"../ui/screens/menu", "/menu", "sub/menu", "", "  "})
        EXPECT_EQ(nullptr, Manager().BeginLoadScreen(AsciiString(name), true)) << name;
}

// The worker builds the screen and its child, but the listener runs only in the update on the main
// thread, so the counters need no lock.
TEST_F(UserInterfaceManagerScreensTest, AnAsynchronousLoadCreatesTheScreenOnAWorkerAndReportsOnTheMainThread)
{
    WriteScreen("async", R"(<screen Id="async"><component type="Component" Id="child"/></screen>)");
    int loaded = 0;
    ComponentScreen* seen = nullptr;
    QuoinUI::ScreenXmlData::Listener onLoaded([&](QuoinUI::ScreenXmlData& record) {
        ++loaded;
        seen = record.m_screen;
    });
    QuoinUI::ScreenXmlData* record = nullptr;
    {
        // The worker puts the screen in place under this lock: held, the load cannot finish
        // before the second request, however fast the worker is.
        ScopedCriticalSection lock(Manager().GetUpdateSceneCriticalSection());
        // Asks for the screen to be enabled. The second request below asks for the opposite while
        // the load runs and does not change that, as the final check on the enabled screen shows.
        record = Manager().BeginLoadScreen(AsciiString("async"), true, true, onLoaded);
        ASSERT_NE(nullptr, record);
        ASSERT_TRUE(record->m_job);
        // A second request while the first runs returns the same record and drops its delegate.
        EXPECT_EQ(record, Manager().BeginLoadScreen(AsciiString("async"), false, true, onLoaded));
    }
    // This wait has to stay outside the scope above: the worker needs that lock to finish, so
    // waiting while holding it would never end.
    record->m_job->WaitUntilDone();
    EXPECT_EQ(QuoinUI::ScreenXmlData::STATE_LOADED, record->m_state);
    // The record is already loaded, but its event still waits for an update.
    EXPECT_EQ(0, loaded);
    RunUpdate();
    EXPECT_EQ(1, loaded);
    ASSERT_NE(nullptr, seen);
    EXPECT_TRUE(seen->IsEnabled());
    EXPECT_NE(nullptr, seen->GetComponent(AsciiString("child")));
}

// Takes a game-side handle through a full cycle. It listens for its screen, binds as the screen
// loads, and after the removal listens for a load once more, so one handle can serve several loads
// of the same screen.
TEST_F(UserInterfaceManagerScreensTest, AHandleBindsWhenItsScreenLoadsAndUnbindsWhenItIsRemoved)
{
    WriteScreen("hud", R"(<screen Id="hud"/>)");
    ScreenRecordingHandle handle("hud");
    EXPECT_TRUE(handle.IsListeningForLoad());
    EXPECT_FALSE(handle.IsEnabled());
    ScreenNamedCallback* callback = new ScreenNamedCallback("OnHudTap");
    handle.GetCallbacks().AddUICallback(AsciiString("OnHudTap"), callback, true);
    ComponentScreen* screen = Manager().DisplayScreen(AsciiString("hud"));
    ASSERT_NE(nullptr, screen);
    // Bound without any update in between, so the game can use the handle as soon as DisplayScreen
    // returns.
    EXPECT_EQ(screen, handle.GetScreenPtr());
    EXPECT_EQ(1, handle.m_bound);
    EXPECT_TRUE(handle.IsEnabled());
    EXPECT_TRUE(handle.IsListeningForRemoval());
    EXPECT_EQ(&handle, screen->GetScreenInterfacePtr());
    // The callback was added to the handle, and the screen finds it through its link back to that
    // handle.
    EXPECT_EQ(callback, screen->FindMemberCallback(AsciiString("OnHudTap")));
    EXPECT_TRUE(Manager().RemoveActiveScreen(AsciiString("hud")));
    EXPECT_EQ(nullptr, handle.GetScreenPtr());
    EXPECT_EQ(1, handle.m_unbound);
    EXPECT_TRUE(handle.IsListeningForLoad());
    // The handle still owns its callback: the screen's deletion left it alone.
    EXPECT_EQ(nullptr, callback->GetOwner());
}

// With no file for this name, the manager makes an empty screen itself. Showing it again returns
// the same screen, while an ordinary load request for the name is refused.
TEST_F(UserInterfaceManagerScreensTest, AnInternalScreenWithoutAFileIsMadeEmptyAndNeverLoaded)
{
    ComponentScreen* screen = Manager().DisplayInternalScreen(AsciiString("uidebugger"));
    ASSERT_NE(nullptr, screen);
    EXPECT_TRUE(screen->IsEnabled());
    EXPECT_STREQ("uidebugger", screen->GetId()._GetPtr());
    EXPECT_EQ(screen, Manager().DisplayInternalScreen(AsciiString("uidebugger")));
    EXPECT_EQ(nullptr, Manager().BeginLoadScreen(AsciiString("uidebugger"), true));
    EXPECT_EQ(QuoinUI::ScreenXmlData::STATE_INTERNAL, Manager().GetLoadedScreenData(AsciiString("uidebugger"))->m_state);
}

TEST_F(UserInterfaceManagerScreensTest, TheDebuggerSwitchShowsAndRemovesItsScreenAtTheNextUpdate)
{
    // The switch is a static flag that outlives the test, and the manager acts on it in Update,
    // not when it is set. Clearing it again both tests the removal and restores the starting
    // state.
    UserInterfaceManager::UIDebug::s_enabled = true;
    RunUpdate();
    ComponentScreen* screen = Manager().GetLoadedScreen(AsciiString("uidebugger"));
    ASSERT_NE(nullptr, screen);
    EXPECT_TRUE(screen->IsEnabled());
    UserInterfaceManager::UIDebug::s_enabled = false;
    RunUpdate();
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("uidebugger")));
}

// Removing a screen from inside one of its own events would delete it while the update is still
// using it. The request is therefore put off and returns false, and the end of the same update
// carries it out.
TEST_F(UserInterfaceManagerScreensTest, ARemovalAskedForByAScreenEventWaitsForTheUpdatesEnd)
{
    WriteScreen("popup", R"(<screen Id="popup"/>)");
    ComponentScreen* screen = Manager().DisplayScreen(AsciiString("popup"));
    ASSERT_NE(nullptr, screen);
    // Starts as true so that the false expected later also proves that the listener ran.
    bool removedAtOnce = true;
    screen->GetOnScreenTransitionInCompleteEvent().AddListener(UIEvent<>::Listener(
        [&](Component*) { removedAtOnce = Manager().RemoveActiveScreen(AsciiString("popup")); }));
    // A weak pointer turns null when its entity is destroyed, so it can be asked about the screen
    // after the deletion, unlike the plain pointer.
    GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> watch(screen);
    // The in-transition completes during the scene update; the update's end removes the screen.
    RunUpdate();
    EXPECT_FALSE(removedAtOnce);
    EXPECT_EQ(nullptr, watch.Get());
    EXPECT_EQ(nullptr, Manager().GetLoadedScreenData(AsciiString("popup")));
}

// The transition state is 1 while the screen is coming in and 0 once it is done. A delegate handed
// over during the transition waits for it to finish; one handed over afterwards runs inside the
// call.
TEST_F(UserInterfaceManagerScreensTest, TheTransitionInDelegateWaitsForTheRunningTransition)
{
    WriteScreen("intro", R"(<screen Id="intro"/>)");
    int transitions = 0;
    QuoinUI::ScreenXmlData::Listener onTransitionIn([&](QuoinUI::ScreenXmlData&) { ++transitions; });
    ComponentScreen* screen = Manager().DisplayScreen(AsciiString("intro"));
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(1, screen->GetTransitionState());
    Manager().BeginLoadScreen(AsciiString("intro"), true, false, QuoinUI::ScreenXmlData::Listener(), onTransitionIn);
    EXPECT_EQ(0, transitions);
    RunUpdate();
    EXPECT_EQ(0, screen->GetTransitionState());
    EXPECT_EQ(1, transitions);
    Manager().BeginLoadScreen(AsciiString("intro"), true, false, QuoinUI::ScreenXmlData::Listener(), onTransitionIn);
    EXPECT_EQ(2, transitions);
}

// Puts one counting component in each screen. While the dialog is enabled only its own counter
// moves; once it is disabled, the counter behind starts at the next update.
TEST_F(UserInterfaceManagerScreensTest, TheLastEnabledDialogIsModalAndUpdatesAlone)
{
    WriteScreen("game", R"(<screen Id="game"/>)");
    WriteScreen("ask", R"(<component type="ComponentScreenDialog" Id="ask"/>)");
    ComponentScreen* game = Manager().DisplayScreen(AsciiString("game"));
    ComponentScreen* ask = Manager().DisplayScreen(AsciiString("ask"));
    ASSERT_NE(nullptr, game);
    ASSERT_NE(nullptr, ask);
    ScreenUpdateCounter* behind = GameCore::Internal::CreateEntity<ScreenUpdateCounter>(Component::GetTypeInfoStatic());
    behind->SetId(AsciiString("behind"));
    game->AddChild(behind, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    ScreenUpdateCounter* front = GameCore::Internal::CreateEntity<ScreenUpdateCounter>(Component::GetTypeInfoStatic());
    front->SetId(AsciiString("front"));
    ask->AddChild(front, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    RunUpdate();
    EXPECT_EQ(ask, Manager().GetModalDialog());
    // The ordinary screen is still enabled here; the modal dialog alone holds back its update.
    EXPECT_EQ(0, behind->m_updates);
    EXPECT_EQ(1, front->m_updates);
    // A screen behind the dialog still counts as drawn this frame.
    EXPECT_EQ(Manager().GetLastUpdatedFrame(), behind->GetLastUpdatedFrame());
    ask->SetEnabled(false);
    RunUpdate();
    EXPECT_EQ(nullptr, Manager().GetModalDialog());
    // One, not two: the update that was skipped while the dialog was up is not made up for later.
    EXPECT_EQ(1, behind->m_updates);
}

} // namespace
