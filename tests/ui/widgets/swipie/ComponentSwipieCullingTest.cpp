// The swipe view's culling of pages out of sight, the lazy supply of page content within the
// per-frame budget, multi-template content, and the dimming of pages by their distance.
#include "ui/widgets/swipie/SwipieTestSupport.h"

#include "ui/IComponentDrawLayerSource.h"
#include "ui/widgets/quad/ComponentQuad.h"

#include <algorithm>
#include <set>
#include <vector>

namespace ComponentSwipieCullingTestLocal
{

using namespace Vantle;
using namespace SwipieTestSupport;

// Scrolls swipe views by hand, runs frames, and checks which pages end up culled, supplied with
// content, walked by their parent, updated, queued for drawing or dimmed. MakeTenPages builds the
// free-scrolling view and routes its content delegate into m_supplied; Culled and Walked then read
// the page state back, while TakeSupplied empties the record so that a later check sees only newer
// arrivals. Page state is generally read after at least one frame, since scroll and property
// changes are mostly applied there. The dimming and multi-template tests build their views with
// MakeView instead, and the last test drives the manager itself, collecting the draw queue in a
// RecordingDrawSource.
class ComponentSwipieCullingTest : public SwipieFixture
{
protected:
    /// Ten free-scrolling pages 100 wide in a view 100 wide, showing the second half of page 3
    /// and the first half of page 4; every supplied page is recorded. With `filled`, each page
    /// holds a quad, which draws where a page itself does not.
    ComponentSwipie* MakeTenPages(int budget, bool filled = false)
    {
        ComponentSwipie* view = VisualTestSupport::MakePlaced<ComponentSwipie>(m_screen, "swipie", 0, 0, 100, 100);
        view->PostCreate();
        // The template child is fetched after PostCreate and given its size and optional quad
        // before numPages is set, so the pages are made from a finished pattern.
        Component* pageTemplate = static_cast<Component*>(view->GetChild("SwipiePageTemplate"));
        SetProperty(pageTemplate, "width", 100.0f);
        SetProperty(pageTemplate, "height", 100.0f);
        if (filled)
            VisualTestSupport::MakePlaced<ComponentQuad>(pageTemplate, "fill", 0, 0, 100, 100);
        SetProperty(view, "numPages", 10);
        SetProperty(view, "snapToPages", false);
        SetProperty(view, "lazyLoadPagesPerFrame", budget);
        // The delegate captures the fixture, and it is installed before FinishLoading and the
        // first frame so that no supplied page goes unrecorded.
        view->SetPageContentRequiredDelegate(ComponentSwipie::PageDelegate(
            [this](ComponentSwipie*, ComponentSwipiePage* page) { m_supplied.push_back(page->GetPageIndex()); }));
        // The content is shifted 350 left, so the view spans 350 to 450 of it: page 3 covers 300
        // to 400 and page 4 covers 400 to 500, leaving 50 of each in sight.
        view->SetScrollPosition(_Vector2<float>(-350.0f, 0.0f));
        view->FinishLoading(true);
        return view;
    }

    // Collects the indices in ascending page order, so the tests can compare against a plain
    // sorted list.
    static std::vector<int> Culled(ComponentSwipie* view)
    {
        std::vector<int> culled;
        for (int i = 0; i < view->GetNumPages(); ++i)
        {
            if (view->GetPage(i)->IsAutoCulled())
                culled.push_back(i);
        }
        return culled;
    }

    // Copies the record and then clears it, so two calls without a frame between them give the
    // second an empty list.
    std::vector<int> TakeSupplied()
    {
        std::vector<int> supplied = m_supplied;
        m_supplied.clear();
        return supplied;
    }

    /// The page indices of the pages root's walked children, in walk order; empty when every
    /// child is walked.
    static std::vector<int> Walked(ComponentSwipie* view)
    {
        // The pages root is reached through page 0, so the view must have at least one page.
        Component* pagesRoot = view->GetPage(0)->GetParent();
        std::vector<Component*> walked;
        std::vector<int> indices;
        // A false return means the parent has no restricted list and all its children are walked.
        // The empty result therefore stands for "all pages", not for "no pages".
        if (pagesRoot->GetWalkedChildren(walked))
        {
            // The cast relies on the pages root holding nothing but pages.
            for (Component* child : walked)
                indices.push_back(static_cast<ComponentSwipiePage*>(child)->GetPageIndex());
        }
        return indices;
    }

    // Indices in the order the delegate was called, repeats included. They pile up across frames,
    // and across views made in the same test, until TakeSupplied is called.
    std::vector<int> m_supplied;
};

/// Records what a draw-queue walk hands over.
class RecordingDrawSource : public QuoinUI::IComponentDrawLayerSource
{
public:
    // Both layer lookups answer null because the recorder has no layers; only the queue call below
    // carries anything the test reads.
    ComponentDrawLayer* GetComponentDrawLayer(i32) override { return nullptr; }
    ComponentDrawLayer* GetComponentDrawLayer(AsciiString const&) override { return nullptr; }
    void AddComponentToDrawQueue(Component* component) override { m_queued.push_back(component); }
    // Borrowed pointers in queueing order. They are read straight after the walk, while the
    // components still exist.
    std::vector<Component*> m_queued;
};

TEST_F(ComponentSwipieCullingTest, PagesOutOfSightAreCulledAndContentArrivesWithinTheBudget)
{
    ComponentSwipie* view = MakeTenPages(2);
    RunFrame();
    // Pages 3 and 4 show 50 each at this position, and the lower index is expected to win the tie.
    EXPECT_EQ(3, view->GetHighlightedPage());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 5, 6, 7, 8, 9}), Culled(view));
    // The pages in sight are supplied first. The frames after that work through the rest in index
    // order, two at a time: 0 and 1, then 2 and 5, because 3 and 4 already have theirs.
    EXPECT_EQ((std::vector<int>{3, 4}), TakeSupplied());
    RunFrame();
    EXPECT_EQ((std::vector<int>{0, 1}), TakeSupplied());
    RunFrame();
    EXPECT_EQ((std::vector<int>{2, 5}), TakeSupplied());
    // Scrolling a page on brings page 5 into view: it is supplied again, page 3 is culled.
    view->SetCurrentScrollPos(-450.0f);
    RunFrame();
    std::vector<int> supplied = TakeSupplied();
    // Only the presence of page 5 is checked, since the same frame may also supply pages from out
    // of sight under the budget.
    EXPECT_NE(supplied.end(), std::find(supplied.begin(), supplied.end(), 5));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9}), Culled(view));
}

TEST_F(ComponentSwipieCullingTest, WithoutABudgetOnlyPagesComingIntoViewAreSupplied)
{
    // A budget of 0 turns off the supply ahead of need. Five frames give it time to show, and
    // still pages 3 and 4 are reported once each and no others.
    MakeTenPages(0);
    for (int frame = 0; frame < 5; ++frame)
        RunFrame();
    EXPECT_EQ((std::vector<int>{3, 4}), TakeSupplied());
}

TEST_F(ComponentSwipieCullingTest, TheCullingModeDecidesWhatACulledPageAnswers)
{
    struct Case
    {
        // The mode name is matched without regard to case, as "setvisible" still hides the page. A
        // name that is not recognised leaves all three answers true.
        char const* m_mode;
        // With this off, the page is still marked as culled, but the mark no longer changes what
        // the page answers, as the fourth case shows.
        bool m_autoCulling;
        bool m_enabled;
        bool m_visible;
        bool m_updating;
    } const cases[] = {
        {"SetEnabled", true, false, false, false}, {"SetUpdating", true, true, false, false},
        {"setvisible", true, true, false, true},   {"SetUpdating", false, true, true, true},
        {"unknown", true, true, true, true},
    };
    for (Case const& c : cases)
    {
        ComponentSwipie* view = MakeTenPages(2);
        SetProperty(view, "autoCullingMode", AsciiString(c.m_mode));
        SetProperty(view, "autoCullingEnabled", c.m_autoCulling);
        RunFrame();
        // Page 8 covers 800 to 900, far from the visible 350 to 450, so it is culled in each case
        // and only the mode and the switch vary.
        ComponentSwipiePage* page = view->GetPage(8);
        ASSERT_TRUE(page->IsAutoCulled()) << c.m_mode;
        EXPECT_EQ(c.m_enabled, page->IsEnabled()) << c.m_mode << c.m_autoCulling;
        EXPECT_EQ(c.m_visible, page->IsVisible()) << c.m_mode << c.m_autoCulling;
        EXPECT_EQ(c.m_updating, page->IsUpdating()) << c.m_mode << c.m_autoCulling;
        EXPECT_TRUE(view->GetPage(3)->IsVisible());
        // Each case gets a fresh view, so the old one is destroyed before the next is placed on
        // the same screen under the same id.
        GameCore::DestroyEntity(view);
    }
}

TEST_F(ComponentSwipieCullingTest, CullingReportsEachChangedAnswerOnceAsAPropertyChange)
{
    ComponentSwipie* view = MakeTenPages(2);
    RunFrame();
    // Page 5 starts at 500, beyond the visible 350 to 450, so the frame above has left it culled
    // and the first SetAutoCulled(false) is a real change.
    ComponentSwipiePage* page = view->GetPage(5);
    std::vector<AsciiString> changes;
    // The listener notes the name of each property reported as changed, in the order the reports
    // arrive.
    page->GetOnPropertyChangedEvent().AddListener(UIEvent<UIPropertyMapEntryGeneric*, bool&>::Listener(
        [&changes](Component*, UIPropertyMapEntryGeneric* entry, bool&) { changes.push_back(entry->GetName().GetValue()); }));
    page->SetAutoCulled(false);
    // The repeated call changes no answer, so it must add nothing to the three names the first
    // call produced.
    page->SetAutoCulled(false);
    EXPECT_EQ((std::vector<AsciiString>{AsciiString("enabled"), AsciiString("visible"), AsciiString("updating")}), changes);
    changes.clear();
    page->SetAutoCulled(true);
    // Culling again flips the same three answers back, giving one report for each.
    EXPECT_EQ(3u, changes.size());
}

TEST_F(ComponentSwipieCullingTest, PagesAreDimmedByTheirDistanceFromTheCurrentPage)
{
    struct Case
    {
        // The expected amounts equal the distance from page 5 divided by the range plus one. With
        // range 3, page 4 gives 1/4, page 7 gives 2/4 and page 1 gives 4/4. A range of -1 dims
        // pages fully, page 5 included.
        int m_range;
        int m_page;
        float m_dim;
    } const cases[] = {{3, 5, 0.0f},  {3, 4, 0.25f}, {3, 6, 0.25f}, {3, 3, 0.5f}, {3, 7, 0.5f},
                       {3, 2, 0.75f}, {3, 8, 0.75f}, {3, 1, 1.0f},  {3, 9, 1.0f}, {-1, 5, 1.0f}, {-1, 4, 1.0f}};
    for (Case const& c : cases)
    {
        ComponentSwipie* view = MakeView(10, 100.0f, 100.0f, "horizontal", [](ComponentSwipie* v) {
            SetProperty(v, "pageDimmingEnabled", true);
            SetProperty(v, "currentPage", 5);
        });
        SetProperty(view, "pageDimmingRange", c.m_range);
        // The view must have settled on page 5 before the distances mean anything. The extra frame
        // lets the dim amounts follow the range set just above.
        RunUntilIdle(view);
        RunFrame();
        ASSERT_EQ(5, view->GetCurrentPage());
        EXPECT_FLOAT_EQ(c.m_dim, view->GetPage(c.m_page)->GetDimAmount()) << c.m_range << " " << c.m_page;
        GameCore::DestroyEntity(view);
    }
}

TEST_F(ComponentSwipieCullingTest, PagesTweenTowardsTheirDimmedOrHighlightedColour)
{
    ComponentSwipie* view = MakeView(10, 100.0f, 100.0f, "horizontal", [](ComponentSwipie* v) {
        SetProperty(v, "pageDimmingEnabled", true);
        SetProperty(v, "pageDimmingRange", 3);
        SetProperty(v, "currentPage", 5);
    });
    RunUntilIdle(view);
    RunFrame();
    Colour target;
    float rate = 0.0f;
    // Page 4 is one step from the current page and so dimmed by a quarter. Its target grey of 159
    // lies between white and the 0x3F grey that GetDimmedColour gives for a dim of 1.
    ASSERT_TRUE(view->GetPage(4)->GetTargetColourAndTweenRate(target, rate));
    EXPECT_EQ(Colour(0xFF9F9F9Fu), target) << "(159, 159, 159, 255)";
    EXPECT_FLOAT_EQ(0.15f, rate);
    ASSERT_TRUE(view->GetPage(5)->GetTargetColourAndTweenRate(target, rate));
    EXPECT_EQ(Colour(0xFFFFFFFFu), target);
    // The current page has its own tween rate, 0.55 against 0.15 for its dimmed neighbour.
    EXPECT_FLOAT_EQ(0.55f, rate);
    EXPECT_EQ(Colour(0xFF3F3F3Fu), view->GetDimmedColour(1.0f));
    // A range below 0 dims even the current page, whose target stays the highlighted colour.
    SetProperty(view, "pageDimmingRange", -1);
    RunFrame();
    EXPECT_FLOAT_EQ(1.0f, view->GetPage(5)->GetDimAmount());
    ASSERT_TRUE(view->GetPage(5)->GetTargetColourAndTweenRate(target, rate));
    EXPECT_EQ(Colour(0xFFFFFFFFu), target);
    // The colours approach their targets over the frames, to within the tween's rounding.
    for (int frame = 0; frame < 120; ++frame)
        RunFrame();
    // With the range at -1, page 4 is fully dimmed and heads for 0x3F. The tolerance of 3 covers a
    // tween that stops slightly short, while alpha must stay at full because dimming changes only
    // the colour channels.
    Colour const settled = GetProperty<Colour>(view->GetPage(4), "colour");
    EXPECT_NEAR(0x3F, settled.GetRed(), 3);
    EXPECT_EQ(0xFF, settled.GetAlpha());
    // Switching dimming off restores the loaded colours.
    SetProperty(view, "pageDimmingEnabled", false);
    // No frame runs between the switch and this check, so the colour has to be restored while the
    // property is being set, not by a later tween.
    EXPECT_EQ(Colour(0xFFFFFFFFu), GetProperty<Colour>(view->GetPage(4), "colour"));
    // With dimming off there is no target to tween to, which the false return tells the caller.
    EXPECT_FALSE(view->GetPage(4)->GetTargetColourAndTweenRate(target, rate));
}

TEST_F(ComponentSwipieCullingTest, MultiTemplatePagesTakeACloneOfTheirNamedTemplate)
{
    ComponentSwipie* view = MakeView(2, 100.0f, 100.0f, "horizontal", [](ComponentSwipie* v) { SetProperty(v, "multiTemplate", true); });
    // The named patterns live under this child of the view. Their ids serve as the template names,
    // and GetContentTemplateNames lists them in the order they were added.
    Component* templates = static_cast<Component*>(view->GetChild("ContentTemplates"));
    ASSERT_NE(nullptr, templates);
    VisualTestSupport::MakePlaced<ComponentVisual>(templates, "wide", 0, 0, 300, 120);
    VisualTestSupport::MakePlaced<ComponentVisual>(templates, "narrow", 0, 0, 40, 120);
    std::vector<AsciiString> names;
    view->GetContentTemplateNames(names);
    EXPECT_EQ((std::vector<AsciiString>{AsciiString("wide"), AsciiString("narrow")}), names);
    ComponentSwipiePage* page = view->GetPage(0);
    SetProperty(page, "contentTemplate", AsciiString("wide"));
    // The clone is made in the frame after the name is set, so the content can only be checked
    // once this has run.
    RunFrame();
    ASSERT_NE(nullptr, page->GetContent());
    EXPECT_EQ(AsciiString("wide"), page->GetContent()->GetId());
    EXPECT_EQ(AsciiString("wide"), GetProperty<AsciiString>(page, "contentId"));
    // The page takes its width from the clone, 300, in place of the 100 it was made with.
    EXPECT_FLOAT_EQ(300.0f, GetProperty<float>(page, "width"));
    ComponentVisual* first = page->GetContent();
    SetProperty(page, "contentTemplate", AsciiString("narrow"));
    // The old content is marked for deletion as soon as the name changes. It is checked before the
    // next frame, while the pointer can still be followed.
    EXPECT_TRUE(first->IsMarkedForDeletion());
    RunFrame();
    ASSERT_NE(nullptr, page->GetContent());
    EXPECT_EQ(AsciiString("narrow"), page->GetContent()->GetId());
    // A name that matches no template is accepted, but the page simply stays without content.
    SetProperty(view->GetPage(1), "contentTemplate", AsciiString("missing"));
    RunFrame();
    EXPECT_EQ(nullptr, view->GetPage(1)->GetContent());
}

} // namespace ComponentSwipieCullingTestLocal

namespace ComponentSwipieCullingTestLocal
{

TEST_F(ComponentSwipieCullingTest, ThePagesRootWalksOnlyTheUnculledPages)
{
    struct Case
    {
        float m_scroll;
        char const* m_mode;
        // A page that only touches the edge of the view still counts as in sight. At 0 the view
        // spans 0 to 100 and page 1 begins at 100, so it is walked; at -900 page 8 ends at 900 and
        // is walked beside page 9.
        std::vector<int> m_walked;
    } const cases[] = {
        {-350.0f, "SetEnabled", {3, 4}},
        {-450.0f, "SetEnabled", {4, 5}},
        {0.0f, "SetEnabled", {0, 1}},
        {-900.0f, "SetEnabled", {8, 9}},
        // Culled pages that stay enabled are walked, so every child is.
        {-350.0f, "SetUpdating", {}},
        {-350.0f, "SetVisible", {}},
    };
    for (Case const& c : cases)
    {
        ComponentSwipie* view = MakeTenPages(2);
        SetProperty(view, "autoCullingMode", AsciiString(c.m_mode));
        // The position is changed before the first frame, so that frame culls for the scroll of
        // the case rather than for the -350 set by MakeTenPages.
        view->SetCurrentScrollPos(c.m_scroll);
        RunFrame();
        std::vector<int> walked = Walked(view);
        // The walk puts the current page last, so the indices are sorted before they are compared
        // with the ascending lists above.
        std::sort(walked.begin(), walked.end());
        EXPECT_EQ(c.m_walked, walked) << c.m_scroll << " " << c.m_mode;
        GameCore::DestroyEntity(view);
    }
}

TEST_F(ComponentSwipieCullingTest, EachManagerFrameUpdatesAndQueuesOnlyThePagesInSight)
{
    // The screen has to hang under the manager's root, or Manager().Update would not reach the
    // view.
    Manager().GetRootComponent()->AddChild(m_screen, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    // The pages are filled because a bare page queues nothing, which would leave the queued set
    // empty.
    ComponentSwipie* view = MakeTenPages(2, true);
    // Each frame: the pages the manager updated, those it queued for drawing, and those its walks
    // reach at all.
    auto frame = [this, view](std::set<int>& updated, std::set<int>& queued, std::set<int>& walked) {
        NextFrame();
        Manager().Update(1.0f / 60.0f);
        RecordingDrawSource source;
        // Queueing follows the update, so it uses the culling the update has just settled, and it
        // starts at the screen as the real draw walk would for this tree.
        Manager().QueueForDrawInternal(&source, m_screen, 0);
        updated.clear();
        queued.clear();
        for (int i = 0; i < view->GetNumPages(); ++i)
        {
            // A page reached by this update carries the manager's own frame number; one that was
            // skipped still has an older number.
            if (view->GetPage(i)->GetLastUpdatedFrame() == Manager().GetLastUpdatedFrame())
                updated.insert(i);
        }
        for (Component* component : source.m_queued)
        {
            // What gets queued is the quad inside a page, so each component is traced back to the
            // page that holds it. A component outside the view's pages gives null and is left out.
            if (ComponentSwipiePage* page = ComponentSwipie::GetParentSwipiePage(view, component))
                queued.insert(page->GetPageIndex());
        }
        std::vector<int> list = Walked(view);
        walked = std::set<int>(list.begin(), list.end());
        // The walk keeps the children's order, the order they draw in, with the current page
        // brought to the front.
        std::vector<int> inChildOrder;
        // Goes through the siblings and keeps the walked ones, giving the order the filtered list
        // has to match. Comparing sets alone would miss a list with the right pages in the wrong
        // drawing order.
        for (Component* child = view->GetPage(0)->GetParent()->GetFirstChild(); child != nullptr;
             child = child->GetNextSibling())
        {
            int const index = static_cast<ComponentSwipiePage*>(child)->GetPageIndex();
            if (walked.count(index) != 0)
                inChildOrder.push_back(index);
        }
        EXPECT_EQ(inChildOrder, list);
        // The last entry is drawn on top, so it must be the current page. The test for an empty
        // list keeps back() from being called on an empty vector.
        EXPECT_EQ(view->GetCurrentPage(), list.empty() ? -1 : list.back());
    };
    std::set<int> updated;
    std::set<int> queued;
    std::set<int> walked;
    for (int i = 0; i < 3; ++i)
        frame(updated, queued, walked);
    EXPECT_EQ((std::set<int>{3, 4}), updated);
    EXPECT_EQ((std::set<int>{3, 4}), queued);
    EXPECT_EQ((std::set<int>{3, 4}), walked);
    // Scrolling a page on brings page 5 into sight: from the next frame it is walked, updated and
    // queued, and page 3 no longer is.
    view->SetCurrentScrollPos(-450.0f);
    // Two frames are run because the first may still walk by the old list while it works out the
    // new one. The sets are cleared on each call, so only the second frame is judged.
    frame(updated, queued, walked);
    frame(updated, queued, walked);
    EXPECT_EQ((std::set<int>{4, 5}), updated);
    EXPECT_EQ((std::set<int>{4, 5}), queued);
    EXPECT_EQ((std::set<int>{4, 5}), walked);
    // Back and forth across several pages, the walk keeps to the pages in sight.
    for (float scroll : {-150.0f, -720.0f, -30.0f})
    {
        // The three positions show 150 to 250, 720 to 820 and 30 to 130, so pages 1 and 2, then 7
        // and 8, then 0 and 1. None falls on a page boundary, which is why exactly two pages are
        // expected each time.
        view->SetCurrentScrollPos(scroll);
        frame(updated, queued, walked);
        frame(updated, queued, walked);
        EXPECT_EQ(updated, walked) << scroll;
        EXPECT_EQ(queued, walked) << scroll;
        EXPECT_EQ(2u, walked.size()) << scroll;
    }
}

} // namespace ComponentSwipieCullingTestLocal
