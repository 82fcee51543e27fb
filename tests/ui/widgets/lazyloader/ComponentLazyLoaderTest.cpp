// The lazy loader: streaming a screen's components in while visible, moving or copying them, the
// out-animation and emptying when hidden, failed loads, the finished trigger, and the script
// callback that points a loader at a screen.
#include "ui/UITestSupport.h"

#include "ui/LoadScreenJob.h"
#include "ui/ScreenXmlData.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/datasource/ComponentDataSource.h"
#include "ui/widgets/lazyloader/ComponentLazyLoader.h"
#include "ui/widgets/lazyloader/LazyLoaderCallbacks.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::Params;
using UITestSupport::UIFixture;

namespace
{

// Follows a lazy loader from the moment it is given a screen name until its content is in place,
// or until it is emptied again. SetUp puts a loader, a button and a trigger under one host, and
// listeners write what happens into m_events, so a test can compare both the events and their
// order. The loader moves on by one state at a time as Step updates the manager, and Step also
// waits for background loads so that the number of steps does not depend on the worker's speed.
// Loops over Step are bounded, so a stuck loader fails a check instead of hanging the test.
char const kContentScreen[] = R"(<screen Id="shop"><component type="Component" Id="title"/><component type="Component" Id="list"/></screen>)";

class ComponentLazyLoaderTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        WriteScreen("shop", kContentScreen);
        m_host = MakeScreen("host");
        m_button = Make("button", m_host);
        m_loader = MakeUnder<ComponentLazyLoader>(m_host, "loader");
        m_loader->FinishLoading(true);
        m_trigger = MakeUnder<ComponentTrigger>(m_host, "done");
        // Records the component the trigger was fired by, which lets the tests check that the
        // button passed to SetScreenName is handed on.
        m_trigger->GetListeners().Add(ComponentTrigger::Listeners::DelegateType([this](ComponentTrigger*, Component* by) {
            m_events.push_back(std::string("trigger by ") + (by != nullptr ? by->GetId()._GetPtr() : "none"));
        }));
        m_loader->GetLoadingStartedEvent().AddListener([this](Component*, ComponentLazyLoader*) { m_events.push_back("started"); });
        m_loader->GetLoadingFailedEvent().AddListener([this](Component*, ComponentLazyLoader*) { m_events.push_back("failed"); });
        m_loader->GetLoadingFinishedEvent().AddListener([this](Component*, ComponentLazyLoader*) { m_events.push_back("finished"); });
    }

    /// One manager update, which updates the loader in its screen; then any background load the
    /// loader started is waited for, to be taken over in the next step.
    void Step(float seconds = 0.1f)
    {
        NextFrame();
        Manager().Update(seconds);
        // The names the tests give to a loader. A record or its job may be missing, for instance
        // before the load starts or after the screen was removed, hence both checks.
        for (char const* name : {"shop", "absent", "stock"})
        {
            QuoinUI::ScreenXmlData* record = Manager().GetLoadedScreenData(AsciiString(name));
            if (record != nullptr && record->m_job)
                record->m_job->WaitUntilDone();
        }
    }

    // The ids of the loader's direct children in order, which shows both what arrived and whether
    // the screen's order was kept.
    std::vector<std::string> ContentIds() const
    {
        std::vector<std::string> ids;
        for (Component* child = m_loader->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            ids.push_back(child->GetId()._GetPtr());
        return ids;
    }

    Component* m_host = nullptr;
    Component* m_button = nullptr;
    ComponentLazyLoader* m_loader = nullptr;
    ComponentTrigger* m_trigger = nullptr;
    std::vector<std::string> m_events;
};

TEST_F(ComponentLazyLoaderTest, AScreenNobodyLoadedIsMovedInAndRemoved)
{
    // The trigger path starts at the loader: parent is the host, and done is the trigger under it.
    m_loader->SetScreenName(AsciiString("shop"), m_button, AsciiString("parent.done"));
    for (int i = 0; i < 4 && m_loader->GetState() != ComponentLazyLoader::STATE_LOADED; ++i)
        Step();
    EXPECT_EQ(ComponentLazyLoader::STATE_LOADED, m_loader->GetState());
    EXPECT_EQ((std::vector<std::string>{"title", "list"}), ContentIds());
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("shop"))) << "the emptied screen is removed";
    // The trigger fires after the finished event, so by then the content is in place for whoever
    // listens.
    EXPECT_EQ((std::vector<std::string>{"started", "finished", "trigger by button"}), m_events);
    Step();
    EXPECT_EQ(3u, m_events.size()) << "the trigger fires once";
}

TEST_F(ComponentLazyLoaderTest, AScreenShownElsewhereIsCopiedAndKept)
{
    // Displayed before the loader asks for it, so the screen is in use elsewhere and its
    // components may not be taken away.
    ComponentScreen* shown = Manager().DisplayScreen(AsciiString("shop"));
    ASSERT_NE(nullptr, shown);
    NextFrame();
    Manager().Update(0.0f);
    m_loader->SetScreenName(AsciiString("shop"), nullptr, AsciiString());
    for (int i = 0; i < 4 && m_loader->GetState() != ComponentLazyLoader::STATE_LOADED; ++i)
        Step();
    EXPECT_EQ((std::vector<std::string>{"title", "list"}), ContentIds());
    EXPECT_EQ(shown, Manager().GetLoadedScreen(AsciiString("shop")));
    EXPECT_NE(nullptr, shown->GetChild("title")) << "the shown screen keeps its own components";
    // The ids match on both sides, so only the pointers tell a copy from a moved component.
    EXPECT_NE(shown->GetChild("title"), m_loader->GetFirstChild());
}

TEST_F(ComponentLazyLoaderTest, TheShownScreenFiresANewTriggerAtOnceAndHidingEmptiesTheLoader)
{
    m_loader->SetScreenName(AsciiString("shop"), nullptr, AsciiString());
    for (int i = 0; i < 4 && m_loader->GetState() != ComponentLazyLoader::STATE_LOADED; ++i)
        Step();
    ASSERT_EQ(ComponentLazyLoader::STATE_LOADED, m_loader->GetState());
    // Forgets the events of the first load, so that what follows is down to the second call alone.
    m_events.clear();
    // The name differs only in case and counts as the same screen. The trigger is checked before
    // any Step, so it has to fire inside this call.
    m_loader->SetScreenName(AsciiString("SHOP"), m_button, AsciiString("parent.done"));
    EXPECT_EQ((std::vector<std::string>{"trigger by button"}), m_events);
    Step();
    EXPECT_EQ(ComponentLazyLoader::STATE_LOADED, m_loader->GetState()) << "no reload";

    // Hiding passes through one state per update: transitioning out, unloading, unloaded. The
    // content has to be gone by the last.
    m_loader->SetVisible(false);
    Step();
    EXPECT_EQ(ComponentLazyLoader::STATE_TRANSITIONING_OUT, m_loader->GetState());
    EXPECT_EQ(2u, ContentIds().size()) << "the content stays while the out-animation runs";
    Step();
    EXPECT_EQ(ComponentLazyLoader::STATE_UNLOADING, m_loader->GetState());
    Step();
    EXPECT_EQ(ComponentLazyLoader::STATE_UNLOADED, m_loader->GetState());
    EXPECT_TRUE(ContentIds().empty());
}

TEST_F(ComponentLazyLoaderTest, AScreenThatCannotLoadFailsOnceAndHidesTheLoader)
{
    m_loader->SetScreenName(AsciiString("absent"), nullptr, AsciiString());
    // More steps than the failure needs, so a second attempt would show up as extra events.
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_EQ((std::vector<std::string>{"started", "failed"}), m_events);
    EXPECT_EQ(ComponentLazyLoader::STATE_UNLOADED, m_loader->GetState());
    // Hiding after a failure keeps the loader from asking for the same screen on every update.
    EXPECT_FALSE(m_loader->IsVisible());
}

TEST_F(ComponentLazyLoaderTest, DataSourcesStayWithTheirScreenWhetherMovedOrCopied)
{
    WriteScreen("stock", R"(<screen Id="stock"><component type="ComponentDataSource" Id="prices"/>)"
                         R"(<component type="Component" Id="title"/></screen>)");
    // The first round has the screen loaded for the loader alone, the second has it displayed
    // already, so both the moving and the copying path are taken.
    for (bool shownElsewhere : {false, true})
    {
        ComponentScreen* shown = shownElsewhere ? Manager().DisplayScreen(AsciiString("stock")) : nullptr;
        m_loader->SetScreenName(AsciiString("stock"), nullptr, AsciiString());
        for (int i = 0; i < 4 && m_loader->GetState() != ComponentLazyLoader::STATE_LOADED; ++i)
            Step();
        ASSERT_EQ(ComponentLazyLoader::STATE_LOADED, m_loader->GetState()) << shownElsewhere;
        // The data source comes first in the screen file, yet only the title may reach the loader.
        EXPECT_EQ(std::vector<std::string>{"title"}, ContentIds()) << shownElsewhere;
        // Only a displayed screen can be looked into here; in the first round the pointer is null.
        if (shown != nullptr)
        {
            Component* prices = static_cast<Component*>(shown->GetChild("prices"));
            ASSERT_NE(nullptr, prices);
            EXPECT_TRUE(prices->IsInstanceOf(QuoinUI::ComponentDataSource::GetTypeInfoStatic()));
        }
        // Back to an empty loader for the next round.
        m_loader->SetScreenName(AsciiString(), nullptr, AsciiString());
        // Hiding is what empties the loader. That takes three updates, within the limit of four
        // below.
        m_loader->SetVisible(false);
        for (int i = 0; i < 4 && m_loader->GetState() != ComponentLazyLoader::STATE_UNLOADED; ++i)
            Step();
        ASSERT_TRUE(ContentIds().empty());
        // A hidden loader does not load, so it is shown again for the next round.
        m_loader->SetVisible(true);
    }
}

TEST_F(ComponentLazyLoaderTest, ALoaderWhoseScreenIsRemovedMidLoadIsNeverCalledBack)
{
    m_loader->SetScreenName(AsciiString("shop"), m_button, AsciiString("parent.done"));
    // Updates by hand and not through Step, which would wait for the load and so lose the case of
    // a load still running.
    NextFrame();
    Manager().Update(0.1f);
    ASSERT_EQ(ComponentLazyLoader::STATE_LOADING, m_loader->GetState());
    // The load may still run on a worker while the loader goes with its screen.
    Manager().RemoveActiveScreen(AsciiString("host"));
    // The components went with the host, so the fixture drops its pointers. The events live in the
    // fixture and can still be read.
    m_host = m_button = m_loader = nullptr;
    m_trigger = nullptr;
    // The load ends during these steps; a callback kept for the old loader would then be run on a
    // destroyed component.
    for (int i = 0; i < 4; ++i)
        Step();
    // Neither finished, failed nor the trigger may follow, as nobody is left to be told.
    EXPECT_EQ((std::vector<std::string>{"started"}), m_events);
    ComponentScreen* loaded = Manager().GetLoadedScreen(AsciiString("shop"));
    ASSERT_NE(nullptr, loaded) << "the screen loads for nobody and stays whole";
    EXPECT_NE(nullptr, loaded->GetChild("title"));
}

TEST_F(ComponentLazyLoaderTest, AScreenRemovedBeforeTheLoaderTakesItIsAskedForAgain)
{
    m_loader->SetScreenName(AsciiString("shop"), nullptr, AsciiString());
    Step();
    ASSERT_EQ(ComponentLazyLoader::STATE_LOADING, m_loader->GetState());
    // Step has waited for the load, so the screen is ready, but the loader only takes it over in
    // its next update.
    ASSERT_NE(nullptr, Manager().GetLoadedScreen(AsciiString("shop")));
    // Someone else drops the loaded screen (and its record) before the loader looks.
    Manager().RemoveActiveScreen(AsciiString("shop"));
    ASSERT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("shop")));
    Step();
    // The loader finds its screen gone and falls back to unloaded without reporting a failure,
    // which leaves it visible and free to try again.
    EXPECT_EQ(ComponentLazyLoader::STATE_UNLOADED, m_loader->GetState());
    EXPECT_TRUE(ContentIds().empty());
    for (int i = 0; i < 4 && m_loader->GetState() != ComponentLazyLoader::STATE_LOADED; ++i)
        Step();
    EXPECT_EQ(ComponentLazyLoader::STATE_LOADED, m_loader->GetState());
    EXPECT_EQ((std::vector<std::string>{"title", "list"}), ContentIds());
    // The second started belongs to the new request; finished comes once, for the load that was
    // taken over.
    EXPECT_EQ((std::vector<std::string>{"started", "started", "finished"}), m_events);
}

TEST_F(ComponentLazyLoaderTest, AScreenFileLoaderStreamsItsScreen)
{
    WriteBuiltInDefinition("componentvisual.xml");
    WriteBuiltInDefinition("componentlazyloader.xml");
    // The screen name comes from a property in the file, so no SetScreenName call is involved.
    WriteScreen("lobby", R"(<screen Id="lobby"><component type="ComponentLazyLoader" Id="slot">)"
                         R"(<property name="screenName" value="shop"/></component></screen>)");
    ComponentScreen* lobby = Manager().DisplayScreen(AsciiString("lobby"));
    ASSERT_NE(nullptr, lobby);
    Component* slot = lobby->GetComponent(AsciiString("slot"));
    ASSERT_NE(nullptr, slot);
    ASSERT_TRUE(slot->IsInstanceOf(ComponentLazyLoader::GetTypeInfoStatic()));
    ComponentLazyLoader* loader = static_cast<ComponentLazyLoader*>(slot);
    // This loader lives in the lobby and not under the host, so its own state is watched instead
    // of that of m_loader.
    for (int i = 0; i < 6 && loader->GetState() != ComponentLazyLoader::STATE_LOADED; ++i)
        Step();
    EXPECT_EQ(ComponentLazyLoader::STATE_LOADED, loader->GetState());
    EXPECT_NE(nullptr, loader->GetComponent(AsciiString("title")));
}

TEST_F(ComponentLazyLoaderTest, SetLazyLoaderContentNeedsALazyLoader)
{
    UICallback_SetLazyLoaderContent callback;
    // Paths start at the calling component, here the button. This one leads to an existing
    // component of the wrong type, the next to none at all, and both abort.
    EXPECT_EQ(UIMessageResponse::Abort, callback.Call(m_button, Params({"parent.button", "shop"})));
    EXPECT_EQ(UIMessageResponse::Abort, callback.Call(m_button, Params({"parent.missing", "shop"})));
    // The third parameter, the trigger path, may be left out, but is given here.
    EXPECT_EQ(UIMessageResponse::Continue, callback.Call(m_button, Params({"parent.loader", "shop", "parent.done"})));
    // No update has run since the call, so the name is set at once and only the loading waits.
    EXPECT_STREQ("shop", m_loader->GetPropertyPtr(AsciiString("screenName"))->GetValueAsString()._GetPtr());
    EXPECT_EQ(0x30002u, callback.NumParams());
}

} // namespace
