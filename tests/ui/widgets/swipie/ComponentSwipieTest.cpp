// The swipe view: its page list, layout and geometry, properties, and the scrolling and paging
// physics, as tables of the cases the paging rules name.
#include "ui/widgets/swipie/SwipieTestSupport.h"

#include "definitions/textforms/Serialization.h"
#include "ui/definitions/DataSourceComponentBinding.h"
#include "ui/widgets/pagearray/PageArrayTestSupport.h"

#include <cmath>
#include <vector>

namespace ComponentSwipieTestLocal
{

using namespace Vantle;
using namespace SwipieTestSupport;

// Adds two tools to the swipe fixture: a record of current-page reports, and a scripted drag that
// ends at a chosen place and speed. Both work on views from MakeView, which are already loaded and
// have run one frame.
class ComponentSwipieTest : public SwipieFixture
{
protected:
    /// Records every current-page report in order.
    void WatchCurrentPage(ComponentSwipie* view)
    {
        // The listener holds the fixture and appends to one list, so reports of several watched
        // views mix unless the test clears the list between them.
        view->GetOnCurrentPageChangedEventEx().AddListener(
            UIEvent<int, int>::Listener([this](Component*, int from, int to) { m_currentReports.push_back({from, to}); }));
    }

    /// Drags so that the content ends at the position moving at the velocity (per update), then
    /// lifts the finger where the drag ended.
    void ReleaseAt(ComponentSwipie* view, float position, float velocity)
    {
        // At 1 the view reaches the finger within one update. With the 95% share seen in the drag
        // test below, the content would end short of the position and its last step would not
        // equal the velocity.
        SetProperty(view, "draggedMovementDelta", 1.0f);
        // The finger's path is worked out from the present scroll position, so the helper also
        // works on a view that already rests on a later page.
        float const start = view->GetCurrentScrollPos();
        Finger(true);
        view->DragBegin(_Vector2<float>(150.0f, 50.0f));
        // The first 10 units get the drag past its start threshold and do not move the content;
        // from here on, 160 is the point the travel is measured from.
        view->DragContinue(_Vector2<float>(160.0f, 50.0f));
        // Stops one velocity short of the goal. For position -60 and velocity -20 from scroll 0
        // the finger goes to 120, which puts the content at -40.
        view->DragContinue(_Vector2<float>(160.0f + position - velocity - start, 50.0f));
        RunFrame();
        // The last update covers exactly the velocity: in the same example the finger goes to 100
        // and the content from -40 to -60. The frame between the two moves is what makes them
        // separate steps.
        view->DragContinue(_Vector2<float>(160.0f + position - start, 50.0f));
        RunFrame();
        Finger(false);
        // Ends at the point of the last move, so that lifting the finger adds no travel of its
        // own.
        view->DragEnd(_Vector2<float>(160.0f + position - start, 50.0f));
    }

    // Pairs of the page left and the page entered, oldest first.
    std::vector<std::pair<int, int>> m_currentReports;
};

// ---------------------------------------------------------------------------------------------
// The page list.

TEST_F(ComponentSwipieTest, PagesAreReusedByIdAndOnlyThoseBeyondTheCountAreDeleted)
{
    ComponentSwipie* view = MakeView(2, 100.0f, 100.0f);
    ComponentSwipiePage* first = view->GetPage(0);
    ComponentSwipiePage* second = view->GetPage(1);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(AsciiString("SwipiePage_1"), second->GetId());
    SetProperty(view, "numPages", 4);
    // Comparing pointers shows that growing from 2 to 4 keeps the existing page objects; equal ids
    // alone would also hold for rebuilt pages.
    EXPECT_EQ(first, view->GetPage(0));
    EXPECT_EQ(second, view->GetPage(1));
    ASSERT_NE(nullptr, view->GetPage(3));
    EXPECT_EQ(AsciiString("SwipiePage_3"), view->GetPage(3)->GetId());
    EXPECT_EQ(100.0f, GetProperty<float>(view->GetPage(3), "width")) << "cloned from the template";
    EXPECT_NE(nullptr, view->GetPage(3)->GetAnimation(AsciiString("pageHighlight_In")));
    // Fetched before the count shrinks, because afterwards the view no longer answers a page for
    // this index.
    ComponentSwipiePage* third = view->GetPage(2);
    SetProperty(view, "numPages", 1);
    EXPECT_EQ(first, view->GetPage(0));
    // Removal marks the page and leaves the object in place for the moment, which is why the old
    // pointer can still be asked here.
    EXPECT_TRUE(third->IsMarkedForDeletion());
    EXPECT_FALSE(first->IsMarkedForDeletion());
    EXPECT_EQ(nullptr, view->GetPage(1));
    // A negative count is taken as zero, so page 0, which survived the previous step, goes as
    // well.
    SetProperty(view, "numPages", -3);
    EXPECT_EQ(0, view->GetNumPages());
    EXPECT_EQ(nullptr, view->GetPage(0));
}

// A child that has a page's id but is not a swipe page is replaced by one that is. The replacement
// keeps the id, the width and the children.
TEST_F(ComponentSwipieTest, APlainPageChildBecomesASwipePageInItsPlace)
{
    // Starting with no pages leaves the id SwipiePage_1 free for the plain child made below.
    ComponentSwipie* view = MakeView(0, 100.0f, 100.0f);
    Component* root = view->GetScrollableSpace()->FindChildComponent(AsciiString("SwipiePagesRoot"));
    ASSERT_NE(nullptr, root);
    ComponentVisual* plain = VisualTestSupport::MakePlaced<ComponentVisual>(root, "SwipiePage_1", 0, 0, 70, 60);
    UIFixture::Make("inside", plain);
    // Asking for two pages makes the view look for index 1, where it meets the plain child; index
    // 0 has no child to start from.
    SetProperty(view, "numPages", 2);
    ComponentSwipiePage* page = view->GetPage(1);
    ASSERT_NE(nullptr, page);
    // Both sides are cast to the common base so that the addresses compared belong to the same
    // subobject.
    EXPECT_NE(static_cast<Component*>(plain), static_cast<Component*>(page));
    EXPECT_EQ(AsciiString("SwipiePage_1"), page->GetId());
    EXPECT_EQ(70.0f, GetProperty<float>(page, "width"));
    EXPECT_NE(nullptr, page->FindChildComponent(AsciiString("inside")));
    EXPECT_TRUE(plain->IsMarkedForDeletion());
}

// The page count comes from the bound array, and a binding set on the template resolves against a
// different element in each page cloned from it.
TEST_F(ComponentSwipieTest, AViewBoundToADataArrayHasAPagePerElementEachSeeingItsOwn)
{
    PageArrayTestSupport::SourceHost* host = UIFixture::MakeUnder<PageArrayTestSupport::SourceHost>(m_screen, "host");
    SetProperty(host, "width", 320.0f);
    SetProperty(host, "height", 240.0f);
    host->m_reference = new PageArrayTestSupport::TestSourceReference();
    host->m_reference->Set(PageArrayTestSupport::ParseJson(R"({"pages": [ {"w": 40}, {"w": 50}, {"w": 60} ]})"));
    ComponentSwipie* view = VisualTestSupport::MakePlaced<ComponentSwipie>(host, "bound", 0, 0, 100, 100);
    view->PostCreate();
    Component* pageTemplate = static_cast<Component*>(view->GetChild("SwipiePageTemplate"));
    // Set on the template before the view finishes loading, so the pages carry it from the start.
    // Page i then reads the w of element i.
    pageTemplate->GetModifiableDataBindings()->SetBinding(AsciiString("width"),
                                                          Deserialize<QuoinUI::DataSourcePath>("@(^).w"));
    SetProperty(view, "pageDataSourcePath", AsciiString("@(items).pages"));
    view->FinishLoading(true);
    RunFrame();
    RunFrame();
    ASSERT_EQ(3, view->GetNumPages());
    // The elements hold 40, 50 and 60, so page i must be 40 + 10 * i wide. Pages sharing one
    // element would show equal widths.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(40.0f + 10.0f * static_cast<float>(i), GetProperty<float>(view->GetPage(i), "width")) << i;
    // The elements change: the pages follow at the next frames.
    host->m_reference->Set(PageArrayTestSupport::ParseJson(R"({"pages": [ {"w": 70} ]})"));
    RunFrame();
    RunFrame();
    // Going from three elements to one checks both effects of a change: the surplus pages go, and
    // page 0 turns from 40 to 70 wide.
    ASSERT_EQ(1, view->GetNumPages());
    EXPECT_FLOAT_EQ(70.0f, GetProperty<float>(view->GetPage(0), "width"));
}

TEST_F(ComponentSwipieTest, OnlyASwipePageIsScrolledTo)
{
    ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
    // Lies within page 2, yet is refused as a target: the page itself has to be passed, and its
    // descendants do not stand for it.
    Component* inside = UIFixture::Make("inside", view->GetPage(2));
    struct Case
    {
        char const* name;
        Component* target;
        bool answered;
        int targetPage;
    } const cases[] = {
        {"a page", view->GetPage(2), true, 2},
        {"inside a page", inside, false, -1},
        {"the view", view, false, -1},
        {"nothing", nullptr, false, -1},
    };
    for (Case const& c : cases)
    {
        // The first case leaves 2 as the target. Without this reset the refused cases would read
        // that value instead of -1.
        view->SetTargetPage(-1);
        EXPECT_EQ(c.answered, view->SetScrollToPage(c.target)) << c.name;
        EXPECT_EQ(c.targetPage, view->GetTargetPage()) << c.name;
    }
}

TEST_F(ComponentSwipieTest, KeysNameTheCurrentPageOrAPageNumber)
{
    ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
    struct Case
    {
        char const* m_key;
        // The page expected for the key, or -1 where no component should be answered. Text that is
        // no number reads as 0, a number outside 0 to 2 finds nothing, and surrounding spaces and
        // hexadecimal are accepted.
        int m_page;
    } const cases[] = {{"Current", 0}, {"2", 2}, {"7", -1}, {"abc", 0}, {"-1", -1}, {" 0x1 ", 1}};
    for (Case const& c : cases)
    {
        Component* expected = c.m_page >= 0 ? view->GetPage(c.m_page) : nullptr;
        EXPECT_EQ(expected, view->GetComponentByKey(AsciiString(c.m_key))) << c.m_key;
    }
}

TEST_F(ComponentSwipieTest, TextPropertiesAreNormalisedAsTheyAreSet)
{
    ComponentSwipie* view = MakeView(2, 100.0f, 100.0f);
    SetProperty(view, "stopMovementThreshold", 0.0f);
    // Zero is raised to a small positive floor; a decaying speed might otherwise take very long to
    // fall below the threshold.
    EXPECT_FLOAT_EQ(0.0001f, GetProperty<float>(view, "stopMovementThreshold"));
    SetProperty(view, "snapToPagesLerpMode", AsciiString("easeoutsine"));
    // Curve names are matched by exact case, unlike the orientation below, so the lower-case
    // spelling counts as unknown.
    EXPECT_EQ(AsciiString("Invalid"), GetProperty<AsciiString>(view, "snapToPagesLerpMode"));
    SetProperty(view, "orientation", AsciiString("VERTICAL"));
    // The orientation is matched without regard to case and read back in its canonical spelling.
    EXPECT_EQ(AsciiString("Vertical"), GetProperty<AsciiString>(view, "orientation"));
    EXPECT_EQ(ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_VERTICAL, view->GetOrientation());
    SetProperty(view, "orientation", AsciiString("diagonal"));
    EXPECT_EQ(AsciiString("unknown"), GetProperty<AsciiString>(view, "orientation"));
    EXPECT_EQ(ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_SETUPDATING,
              ComponentSwipieCullingMode::Deserialize(AsciiString("setupdating")));
    // One letter too many makes the name unknown, and an unknown culling mode reads as no culling.
    EXPECT_EQ(ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_NONE,
              ComponentSwipieCullingMode::Deserialize(AsciiString("SetEnabledX")));
}

// ---------------------------------------------------------------------------------------------
// Geometry.

TEST_F(ComponentSwipieTest, PagesLieEdgeToEdgeAlongEitherAxis)
{
    for (char const* orientation : {"horizontal", "vertical"})
    {
        ComponentSwipie* view = MakeView(3, 100.0f, 100.0f, orientation);
        bool const vertical = std::string(orientation) == "vertical";
        for (int i = 0; i < 3; ++i)
        {
            _Vector3<float> const position = GetProperty<_Vector3<float>>(view->GetPage(i), "position");
            EXPECT_FLOAT_EQ(vertical ? 0.0f : 100.0f * i, position.x) << orientation << i;
            EXPECT_FLOAT_EQ(vertical ? 100.0f * i : 0.0f, position.y) << orientation << i;
            // Scrolling forward moves the content in the negative direction. Pages as long as the
            // view are centred when their start meets the view's, so page 2 rests at -200.
            EXPECT_FLOAT_EQ(-100.0f * i, view->GetPageScrollPosition(static_cast<unsigned int>(i))) << orientation;
        }
        EXPECT_FLOAT_EQ(300.0f, GetProperty<float>(view->GetScrollableSpace(), vertical ? "height" : "width"));
        EXPECT_FLOAT_EQ(0.0f, view->GetMaxScrollPos());
        // The content is 300 long in a view of 100, which leaves 200 to scroll.
        EXPECT_FLOAT_EQ(-200.0f, view->GetMinScrollPos());
        // The next round makes a view with the same id on the same screen, so this one is removed
        // first.
        GameCore::DestroyEntity(view);
    }
}

TEST_F(ComponentSwipieTest, ScrollLimitsFollowSnappingAndMargins)
{
    struct Case
    {
        bool m_snap;
        int m_marginTop;
        int m_marginBottom;
        float m_min;
        // Read for the rows without snapping; with snapping the upper limit is worked out below
        // from page 0's notch.
        float m_max;
    } const cases[] = {
        {true, 0, 0, -150.0f, 0.0f},
        {false, 0, 0, -150.0f, 0.0f},
        {false, 0, 10, -170.0f, 0.0f},
        {false, 7, 0, -150.0f, 7.0f},
        {true, 7, 10, -160.0f, 7.0f},
    };
    // Pages 50, 100 and 100 long: the notches sit at 25, 100 and 200; the view's at 50.
    for (Case const& c : cases)
    {
        ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
        // A short first page separates the two rules. Snapping centres page 0 at 50 - 25 = 25 and
        // page 2 at 50 - 200 = -150, while the plain limits of 250 units of content are 0 and 100
        // - 250 = -150.
        SetProperty(view->GetPage(0), "width", 50.0f);
        SetProperty(view, "snapToPages", c.m_snap);
        SetProperty(view, "scrollableSpaceMarginsTop", c.m_marginTop);
        SetProperty(view, "scrollableSpaceMarginsBottom", c.m_marginBottom);
        RunFrame();
        EXPECT_FLOAT_EQ(c.m_snap ? 25.0f : 0.0f, c.m_snap ? view->GetPageScrollPosition(0) : 0.0f);
        // With snapping the top margin is added to the notch of page 0: a margin of 7 gives 32.
        float const expectedMax = c.m_snap ? 25.0f + c.m_marginTop : c.m_max;
        EXPECT_FLOAT_EQ(expectedMax, view->GetMaxScrollPos()) << c.m_snap << c.m_marginTop;
        // The bottom margin of 10 counts once with snapping, giving -160, and twice without it,
        // giving -170.
        EXPECT_FLOAT_EQ(c.m_min, view->GetMinScrollPos()) << c.m_snap << c.m_marginBottom;
        GameCore::DestroyEntity(view);
    }
}

TEST_F(ComponentSwipieTest, APositionBetweenTwoPagesResolvesToTheEarlierAndSeparatorsAreSkipped)
{
    ComponentSwipie* view = MakeView(4, 100.0f, 100.0f);
    float scroll = 0.0f;
    int index = -1;
    // -150 lies 50 from both page 1 at -100 and page 2 at -200; the lower index wins.
    EXPECT_TRUE(view->GetClosestPageAtPosition(-150.0f, scroll, index));
    EXPECT_EQ(1, index);
    EXPECT_FLOAT_EQ(-100.0f, scroll);
    SetProperty(view->GetPage(1), "isSeparator", true);
    EXPECT_TRUE(view->GetClosestPageAtPosition(-100.0f, scroll, index));
    EXPECT_EQ(0, index) << "a tie between pages 0 and 2 once page 1 is a separator";
    // Disabling the last page takes it out of the range of page indices, so the highest becomes 2.
    SetProperty(view->GetPage(3), "enabled", false);
    EXPECT_EQ(2, view->GetMaxPageIndex());
    EXPECT_EQ(0, view->GetMinPageIndex());
}

// ---------------------------------------------------------------------------------------------
// Scrolling and paging.

TEST_F(ComponentSwipieTest, ADraggedViewCoversMostOfTheWayToTheFingerEachUpdate)
{
    ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
    Finger(true);
    view->DragBegin(_Vector2<float>(80.0f, 50.0f));
    // Ten units start the drag, and 70 becomes the point the travel is measured from. The move to
    // 20 below therefore asks for -50.
    view->DragContinue(_Vector2<float>(70.0f, 50.0f));
    ASSERT_EQ(SwipieState::SWIPIESTATE_DRAGGED, view->GetState());
    view->DragContinue(_Vector2<float>(20.0f, 50.0f));
    RunFrame();
    // An update covers 95% of what is left: 50 * 0.95 = 47.5, then 2.5 * 0.95 = 2.375 more, which
    // gives -49.875.
    EXPECT_NEAR(-47.5f, view->GetCurrentScrollPos(), 1e-4f);
    RunFrame();
    EXPECT_NEAR(-49.875f, view->GetCurrentScrollPos(), 1e-4f);
}

// The effective threshold is the larger of the property and 3, and reaching it exactly is enough:
// a setting of 1 refuses a move of 2.9 and takes one of 3.0.
TEST_F(ComponentSwipieTest, ADragStartsOnlyPastTheThresholdWhichNeverDropsBelowThree)
{
    struct Case
    {
        float m_threshold;
        float m_move;
        bool m_drags;
    } const cases[] = {{1.0f, 2.9f, false}, {3.5f, 3.5f, true}, {3.5f, 3.4f, false}, {1.0f, 3.0f, true}, {10.0f, 9.0f, false}};
    for (Case const& c : cases)
    {
        ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
        SetProperty(view, "startMovementThreshold", c.m_threshold);
        int started = 0;
        view->GetOnDragStartedEvent().AddListener(UIEvent<>::Listener([&started](Component*) { ++started; }));
        view->DragBegin(_Vector2<float>(50.0f, 50.0f));
        view->DragContinue(_Vector2<float>(50.0f - c.m_move, 50.0f));
        // No frame runs in between, so the drag and its event must start within DragContinue
        // itself.
        EXPECT_EQ(c.m_drags, view->IsScrolling()) << c.m_threshold << " " << c.m_move;
        EXPECT_EQ(c.m_drags ? 1 : 0, started);
        GameCore::DestroyEntity(view);
    }
}

// The drift left after a release is a geometric series: the speed shrinks to 0.65 of itself each
// update, so the total is velocity * 0.65 / 0.35. A velocity of -1 at -40 thus ends near -41.9,
// still closest to page 0, and the flick setting decides between pages 0 and 1.
TEST_F(ComponentSwipieTest, AReleaseChoosesItsLandingPageFromTheProjectedDrift)
{
    struct Case
    {
        float m_position;
        float m_velocity;
        bool m_flick;
        int m_target;
    } const cases[] = {
        // -60 - 20 x 0.65 / 0.35 is about -97: page 1.
        {-60.0f, -20.0f, true, 1},
        // The projection stays on page 0, but the flick heads forward past page 0's notch.
        {-40.0f, -1.0f, true, 1},
        {-40.0f, -1.0f, false, 0},
        // Beyond the last page: the last page, whatever the speed.
        {-230.0f, 5.0f, true, 2},
        // Before the first page: the first page.
        {12.0f, -3.0f, true, 0},
        // At rest: the nearest page.
        {-149.0f, 0.0f, true, 1},
        // A fast flick projected beyond the end lands on the last page.
        {-120.0f, -60.0f, true, 2},
    };
    for (Case const& c : cases)
    {
        ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
        SetProperty(view, "allowSwipieFlick", c.m_flick);
        ReleaseAt(view, c.m_position, c.m_velocity);
        // Read before another frame runs: the landing page is settled by the time DragEnd returns.
        EXPECT_EQ(c.m_target, view->GetTargetPage()) << c.m_position << " " << c.m_velocity << " " << c.m_flick;
        RunUntilIdle(view);
        EXPECT_FLOAT_EQ(-100.0f * c.m_target, view->GetCurrentScrollPos()) << c.m_position << " " << c.m_velocity;
        EXPECT_EQ(c.m_target, view->GetCurrentPage());
        GameCore::DestroyEntity(view);
    }
}

TEST_F(ComponentSwipieTest, TheSnapTweenEasesAlongItsCurveAndAnUnknownCurveIsLinear)
{
    float afterThreeFrames[2] = {0.0f, 0.0f};
    char const* const curves[2] = {"EaseOutSine", "nothing"};
    for (int i = 0; i < 2; ++i)
    {
        ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
        SetProperty(view, "snapToPagesLerpMode", AsciiString(curves[i]));
        view->SetTargetPage(2);
        for (int frame = 0; frame < 3; ++frame)
            RunFrame();
        // Both tweens must still be under way here. Had they arrived, the two positions would be
        // equal and the comparison below would say nothing.
        ASSERT_EQ(SwipieState::SWIPIESTATE_SNAPTOPAGE, view->GetState());
        // Further along means more negative, so the faster start of the eased curve shows as the
        // smaller number.
        afterThreeFrames[i] = view->GetCurrentScrollPos();
        RunUntilIdle(view);
        EXPECT_FLOAT_EQ(-200.0f, view->GetCurrentScrollPos()) << curves[i];
        GameCore::DestroyEntity(view);
    }
    // The eased tween starts fast; the linear one covers the same share of the way each update.
    EXPECT_LT(afterThreeFrames[0], afterThreeFrames[1]);
}

TEST_F(ComponentSwipieTest, WithoutSnappingAReleaseDriftsAndDecaysUntilBelowTheStopThreshold)
{
    // Snapping is switched off through the configure hook, which runs before the view finishes
    // loading.
    ComponentSwipie* view = MakeView(5, 100.0f, 100.0f, "horizontal",
                                     [](ComponentSwipie* v) { SetProperty(v, "snapToPages", false); });
    ReleaseAt(view, -100.0f, -10.0f);
    EXPECT_EQ(-1, view->GetTargetPage());
    RunFrame();
    EXPECT_EQ(SwipieState::SWIPIESTATE_DRIFTING, view->GetState());
    // The speed decays before it is applied: 10 * 0.65 = 6.5 in the first update, then 6.5 * 0.65
    // = 4.225 in the second.
    EXPECT_NEAR(-106.5f, view->GetCurrentScrollPos(), 1e-3f);
    RunFrame();
    EXPECT_NEAR(-106.5f - 4.225f, view->GetCurrentScrollPos(), 1e-3f);
    RunUntilIdle(view);
    // The whole series adds up to about 18.57, ending near -118.57. The wider tolerance allows for
    // the tail that is cut off when the speed falls below the stop threshold.
    EXPECT_NEAR(-100.0f - 10.0f * 0.65f / 0.35f, view->GetCurrentScrollPos(), 1e-2f);
    EXPECT_EQ(SwipieState::SWIPIESTATE_IDLE, view->GetState());
}

TEST_F(ComponentSwipieTest, WithoutSnappingATargetIsApproachedAQuarterPerUpdateAndLandedExactly)
{
    ComponentSwipie* view = MakeView(5, 100.0f, 100.0f, "horizontal",
                                     [](ComponentSwipie* v) { SetProperty(v, "snapToPages", false); });
    int stopped = 0;
    view->GetOnScrollStoppedEvent().AddListener(UIEvent<bool&>::Listener([&stopped](Component*, bool&) { ++stopped; }));
    view->SetTargetPage(3);
    RunFrame();
    EXPECT_EQ(SwipieState::SWIPIESTATE_SCROLLTO, view->GetState());
    // A quarter of 300 is 75; a quarter of the remaining 225 is 56.25, which makes -131.25 after
    // the second update.
    EXPECT_NEAR(-75.0f, view->GetCurrentScrollPos(), 1e-4f);
    RunFrame();
    EXPECT_NEAR(-131.25f, view->GetCurrentScrollPos(), 1e-4f);
    RunUntilIdle(view);
    // Compared exactly on purpose: quarter steps alone approach the target without reaching it, so
    // the view has to place itself on it at the end.
    EXPECT_EQ(-300.0f, view->GetCurrentScrollPos());
    EXPECT_EQ(1, stopped);
}

TEST_F(ComponentSwipieTest, ATargetWithADelayIsTakenOverOnceTheDelayHasPassed)
{
    ComponentSwipie* view = MakeView(5, 100.0f, 100.0f);
    std::vector<std::pair<int, int>> taken;
    view->GetOnTargetPageChangedEvent().AddListener(
        UIEvent<int, int>::Listener([&taken](Component*, int from, int to) { taken.push_back({from, to}); }));
    SetProperty(view, "targetPageDelay", 0.5f);
    view->SetTargetPage(3);
    for (int frame = 0; frame < 30; ++frame)
        RunFrame();
    // Thirty frames do not use the delay up, and until then neither an event nor any movement may
    // show; the next frame brings both.
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(0.0f, view->GetCurrentScrollPos());
    RunFrame();
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ(std::make_pair(-1, 3), taken[0]);
    // Taking the target over clears it, while the scroll towards page 3 has just begun.
    EXPECT_EQ(-1, view->GetTargetPage());
    EXPECT_LT(view->GetCurrentScrollPos(), 0.0f);
}

TEST_F(ComponentSwipieTest, ShortContentIsLockedInPlaceByItsAlignment)
{
    ComponentSwipie* view = MakeView(1, 80.0f, 100.0f, "horizontal", [](ComponentSwipie* v) {
        SetProperty(v, "necLock", true);
        SetProperty(v, "snapToPages", false);
    });
    RunFrame();
    // The 80 units of content are centred in the view of 100, leaving (100 - 80) / 2 = 10 on
    // either side.
    EXPECT_FLOAT_EQ(10.0f, view->GetCurrentScrollPos());
    // Pushes the content off its place to show that the lock is applied again at the next frame,
    // not just when loading.
    view->SetCurrentScrollPos(-30.0f);
    RunFrame();
    EXPECT_FLOAT_EQ(10.0f, view->GetCurrentScrollPos());
}

TEST_F(ComponentSwipieTest, ADragBeyondTheFirstPageSnapsBackWithOneStartAndOneStopOfEachEvent)
{
    ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
    int dragStarted = 0;
    int dragStopped = 0;
    int scrollStarted = 0;
    int scrollStopped = 0;
    view->GetOnDragStartedEvent().AddListener(UIEvent<>::Listener([&dragStarted](Component*) { ++dragStarted; }));
    view->GetOnDragStoppedEvent().AddListener(UIEvent<>::Listener([&dragStopped](Component*) { ++dragStopped; }));
    view->GetOnScrollStartedEvent().AddListener(UIEvent<bool&>::Listener([&scrollStarted](Component*, bool&) { ++scrollStarted; }));
    view->GetOnScrollStoppedEvent().AddListener(UIEvent<bool&>::Listener([&scrollStopped](Component*, bool&) { ++scrollStopped; }));
    Finger(true);
    view->DragBegin(_Vector2<float>(10.0f, 50.0f));
    view->DragContinue(_Vector2<float>(20.0f, 50.0f));
    // Asks for 40 units beyond the first page, counted from the 20 at which the drag took hold.
    view->DragContinue(_Vector2<float>(60.0f, 50.0f));
    for (int frame = 0; frame < 5; ++frame)
        RunFrame();
    EXPECT_GT(view->GetCurrentScrollPos(), 0.0f);
    EXPECT_LT(view->GetCurrentScrollPos(), 40.0f) << "the limit resists the finger";
    Finger(false);
    view->DragEnd(_Vector2<float>(60.0f, 50.0f));
    EXPECT_EQ(0, view->GetTargetPage());
    RunFrame();
    EXPECT_EQ(SwipieState::SWIPIESTATE_SNAPTOPAGE, view->GetState()) << "straight from the drag into the tween";
    RunUntilIdle(view);
    // One frame past idle, so that a stop event sent late or twice would still be counted.
    RunFrame();
    EXPECT_EQ(0.0f, view->GetCurrentScrollPos());
    EXPECT_EQ(1, dragStarted);
    EXPECT_EQ(1, dragStopped);
    // The scroll events span drag and tween as one movement; a pause between the two would show as
    // a second start and stop.
    EXPECT_EQ(1, scrollStarted);
    EXPECT_EQ(1, scrollStopped);
}

TEST_F(ComponentSwipieTest, SettingTheCurrentPageTweensAndTheCurrentPageFollowsTheHighlight)
{
    ComponentSwipie* view = MakeView(5, 100.0f, 100.0f);
    WatchCurrentPage(view);
    SetProperty(view, "currentPage", 3);
    ASSERT_EQ(1u, m_currentReports.size());
    // Setting the property reports page 3 at once, before the content has moved.
    EXPECT_EQ(std::make_pair(0, 3), m_currentReports[0]);
    RunFrame();
    ASSERT_GE(m_currentReports.size(), 2u);
    // At the first frame the content still lies at page 0, and the highlight takes the current
    // page back there. The tween then reports pages 1, 2 and 3 as it passes them.
    EXPECT_EQ(std::make_pair(3, 0), m_currentReports[1]);
    RunUntilIdle(view);
    RunFrame();
    std::vector<std::pair<int, int>> const expected = {{0, 3}, {3, 0}, {0, 1}, {1, 2}, {2, 3}};
    EXPECT_EQ(expected, m_currentReports);
    EXPECT_EQ(3, view->GetCurrentPage());
}

TEST_F(ComponentSwipieTest, AReleaseAtAPageBoundaryNeverFlipsTheCurrentPageBackAndForth)
{
    // Positions on and around the halfway points -50 and -150, and close to page 1's own place at
    // -100, with slow speeds towards either side.
    struct Case
    {
        float m_position;
        float m_velocity;
    } const cases[] = {{-50.0f, 0.0f}, {-50.0f, -0.5f}, {-50.0f, 0.5f}, {-52.0f, 1.0f}, {-48.0f, -1.0f},
                       {-55.0f, 2.0f}, {-45.0f, -2.0f}, {-104.0f, 0.2f}, {-96.0f, -0.2f}, {-150.0f, 0.0f}};
    for (Case const& c : cases)
    {
        for (int padding : {5, 0})
        {
            // The starting page matters because the highlight may hold on to the page it is on;
            // ReleaseAt allows for the different scroll position.
            for (int highlighted : {0, 1})
            {
                ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
                SetProperty(view, "highlightedPagePadding", padding);
                view->SetCurrentPage(highlighted, true);
                RunFrame();
                // Watched from here on, so that placing the view on its starting page is not
                // recorded.
                WatchCurrentPage(view);
                ReleaseAt(view, c.m_position, c.m_velocity);
                // What the finger did before the release is the drag's business; from the release
                // on the current page may change once, towards the landing page.
                m_currentReports.clear();
                // Kept from the moment of release as the page the view must still be on at the
                // end.
                int const landing = view->GetTargetPage();
                // A fixed number of frames rather than a wait for idle, so that a flip after the
                // view has come to rest is caught too.
                for (int frame = 0; frame < 120; ++frame)
                    RunFrame();
                std::string const label = std::to_string(c.m_position) + " " + std::to_string(c.m_velocity) + " pad " +
                                          std::to_string(padding) + " from " + std::to_string(highlighted);
                EXPECT_LE(m_currentReports.size(), 1u) << label;
                EXPECT_EQ(landing, view->GetCurrentPage()) << label;
                EXPECT_EQ(SwipieState::SWIPIESTATE_IDLE, view->GetState()) << label;
                GameCore::DestroyEntity(view);
            }
        }
    }
}

} // namespace ComponentSwipieTestLocal
