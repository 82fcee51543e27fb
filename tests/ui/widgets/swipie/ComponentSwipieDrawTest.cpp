// A paged swipe view drawn on the headless context while a finger holds it between two pages.
#include "definitions/InputEventParameters.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/WidgetGLTestSupport.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"

#include <gtest/gtest.h>

namespace ComponentSwipieDrawTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

// Renders a three-page swipe view with one flat colour per page and reads pixels back to show
// where the seam and the clipping edges fall. The test drags the view directly through DragBegin
// and DragContinue, while Finger tells the input manager that a pointer is down so the view stays
// held during the frames before drawing. TearDown lifts that pointer again, because the manager is
// shared beyond the single test.
static const Colour kPageColours[] = {Colour(0xFFFF0000u), Colour(0xFF00FF00u), Colour(0xFF0000FFu)};

class ComponentSwipieDrawTest : public WidgetGLTest
{
protected:
    // Sends one pointer event with a fixed id, so the later release matches the earlier press. The
    // pressed and released flags are always opposites.
    static void Finger(bool down)
    {
        UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
        manager->GetRootComponent();
        QuoinUI::Input::InputEventParameters parameters;
        parameters.m_pointer = true;
        parameters.m_activeTouch = true;
        parameters.m_pointerId = 43;
        // The point lies far outside the screen, so the event marks the pointer as down without
        // landing on the view, whose drag is driven separately.
        parameters.m_position = _Vector2<float>(-5000.0f, -5000.0f);
        parameters.m_pressed = down;
        parameters.m_pointerPressed = down;
        parameters.m_released = !down;
        parameters.m_pointerReleased = !down;
        manager->HandleInputInternal(parameters);
    }

    void TearDown() override
    {
        // Runs even when an ASSERT has ended the test early, so the pointer is never left down,
        // and it runs before the base class takes its own state apart.
        Finger(false);
        WidgetGLTest::TearDown();
    }
};

// Compares channel by channel and allows a difference of 8, so small rounding in the drawing does
// not fail the test.
static void ExpectNear(Pixel const& expected, Pixel const& actual, char const* where)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], actual[i], 8) << where << " channel " << i;
}

TEST_F(ComponentSwipieDrawTest, AViewHeldBetweenTwoPagesShowsHalfOfEachClippedToItsArea)
{
    // Three pages 40 x 32, each filled by a quad of its own colour, in a view 40 x 32 at (8, 8).
    ComponentSwipie* view = MakePlaced<ComponentSwipie>(m_screen, "swipie", 8, 8, 40, 32);
    view->PostCreate();
    SetProperty(view, "clipsChildren", true);
    SetProperty(view, "draggedMovementDelta", 1.0f);
    Component* pageTemplate = static_cast<Component*>(view->GetChild("SwipiePageTemplate"));
    SetProperty(pageTemplate, "width", 40.0f);
    SetProperty(pageTemplate, "height", 32.0f);
    SetProperty(view, "numPages", 3);
    Load();
    ComponentQuad* quads[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        quads[i] = MakePlaced<ComponentQuad>(view->GetPage(i), "fill", 0, 0, 40, 32);
        // All four corners get the same colour, so the quad is flat and the sample points need not
        // allow for a gradient.
        for (char const* corner : {"colourTopLeft", "colourTopRight", "colourBottomRight", "colourBottomLeft"})
            SetProperty(quads[i], corner, kPageColours[i]);
        quads[i]->FinishLoading(true);
    }
    RunFrame();
    // The finger goes down, travels past the start threshold, then drags the content 20 left.
    Finger(true);
    view->DragBegin(_Vector2<float>(30.0f, 16.0f));
    // This move of 4 exceeds the threshold of 1 and only starts the drag. The next goes from 26 to
    // 6, and those 20 alone make up the expected scroll of -20.
    view->DragContinue(_Vector2<float>(26.0f, 16.0f));
    view->DragContinue(_Vector2<float>(6.0f, 16.0f));
    RunFrame();
    RunFrame();
    ASSERT_EQ(SwipieState::SWIPIESTATE_DRAGGED, view->GetState());
    ASSERT_FLOAT_EQ(-20.0f, view->GetCurrentScrollPos());
    Draw({quads[0], quads[1], quads[2]});
    // The view begins at x 8 and the scroll is -20, so page 0 covers -12 to 28 and page 1 covers
    // 28 to 68, both cut to the view's 8 to 48. Samples at 12 and 26 must be red, 30 and 46 green,
    // and 4 and 52 background.
    ExpectNear({255, 0, 0, 255}, At(12, 20), "the right half of page 0");
    ExpectNear({255, 0, 0, 255}, At(26, 30), "page 0 just before the seam");
    ExpectNear({0, 255, 0, 255}, At(30, 20), "page 1 just after the seam");
    ExpectNear({0, 255, 0, 255}, At(46, 12), "the left half of page 1");
    EXPECT_EQ((Pixel{0, 0, 0, 255}), At(4, 20)) << "page 0's left half is clipped away";
    EXPECT_EQ((Pixel{0, 0, 0, 255}), At(52, 20)) << "page 1's right half is clipped away";
    // The view ends at y 40, so this point at 44 must still show the background.
    EXPECT_EQ((Pixel{0, 0, 0, 255}), At(30, 44)) << "below the view";
    EXPECT_TRUE(view->GetPage(2)->IsAutoCulled()) << "page 2 lies out of sight";
}

} // namespace ComponentSwipieDrawTestLocal
