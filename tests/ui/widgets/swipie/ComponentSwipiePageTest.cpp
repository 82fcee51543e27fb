// A swipe page: sizing to its content, the content id, its own size restored, and expansion.
#include "ui/widgets/swipie/SwipieTestSupport.h"

#include "ui/widgets/swipie/SwipieCallbacks.h"
#include "ui/widgets/window/ComponentExpandingItem.h"

#include <string>
#include <vector>

namespace ComponentSwipiePageTestLocal
{

using namespace Vantle;
using namespace SwipieTestSupport;
using UITestSupport::Params;

// Checks how a page takes its size from its content or from the view, and how its expanded state
// and that of an expanding item inside it keep in step. Items and cards are built under the
// screen, detached, and then handed to a page with SetContent. The item tells its page about a
// change at once, whereas the page passes its own state to the item only in the next frame, so the
// order of checks and frames matters. The last test covers the script callback that moves a view
// by a number of pages.
class ComponentSwipiePageTest : public SwipieFixture
{
};

TEST_F(ComponentSwipiePageTest, APageTakesItsContentsLengthAndTheLateralSizeUnlessTheViewFillsIt)
{
    for (bool fill : {false, true})
    {
        ComponentSwipie* view = MakeView(2, 100.0f, 200.0f);
        SetProperty(view, "pagesFillLaterally", fill);
        ComponentSwipiePage* page = view->GetPage(0);
        ComponentVisual* content = VisualTestSupport::MakePlaced<ComponentVisual>(m_screen, "card", 0, 0, 300, 120);
        // The card is taken off the screen first, because SetContent puts it under the page and it
        // should not have two parents.
        content->DetachFromParent(GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        page->SetContent(content);
        EXPECT_EQ(AsciiString("card"), GetProperty<AsciiString>(page, "contentId"));
        RunFrame();
        EXPECT_FLOAT_EQ(300.0f, GetProperty<float>(page, "width")) << fill;
        // The view is 100 high and the card 120, so the height tells the two modes apart. The
        // length of 300 comes from the card in both.
        EXPECT_FLOAT_EQ(fill ? 100.0f : 120.0f, GetProperty<float>(page, "height")) << fill;
        // Page 0 is now 300 long, so page 1 must begin at 300, and taking off 200 leaves the 100
        // compared here.
        EXPECT_FLOAT_EQ(100.0f, GetProperty<_Vector3<float>>(view->GetPage(1), "position").x - 200.0f)
            << "the next page follows the wider one";
        GameCore::DestroyEntity(view);
    }
}

TEST_F(ComponentSwipiePageTest, TheContentIdAlwaysNamesTheContent)
{
    ComponentSwipie* view = MakeView(1, 100.0f, 100.0f);
    ComponentSwipiePage* page = view->GetPage(0);
    // The id is derived from the content, so a name written from outside does not stick. With no
    // content it reads back as empty.
    SetProperty(page, "contentId", AsciiString("elsewhere"));
    EXPECT_EQ(AsciiString(""), GetProperty<AsciiString>(page, "contentId"));
    EXPECT_EQ(nullptr, page->GetContent());
}

TEST_F(ComponentSwipiePageTest, SizingToThePaneFollowsTheViewAndTurningItOffRestoresTheOwnSize)
{
    ComponentSwipie* view = MakeView(1, 100.0f, 180.0f);
    ComponentSwipiePage* page = view->GetPage(0);
    SetProperty(page, "sizeToPane", true);
    RunFrame();
    EXPECT_FLOAT_EQ(180.0f, GetProperty<float>(page, "width"));
    // No frame runs before the next check, so the page's own width of 100 must come back while the
    // property is being set.
    SetProperty(page, "sizeToPane", false);
    EXPECT_FLOAT_EQ(100.0f, GetProperty<float>(page, "width"));
}

TEST_F(ComponentSwipiePageTest, PagesWithoutExpandingContentNeverStayExpandedInExclusiveMode)
{
    ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
    SetProperty(view, "pageExclusiveMode", true);
    view->GetPage(1)->SetExpanded(true);
    // Neither page holds anything that can expand, so exclusive mode contracts even the page that
    // was just asked to open.
    view->GetPage(2)->SetExpanded(true);
    EXPECT_FALSE(view->GetPage(1)->IsExpanded());
    EXPECT_FALSE(view->GetPage(2)->IsExpanded()) << "contraction keeps only pages that can expand";
    // Outside exclusive mode nothing contracts the pages, so one without content may stay
    // expanded.
    SetProperty(view, "pageExclusiveMode", false);
    view->GetPage(0)->SetExpanded(true);
    EXPECT_TRUE(view->GetPage(0)->IsExpanded());
}

TEST_F(ComponentSwipiePageTest, AnOpeningItemExpandsItsPageAndExclusiveModeClosesTheOthersItems)
{
    ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
    SetProperty(view, "pageExclusiveMode", true);
    std::vector<ComponentExpandingItem*> items;
    for (int i = 0; i < 3; ++i)
    {
        std::string const id = "item" + std::to_string(i);
        ComponentExpandingItem* item =
            VisualTestSupport::MakePlaced<ComponentExpandingItem>(m_screen, id.c_str(), 0, 0, 100, 100);
        // Each item finishes loading before it is detached and handed over, and CanExpand is true
        // as soon as the page holds it.
        item->FinishLoading(true);
        item->DetachFromParent(GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        view->GetPage(i)->SetContent(item);
        EXPECT_TRUE(view->GetPage(i)->CanExpand());
        items.push_back(item);
    }
    RunFrame();

    // A tap opens the item of page 1: its page expands.
    items[1]->SetDesiredState(ComponentExpandingItemState::Expanded);
    EXPECT_TRUE(view->GetPage(1)->IsExpanded());
    RunFrame();
    EXPECT_TRUE(GetProperty<bool>(items[1], "isExpandedDesired"));

    // Opening the item of page 2 leaves only page 2 expanded; page 1's item closes at its next
    // content update.
    items[2]->SetDesiredState(ComponentExpandingItemState::Expanded);
    // The page states change within the call, with no frame between. The closed page's item still
    // wants to be open until RunFrame passes the new state on.
    EXPECT_FALSE(view->GetPage(1)->IsExpanded());
    EXPECT_TRUE(view->GetPage(2)->IsExpanded());
    RunFrame();
    EXPECT_FALSE(GetProperty<bool>(items[1], "isExpandedDesired"));
    // After one frame the item has begun to close but is still on its way, hence Contracting and
    // not Contracted.
    EXPECT_EQ(ComponentExpandingItemState::Contracting, items[1]->GetCurrentState());
    EXPECT_TRUE(GetProperty<bool>(items[2], "isExpandedDesired"));
    EXPECT_FALSE(GetProperty<bool>(items[0], "isExpandedDesired"));

    // Closing page 2's item contracts its page, which then keeps the item closed.
    items[2]->SetDesiredState(ComponentExpandingItemState::Contracted);
    EXPECT_FALSE(view->GetPage(2)->IsExpanded());
    RunFrame();
    EXPECT_FALSE(GetProperty<bool>(items[2], "isExpandedDesired"));

    // A page whose item was replaced no longer follows the old item.
    ComponentVisual* card = VisualTestSupport::MakePlaced<ComponentVisual>(m_screen, "card", 0, 0, 100, 100);
    card->DetachFromParent(GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    // Replacing the item cuts its link to the page, so opening the old item afterwards must leave
    // page 0 contracted.
    view->GetPage(0)->SetContent(card);
    EXPECT_FALSE(view->GetPage(0)->CanExpand());
    items[0]->SetDesiredState(ComponentExpandingItemState::Expanded);
    EXPECT_FALSE(view->GetPage(0)->IsExpanded());
}

// ---------------------------------------------------------------------------------------------
// The callback that scrolls by pages.

TEST_F(ComponentSwipiePageTest, ScrollPagesClampsToTheViewsPagesAndJumpsOnlyWhenAskedTo)
{
    ComponentSwipie* view = MakeView(3, 100.0f, 100.0f);
    // The caller sits beside the view under the screen, so "parent.swipie" goes up to the screen
    // and down to the view.
    Component* caller = UIFixture::Make("caller", m_screen);
    struct Case
    {
        std::vector<char const*> m_parameters;
        int m_current;
        // A value of -1 means that the callback jumped and left no target. Starting from page 1,
        // "5" asks for page 6 and is held to 2, and "-4" asks for -3 and is held to 0. "0x10" ends
        // at 2 as well, so it is read as 16; taken as 0 it would have stayed on page 1.
        int m_target;
    } const cases[] = {
        {{"parent.swipie", "5"}, 1, 2},      {{"parent.swipie", "-4"}, 1, 0},    {{"parent.swipie", "1", "TRUE"}, 2, -1},
        {{"parent.swipie", "-1", "1"}, 0, -1}, {{"parent.swipie", "1", "0"}, 1, 2}, {{"parent.swipie", "0x10"}, 1, 2},
    };
    UICallback_ScrollPages callback;
    for (Case const& c : cases)
    {
        // Each case starts from page 1 at rest, so the steps in the table are all counted from
        // there.
        view->SetCurrentPage(1, true);
        RunFrame();
        EXPECT_EQ(UIMessageResponse::Continue, callback.Call(caller, Params(c.m_parameters))) << c.m_parameters[1];
        EXPECT_EQ(c.m_current, view->GetCurrentPage()) << c.m_parameters[1];
        EXPECT_EQ(c.m_target, view->GetTargetPage()) << c.m_parameters[1];
        if (c.m_target < 0)
        {
            EXPECT_FLOAT_EQ(-100.0f * c.m_current, view->GetCurrentScrollPos()) << "jumped there";
        }
        // Clears the target, so a scroll begun by one case is not carried into the next or into
        // the check after the loop.
        SetProperty(view, "targetPage", -1);
    }
    // A page count that holds no number leaves the view alone and lets the script go on.
    EXPECT_EQ(UIMessageResponse::Continue, callback.Call(caller, Params({"parent.swipie", "abc"})));
    EXPECT_EQ(-1, view->GetTargetPage());
    // The path leads to the caller itself, which is not a swipe view, so the script is stopped; a
    // bad number above only skips the scroll.
    EXPECT_EQ(UIMessageResponse::Abort, callback.Call(caller, Params({"parent.caller", "1"})));
}

} // namespace ComponentSwipiePageTestLocal
