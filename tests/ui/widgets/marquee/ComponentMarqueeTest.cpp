// The marquee: its strip moves at its speed, lines up against the direction of travel, resets on
// request and wraps the items that left its area.
#include "ui/UITestSupport.h"

#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/marquee/ComponentMarquee.h"

using namespace Vantle;
using VisualTestSupport::GetProperty;
using VisualTestSupport::MakePlaced;
using VisualTestSupport::SetProperty;

namespace
{

TEST(ComponentMarqueeWrapTest, ItemsThatLeftComeBackOnTheEnteringSide)
{
    VantleRectangleT<float> const area(0, 0, 100, 10);
    struct Case
    {
        VantleRectangleT<float> m_item;
        int m_x;
        float m_step;
        float m_shift;
    } const cases[] = {
        // Moving left, strip 0..250 with spacing 5: the first item joins 5 after the third.
        {VantleRectangleT<float>(-81, 0, -1, 10), -1, 255.0f, 255.0f},
        // Moving right, strip 0..85 (step 90): back by 90, then onto the left edge.
        {VantleRectangleT<float>(101, 0, 141, 10), 1, 90.0f, -141.0f},
        // Still overlapping by any amount: left alone.
        {VantleRectangleT<float>(99, 0, 140, 10), 1, 90.0f, 0.0f},
        // No movement, no wrap.
        {VantleRectangleT<float>(200, 0, 240, 10), 0, 90.0f, 0.0f},
        // A strip of no length only lands on the edge and never loops.
        {VantleRectangleT<float>(300, 0, 300, 10), 1, 0.0f, -300.0f},
    };
    for (Case const& c : cases)
        EXPECT_FLOAT_EQ(c.m_shift, ComponentMarquee::WrapShift(c.m_item, area, c.m_x, 0, c.m_step, 0.0f).x) << c.m_item.left;
}

class ComponentMarqueeTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_marquee = MakePlaced<ComponentMarquee>(MakeScreen("ticker"), "marquee", 0, 0, 100, 10);
    }

    ComponentMarquee* m_marquee = nullptr;
};

TEST_F(ComponentMarqueeTest, TheStripMovesLinesUpAndResets)
{
    m_marquee->FinishLoading(true);
    ComponentVisual* content = m_marquee->GetContent();
    ASSERT_NE(nullptr, content);
    ComponentVisual* first = MakePlaced<ComponentVisual>(content, "first", 0, 0, 40, 10);
    ComponentVisual* second = MakePlaced<ComponentVisual>(content, "second", 0, 0, 20, 10);
    SetProperty(m_marquee, "performAutoLayout", true);
    m_marquee->Update(1.0f);
    EXPECT_FALSE(GetProperty<bool>(m_marquee, "performAutoLayout"));
    EXPECT_EQ(0.0f, GetProperty<_Vector3<float>>(first, "position").x);
    EXPECT_EQ(-45.0f, GetProperty<_Vector3<float>>(second, "position").x) << "lined up to the left when moving right";
    EXPECT_EQ(5.0f, GetProperty<_Vector3<float>>(content, "position").x) << "the default speed is 5 units a second";
    SetProperty(m_marquee, "resetMarqueeContent", true);
    SetProperty(m_marquee, "marqueeScrollSpeed", _Vector2<float>(0.0f, 0.0f));
    m_marquee->Update(1.0f);
    EXPECT_EQ(0.0f, GetProperty<_Vector3<float>>(content, "position").x);
    EXPECT_FALSE(GetProperty<bool>(m_marquee, "resetMarqueeContent"));
    // With no speed the items line up to the right.
    m_marquee->PerformAutoLayout();
    EXPECT_EQ(45.0f, GetProperty<_Vector3<float>>(second, "position").x);
}

} // namespace
