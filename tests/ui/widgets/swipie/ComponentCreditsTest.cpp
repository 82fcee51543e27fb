// The credits roll: pages edge to edge, the wrap of a looped roll, the limits of an unlooped one,
// auto-scrolling and drags.
#include "ui/widgets/swipie/SwipieTestSupport.h"

#include "ui/widgets/swipie/ComponentCredits.h"

#include <tinyxml.h>

#include <string>

namespace ComponentCreditsTestLocal
{

using namespace Vantle;
using namespace SwipieTestSupport;

class ComponentCreditsTest : public SwipieFixture
{
protected:
    /// A vertical roll 100 high with `pages` pages 100 high.
    ComponentCredits* MakeRoll(int pages, float height, bool looped)
    {
        ComponentCredits* roll = VisualTestSupport::MakePlaced<ComponentCredits>(m_screen, "credits", 0, 0, 100, height);
        // PostCreate makes the page template that is fetched by name below, so it has to come
        // first.
        roll->PostCreate();
        roll->SetIsInputEnabled(true);
        SetProperty(roll, "orientation", AsciiString("vertical"));
        SetProperty(roll, "contentIsLooped", looped);
        Component* pageTemplate = static_cast<Component*>(roll->GetChild("SwipiePageTemplate"));
        // The template is sized before numPages is set, because the pages are made from it and
        // take its size.
        SetProperty(pageTemplate, "width", 100.0f);
        SetProperty(pageTemplate, "height", 100.0f);
        SetProperty(roll, "numPages", pages);
        roll->FinishLoading(true);
        RunFrame();
        return roll;
    }

    // The page's top relative to its parent. The scroll position is not part of it, so a change
    // here shows the wrap alone.
    static float PageTop(ComponentCredits* roll, int page)
    {
        return GetProperty<_Vector3<float>>(roll->GetPage(page), "position").y;
    }
};

TEST_F(ComponentCreditsTest, ALoopedRollStartsBelowTheViewAndWrapsOnePeriodAway)
{
    ComponentCredits* roll = MakeRoll(5, 100.0f, true);
    // The starting position equals the view's height, which puts the first page just under the
    // visible area.
    EXPECT_FLOAT_EQ(100.0f, roll->GetOrientedScrollPosition());
    EXPECT_FLOAT_EQ(400.0f, PageTop(roll, 4));
    struct Case
    {
        float m_position;
        // Expected top of page 0, counted from the unwrapped layout and not from the case before.
        float m_shift;
    } const cases[] = {
        // The content's far edge 10 above the view's top: still unwrapped (truncation decides).
        {-510.0f, 0.0f},
        // Just past that: the block comes back one period (1.1 x 100 + 500) lower.
        {-511.0f, 610.0f},
        {-1000.0f, 610.0f},
        // Wholly below the view by more than a tenth of it: one period higher.
        {111.0f, -610.0f},
        {50.0f, 0.0f},
        {-1200.0f, 1220.0f},
    };
    for (Case const& c : cases)
    {
        // The layout is called directly instead of through a frame, so no drift or auto-scroll can
        // move the position. For -1200 the content's far edge is at -700; one period of 610 brings
        // it to -90, still too high, so a second is added and the shift is 1220.
        roll->SetOrientedScrollPosition(c.m_position);
        roll->PerformLayout();
        EXPECT_FLOAT_EQ(c.m_shift, PageTop(roll, 0)) << c.m_position;
        EXPECT_FLOAT_EQ(c.m_shift + 400.0f, PageTop(roll, 4)) << c.m_position;
    }
}

TEST_F(ComponentCreditsTest, AnUnloopedRollShorterThanItsViewSettlesAtItsLowerLimit)
{
    ComponentCredits* roll = MakeRoll(1, 300.0f, false);
    // 300 - 100 = 200 puts the page at the bottom of the view. With content shorter than the view
    // this limit is the greater of the two, the reverse of the usual order.
    EXPECT_FLOAT_EQ(200.0f, roll->GetMinScrollPos());
    EXPECT_FLOAT_EQ(0.0f, roll->GetMaxScrollPos());
    Finger(false);
    bool handled = false;
    roll->OnTouchDown(_Vector2<float>(50.0f, 50.0f), handled);
    EXPECT_TRUE(handled);
    // Pressing and releasing at one point drags nothing, so what follows is the roll settling by
    // itself.
    roll->OnTouchUp(_Vector2<float>(50.0f, 50.0f), handled);
    for (int frame = 0; frame < 200; ++frame)
        RunFrame();
    EXPECT_NEAR(200.0f, roll->GetOrientedScrollPosition(), 0.01f);
    EXPECT_EQ(ComponentCredits::SCROLLSTATE_IDLE, roll->GetScrollState());
}

TEST_F(ComponentCreditsTest, AutoScrollingEasesThePerUpdateStepTowardsSpeedTimesFrameTime)
{
    ComponentCredits* roll = MakeRoll(5, 100.0f, true);
    SetProperty(roll, "autoScrollEnabled", true);
    // The velocity is eased, so it needs many frames before it is close enough to its target to
    // compare.
    for (int frame = 0; frame < 400; ++frame)
        RunFrame();
    EXPECT_EQ(ComponentCredits::SCROLLSTATE_AUTOSCROLLING, roll->GetScrollState());
    // Velocity is distance per update, not per second: a speed of 10 over a frame of 1/60 s gives
    // about 0.167.
    EXPECT_NEAR(10.0f / 60.0f, roll->GetVelocity(), 1e-4f);
    SetProperty(roll, "autoScrollSpeed", -30.0f);
    for (int frame = 0; frame < 400; ++frame)
        RunFrame();
    // -30 / 60 = -0.5, so the sign of the speed sets the direction.
    EXPECT_NEAR(-0.5f, roll->GetVelocity(), 1e-3f);
    SetProperty(roll, "autoScrollEnabled", false);
    // The state follows the property at the next frame, not when it is set.
    RunFrame();
    EXPECT_EQ(ComponentCredits::SCROLLSTATE_DRIFTING, roll->GetScrollState());
}

TEST_F(ComponentCreditsTest, AFingerDragsTheRollOnlyOncePastTheStartDistance)
{
    ComponentCredits* roll = MakeRoll(5, 100.0f, false);
    Finger(true);
    bool handled = false;
    roll->OnTouchDown(_Vector2<float>(50.0f, 80.0f), handled);
    // 80 - 76.6 = 3.4 is too short to start a drag, while the next move makes it 3.5 and does.
    roll->OnTouchMoved(_Vector2<float>(50.0f, 76.6f), handled);
    EXPECT_FALSE(roll->IsScrolling());
    roll->OnTouchMoved(_Vector2<float>(50.0f, 76.5f), handled);
    EXPECT_TRUE(roll->IsScrolling());
    roll->OnTouchMoved(_Vector2<float>(50.0f, 40.0f), handled);
    RunFrame();
    // The finger is 40 above its press point, yet after one frame the expected position is -38, so
    // do not take scroll distance and finger travel as equal.
    EXPECT_NEAR(-38.0f, roll->GetOrientedScrollPosition(), 1e-3f);
    Finger(false);
    roll->OnTouchUp(_Vector2<float>(50.0f, 40.0f), handled);
    // Scrolling ends within the release itself, while the state turns to drifting only at the next
    // frame.
    EXPECT_FALSE(roll->IsScrolling());
    RunFrame();
    EXPECT_EQ(ComponentCredits::SCROLLSTATE_DRIFTING, roll->GetScrollState());
}

TEST_F(ComponentCreditsTest, OrientationTextIsNormalised)
{
    ComponentCredits* roll = MakeRoll(2, 100.0f, true);
    // Case is ignored on the way in, and the property reads back in one fixed spelling.
    SetProperty(roll, "orientation", AsciiString("HORIZONTAL"));
    EXPECT_EQ(AsciiString("Horizontal"), GetProperty<AsciiString>(roll, "orientation"));
    SetProperty(roll, "orientation", AsciiString("diagonal"));
    // Text that names no orientation is replaced, not kept, and the orientation becomes NONE.
    EXPECT_EQ(AsciiString("unknown"), GetProperty<AsciiString>(roll, "orientation"));
    EXPECT_EQ(ComponentCreditsOrientation::COMPONENTCREDITSORIENTATION_NONE, roll->GetOrientation());
    // A negative page count is taken as zero.
    SetProperty(roll, "numPages", -2);
    EXPECT_EQ(0, roll->GetNumPages());
}

// Reads the real file from the source tree, so it needs no roll. Only direct children of the root
// are visited, and an element without text fails the test whatever its tag.
TEST(ComponentCreditsDataTest, TheBundledCreditsFileHasHeadingsAndItems)
{
    TiXmlDocument document((std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/xml/credits.xml").c_str());
    ASSERT_TRUE(document.LoadFile());
    int headings = 0;
    int items = 0;
    for (TiXmlElement const* element = document.RootElement()->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
    {
        std::string const tag = element->ValueStr();
        ASSERT_NE(nullptr, element->GetText()) << tag;
        if (tag == "item")
            ++items;
        else if (tag == "category" || tag == "title")
            ++headings;
    }
    // Lower bounds, so entries can be added to the credits without touching the test.
    EXPECT_GE(headings, 5);
    EXPECT_GE(items, 10);
}

TEST_F(ComponentCreditsTest, PagesAreGenericPagesOfTheRollAndAPlainPageIsConvertedInPlace)
{
    ComponentCredits* roll = MakeRoll(0, 100.0f, false);
    Component* pageTemplate = static_cast<Component*>(roll->GetChild("SwipiePageTemplate"));
    // The casts to ComponentGenericPage below rely on this check, so it has to stop the test when
    // it fails.
    ASSERT_TRUE(pageTemplate->IsInstanceOf(ComponentGenericPage::GetTypeInfoStatic()));
    EXPECT_EQ(roll, static_cast<ComponentGenericPage*>(pageTemplate)->GetPageArray());
    EXPECT_FALSE(pageTemplate->GetCanDelete());
    Component* root = roll->GetScrollableSpace()->FindChildComponent(AsciiString("SwipiePagesRoot"));
    ASSERT_NE(nullptr, root);
    // Named as page 1 and placed among the pages before the count is set, so the roll finds it
    // when it fills the pages. Its height of 70 differs from the template's 100 to tell the two
    // apart.
    ComponentVisual* plain = VisualTestSupport::MakePlaced<ComponentVisual>(root, "SwipiePage_1", 0, 0, 100, 70);
    UIFixture::Make("inside", plain);
    SetProperty(roll, "numPages", 3);
    ASSERT_EQ(3, roll->GetNumPages());
    for (int i = 0; i < 3; ++i)
    {
        ComponentGenericPage* page = roll->GetGenericPage(i);
        ASSERT_NE(nullptr, page) << i;
        EXPECT_EQ(static_cast<Component*>(page), roll->GetPage(i)) << i;
        EXPECT_EQ(roll, page->GetPageArray()) << i;
        EXPECT_EQ(i, page->GetPageIndex()) << i;
    }
    // The plain child was replaced by a page with its size and children.
    EXPECT_TRUE(plain->IsMarkedForDeletion());
    // 70 and not 100 shows that page 1 took over the plain child's size instead of the template's.
    EXPECT_EQ(70.0f, GetProperty<float>(roll->GetPage(1), "height"));
    EXPECT_NE(nullptr, roll->GetPage(1)->FindChildComponent(AsciiString("inside")));
    // Indexes just past either end give null.
    EXPECT_EQ(nullptr, roll->GetGenericPage(3));
    EXPECT_EQ(nullptr, roll->GetGenericPage(-1));
    // Nothing here scrolls a roll to a page.
    EXPECT_FALSE(roll->SetScrollToPage(roll->GetPage(2)));
}

} // namespace ComponentCreditsTestLocal
