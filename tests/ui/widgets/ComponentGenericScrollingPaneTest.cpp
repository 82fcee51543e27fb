// The scrolling pane: its content child, the scroll position in the pane's terms, the visible part
// of the content, nested scrolling, the scroll events and the count of content moves.
#include "ui/UITestSupport.h"
#include "ui/visual/VisualTestSupport.h"

#include "ui/widgets/ComponentGenericScrollingPane.h"

#include <string>

using namespace Vantle;
using VisualTestSupport::GetProperty;
using VisualTestSupport::SetProperty;

namespace
{

/// A pane whose scrolling the test switches.
class ProbePane : public ComponentGenericScrollingPane
{
public:
    // Answers from the flag, so a test can put a pane into the scrolling state without playing a
    // drag through the touch host.
    bool IsScrolling() const override { return m_scrolling; }

    bool m_scrolling = false;
};

// Joins the manager fixture, which supplies focus through Manager(), with the visual scene, which
// supplies the screen, frames and clipping.
class ComponentGenericScrollingPaneTest : public UITestSupport::UIFixture, public VisualTestSupport::VisualScene
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // Comes after the base set-up, so the scene's fake host is the one in force during the
        // test. TearDown undoes the steps in reverse.
        CreateScene();
        Manager().RequestComponentFocus(nullptr);
    }

    void TearDown() override
    {
        // Focus is dropped while the focused component still exists, so the manager is not left
        // holding one that DestroyScene has destroyed.
        Manager().RequestComponentFocus(nullptr);
        DestroyScene();
        UIFixture::TearDown();
    }

    /// A pane made in code at the place with the size, its content child made.
    template <typename T = ComponentGenericScrollingPane>
    T* MakePane(Component* parent, char const* id, float x, float y, float width, float height)
    {
        T* pane = MakeUnder<T>(parent, id);
        SetProperty(pane, "position", _Vector3<float>(x, y, 0.0f));
        SetProperty(pane, "width", width);
        SetProperty(pane, "height", height);
        // This call makes the content child; until then GetScrollableSpace returns null and scroll
        // positions are not stored.
        pane->PostCreate();
        return pane;
    }

    // Reads the stored property and not GetScrollPosition, so a test sees the content's raw place,
    // depth included. The pane must already have its content child.
    static _Vector3<float> ContentPosition(ComponentGenericScrollingPane* pane)
    {
        return GetProperty<_Vector3<float>>(pane->GetScrollableSpace(), "position");
    }
};

TEST_F(ComponentGenericScrollingPaneTest, APaneMadeInCodeGetsItsContentChildOnceAndALoadedPaneKeepsItsOwn)
{
    ComponentGenericScrollingPane* pane = MakeUnder<ComponentGenericScrollingPane>(m_screen, "pane");
    // Before the content exists the pane reads the origin and writes nothing.
    EXPECT_EQ(nullptr, pane->GetScrollableSpace());
    pane->SetScrollPosition(_Vector2<float>(5.0f, 6.0f));
    EXPECT_EQ(_Vector2<float>(0.0f, 0.0f), pane->GetScrollPosition());
    pane->PostCreate();
    ComponentVisual* space = pane->GetScrollableSpace();
    ASSERT_NE(nullptr, space);
    EXPECT_EQ(pane, space->GetParent());
    EXPECT_STREQ("scrollableSpace", space->GetId()._GetPtr());
    EXPECT_EQ(&ComponentScrollableSpace::GetTypeInfoStatic(), space->GetTypeInfo());
    EXPECT_FALSE(space->GetCanRename());
    EXPECT_FALSE(space->GetCanDelete());
    // Neither a second PostCreate nor loading may add another content child; the pointer and the
    // child count below both have to stay as they were.
    pane->PostCreate();
    pane->FinishLoading(true);
    EXPECT_EQ(space, pane->GetScrollableSpace());
    EXPECT_EQ(1u, pane->GetChildCount());

    // A pane read from a screen file finds the content the file made.
    ComponentGenericScrollingPane* loaded = MakeUnder<ComponentGenericScrollingPane>(m_screen, "loaded");
    // The child has the id that the pane gives to content of its own making, and it exists before
    // FinishLoading. The pane has to adopt it instead of adding a second one.
    ComponentScrollableSpace* content = MakeUnder<ComponentScrollableSpace>(loaded, "scrollableSpace");
    loaded->FinishLoading(true);
    EXPECT_EQ(content, loaded->GetScrollableSpace());
    EXPECT_EQ(1u, loaded->GetChildCount());
}

// For a pane of 200 x 100 the centre pivot adds (100, 50), and the origin comes on top. In the
// last row content at (0, 0) therefore reads as 0 + 100 + 10 = 110 and 0 + 50 + 5 = 55, and
// writing (0, 0) stores the reverse, (-110, -55). Reading and writing must use the same offset, or
// a position written back unchanged would move the content.
TEST_F(ComponentGenericScrollingPaneTest, TheScrollPositionIsTheContentPositionPlusThePanesOrigin)
{
    struct Case
    {
        bool originFromCenter;
        _Vector3<float> origin;
        _Vector3<float> content;
        _Vector2<float> read;
        _Vector2<float> written;
        _Vector3<float> stored;
    } const cases[] = {
        {false, {0, 0, 0}, {-30, -40, 5}, {-30, -40}, {10, 20}, {10, 20, 0}},
        {true, {0, 0, 0}, {-100, -50, 0}, {0, 0}, {0, 0}, {-100, -50, 0}},
        {false, {10, 5, 0}, {0, 0, 3}, {10, 5}, {10, 5}, {0, 0, 0}},
        {true, {10, 5, 0}, {0, 0, 0}, {110, 55}, {0, 0}, {-110, -55, 0}},
    };
    for (Case const& c : cases)
    {
        ComponentGenericScrollingPane* pane = MakePane(m_screen, "pane", 0.0f, 0.0f, 200.0f, 100.0f);
        SetProperty(pane, "originFromCenter", c.originFromCenter);
        SetProperty(pane, "origin", c.origin);
        // Written straight to the content, so the read is checked without relying on
        // SetScrollPosition.
        SetProperty(pane->GetScrollableSpace(), "position", c.content);
        std::string const label = std::to_string(c.originFromCenter) + " " + std::to_string(c.origin.x);
        EXPECT_EQ(c.read, pane->GetScrollPosition()) << label;
        pane->SetScrollPosition(c.written);
        // The content's depth is reset with every write.
        EXPECT_EQ(c.stored, ContentPosition(pane)) << label;
        // The delete queue is not flushed here, so detaching is what takes the pane off the screen
        // before the next case.
        pane->DetachFromParent(GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        GameCore::DestroyEntity(pane);
    }
}

// The visible part is given in the content's own coordinates. A pane at (250, 200) has 320 - 250 =
// 70 by 240 - 200 = 40 units on the screen; less the content position of (-30, -40), that runs
// from (30, 40) to (100, 80). Cutting on the left moves the minimum instead: at x = -50 the first
// visible unit is 50, which gives 50 + 30 = 80.
TEST_F(ComponentGenericScrollingPaneTest, TheVisiblePartIsTheClientAreaCutByTheClippingLessTheContentPosition)
{
    struct Case
    {
        char const* name;
        float x;
        float y;
        _Vector2<float> minimum;
        _Vector2<float> maximum;
    } const cases[] = {
        // The test screen clips to its 320 x 240 area; the content sits at (-30, -40).
        {"inside", 10.0f, 10.0f, {30.0f, 40.0f}, {230.0f, 140.0f}},
        {"cut right and below", 250.0f, 200.0f, {30.0f, 40.0f}, {100.0f, 80.0f}},
        {"cut left and above", -50.0f, -20.0f, {80.0f, 60.0f}, {230.0f, 140.0f}},
        {"cut to a strip", 300.0f, 230.0f, {30.0f, 40.0f}, {50.0f, 50.0f}},
    };
    for (Case const& c : cases)
    {
        ComponentGenericScrollingPane* pane = MakePane(m_screen, c.name, c.x, c.y, 200.0f, 100.0f);
        SetProperty(pane->GetScrollableSpace(), "position", _Vector3<float>(-30.0f, -40.0f, 0.0f));
        // The clipping area depends on where the pane stands on the screen, so a frame has to run
        // before the visible part is read.
        Load();
        RunFrame();
        _Vector2<float> const minimum = pane->GetMinVisibleScrollSpacePosition();
        _Vector2<float> const maximum = pane->GetMaxVisibleScrollSpacePosition();
        EXPECT_NEAR(c.minimum.x, minimum.x, 0.001f) << c.name;
        EXPECT_NEAR(c.minimum.y, minimum.y, 0.001f) << c.name;
        EXPECT_NEAR(c.maximum.x, maximum.x, 0.001f) << c.name;
        EXPECT_NEAR(c.maximum.y, maximum.y, 0.001f) << c.name;
        pane->DetachFromParent(GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        GameCore::DestroyEntity(pane);
    }
}

// A pane reports a scrolling child only when the focused component is itself a pane, lies inside
// it and is scrolling. The answer reaches past the direct parent: with inner focused and
// scrolling, both middle and outer say yes. Inner says no, because it is not its own child.
TEST_F(ComponentGenericScrollingPaneTest, AFocusedNestedPaneThatScrollsKeepsTheDragFromEveryEnclosingPane)
{
    ProbePane* outer = MakePane<ProbePane>(m_screen, "outer", 0.0f, 0.0f, 300.0f, 200.0f);
    ProbePane* middle = MakePane<ProbePane>(outer->GetScrollableSpace(), "middle", 0.0f, 0.0f, 200.0f, 100.0f);
    ProbePane* inner = MakePane<ProbePane>(middle->GetScrollableSpace(), "inner", 0.0f, 0.0f, 100.0f, 50.0f);
    ComponentVisual* label = VisualScene::Make("label", inner->GetScrollableSpace(), 0.0f, 0.0f, 10.0f, 10.0f);
    struct Case
    {
        char const* name;
        Component* focused;
        // Up to two panes scroll at once; a null entry matches no pane.
        ProbePane* scrolling[2];
        bool outer;
        bool middle;
        bool inner;
    } const cases[] = {
        {"inner scrolls", inner, {inner, nullptr}, true, true, false},
        {"inner rests", inner, {nullptr, nullptr}, false, false, false},
        {"middle scrolls", middle, {middle, nullptr}, true, false, false},
        {"outer scrolls itself", inner, {outer, inner}, false, true, false},
        {"outer has focus", outer, {inner, nullptr}, false, false, false},
        {"a plain component", label, {inner, nullptr}, false, false, false},
        {"nothing focused", nullptr, {inner, nullptr}, false, false, false},
    };
    for (Case const& c : cases)
    {
        // All three flags are rewritten for each case, so no state is left from the one before.
        for (ProbePane* pane : {outer, middle, inner})
            pane->m_scrolling = pane == c.scrolling[0] || pane == c.scrolling[1];
        Manager().RequestComponentFocus(c.focused);
        EXPECT_EQ(c.outer, outer->IsChildScrolling()) << c.name;
        EXPECT_EQ(c.middle, middle->IsChildScrolling()) << c.name;
        EXPECT_EQ(c.inner, inner->IsChildScrolling()) << c.name;
    }
}

// The return value is the handled flag as the listeners leave it. It starts as false for each
// firing, so the started listener's true must not show up in the stopped event, and with no
// listener the answer is false.
TEST_F(ComponentGenericScrollingPaneTest, TheScrollEventsComeFromThePaneAndAnswerTheHandledFlag)
{
    ComponentGenericScrollingPane* pane = MakePane(m_screen, "pane", 0.0f, 0.0f, 100.0f, 100.0f);
    EXPECT_FALSE(pane->FireScrollStartedEvent());
    EXPECT_FALSE(pane->FireScrollStoppedEvent());
    std::string order;
    pane->GetOnScrollStartedEvent().AddListener([&](Component* sender, bool& handled) {
        EXPECT_EQ(pane, sender);
        EXPECT_FALSE(handled);
        order += "started ";
        handled = true;
    });
    pane->GetOnScrollStoppedEvent().AddListener([&](Component* sender, bool& handled) {
        EXPECT_EQ(pane, sender);
        EXPECT_FALSE(handled);
        order += "stopped ";
    });
    EXPECT_TRUE(pane->FireScrollStartedEvent());
    EXPECT_FALSE(pane->FireScrollStoppedEvent());
    // One entry for each firing, in order, shows that each event reached its own listener once and
    // not the other's.
    EXPECT_EQ("started stopped ", order);
    // The events must also be found by name, not only through their accessors.
    EXPECT_NE(nullptr, pane->FindEvent(AsciiString("OnScrollStartedEvent")));
    EXPECT_NE(nullptr, pane->FindEvent(AsciiString("OnScrollStoppedEvent")));
}

// Moves made while a pane is being set up are not scrolling, so neither the direct write nor
// SetScrollPosition may raise the count before FinishLoading.
TEST_F(ComponentGenericScrollingPaneTest, OnlyContentMovesAfterLoadingAreCounted)
{
    ComponentGenericScrollingPane* pane = MakePane(m_screen, "pane", 0.0f, 0.0f, 100.0f, 100.0f);
    ComponentVisual* space = pane->GetScrollableSpace();
    SetProperty(space, "position", _Vector3<float>(1.0f, 0.0f, 0.0f));
    pane->SetScrollPosition(_Vector2<float>(2.0f, 0.0f));
    EXPECT_EQ(0u, pane->GetContentPositionChangeCount());
    pane->FinishLoading(true);
    // Taken as a baseline, so the test does not depend on whether loading itself adds to the
    // count.
    u32 const loaded = pane->GetContentPositionChangeCount();
    SetProperty(space, "position", _Vector3<float>(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(loaded + 1, pane->GetContentPositionChangeCount());
    // Both axes change here, yet the write counts as a single move.
    pane->SetScrollPosition(_Vector2<float>(4.0f, 5.0f));
    EXPECT_EQ(loaded + 2, pane->GetContentPositionChangeCount());
    // Other properties of the content, and the pane's own position, are no scrolling.
    SetProperty(space, "width", 500.0f);
    SetProperty(pane, "position", _Vector3<float>(7.0f, 7.0f, 0.0f));
    EXPECT_EQ(loaded + 2, pane->GetContentPositionChangeCount());
}

} // namespace
