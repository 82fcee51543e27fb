// The UI debugger screen: shown and removed by the debugger switch, it holds one console and
// keeps to the debugger's draw layer.
#include "ui/UITestSupport.h"

#include "ui/DebuggerScreen.h"
#include "ui/debug/QuoinUIStatistics.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/debugger/ComponentDebugger.h"

#include <string>
#include <vector>

namespace
{

using namespace Vantle;

// The debugger's switch, layer number and layer name are statics that outlive a test, so SetUp and
// TearDown both put them back. A layer number of -1 and an empty name mean that no layer has been
// chosen.
class DebuggerScreenTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        InitEmptyProject();
        UserInterfaceManager::UIDebug::s_layerNumber = -1;
        UserInterfaceManager::UIDebug::s_layerName = AsciiString();
    }

    void TearDown() override
    {
        // The screen goes away in an update after the switch is off, so one has to run here,
        // before the base fixture is torn down.
        UserInterfaceManager::UIDebug::s_enabled = false;
        RunUpdate();
        UserInterfaceManager::UIDebug::s_layerNumber = -1;
        UserInterfaceManager::UIDebug::s_layerName = AsciiString();
        UIFixture::TearDown();
    }

    // Moves on to the next frame and then runs the manager for a sixtieth of a second. Changes to
    // the switch are acted on here, not when the static is written.
    static void RunUpdate()
    {
        NextFrame();
        Manager().Update(1.0f / 60.0f);
    }

    // Gives null while the debugger screen is not loaded, which is how the tests see that it was
    // removed.
    static ComponentScreen* DebuggerTree() { return Manager().GetLoadedScreen(AsciiString("uidebugger")); }

    // Lists the direct children as "id:type" in sibling order, so comparing one vector checks
    // their number, order, ids and types together. Grandchildren are left out.
    static std::vector<std::string> ChildTypes(Component* parent)
    {
        std::vector<std::string> types;
        for (Component* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            types.push_back(std::string(child->GetId()._GetPtr()) + ":" + child->GetTypeInfo()->GetTypeName()._GetPtr());
        return types;
    }
};

TEST_F(DebuggerScreenTest, TheSwitchShowsTheScreenWithItsConsoleAndRemovesIt)
{
    // The second round starts after a removal, so it shows that switching on again brings back a
    // screen with exactly one console rather than none or two.
    for (int round = 0; round < 2; ++round)
    {
        UserInterfaceManager::UIDebug::s_enabled = true;
        RunUpdate();
        RunUpdate();
        ComponentScreen* screen = DebuggerTree();
        ASSERT_NE(nullptr, screen) << round;
        EXPECT_TRUE(screen->IsEnabled());
        // Each binding of a fresh tree makes one console, sized and not stretched.
        EXPECT_EQ((std::vector<std::string>{"uidebuggerComponent:ComponentDebugger"}), ChildTypes(screen));
        Component* console = screen->FindChildComponent(AsciiString("uidebuggerComponent"));
        EXPECT_FALSE(VisualTestSupport::GetProperty<bool>(console, "allowStretchX"));
        EXPECT_FALSE(VisualTestSupport::GetProperty<bool>(console, "allowStretchY"));
        // Showing the screen must leave the switch on, or the next update would take the screen
        // away again.
        EXPECT_TRUE(UserInterfaceManager::UIDebug::s_enabled);
        // Its texts exist once the tree has updated.
        EXPECT_EQ((std::vector<std::string>{"console:ComponentVisual", "debugTextComponent:ComponentText"}),
                  ChildTypes(console));

        UserInterfaceManager::UIDebug::s_enabled = false;
        RunUpdate();
        EXPECT_EQ(nullptr, DebuggerTree()) << round;
    }
}

TEST_F(DebuggerScreenTest, AChildOfTheConsolesIdButAnotherTypeGetsAConsoleBesideIt)
{
    Component* screen = MakeScreen("debugtree");
    // A plain component already holds the console's id. A search by id alone would accept it, so
    // this checks that the type has to match as well.
    Make("uidebuggerComponent", screen);
    QuoinUI::DebuggerScreen handle;
    // Switched off first, so that finding it on after SetScreenPtr shows that binding a screen
    // turns it on.
    UserInterfaceManager::UIDebug::s_enabled = false;
    handle.SetScreenPtr(static_cast<ComponentScreen*>(screen));
    EXPECT_TRUE(UserInterfaceManager::UIDebug::s_enabled);
    // Ids stay unique among siblings, so the console takes the next free one.
    EXPECT_EQ((std::vector<std::string>{"uidebuggerComponent:Component", "uidebuggerComponent_1:ComponentDebugger"}),
              ChildTypes(screen));
    // The handle must point at the new console and not at the plain component that owns the
    // expected id.
    ASSERT_NE(nullptr, handle.GetDebugger());
    EXPECT_TRUE(handle.GetDebugger()->IsInstanceOf(ComponentDebugger::GetTypeInfoStatic()));
    EXPECT_EQ(300.0f, VisualTestSupport::GetProperty<float>(handle.GetDebugger(), "width"));
    EXPECT_EQ(300.0f, VisualTestSupport::GetProperty<float>(handle.GetDebugger(), "height"));
    handle.SetScreenPtr(nullptr);
    UserInterfaceManager::UIDebug::s_enabled = false;
}

TEST_F(DebuggerScreenTest, BindingTheSameTreeAgainReusesItsConsoleAndUnbindingForgetsIt)
{
    Component* screen = MakeScreen("debugtree");
    QuoinUI::DebuggerScreen handle;
    handle.SetScreenPtr(static_cast<ComponentScreen*>(screen));
    Component* first = handle.GetDebugger();
    ASSERT_NE(nullptr, first);
    // Unbinding clears the handle's pointer but leaves the console in the tree. The second binding
    // finds it there, so the pointer is the same and the screen still has a single child.
    handle.SetScreenPtr(nullptr);
    EXPECT_EQ(nullptr, handle.GetDebugger());
    handle.SetScreenPtr(static_cast<ComponentScreen*>(screen));
    EXPECT_EQ(first, handle.GetDebugger());
    EXPECT_EQ((std::vector<std::string>{"uidebuggerComponent:ComponentDebugger"}), ChildTypes(screen));
    handle.SetScreenPtr(nullptr);
    UserInterfaceManager::UIDebug::s_enabled = false;
}

TEST_F(DebuggerScreenTest, TheScreenKeepsToTheChosenLayerNumberThenNameThenTheHighestLayerDrawn)
{
    Component* screen = MakeScreen("layeredtree");
    QuoinUI::DebuggerScreen handle;
    handle.SetScreenPtr(static_cast<ComponentScreen*>(screen));
    // Number and name are both set here, and the number wins: the screen goes to layer 3.
    UserInterfaceManager::UIDebug::s_layerNumber = 3;
    UserInterfaceManager::UIDebug::s_layerName = AsciiString("overlay");
    handle.Update(0.0f);
    EXPECT_EQ(3, screen->GetDrawLayer());

    // With the number back at -1 the name decides. It is checked through the screen's layerName
    // property, not through a layer index.
    UserInterfaceManager::UIDebug::s_layerNumber = -1;
    handle.Update(0.0f);
    EXPECT_STREQ("overlay", VisualTestSupport::GetProperty<AsciiString>(screen, "layerName")._GetPtr());

    UserInterfaceManager::UIDebug::s_layerName = AsciiString();
    // Neither number nor name is left. The screen is first moved to 42, so a match with the
    // highest drawn layer has to come from Update and not from a value left by the steps above.
    screen->SetDrawLayer(42);
    handle.Update(0.0f);
    EXPECT_EQ(Manager().GetStatistics().GetHighestDrawLayer(), screen->GetDrawLayer());
    handle.SetScreenPtr(nullptr);
    UserInterfaceManager::UIDebug::s_enabled = false;
}

} // namespace
