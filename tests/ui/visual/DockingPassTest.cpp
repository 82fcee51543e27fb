// Docking: corners before edges, strips narrowed by corners, fills, aspect fits, distributions,
// names of the dock values and the right-angle snap.
#include "ui/visual/IUIDockable.h"
#include "ui/visual/UIDock.h"
#include "ui/visual/UIDocking.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace Vantle;
namespace UIDock = QuoinUI::UIDock;
using QuoinUI::UIDocking;
// The four numbers are edges in the order left, top, right, bottom, not a position and a size.
typedef VantleRectangleT<float> Rect;

/// A component that docking can place: a local rectangle and a dock.
class DockedComponent : public Component, public QuoinUI::IUIDockable
{
public:
    Rect GetLocalBounds() const override { return m_bounds; }
    void SetLocalBounds(Rect const& bounds) override { m_bounds = bounds; }
    i32 GetDock() const override { return m_dock; }
    // The layout area is the component's own size moved to the origin, so children are placed
    // relative to their parent: bounds (10, 20, 60, 50) give (0, 0, 50, 30).
    Rect GetClientSpaceLayoutBounds() const override { return Rect(0, 0, m_bounds.right - m_bounds.left, m_bounds.bottom - m_bounds.top); }
    Rect GetLayoutMargins() const override { return Rect(0, 0, 0, 0); }

    // Creates the property when the component lacks it, since these components are built without
    // loading any. The returned entry is not needed.
    void SetFlag(char const* name, bool value)
    {
        UIPropertyMapEntry<bool>* entry = nullptr;
        GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name(name), value, entry);
    }

    Rect m_bounds;
    i32 m_dock = 0;
};

class DockingPassTest : public UITestSupport::UIFixture
{
protected:
    // A component without a parent is handed to Track, while a child is attached to its parent
    // instead. Children are attached in call order, and the expected results below depend on that
    // order.
    DockedComponent* MakeDocked(DockedComponent* parent, i32 dock, float width, float height, bool displace = true)
    {
        DockedComponent* component = GameCore::Internal::CreateEntity<DockedComponent>(Component::GetTypeInfoStatic());
        component->m_dock = dock;
        component->m_bounds = Rect(0, 0, width, height);
        component->SetFlag("displaceAtDock", displace);
        if (parent != nullptr)
            parent->AddChild(component, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        else
            Track(component);
        return component;
    }

    static void ExpectRect(Rect const& expected, Rect const& actual)
    {
        EXPECT_FLOAT_EQ(expected.left, actual.left);
        EXPECT_FLOAT_EQ(expected.top, actual.top);
        EXPECT_FLOAT_EQ(expected.right, actual.right);
        EXPECT_FLOAT_EQ(expected.bottom, actual.bottom);
    }
};

// The fill child is added first, yet gets what both strips leave: 100 - 10 - 20 = 70 high,
// starting at y = 30. A top strip keeps its own height and has its width stretched from 50 to 100.
// The undocked child keeps its bounds.
TEST_F(DockingPassTest, DisplacingTopChildrenStackAndTheFillTakesTheRest)
{
    DockedComponent* parent = MakeDocked(nullptr, 0, 100, 100);
    DockedComponent* fill = MakeDocked(parent, UIDock::Fill, 5, 5);
    DockedComponent* first = MakeDocked(parent, UIDock::Top, 50, 10);
    DockedComponent* second = MakeDocked(parent, UIDock::Top, 50, 20);
    DockedComponent* undocked = MakeDocked(parent, UIDock::None, 7, 7);
    UIDocking::LayoutComponent(parent);
    ExpectRect(Rect(0, 0, 100, 10), first->m_bounds);
    ExpectRect(Rect(0, 10, 100, 30), second->m_bounds);
    ExpectRect(Rect(0, 30, 100, 100), fill->m_bounds);
    ExpectRect(Rect(0, 0, 7, 7), undocked->m_bounds);
}

// The first strip is placed as usual but does not use up its 10 units, so the second also starts
// at y = 0 and overlaps it.
TEST_F(DockingPassTest, ANonDisplacingEdgeLeavesItsSpaceToLaterSiblings)
{
    DockedComponent* parent = MakeDocked(nullptr, 0, 100, 100);
    DockedComponent* first = MakeDocked(parent, UIDock::Top, 50, 10, false);
    DockedComponent* second = MakeDocked(parent, UIDock::Top, 50, 20);
    UIDocking::LayoutComponent(parent);
    ExpectRect(Rect(0, 0, 100, 10), first->m_bounds);
    ExpectRect(Rect(0, 0, 100, 20), second->m_bounds);
}

// The strip is added before the corners and still gives way to them: the top-left corner is 20
// wide, so the strip starts at x = 20. The bottom-right corner does not touch that strip, whose
// right edge stays at 100. That corner starts at 100 - 30 = 70 and 100 - 40 = 60.
TEST_F(DockingPassTest, CornersGoFirstAndNarrowTheStrips)
{
    DockedComponent* parent = MakeDocked(nullptr, 0, 100, 100);
    DockedComponent* top = MakeDocked(parent, UIDock::Top, 50, 10);
    DockedComponent* corner = MakeDocked(parent, UIDock::TopLeft, 20, 15);
    DockedComponent* right = MakeDocked(parent, UIDock::BottomRight, 30, 40);
    UIDocking::LayoutComponent(parent);
    ExpectRect(Rect(0, 0, 20, 15), corner->m_bounds);
    ExpectRect(Rect(70, 60, 100, 100), right->m_bounds);
    ExpectRect(Rect(20, 0, 100, 10), top->m_bounds);
}

// Each kind of distribution splits the whole fill area on its own, so columns and rows overlap.
// Three columns get 90 / 3 = 30 each, from the left. Two reversed rows get 60 / 2 = 30 each, and
// the first child takes the bottom one.
TEST_F(DockingPassTest, DistributionsSplitTheFillAreaInChildOrder)
{
    DockedComponent* parent = MakeDocked(nullptr, 0, 90, 60);
    DockedComponent* columns[3];
    for (DockedComponent*& column : columns)
        column = MakeDocked(parent, UIDock::DistributeH, 1, 1);
    DockedComponent* reversed[2];
    for (DockedComponent*& row : reversed)
        row = MakeDocked(parent, UIDock::DistributeVReverse, 1, 1);
    UIDocking::LayoutComponent(parent);
    ExpectRect(Rect(0, 0, 30, 60), columns[0]->m_bounds);
    ExpectRect(Rect(30, 0, 60, 60), columns[1]->m_bounds);
    ExpectRect(Rect(60, 0, 90, 60), columns[2]->m_bounds);
    ExpectRect(Rect(0, 30, 90, 60), reversed[0]->m_bounds);
    ExpectRect(Rect(0, 0, 90, 30), reversed[1]->m_bounds);
}

// The smaller of the two axis ratios scales the child. For 200 x 100 in 100 x 100 that is 0.5,
// giving 100 x 50 with (100 - 50) / 2 = 25 above it. For 50 x 50 in the area from x = 10 to 210 it
// is 2, giving 100 x 100 starting at 10 + 50 = 60.
TEST_F(DockingPassTest, FillKeepAspectCentresTheLargestFit)
{
    struct Case
    {
        Rect child;
        Rect area;
        Rect expected;
    };
    const Case cases[] = {
        {Rect(0, 0, 200, 100), Rect(0, 0, 100, 100), Rect(0, 25, 100, 75)},
        {Rect(0, 0, 100, 200), Rect(0, 0, 100, 100), Rect(25, 0, 75, 100)},
        {Rect(0, 0, 50, 50), Rect(10, 0, 210, 100), Rect(60, 0, 160, 100)},
        // Zero height keeps the rectangle; zero width in a wide area is a centred sliver.
        {Rect(3, 4, 50, 4), Rect(0, 0, 100, 100), Rect(3, 4, 50, 4)},
        {Rect(0, 0, 0, 10), Rect(0, 0, 200, 100), Rect(100, 0, 100, 100)},
    };
    for (Case const& c : cases)
    {
        // The fit is written into its argument, so each case works on a copy.
        Rect r = c.child;
        UIDocking::DockComponentFillKeepAspect(r, UIDocking::WorkingBounds(c.area));
        ExpectRect(c.expected, r);
    }
}

// Names are case-sensitive and an unmatched one gives -1. The plain 0 and 10 also pin the numbers
// behind None and FillKeepAspect, so renumbering the docks fails here.
TEST_F(DockingPassTest, DockNamesMatchExactly)
{
    EXPECT_EQ(UIDock::Top, UIDock::Deserialize(AsciiString("Top")));
    EXPECT_EQ(-1, UIDock::Deserialize(AsciiString("top")));
    EXPECT_EQ(UIDock::DistributeVReverse, UIDock::Deserialize(AsciiString("DistributeVReverse")));
    EXPECT_STREQ("Invalid", UIDock::ToString(42)._GetPtr());
    EXPECT_STREQ("None", UIDock::ToString(0)._GetPtr());
    EXPECT_STREQ("FillKeepAspect", UIDock::Serialize(10)._GetPtr());
}

// A tie goes down, so 45 gives 0. Negative angles wrap first: -100 is 260, nearest to 270.
// Rounding up to a full turn gives 0, as for 359.
TEST_F(DockingPassTest, SafeRotationSnapsToTheNearestRightAngle)
{
    struct Case
    {
        float angle;
        float expected;
    };
    const Case cases[] = {{44, 0}, {46, 90}, {45, 0}, {-100, 270}, {359, 0}, {720, 0}};
    for (Case const& c : cases)
        EXPECT_FLOAT_EQ(c.expected, UIDocking::GetSafeRotation(c.angle)) << c.angle;
    // A huge angle still ends in a right angle instead of stepping down one turn at a time.
    float huge = UIDocking::GetSafeRotation(1e30f);
    // At this size neighbouring floats lie far more than 360 apart, so the test accepts whichever
    // of the four angles comes out.
    EXPECT_TRUE(huge == 0.0f || huge == 90.0f || huge == 180.0f || huge == 270.0f) << huge;
}

} // namespace
