// The focus trap: with "holdsInput" it holds the input focus from a finger's touch-down on it to
// its lift and claims both touches; without it, touches pass as on any visual component.
#include "game/ui/ComponentFocusTrap.h"

#include "HudTestSupport.h"

#include "ui/components/NamedProperty.h"

using HudTestSupport::HudFixture;

namespace ComponentFocusTrapTestLocal
{

class ComponentFocusTrapTest : public HudFixture
{
};

TEST_F(ComponentFocusTrapTest, IsAVisualComponentThatScreensCreateByName)
{
    Vantle::Component* trap =
        Manager().CreateComponent(m_screen, Vantle::AsciiString("ComponentFocusTrap"), Vantle::AsciiString("trap"));
    ASSERT_NE(nullptr, trap);
    EXPECT_NE(nullptr, dynamic_cast<ComponentFocusTrap*>(trap));
    EXPECT_TRUE(trap->IsInstanceOf(Vantle::ComponentVisual::GetTypeInfoStatic()));
}

TEST_F(ComponentFocusTrapTest, HoldsTheFocusFromTouchDownToTouchUpOnlyWhenItHoldsInput)
{
    struct Case
    {
        bool m_holdsInput;
        bool m_focusedWhileDown;
        bool m_claimed;
    };
    Case const cases[] = {{true, true, true}, {false, false, false}};
    for (Case const& c : cases)
    {
        ComponentFocusTrap* trap = Visual<ComponentFocusTrap>(m_screen, c.m_holdsInput ? "holding" : "passing");
        Vantle::SetNamedProperty(trap, "holdsInput", c.m_holdsInput);
        _Vector2<float> const point(10.0f, 10.0f);

        bool handled = false;
        trap->OnTouchDown(point, handled);
        EXPECT_EQ(c.m_claimed, handled) << c.m_holdsInput;
        EXPECT_EQ(c.m_focusedWhileDown, Manager().GetFocusedComponent() == trap) << c.m_holdsInput;

        handled = false;
        trap->OnTouchUp(point, handled);
        EXPECT_EQ(c.m_claimed, handled) << c.m_holdsInput;
        EXPECT_NE(trap, Manager().GetFocusedComponent()) << c.m_holdsInput;
    }
}

} // namespace ComponentFocusTrapTestLocal
