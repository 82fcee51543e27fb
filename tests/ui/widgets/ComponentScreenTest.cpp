// The screen's viewport arithmetic (scale modes, origin, safe-area margins), its allowed font
// sizes, its lifecycle events and a removal asked for while it transitions.
#include "ui/UITestSupport.h"
#include "ui/visual/VisualTestSupport.h"

#include "definitions/properties/UIPropertyMapEntryGeneric.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/FontInterface.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"

#include <string>
#include <vector>

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

// Puts screens on a fake host whose safe zone stands for the device screen, so that a test picks
// the device size and can work out scales and margins by hand.
class ComponentScreenTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // The host is a member of the fixture and is registered by address, so TearDown has to
        // take it back before the fixture is destroyed.
        QuoinUI::SetVisualComponentHost(&m_host);
    }
    void TearDown() override
    {
        // The insets are static and belong to no single screen. Without this reset the margins set
        // by one test would shift the layout of the next.
        ComponentScreen::SetViewInsets(VantleRectangleT<float>(0.0f, 0.0f, 0.0f, 0.0f));
        QuoinUI::SetVisualComponentHost(nullptr);
        UIFixture::TearDown();
    }

    /// A screen for a 1024 x 768 workspace on a device screen of the given size.
    ComponentScreen* Screen(float width, float height)
    {
        // The device size is set before the screen is made and stays in the host until the next
        // call. With the fixed workspace, a 2048 x 1152 device gives axis scales of 2048 / 1024 =
        // 2 and 1152 / 768 = 1.5.
        m_host.m_safeZone = VantleRectangleT<float>(0.0f, 0.0f, width, height);
        ComponentScreen* screen = static_cast<ComponentScreen*>(MakeScreen("screen"));
        screen->SetWorkspaceSize(_Vector2<float>(1024.0f, 768.0f));
        return screen;
    }
    static void Set(Component* component, char const* name, char const* text)
    {
        UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
        // A fatal assertion in a helper leaves just the helper. For an unknown property the test
        // is marked as failed, yet its remaining lines still run.
        ASSERT_NE(nullptr, entry) << name;
        entry->SetValueFromString(text);
    }
    static std::string Get(Component* component, char const* name)
    {
        UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
        // An unknown property yields a text that no expected value equals, so the comparison fails
        // readably and no null pointer is followed.
        return entry != nullptr ? std::string(entry->GetValueAsString()._GetPtr()) : std::string("<missing>");
    }
    static void RunUpdate()
    {
        // The frame is advanced before the manager's update, so that consecutive calls count as
        // separate frames of 0.016 s.
        NextFrame();
        Manager().Update(0.016f);
    }

    VisualTestSupport::FakeHost m_host;
};

TEST_F(ComponentScreenTest, ScaleModesMapTheWorkspaceOntoTheDevice)
{
    struct Case
    {
        char const* mode;
        float width, height, scaleX, scaleY;
    };
    // At 2048 x 1152 the axis scales are 2 and 1.5. KeepAspect takes the smaller for both axes,
    // ScaleX and ScaleY apply their own axis to both, Scale keeps them apart and None stays at 1.
    // Mode names match in any case, as "keepaspect" and "SCALEX" show, and the unknown "Stretchy"
    // scales like Scale. At 2048 x 1536 both axes give 2, so the modes listed for it agree.
    Case const cases[] = {
        {"KeepAspect", 2048, 1152, 1.5f, 1.5f}, {"ScaleX", 2048, 1152, 2.0f, 2.0f}, {"ScaleY", 2048, 1152, 1.5f, 1.5f},
        {"Scale", 2048, 1152, 2.0f, 1.5f},      {"None", 2048, 1152, 1.0f, 1.0f},   {"keepaspect", 2048, 1536, 2.0f, 2.0f},
        {"SCALEX", 2048, 1536, 2.0f, 2.0f},     {"ScaleY", 2048, 1536, 2.0f, 2.0f}, {"Scale", 2048, 1536, 2.0f, 2.0f},
        {"Stretchy", 2048, 1152, 2.0f, 1.5f},
    };
    for (Case const& c : cases)
    {
        ComponentScreen* screen = Screen(c.width, c.height);
        Set(screen, "scaleToViewportMode", c.mode);
        _Vector2<float> const scale = screen->GetScreenToViewportScale();
        EXPECT_FLOAT_EQ(c.scaleX, scale.x) << c.mode << " on " << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(c.scaleY, scale.y) << c.mode << " on " << c.width << "x" << c.height;
        // The client area is the device screen in workspace units.
        VantleRectangleT<float> const client = screen->GetClientBounds();
        // KeepAspect on 2048 x 1152, for example, gives 2048 / 1.5 = 1365.33 by 1152 / 1.5 = 768
        // units: the client area grows wider than the workspace and is not cut to it.
        EXPECT_FLOAT_EQ(c.width / c.scaleX, client.right) << c.mode;
        EXPECT_FLOAT_EQ(c.height / c.scaleY, client.bottom) << c.mode;
        if (std::string(c.mode) == "Stretchy")
        {
            // The unknown name is reported as invalid even though the scales above are those of
            // Scale, so code that asks for the mode has to expect this value.
            EXPECT_EQ(UIScaleToViewportMode::UISCALETOVIEWPORTMODE_INVALID, screen->GetScaleMode());
        }
        // The base scale is the smaller axis scale whatever the mode.
        EXPECT_FLOAT_EQ(c.height == 1536 ? 2.0f : 1.5f, screen->GetWorkspaceToViewportBaseScale()) << c.mode;
        // The next round makes a screen with the same id, so this one has to go first.
        Manager().RemoveActiveScreen(AsciiString("screen"));
    }
}

TEST_F(ComponentScreenTest, AnOriginFromTheCentreCentresTheClientAreaAndTheTransform)
{
    // Both axes scale by 2, so the client area is 1024 x 768 units. Centred on the origin it
    // reaches 512 to the left and right and 384 up and down.
    ComponentScreen* screen = Screen(2048, 1536);
    Set(screen, "originFromCenter", "true");
    VantleRectangleT<float> const client = screen->GetClientBounds();
    EXPECT_FLOAT_EQ(-512.0f, client.left);
    EXPECT_FLOAT_EQ(-384.0f, client.top);
    EXPECT_FLOAT_EQ(512.0f, client.right);
    EXPECT_FLOAT_EQ(384.0f, client.bottom);
    screen->UpdateBaseTransform();
    // The workspace's zero point has to land on the middle of the device in pixels, 2048 / 2 =
    // 1024 and 1536 / 2 = 768, so the offset is in device pixels and not in workspace units.
    _Vector3<float> const middle = UIComponentTransform::Transform(screen->GetLocalTransform(), _Vector3<float>(0, 0, 0));
    EXPECT_FLOAT_EQ(1024.0f, middle.x);
    EXPECT_FLOAT_EQ(768.0f, middle.y);
}

TEST_F(ComponentScreenTest, SafeAreaMarginsAreTheInsetsInWorkspaceUnitsBalancedWhenAsked)
{
    struct Case
    {
        char const* balanceH;
        char const* balanceV;
        float left, top, right, bottom;
    };
    // The scale is 2, so 132 pixels become 66 units and 63 become 31.5. Balancing an axis gives
    // the side without an inset the margin of the opposite side, and leaves the other axis alone.
    Case const cases[] = {
        {"false", "false", 66.0f, 0.0f, 0.0f, 31.5f},
        {"true", "false", 66.0f, 0.0f, 66.0f, 31.5f},
        {"false", "true", 66.0f, 31.5f, 0.0f, 31.5f},
    };
    // Left 132, top 0, right 0, bottom 63 pixels.
    ComponentScreen::SetViewInsets(VantleRectangleT<float>(132.0f, 0.0f, 0.0f, 63.0f));
    // One screen serves all cases: the margins have to follow the two balance properties as they
    // change, with no new load or layout in between.
    ComponentScreen* screen = Screen(2048, 1536);
    for (Case const& c : cases)
    {
        Set(screen, "balanceSafeAreaH", c.balanceH);
        Set(screen, "balanceSafeAreaV", c.balanceV);
        VantleRectangleT<float> const margins = screen->GetSafeAreaMargins();
        EXPECT_FLOAT_EQ(c.left, margins.left) << c.balanceH << c.balanceV;
        EXPECT_FLOAT_EQ(c.top, margins.top) << c.balanceH << c.balanceV;
        EXPECT_FLOAT_EQ(c.right, margins.right) << c.balanceH << c.balanceV;
        EXPECT_FLOAT_EQ(c.bottom, margins.bottom) << c.balanceH << c.balanceV;
    }
}

TEST_F(ComponentScreenTest, AChildDockedInsideTheSafeAreaKeepsOutOfTheInsets)
{
    ComponentScreen::SetViewInsets(VantleRectangleT<float>(132.0f, 0.0f, 0.0f, 0.0f));
    ComponentScreen* screen = Screen(2048, 1536);
    // The bar is placed at x = 0, so a left edge of 132 / 2 = 66 can come only from docking it
    // inside the safe area.
    Component* bar = VisualTestSupport::MakePlaced<ComponentVisual>(screen, "bar", 0, 0, 100, 50);
    Set(bar, "dock", "Left");
    Set(bar, "respectSafeAreaLeft", "true");
    // Dock and safe-area properties are set before loading ends, and the bounds are read after an
    // explicit layout pass, because no update runs in this test.
    screen->FinishLoading(true);
    screen->PerformLayout();
    EXPECT_FLOAT_EQ(66.0f, static_cast<ComponentVisual*>(bar)->GetLocalBounds().left);
}

TEST_F(ComponentScreenTest, AllowedFontSizesParseNumbersSkippingGarbageZeroNegativesAndRepeats)
{
    struct Case
    {
        char const* text;
        std::vector<float> sizes;
    };
    // Sizes keep the order of the text, and a repeat stays at its first place: the second 24 is
    // dropped. A number counts up to the first character that does not fit, so "8px" gives 8,
    // while "abc", zero and negatives give nothing. A carriage return inside an entry is ignored,
    // which makes "1\r0" read as 10.
    Case const cases[] = {
        {" 24, 12,abc, 24 ,0, -3, 18\r\n", {24, 12, 18}},
        {"", {}},
        {" \t\r\n", {}},
        {"16.5,,8px", {16.5f, 8}},
        {"x,-1,0", {}},
        {"16px,,1\r0, 8.5", {16, 10, 8.5f}},
    };
    for (Case const& c : cases)
    {
        // The list starts with a stray value to show that parsing replaces its content, also when
        // the text yields no sizes at all.
        std::vector<float> sizes{99.0f};
        ComponentScreen::ParseAllowedFontSizes(AsciiString(c.text), sizes);
        EXPECT_EQ(c.sizes, sizes) << "'" << c.text << "'";
    }
}

TEST_F(ComponentScreenTest, TheResolvedSizesAreTheScreensSizesTheDisplayGroupAllows)
{
    struct Case
    {
        std::vector<float> group;
        std::vector<float> resolved;
        char const* text;
    };
    // The screen's text gives 24, 12 and 18. A group with 12, 18 and 36 leaves 12 and 18; a group
    // with 36 alone shares nothing with the screen, and the result is then the group's own 36; a
    // group without sizes restricts nothing. The text form has six decimals and a comma with a
    // space between sizes.
    Case const cases[] = {
        {{12, 18, 36}, {12, 18}, "12.000000, 18.000000"},
        {{36}, {36}, "36.000000"},
        {{}, {24, 12, 18}, "24.000000, 12.000000, 18.000000"},
    };
    for (Case const& c : cases)
    {
        // A group of the same name is added in each round, and the results differ, so the screen
        // has to find the group added last.
        FontDisplayGroup* group = new FontDisplayGroup(AsciiString("screenSizes"), nullptr, 100, AsciiString(), 1.0f, 1.0f);
        // The getter hands out the group's own list, so this assignment changes the group. It
        // comes before the screen resolves its sizes against it.
        group->GetAllowedFontSizes() = c.group;
        FontInterface::GetInstance()->AddDisplayGroup(group);
        ComponentScreen* screen = Screen(1024, 768);
        Set(screen, "fontDisplayGroup", "screenSizes");
        Set(screen, "allowedFontSizes", " 24, 12,abc, 24 ,0, -3, 18\r\n");
        screen->FinishLoading(true);
        EXPECT_EQ(c.resolved, screen->GetAllowedFontSizes());
        EXPECT_EQ(c.text, Get(screen, "resolvedAllowedFontSizes"));
        Manager().RemoveActiveScreen(AsciiString("screen"));
    }
    // The font interface outlives the test, so the name is left with a group that was given no
    // sizes, in place of the last case's 36-only group… the empty one.
    FontInterface::GetInstance()->AddDisplayGroup(
        new FontDisplayGroup(AsciiString("screenSizes"), nullptr, 100, AsciiString(), 1.0f, 1.0f));
}

TEST_F(ComponentScreenTest, DisablingAndEnablingALoadedScreenFiresItsEventsOnceEach)
{
    ComponentScreen* screen = Screen(1024, 768);
    std::vector<std::string> heard;
    // The stored listener outlives this lambda's call: it copies the name pointer, which points to
    // a literal, and refers to the list, which lives until the test ends.
    auto listen = [&](UIEvent<>& event, char const* name) {
        event.AddListener(UIEvent<>::Listener([&heard, name](Component*) { heard.push_back(name); }));
    };
    listen(screen->GetOnScreenLoadedEvent(), "loaded");
    listen(screen->GetOnScreenDisplayedEvent(), "displayed");
    listen(screen->GetOnScreenEnabledEvent(), "enabled");
    listen(screen->GetOnScreenDisabledEvent(), "disabled");
    int managerDisplayed = 0;
    // Counts this screen alone, by comparing pointers. The listener refers to locals of the test,
    // so it must be cleared before they go.
    Manager().GetScreenDisplayedListeners().Add(
        UserInterfaceManager::ScreenListeners::DelegateType([&](ComponentScreen* s) { managerDisplayed += s == screen; }));
    // The screen is still enabled here, so finishing the load fires loaded, displayed and enabled
    // in that order and starts the in-transition. Enabling it again later fires enabled but not
    // displayed.
    screen->FinishLoading(true);
    EXPECT_TRUE(screen->IsTransitioningIn());
    screen->SetEnabled(false);
    screen->SetEnabled(true);
    EXPECT_EQ((std::vector<std::string>{"loaded", "displayed", "enabled", "disabled", "enabled"}), heard);
    EXPECT_EQ(1, managerDisplayed);
    Manager().GetScreenDisplayedListeners().Clear();
}

TEST_F(ComponentScreenTest, TheLoadingStepWritesTheProjectsSizesAsText)
{
    ComponentScreen* screen = Screen(1024, 768);
    screen->FinishLoading(true);
    std::string master;
    for (float size : Manager().GetAllowedFontSizes())
    {
        char number[32];
        // The property is compared as text, so the number format and the separator have to match
        // the screen's own exactly: 12 must read "12.000000".
        std::snprintf(number, sizeof(number), "%f", static_cast<double>(size));
        master += (master.empty() ? "" : ", ") + std::string(number);
    }
    EXPECT_EQ(master, Get(screen, "allowedFontSizesMaster"));
}

TEST_F(ComponentScreenTest, ARemovalAskedForDuringItsOwnTransitionIsCarriedOut)
{
    // The screen is still sweeping in when it is sent out with removal; a second removal comes
    // from inside an update while the out-transition runs and has to wait for the update's end.
    WriteScreen("leaving", R"(<screen Id="leaving"><property name="transitionIn" value="SweepLeft"/>)"
                           R"(<property name="transitionInTime" value="0.2"/><property name="transitionOut" value="Zoom"/>)"
                           R"(<property name="transitionOutTime" value="0.1"/></screen>)");
    ComponentScreen* screen = Manager().DisplayScreen(AsciiString("leaving"));
    ASSERT_NE(nullptr, screen);
    RunUpdate();
    ASSERT_TRUE(screen->IsTransitioningIn());
    screen->TransitionOut(true);
    EXPECT_TRUE(screen->IsTransitioningOut());
    Manager().InvokeLater(Delegate0<void>([]() { Manager().RemoveActiveScreen(AsciiString("leaving")); }));
    RunUpdate();
    // Twelve updates make 0.192 s, more than the 0.1 s out-transition. The bound ends the loop if
    // the screen never goes, and the check below then reports it.
    for (int i = 0; i < 12 && Manager().GetLoadedScreen(AsciiString("leaving")) != nullptr; ++i)
        RunUpdate();
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("leaving")));
    // The manager's list and the component tree are checked separately, since a screen could leave
    // one and linger in the other.
    EXPECT_EQ(nullptr, Manager().GetRootComponent()->FindChildComponent(AsciiString("leaving")));
}

TEST_F(ComponentScreenTest, AnOutTransitionRemovalStaysWhenTheSameRemovalIsAskedForAgain)
{
    WriteScreen("twice", R"(<screen Id="twice"><property name="transitionOut" value="SweepLeft"/>)"
                         R"(<property name="transitionOutTime" value="0.1"/></screen>)");
    ComponentScreen* screen = Manager().DisplayScreen(AsciiString("twice"));
    ASSERT_NE(nullptr, screen);
    // This update ends the incoming transition, which has no animation here, so that the removal
    // starts from a screen at rest.
    RunUpdate();
    screen->TransitionOut(true);
    RunUpdate();
    // An empty request changes nothing; the removal it would otherwise replace is kept.
    screen->TransitionOut(false);
    for (int i = 0; i < 12 && Manager().GetLoadedScreen(AsciiString("twice")) != nullptr; ++i)
        RunUpdate();
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("twice")));
}

} // namespace
