// A screen's in- and out-transitions: the sweep and the zoom about the viewport's middle, the
// mirrored reversal, completion with the record's listeners and the delegate, and removal.
#include "ui/UITestSupport.h"
#include "ui/visual/VisualTestSupport.h"

#include "definitions/properties/UIPropertyMapEntryGeneric.h"
#include "ui/widgets/ComponentScreen.h"

#include <string>
#include <vector>

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

// A sweep to the left covers the whole viewport width, so x runs between 0 and -800 and the
// expected offsets are fractions of 800.
const float kViewportWidth = 800.0f;
const float kViewportHeight = 600.0f;

// Drives screens mostly by calling their Update with chosen times, so that a transition can be
// stopped at an exact fraction and its matrix compared with a value worked out by hand. Tests that
// involve the manager's removal use RunUpdate instead.
class ComponentScreenTransitionTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_host.m_safeZone = VantleRectangleT<float>(0.0f, 0.0f, kViewportWidth, kViewportHeight);
        // Registered by address and taken back in TearDown, since the host lives in the fixture.
        QuoinUI::SetVisualComponentHost(&m_host);
    }
    void TearDown() override
    {
        QuoinUI::SetVisualComponentHost(nullptr);
        UIFixture::TearDown();
    }

    /// A loaded, disabled screen below the root with the given property texts.
    ComponentScreen* Screen(char const* id, std::vector<std::pair<char const*, char const*>> const& properties)
    {
        ComponentScreen* screen = static_cast<ComponentScreen*>(MakeScreen(id));
        for (auto const& property : properties)
            Set(screen, property.first, property.second);
        // Disabled before loading ends, so that the in-transition does not begin here but when a
        // test enables the screen, with the properties already in place.
        screen->SetEnabled(false);
        screen->FinishLoading(true);
        return screen;
    }
    static void Set(Component* component, char const* name, char const* text)
    {
        UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
        ASSERT_NE(nullptr, entry) << name;
        entry->SetValueFromString(text);
    }
    // Elements 0 and 5 are the x and y scale, 12 and 13 the x and y translation.
    static _Matrix44<float> Matrix(ComponentScreen* screen) { return screen->GetLocalTransform().ToMtx44(); }
    static void RunUpdate()
    {
        NextFrame();
        Manager().Update(0.016f);
    }

    VisualTestSupport::FakeHost m_host;
};

TEST_F(ComponentScreenTransitionTest, ASweepMovesTheScreenInFromTheLeftAndAReversalContinuesFromTheMirroredPoint)
{
    ComponentScreen* screen = Screen("sweep", {{"transitionIn", "SweepLeft"}, {"transitionInTime", "0.5"}, {"transitionInLerp", "Linear"},
                                               {"transitionOut", "sweepleft"}, {"transitionOutTime", "1"}, {"transitionOutLerp", "Linear"}});
    screen->SetEnabled(true);
    ASSERT_TRUE(screen->IsTransitioningIn());
    // 0.2 of 0.5 s is 40 percent of the way in, so 60 percent of the width is still to go: -800 *
    // 0.6 = -480.
    screen->Update(0.2f);
    // 0.2 s of 0.5 in: the out-transition of 1 s starts at 0.6 s, from where the screen stands.
    EXPECT_NEAR(-480.0f, Matrix(screen).m[12], 0.01f);
    screen->TransitionOut(ComponentScreenTransitionDelegate::Empty);
    EXPECT_FALSE(screen->IsTransitioningIn());
    EXPECT_TRUE(screen->IsTransitioningOut());
    // Another 0.1 s brings the out-transition from 0.6 to 0.7. It blends from the place where the
    // screen stood to the far end: -480 - 320 * 0.7 = -704. A sweep that ignored the starting
    // place would be at -560.
    screen->Update(0.1f);
    EXPECT_NEAR(-480.0f + (-800.0f + 480.0f) * 0.7f, Matrix(screen).m[12], 0.01f);
}

TEST_F(ComponentScreenTransitionTest, ASecondSweepOutStartsFromTheBaseAgain)
{
    ComponentScreen* screen = Screen("again", {{"transitionOut", "SweepLeft"}, {"transitionOutTime", "1"}, {"transitionOutLerp", "Linear"}});
    // Two rounds, because the first leaves the screen swept out. If the second took that place as
    // its start, it would be at -800 halfway and not at -400.
    for (int round = 0; round < 2; ++round)
    {
        screen->SetEnabled(true);
        // No in-transition kind is set, so a single short update ends it and the sweep out starts
        // from rest.
        screen->Update(0.016f);
        ASSERT_FALSE(screen->IsTransitioningIn()) << round;
        screen->TransitionOut(ComponentScreenTransitionDelegate::Empty);
        screen->Update(0.5f);
        EXPECT_NEAR(-400.0f, Matrix(screen).m[12], 0.01f) << round;
        // Together with the 0.5 s before, this passes the transition's 1 s; its completion
        // disables the screen, which lets the next round enable it again.
        screen->Update(0.6f);
        EXPECT_FALSE(screen->IsEnabled()) << round;
    }
}

TEST_F(ComponentScreenTransitionTest, AZoomScalesAboutTheViewportsMiddle)
{
    ComponentScreen* screen = Screen("zoom", {{"transitionIn", "Zoom"}, {"transitionInTime", "1"}, {"transitionInLerp", "Linear"}});
    screen->SetEnabled(true);
    // Halfway the scale is 0.5. To keep the middle of the viewport at (400, 300) in place, the
    // translation has to be 400 - 0.5 * 400 = 200 and 300 - 0.5 * 300 = 150.
    screen->Update(0.5f);
    _Matrix44<float> const matrix = Matrix(screen);
    EXPECT_NEAR(0.5f, matrix.m[0], 0.0001f);
    EXPECT_NEAR(0.5f, matrix.m[5], 0.0001f);
    EXPECT_NEAR(200.0f, matrix.m[12], 0.01f);
    EXPECT_NEAR(150.0f, matrix.m[13], 0.01f);
    // Past its time the transform is the base one again, and the transition ends.
    screen->Update(0.6f);
    EXPECT_FALSE(screen->IsTransitioningIn());
    EXPECT_NEAR(1.0f, Matrix(screen).m[0], 0.0001f);
    EXPECT_NEAR(0.0f, Matrix(screen).m[12], 0.0001f);
}

TEST_F(ComponentScreenTransitionTest, AnUnknownKindAnimatesNothingAndCompletesAtTheFirstUpdate)
{
    // "Spin" is no known kind, and the 2 s are set to show that they are not waited for.
    ComponentScreen* screen = Screen("plain", {{"transitionOut", "Spin"}, {"transitionOutTime", "2"}});
    screen->SetEnabled(true);
    screen->Update(0.016f);
    int finished = 0;
    int begun = 0;
    screen->GetOnScreenTransitionOutBeginEvent().AddListener(UIEvent<>::Listener([&](Component*) { ++begun; }));
    screen->TransitionOut(ComponentScreenTransitionDelegate(
        ComponentScreenTransitionDelegate::Callable([&](ComponentScreen*, ComponentScreenTransitionDelegate::Params const&) { ++finished; }),
        ComponentScreenTransitionDelegate::Params()));
    // The begin event fires inside TransitionOut, but the delegate has to wait for an update, even
    // when there is nothing to animate.
    EXPECT_EQ(1, begun);
    EXPECT_EQ(0, finished);
    // Nothing moves, and the time does not count: only the animation's length (none) does.
    screen->Update(0.016f);
    EXPECT_NEAR(0.0f, Matrix(screen).m[12], 0.0001f);
    EXPECT_NEAR(1.0f, Matrix(screen).m[0], 0.0001f);
    EXPECT_EQ(1, finished);
    EXPECT_FALSE(screen->IsEnabled());
    EXPECT_FALSE(screen->IsTransitioningOut());
}

TEST_F(ComponentScreenTransitionTest, TransitioningBackInDropsTheOutDelegateUncalled)
{
    ComponentScreen* screen = Screen("back", {{"transitionOut", "Zoom"}, {"transitionOutTime", "1"}});
    screen->SetEnabled(true);
    screen->Update(0.016f);
    int finished = 0;
    // This delegate must be dropped, not called late, when the screen is sent back in before the
    // out-transition of 1 s is over.
    screen->TransitionOut(ComponentScreenTransitionDelegate(
        ComponentScreenTransitionDelegate::Callable([&](ComponentScreen*, ComponentScreenTransitionDelegate::Params const&) { ++finished; }),
        ComponentScreenTransitionDelegate::Params()));
    screen->Update(0.5f);
    screen->TransitionIn(ComponentScreenTransitionDelegate::Empty);
    // Four seconds are far beyond the 1 s out-transition, so a delegate that was still held would
    // have been called by now.
    for (int i = 0; i < 4; ++i)
        screen->Update(1.0f);
    EXPECT_EQ(0, finished);
    EXPECT_TRUE(screen->IsEnabled());
}

TEST_F(ComponentScreenTransitionTest, RemovingOutOfADisabledScreenRemovesItAtOnce)
{
    WriteScreen("gone", R"(<screen Id="gone"/>)");
    ComponentScreen* screen = Manager().LoadScreen(AsciiString("gone"));
    ASSERT_NE(nullptr, screen);
    ASSERT_FALSE(screen->IsEnabled());
    // A loaded screen that was not displayed is disabled and has nothing to animate, so the
    // removal needs no update. The checks ask the manager by id and leave the pointer alone, as
    // the screen is gone.
    screen->TransitionOut(true);
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("gone")));
    EXPECT_EQ(nullptr, Manager().GetLoadedScreenData(AsciiString("gone")));
}

TEST_F(ComponentScreenTransitionTest, TheRecordsOutListenersRunOnceWhenTheScreenIsOut)
{
    WriteScreen("out", R"(<screen Id="out"><property name="transitionOut" value="SweepLeft"/>)"
                       R"(<property name="transitionOutTime" value="0.05"/></screen>)");
    ComponentScreen* screen = Manager().DisplayScreen(AsciiString("out"));
    ASSERT_NE(nullptr, screen);
    // The updates let the incoming transition end first, so that the removal below runs its full
    // length.
    RunUpdate();
    RunUpdate();
    QuoinUI::ScreenXmlData* record = Manager().GetLoadedScreenData(AsciiString("out"));
    ASSERT_NE(nullptr, record);
    int heard = 0;
    // The listener sits on the manager's record of the screen, not on the screen, and is separate
    // from the delegate that TransitionOut(true) uses for the removal.
    record->m_transitionOutListeners.Add(QuoinUI::ScreenXmlData::Listener([&](QuoinUI::ScreenXmlData&) { ++heard; }));
    screen->TransitionOut(true);
    // One update is 0.016 s of 0.05 s: the screen is still on its way, so nothing has been heard
    // and it stays enabled.
    RunUpdate();
    EXPECT_EQ(0, heard);
    EXPECT_TRUE(screen->IsEnabled());
    // Five updates in all make 0.08 s, past the 0.05 s. The extra ones show that the listener is
    // not called a second time.
    for (int i = 0; i < 4; ++i)
        RunUpdate();
    EXPECT_EQ(1, heard);
    // The remove delegate queued the removal, which the update carried out.
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("out")));
}

} // namespace
