// The named callbacks that load and show screens and fire triggers.
#include "ui/UITestSupport.h"

#include "ui/LoadScreenJob.h"
#include "ui/UIScreenCallbacks.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/widgets/ComponentScreen.h"

#include <string>
#include <vector>

namespace
{

using namespace Vantle;
using UITestSupport::Params;
using UITestSupport::UIFixture;

// All counting triggers of a test share m_fired and m_instigator. A test with several triggers
// therefore checks a running total, and the instigator is that of the latest firing.
class UIScreenCallbacksTest : public UIFixture
{
protected:
    /// A trigger below the caller's screen that counts its firings and remembers its instigator.
    ComponentTrigger* CountingTrigger(Component* parent, char const* id)
    {
        // The listener captures this fixture, so the trigger must not fire after the fixture is
        // gone.
        ComponentTrigger* trigger = MakeUnder<ComponentTrigger>(parent, id);
        trigger->GetListeners().Add(ComponentTrigger::Listeners::DelegateType([this](ComponentTrigger*, Component* by) {
            ++m_fired;
            m_instigator = by;
        }));
        return trigger;
    }
    static void RunUpdate()
    {
        NextFrame();
        Manager().Update(0.016f);
    }

    int m_fired = 0;
    Component* m_instigator = nullptr;
};

TEST_F(UIScreenCallbacksTest, DisplayScreenRefusesAnEmptyNameAndATargetThatIsNoTrigger)
{
    WriteScreen("shop", R"(<screen Id="shop"/>)");
    Component* caller = Make("caller", MakeScreen("home"));
    // A sibling of the caller that exists but is no trigger. "parent.plain" thus finds the wrong
    // type, while "parent.missing" finds nothing, and both must abort.
    Make("plain", caller->GetParent());
    UICallback_DisplayScreen callback;
    EXPECT_EQ(UIMessageResponse::Abort, callback.Call(caller, Params({""})));
    EXPECT_EQ(UIMessageResponse::Abort, callback.Call(caller, Params({"shop", "parent.plain"})));
    EXPECT_EQ(UIMessageResponse::Abort, callback.Call(caller, Params({"shop", "parent.missing"})));
    // Without even a load record for "shop", the refusals came before any loading began.
    EXPECT_EQ(nullptr, Manager().GetLoadedScreenData(AsciiString("shop")));
}

TEST_F(UIScreenCallbacksTest, DisplayScreenShowsTheScreenAndFiresItsTriggerOnceTheTransitionEnds)
{
    WriteScreen("shop", R"(<screen Id="shop"/>)");
    Component* caller = Make("caller", MakeScreen("home"));
    CountingTrigger(caller->GetParent(), "shown");
    UICallback_DisplayScreen callback;
    EXPECT_EQ(UIMessageResponse::Continue, callback.Call(caller, Params({"shop", "parent.shown"})));
    // The screen is already loaded when the callback returns. What is still to come is showing it
    // and running its in-transition.
    ComponentScreen* shop = Manager().GetLoadedScreen(AsciiString("shop"));
    ASSERT_NE(nullptr, shop);
    // The loaded event at the end of the update shows the screen and starts its in-transition,
    // which ends at the next update.
    RunUpdate();
    EXPECT_TRUE(shop->IsEnabled());
    EXPECT_EQ(0, m_fired);
    RunUpdate();
    EXPECT_EQ(1, m_fired);
    // A further update must not fire the trigger again: one request gives one firing.
    RunUpdate();
    EXPECT_EQ(1, m_fired);
    // Once the screen is in, a new request fires its trigger at once.
    EXPECT_EQ(UIMessageResponse::Continue, callback.Call(caller, Params({"shop", "parent.shown"})));
    // No update runs between the request and this check, so the trigger fired inside the call.
    EXPECT_EQ(2, m_fired);
}

TEST_F(UIScreenCallbacksTest, BeginLoadScreenLoadsOnAWorkerWithoutShowingAndFiresItsTriggerOnLoad)
{
    WriteScreen("map", R"(<screen Id="map"/>)");
    Component* caller = Make("caller", MakeScreen("home"));
    CountingTrigger(caller->GetParent(), "loaded");
    UICallback_BeginLoadScreen callback;
    EXPECT_EQ(UIMessageResponse::Continue, callback.Call(caller, Params({"map", "parent.loaded"})));
    // The record exists as soon as the callback returns, with the job that loads the screen. The
    // screen itself is read from it only after the job and an update are done.
    QuoinUI::ScreenXmlData* record = Manager().GetLoadedScreenData(AsciiString("map"));
    ASSERT_NE(nullptr, record);
    ASSERT_TRUE(record->m_job);
    // Waiting for the worker keeps the result independent of its speed. The update after it is
    // still needed for the loaded screen to be taken up and the trigger to fire.
    record->m_job->WaitUntilDone();
    RunUpdate();
    EXPECT_EQ(1, m_fired);
    ASSERT_NE(nullptr, record->m_screen);
    EXPECT_FALSE(record->m_screen->IsEnabled());
}

TEST_F(UIScreenCallbacksTest, TriggersFireWithTheCallerAsInstigator)
{
    Component* screen = MakeScreen("home");
    Component* caller = Make("caller", screen);
    // The two callbacks look in different places. InvokeTrigger follows a path from the caller,
    // while InvokeCodeTrigger takes a bare id and looks under "triggers", then "code", in the
    // caller's screen.
    Component* code = Make("code", Make("triggers", screen));
    CountingTrigger(screen, "direct");
    CountingTrigger(code, "fromCode");
    Make("notATrigger", code);
    UICallback_InvokeTrigger invoke;
    EXPECT_EQ(UIMessageResponse::Continue, invoke.Call(caller, Params({"parent.direct"})));
    EXPECT_EQ(1, m_fired);
    EXPECT_EQ(caller, m_instigator);
    // This path leads back to the caller, which is no trigger. InvokeTrigger fires nothing but
    // lets the script go on, whereas InvokeCodeTrigger aborts in the same situation below.
    EXPECT_EQ(UIMessageResponse::Continue, invoke.Call(caller, Params({"parent.caller"})));
    EXPECT_EQ(1, m_fired);
    UICallback_InvokeCodeTrigger invokeCode;
    EXPECT_EQ(UIMessageResponse::Continue, invokeCode.Call(caller, Params({"fromCode"})));
    EXPECT_EQ(2, m_fired);
    EXPECT_EQ(UIMessageResponse::Abort, invokeCode.Call(caller, Params({"notATrigger"})));
    EXPECT_EQ(UIMessageResponse::Abort, invokeCode.Call(caller, Params({"missing"})));
    // "fromCode" does exist, but this caller was not made under the screen that holds it, so the
    // lookup fails.
    EXPECT_EQ(UIMessageResponse::Abort, invokeCode.Call(Make("loose"), Params({"fromCode"})));
    EXPECT_EQ(2, m_fired);
}

} // namespace
