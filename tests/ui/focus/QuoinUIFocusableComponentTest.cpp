// Focus reactions of a visual component's focusable: gaining focus scrolls the nearest page array
// above the component's page to that page.
#include "ui/components/InputTestSupport.h"
#include "ui/widgets/pagearray/PageArrayTestSupport.h"

#include "ui/UserInterfaceManager.h"
#include "ui/focus/DpadFocusManager.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <string>
#include <vector>

namespace QuoinUIFocusableComponentTestLocal
{

using namespace Vantle;
using namespace InputTestSupport;
using PageArrayTestSupport::TestPageArray;
using VisualTestSupport::SetProperty;

static const u32 kKeyRight = 98;

// The tests place focusable widgets inside pages, let Settle or PressRight move the focus, and
// then look at which page the container was asked to show: m_scrolledTo for a page array, the
// target page event for a swipe view. One controller is set up first, as nothing gains focus
// without it.
class QuoinUIFocusableComponentTest : public InputFixture
{
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        m_input.m_controllers = 1;
    }

    /// A page array on the screen with a row of pages 100 wide, each placed at its index.
    TestPageArray* MakeRow(Component* parent, char const* id, float y, unsigned long pages)
    {
        // A null parent puts the array directly on the screen; a page as parent nests it, as the
        // test with two arrays does.
        TestPageArray* row = MakeUnder<TestPageArray>(parent != nullptr ? parent : m_screen, id);
        SetProperty(row, "position", _Vector3<float>(0.0f, y, 0.0f));
        SetProperty(row, "width", 300.0f);
        SetProperty(row, "height", 60.0f);
        row->PostCreate();
        row->ResizePageArray(pages);
        for (unsigned long i = 0; i < pages; ++i)
        {
            // Three pages placed at x = 0, 100 and 200 fill the array's width of 300.
            ComponentGenericPage* page = row->GetGenericPage(static_cast<int>(i));
            SetProperty(page, "position", _Vector3<float>(100.0f * static_cast<float>(i), 0.0f, 0.0f));
            SetProperty(page, "width", 100.0f);
            SetProperty(page, "height", 60.0f);
        }
        return row;
    }

    /// A focusable widget; input is switched on along its ancestry, as navigation needs.
    InputWidget* Focusable(char const* id, Component* parent, float x, float y, float priority = 0.0f)
    {
        // Input is enabled from the parent up to, but not including, the screen. With a null
        // parent the loop does not run.
        for (Component* ancestor = parent; ancestor != nullptr && ancestor != m_screen; ancestor = ancestor->GetParent())
            ancestor->SetIsInputEnabled(true);
        InputWidget* widget = MakeWidget(id, parent, x, y, 40.0f, 20.0f);
        SetProperty(widget, "allowDpadFocus", true);
        SetProperty(widget, "dpadFocusPriority", priority);
        return widget;
    }

    // Two frames are needed before the focus can be checked: new widgets are on screen after the
    // first and seen by the focus in the second.
    void Settle()
    {
        Frame();
        Frame();
    }

    // The key is down for exactly one frame. Two calls in a row need a plain Frame between them,
    // or the second press counts as a hold and moves nothing.
    void PressRight()
    {
        m_input.m_keysPressed.insert(kKeyRight);
        Frame();
        m_input.m_keysPressed.clear();
    }

    // Returns an empty string when nothing is focused.
    static std::string FocusedId()
    {
        Component* focused = Manager().GetDpadFocusManager()->GetFocusedComponent();
        return focused != nullptr ? focused->GetId()._GetPtr() : "";
    }
};

TEST_F(QuoinUIFocusableComponentTest, FocusingAComponentInsideAPageScrollsItsPageArrayToThatPage)
{
    TestPageArray* row = MakeRow(nullptr, "row", 0.0f, 3);
    // Deep inside page 1, and directly in page 2; the component outside any page scrolls nothing.
    Component* holder = MakeWidget("holder", row->GetGenericPage(1), 0.0f, 0.0f, 100.0f, 60.0f);
    // The widgets start at x = 110, 210 and 265 on the screen, so right moves go from "first" to
    // "second" to "outside". "first" has the highest priority and begins with the focus, which
    // already causes the first scroll.
    Focusable("first", holder, 10.0f, 10.0f, 5.0f);
    Focusable("second", row->GetGenericPage(2), 10.0f, 10.0f);
    Focusable("outside", nullptr, 265.0f, 10.0f);
    Settle();
    ASSERT_EQ("first", FocusedId());
    EXPECT_EQ((std::vector<Component*>{row->GetGenericPage(1)}), row->m_scrolledTo);
    PressRight();
    ASSERT_EQ("second", FocusedId());
    EXPECT_EQ((std::vector<Component*>{row->GetGenericPage(1), row->GetGenericPage(2)}), row->m_scrolledTo);
    // Emptied so that the last check sees only what focusing "outside" adds, which must be
    // nothing.
    row->m_scrolledTo.clear();
    // A frame without the key first: a key pressed again at once would count as held.
    Frame();
    PressRight();
    ASSERT_EQ("outside", FocusedId());
    EXPECT_TRUE(row->m_scrolledTo.empty());
}

TEST_F(QuoinUIFocusableComponentTest, AFocusablePageScrollsToItselfAndOnlyTheNearestPageArrayScrolls)
{
    TestPageArray* outer = MakeRow(nullptr, "outer", 0.0f, 2);
    TestPageArray* inner = MakeRow(outer->GetGenericPage(1), "inner", 0.0f, 2);
    SetProperty(inner, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    SetProperty(inner->GetGenericPage(0), "width", 40.0f);
    // The second inner page ends at 50 + 40 = 90, inside the outer page of 100.
    SetProperty(inner->GetGenericPage(1), "position", _Vector3<float>(50.0f, 0.0f, 0.0f));
    SetProperty(inner->GetGenericPage(1), "width", 40.0f);
    ComponentGenericPage* page = outer->GetGenericPage(0);
    SetProperty(page, "allowDpadFocus", true);
    SetProperty(page, "dpadFocusPriority", 9.0f);
    // Page 0 is not an ancestor of "cell", so Focusable does not enable its input.
    page->SetIsInputEnabled(true);
    Focusable("cell", inner->GetGenericPage(1), 0.0f, 10.0f);
    Settle();
    ASSERT_EQ("page0", FocusedId());
    EXPECT_EQ((std::vector<Component*>{page}), outer->m_scrolledTo);
    PressRight();
    ASSERT_EQ("cell", FocusedId());
    EXPECT_EQ((std::vector<Component*>{inner->GetGenericPage(1)}), inner->m_scrolledTo);
    // Focusing "cell" leaves the outer array's list as it was: although "cell" is also inside
    // outer page 1, the search ends at the nearest array.
    EXPECT_EQ((std::vector<Component*>{page}), outer->m_scrolledTo);
}

TEST_F(QuoinUIFocusableComponentTest, FocusingAComponentInASwipePageAsksTheSwipeViewForThatPage)
{
    ComponentSwipie* swipie = MakeUnder<ComponentSwipie>(m_screen, "swipie");
    SetProperty(swipie, "width", 300.0f);
    SetProperty(swipie, "height", 100.0f);
    SetProperty(swipie, "autoCullingEnabled", false);
    swipie->PostCreate();
    Component* pageTemplate = static_cast<Component*>(swipie->GetChild("SwipiePageTemplate"));
    SetProperty(pageTemplate, "width", 100.0f);
    SetProperty(pageTemplate, "height", 100.0f);
    // The pages are set up before the button is made, because it needs page 2, the last of the
    // three, as its parent.
    SetProperty(swipie, "numPages", 3);
    swipie->FinishLoading(true);
    Focusable("button", swipie->GetPage(2), 10.0f, 10.0f);
    std::vector<int> targets;
    // Records the new target page of each change, so the final comparison demands exactly one
    // change, to page 2.
    swipie->GetOnTargetPageChangedEvent().AddListener([&](Component*, int, int page) { targets.push_back(page); });
    Settle();
    ASSERT_EQ("button", FocusedId());
    // The view takes the asked-for page over as its target at its next update.
    Frame();
    EXPECT_EQ(std::vector<int>{2}, targets);
}

} // namespace QuoinUIFocusableComponentTestLocal
