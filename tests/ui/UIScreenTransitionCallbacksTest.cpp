// The callbacks that hide screens and move from one screen to another: "HideScreen" and
// "TransitionToScreen" on a small fixture of loaded screens.
#include "ui/UITestSupport.h"

#include "gamecore/EntityRegistry.h"
#include "ui/UIScreenTransitionCallbacks.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/widgets/ComponentScreen.h"

#include <string>
#include <vector>

namespace
{

using namespace Vantle;
using UITestSupport::Params;
using UITestSupport::UIFixture;

/// "menu" is loaded and shown with a button and a plain component; "shop" is written but not
/// loaded. Both go out in 0.05 s.
class UIScreenTransitionCallbacksTest : public UIFixture
{
protected:
    // Leaves "menu" loaded, shown and past its in-transition, so a test can start an
    // out-transition at once. A failed ASSERT here also keeps the test body from running.
    void SetUp() override
    {
        UIFixture::SetUp();
        WriteScreen("menu", R"(<screen Id="menu"><property name="transitionOut" value="Zoom"/>)"
                            R"(<property name="transitionOutTime" value="0.05"/>)"
                            R"(<component Id="button" type="Component"/><component Id="plain" type="Component"/></screen>)");
        WriteScreen("shop", R"(<screen Id="shop"/>)");
        m_menu = Manager().DisplayScreen(AsciiString("menu"));
        ASSERT_NE(nullptr, m_menu);
        m_button = m_menu->GetComponent(AsciiString("button"));
        ASSERT_NE(nullptr, m_button);
        // The loaded event, then the end of the in-transition.
        RunUpdate();
        RunUpdate();
        ASSERT_TRUE(m_menu->IsEnabled());
    }

    // Puts the trigger directly under the menu, where the button reaches it as "parent.<id>". The
    // counter is held by reference, so it must live as long as the trigger can fire.
    ComponentTrigger* CountingTrigger(char const* id, int& count)
    {
        ComponentTrigger* trigger = GameCore::Internal::CreateEntity<ComponentTrigger>(ComponentTrigger::GetTypeInfoStatic());
        trigger->SetId(AsciiString(id));
        m_menu->AddChild(trigger, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        trigger->GetListeners().Add(ComponentTrigger::Listeners::DelegateType([&count](ComponentTrigger*, Component*) { ++count; }));
        return trigger;
    }
    static void RunUpdate()
    {
        NextFrame();
        Manager().Update(0.016f);
    }
    // One update is 0.016 s, so the menu's out-transition of 0.05 s needs four of them: 0.048 s
    // after three, 0.064 s after four. The tests that wait for its end mostly run six, or 0.096 s.
    static void RunUpdates(int count)
    {
        for (int i = 0; i < count; ++i)
            RunUpdate();
    }
    // The callback object is a temporary that is gone when the call returns. A removal or trigger
    // still waiting for the transition must therefore be kept elsewhere.
    UIMessageResponse::UIMessageResponse Hide(std::vector<char const*> const& texts)
    {
        return UICallback_HideScreen().Call(m_button, Params(texts));
    }

    ComponentScreen* m_menu = nullptr;
    Component* m_button = nullptr;
};

TEST_F(UIScreenTransitionCallbacksTest, BothCallbacksAreRegisteredWithTheirHelpAndCounts)
{
    UICallback_HideScreen hide;
    UICallback_TransitionToScreen transition;
    // The greatest number of parameters is in the upper 16 bits and the least in the lower ones.
    // HideScreen takes 0 to 3, TransitionToScreen exactly 2, which is 0x20002.
    EXPECT_EQ(3u << 16, hide.NumParams());
    EXPECT_EQ((2u << 16) | 2u, transition.NumParams());
    int count = 0;
    AsciiString const* types = transition.ParamTypes(count);
    ASSERT_EQ(2, count);
    EXPECT_STREQ("Screen", types[0]._GetPtr());
    // A find result of 0 means that the help begins with this text; what follows it is not
    // checked.
    EXPECT_EQ(0u, std::string(hide.GetDescription()._GetPtr()).find("@Function: HideScreen(ComponentScreen targetScreen=this"));
    EXPECT_EQ(0u, std::string(transition.GetDescription()._GetPtr()).find("@Function: TransitionToScreen(string sourceScreen"));
    // One parameter is too few: nothing happens.
    EXPECT_EQ(UIMessageResponse::Continue, transition.Call(m_button, Params({"this"})));
    EXPECT_FALSE(m_menu->IsTransitioningOut());
}

TEST_F(UIScreenTransitionCallbacksTest, HideScreenWithoutParametersHidesTheCallersScreenAndKeepsIt)
{
    EXPECT_EQ(UIMessageResponse::Continue, Hide({}));
    EXPECT_TRUE(m_menu->IsTransitioningOut());
    RunUpdates(6);
    EXPECT_FALSE(m_menu->IsEnabled());
    // Without the remove flag the screen is hidden but stays loaded, as the very same object.
    EXPECT_EQ(m_menu, Manager().GetLoadedScreen(AsciiString("menu")));
}

TEST_F(UIScreenTransitionCallbacksTest, TheRemoveFlagReadsTrueOrOneInAnyCase)
{
    // A name for the screen, the text of the remove flag, and whether the menu should be gone
    // afterwards.
    struct Case
    {
        char const* screenName;
        char const* remove;
        bool removed;
    };
    // The names vary along with the flags: "PARENTSCREEN", "This", an empty name and the id "menu"
    // all lead to the caller's screen. A text such as "yes" counts as false.
    Case const cases[] = {{"PARENTSCREEN", "TRUE", true}, {"This", "1", true}, {"", "yes", false}, {"menu", "0", false}};
    for (Case const& c : cases)
    {
        // The round before may have removed the menu, in which case this loads a new tree. The
        // button is looked up again because the old one went with the old tree.
        ComponentScreen* menu = Manager().DisplayScreen(AsciiString("menu"));
        ASSERT_NE(nullptr, menu) << c.remove;
        m_button = menu->GetComponent(AsciiString("button"));
        // Two updates, as in SetUp: one for the loaded event and one to end the in-transition.
        RunUpdates(2);
        EXPECT_EQ(UIMessageResponse::Continue, Hide({c.screenName, c.remove})) << c.remove;
        RunUpdates(6);
        EXPECT_EQ(c.removed, Manager().GetLoadedScreen(AsciiString("menu")) == nullptr) << c.remove;
    }
}

TEST_F(UIScreenTransitionCallbacksTest, HideScreenRefusesWhatItCannotHide)
{
    // A screen without a load record stops the script; a missing screen does not.
    Component* bare = MakeScreen("bare");
    EXPECT_EQ(UIMessageResponse::Abort, Hide({"bare"}));
    EXPECT_EQ(UIMessageResponse::Continue, Hide({"nonesuch"}));
    // A path to a component that is not a screen is treated like a missing screen: nothing is
    // hidden and the script goes on.
    EXPECT_EQ(UIMessageResponse::Continue, Hide({"menu.plain"}));
    EXPECT_FALSE(static_cast<ComponentScreen*>(bare)->IsTransitioningOut());
    // A finished-trigger that is a plain component, or nothing, stops it and keeps the screen.
    EXPECT_EQ(UIMessageResponse::Abort, Hide({"this", "false", "parent.plain"}));
    EXPECT_EQ(UIMessageResponse::Abort, Hide({"this", "false", "parent.missing"}));
    EXPECT_FALSE(m_menu->IsTransitioningOut());
    // Four updates make 0.064 s, longer than the out-transition, so one started by mistake would
    // have finished and left the menu disabled.
    RunUpdates(4);
    EXPECT_TRUE(m_menu->IsEnabled());
}

TEST_F(UIScreenTransitionCallbacksTest, EachTriggerFiresOnceWhenTheScreenIsOut)
{
    int first = 0;
    int second = 0;
    CountingTrigger("first", first);
    CountingTrigger("second", second);
    EXPECT_EQ(UIMessageResponse::Continue, Hide({"this", "false", "parent.first"}));
    // The menu is already going out when this second request comes. Its trigger joins the first
    // one instead of replacing it, and both fire at the end of the same transition.
    EXPECT_EQ(UIMessageResponse::Continue, Hide({"this", "false", "parent.second"}));
    RunUpdate();
    // After one update 0.016 s of the 0.05 s have passed, so nothing may have fired yet.
    EXPECT_EQ(0, first);
    RunUpdates(5);
    EXPECT_EQ(1, first);
    EXPECT_EQ(1, second);
    // A later out-transition fires neither.
    Manager().DisplayScreen(AsciiString("menu"));
    RunUpdates(2);
    // Started directly on the screen and not through the callback, so a trigger left over from the
    // earlier requests would show up as a count of 2.
    m_menu->TransitionOut(false);
    RunUpdates(6);
    EXPECT_FALSE(m_menu->IsEnabled());
    EXPECT_EQ(1, first);
    EXPECT_EQ(1, second);
}

TEST_F(UIScreenTransitionCallbacksTest, ATriggerOrScreenDeletedBeforeTheScreenIsOutIsLeftAlone)
{
    int fired = 0;
    ComponentTrigger* trigger = CountingTrigger("done", fired);
    EXPECT_EQ(UIMessageResponse::Continue, Hide({"this", "true", "parent.done"}));
    Component* doomed = trigger;
    Manager().DeleteComponent(doomed);
    // Flushing deletes the trigger for good while the menu is still going out. The removal that
    // was asked for must go ahead without it.
    GameCore::Internal::FlushEntityDeleteQueue();
    RunUpdates(6);
    EXPECT_EQ(0, fired);
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("menu")));

    // A screen removed while it goes out takes its pending removal and trigger with it.
    m_menu = Manager().DisplayScreen(AsciiString("menu"));
    ASSERT_NE(nullptr, m_menu);
    // The menu was removed above, so both the screen and the button have to be taken from the
    // newly loaded tree.
    m_button = m_menu->GetComponent(AsciiString("button"));
    RunUpdates(2);
    CountingTrigger("done", fired);
    EXPECT_EQ(UIMessageResponse::Continue, Hide({"this", "true", "parent.done"}));
    // Removes the menu with its transition still running. The updates that follow must not act on
    // the deleted screen or fire its trigger.
    EXPECT_TRUE(Manager().RemoveActiveScreen(AsciiString("menu")));
    RunUpdates(6);
    EXPECT_EQ(0, fired);
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("menu")));
}

TEST_F(UIScreenTransitionCallbacksTest, TransitionToScreenShowsTheTargetOnceTheSourceIsOut)
{
    UICallback_TransitionToScreen callback;
    EXPECT_EQ(UIMessageResponse::Continue, callback.Call(m_button, Params({"THIS", "shop"})));
    EXPECT_TRUE(m_menu->IsTransitioningOut());
    // The target is not even loaded while the source is going out; loading waits for the end of
    // the transition.
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("shop")));
    RunUpdates(6);
    ComponentScreen* shop = Manager().GetLoadedScreen(AsciiString("shop"));
    ASSERT_NE(nullptr, shop);
    EXPECT_TRUE(shop->IsEnabled());
    // The source is out but stays loaded.
    EXPECT_FALSE(m_menu->IsEnabled());
    EXPECT_EQ(m_menu, Manager().GetLoadedScreen(AsciiString("menu")));

    // Back again: the loaded target is only enabled, not loaded a second time.
    Component* shopCaller = Make("caller", shop);
    // The caller now sits in the shop, and the source is given by its id instead of "THIS".
    EXPECT_EQ(UIMessageResponse::Continue, callback.Call(shopCaller, Params({"shop", "menu"})));
    RunUpdates(3);
    EXPECT_TRUE(m_menu->IsEnabled());
    // The same pointer as before shows that the menu was shown again and not rebuilt.
    EXPECT_EQ(m_menu, Manager().GetLoadedScreen(AsciiString("menu")));
}

TEST_F(UIScreenTransitionCallbacksTest, TransitionToScreenFromAnUnknownSourceDoesNothing)
{
    UICallback_TransitionToScreen callback;
    EXPECT_EQ(UIMessageResponse::Continue, callback.Call(m_button, Params({"nonesuch", "shop"})));
    // The source path finds a component that is not a screen, which counts as no source at all.
    EXPECT_EQ(UIMessageResponse::Continue, callback.Call(m_button, Params({"menu.plain", "shop"})));
    // Three parameters are more than the two allowed, so nothing happens although both screen
    // names are valid.
    EXPECT_EQ(UIMessageResponse::Continue, callback.Call(m_button, Params({"menu", "shop", "extra"})));
    RunUpdates(4);
    EXPECT_TRUE(m_menu->IsEnabled());
    // No load record for "shop" means that none of the three calls asked for the target.
    EXPECT_EQ(nullptr, Manager().GetLoadedScreenData(AsciiString("shop")));
}

} // namespace
