/*
 * Checks the callbacks that screens use to turn the pages of a swipe view, along with three that
 * take no parameters. One test builds the callbacks directly and reads the names, types and counts
 * they declare. The others call them by name through the UI manager, from a component beside a
 * five-page view, and then read the view's target page or scroll position. The fixture serves as
 * the game host, and its SetUp must register the callbacks before a call by name can find them.
 */
#include "game/app/GameUICallbacks.h"
#include "game/world/GameParts.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/Scoring.h"

#include "ui/UserInterfaceManager.h"
#include "ui/widgets/swipie/SwipieTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace GameUICallbacksTestLocal
{
using Vantle::UIMessageResponse::Abort;
using Vantle::UIMessageResponse::Continue;

/// A swipe view of five pages on a screen below the UI root, with the game's callbacks
/// registered; a caller sits beside the view.
class GameUICallbacksTest : public SwipieTestSupport::SwipieFixture, public IGameHost
{
protected:
    // The game the callbacks are bound to: a save and a score, without a state machine.
    GameSave m_save;
    Scoring m_scoring;
    /// Refers to the save and the scoring above, as the game hands its own down.
    GameParts m_parts{m_save, m_scoring};
    // Declared after the parts its callbacks are registered with, so it is destroyed before them.
    BoundUICallbacks m_bound;

    void SetUp() override
    {
        SwipieFixture::SetUp();
        GameUICallbacks::Register(m_bound, Manager(), *this, m_parts, nullptr);
        // Paths such as "screen.swipie" are resolved from the UI root, so the screen has to hang
        // below it.
        Manager().GetRootComponent()->AddChild(m_screen, Vantle::GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        // Five pages, numbered 0 to 4 and 100 units apart: page 3 rests at scroll position -300.
        m_view = MakeView(5, 100.0f, 100.0f);
        m_caller = UIFixture::Make("caller", m_screen);
    }

    void TearDown() override
    {
        // SetUp hung the screen below the root; that link is undone before the base fixture takes
        // its own parts down.
        m_screen->DetachFromParent(Vantle::GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        SwipieFixture::TearDown();
    }

    Vantle::UIMessageResponse::UIMessageResponse CallByName(char const* name, std::vector<char const*> const& texts)
    {
        std::vector<Vantle::UICallback::Parameter> parameters;
        for (char const* text : texts)
            parameters.emplace_back(text);
        return Manager().TriggerUICallback(m_caller, Vantle::AsciiString(name), parameters);
    }

    Vantle::ComponentSwipie* m_view = nullptr;
    Vantle::Component* m_caller = nullptr;
};

TEST(GameUICallbacksDeclarationTest, EachCallbackDeclaresItsParameterTypesAndCounts)
{
    struct Case
    {
        std::unique_ptr<Vantle::UICallback> callback;
        char const* name;
        std::vector<std::string> types;
        u32 minimum;
        u32 maximum;
    };
    // A plain array, because each case owns its callback through a unique_ptr: a vector filled
    // from a braced list would have to copy the cases.
    Case cases[] = {
        {std::make_unique<UICallback_SwipieGoToNextPage>(), "SwipieGoToNextPage", {"Component"}, 1, 1},
        {std::make_unique<UICallback_SwipieGoToPrevPage>(), "SwipieGoToPrevPage", {"Component"}, 1, 1},
        {std::make_unique<UICallback_SwipieGoToPageRelative>(), "SwipieGoToPageRelative", {"Component", ""}, 2, 2},
        {std::make_unique<UICallback_SwipieGoToPageNumber>(), "SwipieGoToPageNumber", {"Component", "Number", "Bool"}, 2, 3},
        {std::make_unique<UICallback_StartRenderIntro>(nullptr), "StartRenderIntro", {}, 0, 0},
        {std::make_unique<UICallback_CheckNewItems>(), "CheckNewItems", {}, 0, 0},
        {std::make_unique<UICallback_CheckPendingPurchases>(), "CheckPendingPurchases", {}, 0, 0},
    };
    for (Case const& c : cases)
    {
        EXPECT_STREQ(c.name, c.callback->GetName()._GetPtr());
        // Both bounds are packed into one number, the minimum in the low 16 bits and the maximum
        // above them: 2 and 3 give 2 + 3 * 65536 = 196610.
        EXPECT_EQ(c.minimum | (c.maximum << 16), c.callback->NumParams()) << c.name;
        // Starts at a count no case expects, so a callback that leaves it unset fails the check
        // below, even one without parameters.
        int count = -1;
        Vantle::AsciiString const* types = c.callback->ParamTypes(count);
        // Must stop the test on a mismatch, since the loop below indexes both lists by this count.
        ASSERT_EQ(static_cast<int>(c.types.size()), count) << c.name;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(c.types[static_cast<size_t>(i)], types[i]._GetPtr()) << c.name << " " << i;
    }
}

TEST_F(GameUICallbacksTest, EveryCallbackAnswersByItsNameAsTheSwipeViewAllows)
{
    struct Case
    {
        char const* name;
        std::vector<char const*> parameters;
        int page;
        Vantle::UIMessageResponse::UIMessageResponse result;
        // The page the view should be heading for after the call; -1 means the call left the
        // target alone, as on the last page, where going on still answers Continue. Relative jumps
        // are clamped: from page 3, -10 gives 0 and 10 gives 4. Absolute numbers outside 0 to 4
        // are refused instead.
        int target;
    } const cases[] = {
        // The next page is found from the caller, so a path beside it works.
        {"SwipieGoToNextPage", {"parent.swipie"}, 2, Continue, 3},
        {"SwipieGoToNextPage", {"parent.swipie"}, 4, Continue, -1},
        {"SwipieGoToNextPage", {"parent.caller"}, 2, Abort, -1},
        {"SwipieGoToNextPage", {}, 2, Abort, -1},
        // The previous page and relative jumps are found from the UI root only.
        {"SwipieGoToPrevPage", {"screen.swipie"}, 3, Continue, 2},
        {"SwipieGoToPrevPage", {"screen.swipie"}, 0, Continue, -1},
        {"SwipieGoToPrevPage", {"parent.swipie"}, 3, Abort, -1},
        {"SwipieGoToPageRelative", {"screen.swipie", "-10"}, 3, Continue, 0},
        {"SwipieGoToPageRelative", {"screen.swipie", "10"}, 3, Continue, 4},
        {"SwipieGoToPageRelative", {"screen.swipie", "1"}, 1, Continue, 2},
        {"SwipieGoToPageRelative", {"screen.swipie"}, 1, Abort, -1},
        {"SwipieGoToPageNumber", {"parent.swipie", "5"}, 1, Abort, -1},
        {"SwipieGoToPageNumber", {"parent.swipie", "-1"}, 1, Abort, -1},
        {"SwipieGoToPageNumber", {"parent.swipie"}, 1, Abort, -1},
        {"StartRenderIntro", {}, 0, Continue, -1},
        {"StartRenderIntro", {"now"}, 0, Abort, -1},
        {"CheckNewItems", {}, 0, Continue, -1},
        {"CheckNewItems", {"x"}, 0, Abort, -1},
        {"CheckPendingPurchases", {}, 0, Continue, -1},
        {"CheckPendingPurchases", {"x"}, 0, Abort, -1},
    };
    for (Case const& c : cases)
    {
        // Each case sets its own starting page, so the rows do not depend on their order.
        m_view->SetCurrentPage(c.page, true);
        RunFrame();
        // Clears the target that earlier moves left behind; otherwise a call that does nothing
        // could pass with an old value.
        SwipieTestSupport::SetProperty(m_view, "targetPage", -1);
        EXPECT_EQ(c.result, CallByName(c.name, c.parameters)) << c.name << " from page " << c.page;
        EXPECT_EQ(c.target, m_view->GetTargetPage()) << c.name << " from page " << c.page;
    }
}

TEST_F(GameUICallbacksTest, APageNumberJumpsWithoutAnimationOnlyWhenAskedTo)
{
    m_view->SetCurrentPage(0, true);
    RunFrame();
    EXPECT_EQ(Continue, CallByName("SwipieGoToPageNumber", {"parent.swipie", "3", "false"}));
    EXPECT_EQ(3, m_view->GetCurrentPage());
    EXPECT_FLOAT_EQ(-300.0f, m_view->GetCurrentScrollPos()) << "a jump lands at once";
    // Back to page 0, so that the second call has a distance to scroll.
    m_view->SetCurrentPage(0, true);
    RunFrame();
    EXPECT_EQ(Continue, CallByName("SwipieGoToPageNumber", {"parent.swipie", "2"}));
    // Read before a frame has run, so an animated move cannot be at page 2's position of -200 yet.
    // Running until idle then has to bring it there.
    EXPECT_NE(-200.0f, m_view->GetCurrentScrollPos()) << "a scroll has not arrived yet";
    RunUntilIdle(m_view);
    EXPECT_FLOAT_EQ(-200.0f, m_view->GetCurrentScrollPos());
}

} // namespace GameUICallbacksTestLocal
