// The swipe view's culling of pages out of sight, the lazy supply of page content within the
// per-frame budget, multi-template content, and the dimming of pages by their distance.
#include "ui/widgets/swipie/SwipieTestSupport.h"

#include <algorithm>
#include <vector>

namespace ComponentSwipieCullingTestLocal
{

using namespace Vantle;
using namespace SwipieTestSupport;

class ComponentSwipieCullingTest : public SwipieFixture
{
protected:
    /// Ten free-scrolling pages 100 wide in a view 100 wide, showing the second half of page 3
    /// and the first half of page 4; every supplied page is recorded.
    ComponentSwipie* MakeTenPages(int budget)
    {
        ComponentSwipie* view = VisualTestSupport::MakePlaced<ComponentSwipie>(m_screen, "swipie", 0, 0, 100, 100);
        view->PostCreate();
        Component* pageTemplate = static_cast<Component*>(view->GetChild("SwipiePageTemplate"));
        SetProperty(pageTemplate, "width", 100.0f);
        SetProperty(pageTemplate, "height", 100.0f);
        SetProperty(view, "numPages", 10);
        SetProperty(view, "snapToPages", false);
        SetProperty(view, "lazyLoadPagesPerFrame", budget);
        view->SetPageContentRequiredDelegate(ComponentSwipie::PageDelegate(
            [this](ComponentSwipie*, ComponentSwipiePage* page) { m_supplied.push_back(page->GetPageIndex()); }));
        view->SetScrollPosition(_Vector2<float>(-350.0f, 0.0f));
        view->FinishLoading(true);
        return view;
    }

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

    std::vector<int> TakeSupplied()
    {
        std::vector<int> supplied = m_supplied;
        m_supplied.clear();
        return supplied;
    }

    std::vector<int> m_supplied;
};

TEST_F(ComponentSwipieCullingTest, PagesOutOfSightAreCulledAndContentArrivesWithinTheBudget)
{
    ComponentSwipie* view = MakeTenPages(2);
    RunFrame();
    EXPECT_EQ(3, view->GetHighlightedPage());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 5, 6, 7, 8, 9}), Culled(view));
    EXPECT_EQ((std::vector<int>{3, 4}), TakeSupplied());
    RunFrame();
    EXPECT_EQ((std::vector<int>{0, 1}), TakeSupplied());
    RunFrame();
    EXPECT_EQ((std::vector<int>{2, 5}), TakeSupplied());
    // Scrolling a page on brings page 5 into view: it is supplied again, page 3 is culled.
    view->SetCurrentScrollPos(-450.0f);
    RunFrame();
    std::vector<int> supplied = TakeSupplied();
    EXPECT_NE(supplied.end(), std::find(supplied.begin(), supplied.end(), 5));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9}), Culled(view));
}

TEST_F(ComponentSwipieCullingTest, WithoutABudgetOnlyPagesComingIntoViewAreSupplied)
{
    MakeTenPages(0);
    for (int frame = 0; frame < 5; ++frame)
        RunFrame();
    EXPECT_EQ((std::vector<int>{3, 4}), TakeSupplied());
}

TEST_F(ComponentSwipieCullingTest, TheCullingModeDecidesWhatACulledPageAnswers)
{
    struct Case
    {
        char const* m_mode;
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
        ComponentSwipiePage* page = view->GetPage(8);
        ASSERT_TRUE(page->IsAutoCulled()) << c.m_mode;
        EXPECT_EQ(c.m_enabled, page->IsEnabled()) << c.m_mode << c.m_autoCulling;
        EXPECT_EQ(c.m_visible, page->IsVisible()) << c.m_mode << c.m_autoCulling;
        EXPECT_EQ(c.m_updating, page->IsUpdating()) << c.m_mode << c.m_autoCulling;
        EXPECT_TRUE(view->GetPage(3)->IsVisible());
        GameCore::DestroyEntity(view);
    }
}

TEST_F(ComponentSwipieCullingTest, CullingReportsEachChangedAnswerOnceAsAPropertyChange)
{
    ComponentSwipie* view = MakeTenPages(2);
    RunFrame();
    ComponentSwipiePage* page = view->GetPage(5);
    std::vector<AsciiString> changes;
    page->GetOnPropertyChangedEvent().AddListener(UIEvent<UIPropertyMapEntryGeneric*, bool&>::Listener(
        [&changes](Component*, UIPropertyMapEntryGeneric* entry, bool&) { changes.push_back(entry->GetName().GetValue()); }));
    page->SetAutoCulled(false);
    page->SetAutoCulled(false);
    EXPECT_EQ((std::vector<AsciiString>{AsciiString("enabled"), AsciiString("visible"), AsciiString("updating")}), changes);
    changes.clear();
    page->SetAutoCulled(true);
    EXPECT_EQ(3u, changes.size());
}

TEST_F(ComponentSwipieCullingTest, PagesAreDimmedByTheirDistanceFromTheCurrentPage)
{
    struct Case
    {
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
    ASSERT_TRUE(view->GetPage(4)->GetTargetColourAndTweenRate(target, rate));
    EXPECT_EQ(Colour(0xFF9F9F9Fu), target) << "(159, 159, 159, 255)";
    EXPECT_FLOAT_EQ(0.15f, rate);
    ASSERT_TRUE(view->GetPage(5)->GetTargetColourAndTweenRate(target, rate));
    EXPECT_EQ(Colour(0xFFFFFFFFu), target);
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
    Colour const settled = GetProperty<Colour>(view->GetPage(4), "colour");
    EXPECT_NEAR(0x3F, settled.GetRed(), 3);
    EXPECT_EQ(0xFF, settled.GetAlpha());
    // Switching dimming off restores the loaded colours.
    SetProperty(view, "pageDimmingEnabled", false);
    EXPECT_EQ(Colour(0xFFFFFFFFu), GetProperty<Colour>(view->GetPage(4), "colour"));
    EXPECT_FALSE(view->GetPage(4)->GetTargetColourAndTweenRate(target, rate));
}

TEST_F(ComponentSwipieCullingTest, MultiTemplatePagesTakeACloneOfTheirNamedTemplate)
{
    ComponentSwipie* view = MakeView(2, 100.0f, 100.0f, "horizontal", [](ComponentSwipie* v) { SetProperty(v, "multiTemplate", true); });
    Component* templates = static_cast<Component*>(view->GetChild("ContentTemplates"));
    ASSERT_NE(nullptr, templates);
    VisualTestSupport::MakePlaced<ComponentVisual>(templates, "wide", 0, 0, 300, 120);
    VisualTestSupport::MakePlaced<ComponentVisual>(templates, "narrow", 0, 0, 40, 120);
    std::vector<AsciiString> names;
    view->GetContentTemplateNames(names);
    EXPECT_EQ((std::vector<AsciiString>{AsciiString("wide"), AsciiString("narrow")}), names);
    ComponentSwipiePage* page = view->GetPage(0);
    SetProperty(page, "contentTemplate", AsciiString("wide"));
    RunFrame();
    ASSERT_NE(nullptr, page->GetContent());
    EXPECT_EQ(AsciiString("wide"), page->GetContent()->GetId());
    EXPECT_EQ(AsciiString("wide"), GetProperty<AsciiString>(page, "contentId"));
    EXPECT_FLOAT_EQ(300.0f, GetProperty<float>(page, "width"));
    ComponentVisual* first = page->GetContent();
    SetProperty(page, "contentTemplate", AsciiString("narrow"));
    EXPECT_TRUE(first->IsMarkedForDeletion());
    RunFrame();
    ASSERT_NE(nullptr, page->GetContent());
    EXPECT_EQ(AsciiString("narrow"), page->GetContent()->GetId());
    SetProperty(view->GetPage(1), "contentTemplate", AsciiString("missing"));
    RunFrame();
    EXPECT_EQ(nullptr, view->GetPage(1)->GetContent());
}

} // namespace ComponentSwipieCullingTestLocal
