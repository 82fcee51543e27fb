// The scroll modifier: the scroll position of its swipe view over time, held within the view's
// range, along the view's paging direction only.
#include "ui/UITestSupport.h"

#include "core/math/Vector2.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/modifiers/scroll/UIModifierScroll.h"
#include "ui/widgets/ComponentGenericScrollingPane.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <string>

using namespace Vantle;
using namespace Vantle::QuoinUI;
using UITestSupport::UIFixture;

namespace
{

// Each test hangs a target under one shared screen, puts the modifier on it and steps time by
// hand, so no real clock is involved. Scrolling forward makes the position more negative; 0 is the
// start of the content.
class UIModifierScrollTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_screen = MakeScreen("ticker");
    }

    /// A swipe view 100 long along its paging direction over content 600 long: range -500 to 0.
    ComponentSwipie* MakeSwipie(char const* orientation)
    {
        ComponentSwipie* swipie = static_cast<ComponentSwipie*>(
            Manager().CreateComponent(m_screen, AsciiString("ComponentSwipie"), AsciiString("news")));
        EXPECT_NE(nullptr, swipie);
        // Finishing the load makes the content child; the orientation is read from then on.
        swipie->FinishLoading(true);
        Set(swipie, "orientation", orientation);
        Set(swipie, "width", "100");
        Set(swipie, "height", "100");
        EXPECT_NE(nullptr, swipie->GetScrollableSpace());
        // The lower end of the range is view size minus content size, 100 - 600 = -500. Both sides
        // get the same sizes so that the range is equal for either orientation.
        Set(swipie->GetScrollableSpace(), "width", "600");
        Set(swipie->GetScrollableSpace(), "height", "600");
        return swipie;
    }

    // Takes a plain Component so that a target without a swipe view can be tried too. The
    // properties are set before EnabledFirstUpdate, which starts the modifier with no gathered
    // distance.
    UIModifierScroll* MakeScroll(Component* target, char const* speed, char const* forward)
    {
        UIModifierScroll* scroll = static_cast<UIModifierScroll*>(
            Manager().CreateComponent(target, AsciiString("UIModifierScroll"), AsciiString("scroll")));
        EXPECT_NE(nullptr, scroll);
        Set(scroll, "scrollSpeed", speed);
        Set(scroll, "scrollForward", forward);
        scroll->EnabledFirstUpdate();
        return scroll;
    }

    // Goes through the property's own string parsing, so values are written as text, such as
    // "true" or "10,20,0". The name must be one the component has, because the pointer is used at
    // once.
    static void Set(Component* component, char const* name, char const* value)
    {
        component->GetPropertyPtr(AsciiString(name))->SetValueFromString(value);
    }

    /// Runs the modifier for the seconds in steps of a quarter second.
    static void Run(UIModifier* modifier, float seconds)
    {
        // 0.25 is exact in binary, so the sum meets whole seconds without drift: 1.0 gives 4
        // updates and 9.0 gives 36. A length that is no multiple is rounded up, 0.3 to two steps.
        for (float done = 0.0f; done < seconds; done += 0.25f)
            modifier->Update(0.25f);
    }

    Component* m_screen = nullptr;
};

TEST_F(UIModifierScrollTest, ScrollsAlongThePagingDirectionAndStopsAtTheRange)
{
    struct Case
    {
        char const* m_orientation;
        char const* m_speed;
        char const* m_forward;
        // Speed is units per second, so 100 for one second gives -100. Backward from 0 stays at 0,
        // the upper end, and an orientation that is neither word moves no axis.
        _Vector2<float> m_afterOneSecond;
        _Vector2<float> m_afterTenSeconds;
    } const cases[] = {
        {"Horizontal", "100", "true", _Vector2<float>(-100.0f, 0.0f), _Vector2<float>(-500.0f, 0.0f)},
        {"horizontal", "100", "false", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(0.0f, 0.0f)},
        {"VERTICAL", "100", "true", _Vector2<float>(0.0f, -100.0f), _Vector2<float>(0.0f, -500.0f)},
        {"horizontal", "0", "true", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(0.0f, 0.0f)},
        {"diagonal", "100", "true", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(0.0f, 0.0f)},
    };
    for (Case const& c : cases)
    {
        std::string const label = std::string(c.m_orientation) + " " + c.m_speed + " " + c.m_forward;
        ComponentSwipie* swipie = MakeSwipie(c.m_orientation);
        UIModifierScroll* scroll = MakeScroll(swipie, c.m_speed, c.m_forward);
        Run(scroll, 1.0f);
        EXPECT_FLOAT_EQ(c.m_afterOneSecond.x, swipie->GetScrollPosition().x) << label;
        EXPECT_FLOAT_EQ(c.m_afterOneSecond.y, swipie->GetScrollPosition().y) << label;
        // Ten seconds at 100 would reach -1000, but the range holds it at -500.
        Run(scroll, 9.0f);
        EXPECT_FLOAT_EQ(c.m_afterTenSeconds.x, swipie->GetScrollPosition().x) << label;
        EXPECT_FLOAT_EQ(c.m_afterTenSeconds.y, swipie->GetScrollPosition().y) << label;
        // Distance that the range or the orientation refuses is dropped; if it stayed pending, it
        // could move the view later.
        EXPECT_EQ(0.0f, scroll->GetPendingScrollDistance()) << label;
        // The next case creates a view with the same id under the same screen, so this one has to
        // go first.
        Manager().DeleteComponent(swipie);
    }
}

TEST_F(UIModifierScrollTest, APositionMovedByOthersScrollsOnFromThere)
{
    ComponentSwipie* swipie = MakeSwipie("horizontal");
    UIModifierScroll* scroll = MakeScroll(swipie, "50", "true");
    swipie->SetScrollPosition(_Vector2<float>(-300.0f, 7.0f));
    Run(scroll, 1.0f);
    // The step starts from the view's current position, -300 - 50, and not from a total kept by
    // the modifier.
    EXPECT_FLOAT_EQ(-350.0f, swipie->GetScrollPosition().x);
    EXPECT_FLOAT_EQ(7.0f, swipie->GetScrollPosition().y) << "the other axis is kept";
}

TEST_F(UIModifierScrollTest, WithoutASwipeViewTheDistanceGathersUntilTriggered)
{
    Component* plain = Make("plain", m_screen);
    UIModifierScroll* scroll = MakeScroll(plain, "20", "true");
    Run(scroll, 1.0f);
    // 20 per second for one second, counted as a positive distance even though forward lowers the
    // position.
    EXPECT_FLOAT_EQ(20.0f, scroll->GetPendingScrollDistance());
    scroll->EnabledFirstUpdate();
    EXPECT_EQ(0.0f, scroll->GetPendingScrollDistance());
}

TEST_F(UIModifierScrollTest, ThePaneKeepsItsContentChildAndOriginOffset)
{
    ComponentSwipie* swipie = MakeSwipie("horizontal");
    Set(swipie, "origin", "10,20,0");
    swipie->SetScrollPosition(_Vector2<float>(-40.0f, 5.0f));
    auto* content = static_cast<UIPropertyMapEntry<_Vector3<float>>*>(
        swipie->GetScrollableSpace()->GetPropertyPtr(AsciiString("position")));
    // The content sits at scroll position minus origin: -40 - 10 = -50 and 5 - 20 = -15.
    // GetScrollPosition gives the value without the origin.
    EXPECT_FLOAT_EQ(-50.0f, content->GetValue().x);
    EXPECT_FLOAT_EQ(-15.0f, content->GetValue().y);
    EXPECT_FLOAT_EQ(-40.0f, swipie->GetScrollPosition().x);
    EXPECT_EQ(0, swipie->GetNumPages()) << "the content child is no page";
    EXPECT_EQ(swipie->GetScrollableSpace(), swipie->GetChild(ComponentGenericScrollingPane::kScrollableSpaceId));
}

} // namespace
