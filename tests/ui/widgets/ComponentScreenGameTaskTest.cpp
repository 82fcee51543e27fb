// A screen tells the game task it is bound to when it joins and when it leaves, also through a
// game-side handle and when the screen goes.
#include "ui/UITestSupport.h"

#include "gamecore/IGameTask.h"
#include "ui/UIScreen.h"
#include "ui/widgets/ComponentScreen.h"

#include <string>
#include <vector>

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

/// Records the screens that join and leave it.
class RecordingGameTask : public GameCore::IGameTask
{
public:
    // The name ends every entry this task records, which tells two tasks apart in the shared list.
    explicit RecordingGameTask(char const* name) : m_name(name) {}
    void OnScreenAdded(GameCore::GameCoreEntity* screen) override { Record("joins", screen); }
    void OnScreenRemoved(GameCore::GameCoreEntity* screen) override { Record("leaves", screen); }

    void Record(char const* what, GameCore::GameCoreEntity* screen)
    {
        // Entries read like "hud joins play": screen id, what happened, task name. The id is read
        // during the callback, so a screen must still have it when its task is told that it
        // leaves.
        s_events.push_back(std::string(screen->GetId()._GetPtr()) + " " + what + " " + m_name);
    }

    // Shared by all recorders, so that one list shows the order of events across two tasks. It
    // outlives a test, which is why SetUp clears it.
    static std::vector<std::string> s_events;
    std::string m_name;
};

std::vector<std::string> RecordingGameTask::s_events;

class ComponentScreenGameTaskTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        RecordingGameTask::s_events.clear();
    }
};

TEST_F(ComponentScreenGameTaskTest, TheBoundTaskHearsTheScreenJoinAndLeave)
{
    RecordingGameTask play("play");
    RecordingGameTask menu("menu");
    ComponentScreen* screen = static_cast<ComponentScreen*>(MakeScreen("hud"));
    screen->SetIGameTask(&play);
    // Binding the same task again must record nothing: the expected list has a single join for
    // play, then the leave that binding menu causes.
    screen->SetIGameTask(&play);
    screen->SetIGameTask(&menu);
    EXPECT_EQ(&menu, screen->GetIGameTask());
    Component* doomed = screen;
    // The deletion alone has to produce the last entry, "hud leaves menu". Both tasks are locals
    // that are still alive at this point.
    Manager().DeleteComponent(doomed);
    EXPECT_EQ((std::vector<std::string>{"hud joins play", "hud leaves play", "hud joins menu", "hud leaves menu"}),
              RecordingGameTask::s_events);
}

TEST_F(ComponentScreenGameTaskTest, AHandleGivesItsScreenItsTaskWhenItBinds)
{
    WriteScreen("shop", R"(<screen Id="shop"/>)");
    RecordingGameTask store("store");
    // The handle is made before the screen is loaded, so its task has to wait; the join is
    // recorded once LoadScreen has run.
    QuoinUI::UIScreen handle(AsciiString("shop"), &store);
    EXPECT_TRUE(RecordingGameTask::s_events.empty());
    ComponentScreen* screen = Manager().LoadScreen(AsciiString("shop"));
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(screen, handle.GetScreenPtr());
    EXPECT_EQ(&store, screen->GetIGameTask());
    EXPECT_TRUE(Manager().RemoveActiveScreen(AsciiString("shop")));
    EXPECT_EQ((std::vector<std::string>{"shop joins store", "shop leaves store"}), RecordingGameTask::s_events);
}

} // namespace
