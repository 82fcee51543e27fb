// The flow and table layouts: where they put their children, how the table's columns fit, and
// that children of no size divide nothing by zero.
#include "ui/UITestSupport.h"

#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/layout/ComponentFlow.h"
#include "ui/widgets/layout/ComponentTableLayout.h"
#include "ui/widgets/layout/ComponentTableRow.h"

#include <vector>

using namespace Vantle;
using VisualTestSupport::GetProperty;
using VisualTestSupport::MakePlaced;
using VisualTestSupport::SetProperty;

namespace
{

// Checks where the flow and table layouts put their children and how they size them. The tests
// place visuals of known sizes, set the layout's properties, call PerformLayout directly and
// compare the resulting corners and sizes, so no frame has to run. The column arithmetic is also
// tested on its own through the static FitColumns, without a screen or components. The table tests
// build on the same fixture and add helpers for rows and cells.
class LayoutTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_screen = MakeScreen("layouts");
    }

    static _Vector2<float> Corner(ComponentVisual* child)
    {
        VantleRectangleT<float> const bounds = child->GetLocalBounds();
        return _Vector2<float>(bounds.left, bounds.top);
    }

    Component* m_screen = nullptr;
};

TEST_F(LayoutTest, AFlowLinesItsChildrenUpAndAlignsTheBlock)
{
    struct Case
    {
        char const* m_orientation;
        // The share of the free space placed before the block, for x and y: 0 puts it at the left
        // or top, 0.5 in the middle.
        _Vector2<float> m_alignment;
        // The expected left and top of the three children, in the order they were added.
        float m_corners[3][2];
    } const cases[] = {
        {"Horizontal", _Vector2<float>(0.5f, 0.5f), {{20, 45}, {30, 30}, {50, 40}}},
        {"vertical", _Vector2<float>(0.0f, 0.0f), {{10, 0}, {5, 10}, {0, 50}}},
        {"Column", _Vector2<float>(0.0f, 0.0f), {{0, 15}, {10, 0}, {30, 10}}},
        // Too large for the bounds: the block overflows evenly on both sides.
    };
    // In the horizontal case the widths 10, 20 and 30 make a block 60 wide and 40 high. Centred in
    // 100 by 100 it starts at 20, 30. Children are centred across the block, so the first, 10
    // high, sits at 30 + 15 = 45. The vertical case gives 10, 5 and 0 across a block 30 wide. The
    // name Column is not taken as vertical and lays out in a row.
    for (Case const& c : cases)
    {
        ComponentFlow* flow = MakePlaced<ComponentFlow>(m_screen, "flow", 0, 0, 100, 100);
        // The starting positions are deliberately uneven, since the layout must replace them and
        // not add to them.
        ComponentVisual* a = MakePlaced<ComponentVisual>(flow, "a", 70, 3, 10, 10);
        ComponentVisual* b = MakePlaced<ComponentVisual>(flow, "b", 0, 0, 20, 40);
        ComponentVisual* d = MakePlaced<ComponentVisual>(flow, "c", 11, 50, 30, 20);
        SetProperty(flow, "orientation", AsciiString(c.m_orientation));
        SetProperty(flow, "contentAlignment", c.m_alignment);
        flow->PerformLayout();
        ComponentVisual* children[] = {a, b, d};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(c.m_corners[i][0], Corner(children[i]).x) << c.m_orientation << " " << i;
            EXPECT_FLOAT_EQ(c.m_corners[i][1], Corner(children[i]).y) << c.m_orientation << " " << i;
        }
        // The next case makes another flow with the same id, so this one leaves the tree before it
        // is destroyed.
        flow->DetachFromParent();
        GameCore::DestroyEntity(flow);
    }
}

TEST_F(LayoutTest, AFlowKeepsItsAlignmentInRangeAndLooksThroughGroups)
{
    ComponentFlow* flow = MakePlaced<ComponentFlow>(m_screen, "flow", 0, 0, 100, 100);
    // Out of range on both axes: 2 is stored as 1 and -1 as 0.
    SetProperty(flow, "contentAlignment", _Vector2<float>(2.0f, -1.0f));
    _Vector2<float> const stored = GetProperty<_Vector2<float>>(flow, "contentAlignment");
    EXPECT_EQ(1.0f, stored.x);
    EXPECT_EQ(0.0f, stored.y);
    ComponentVisual* hidden = MakePlaced<ComponentVisual>(flow, "hidden", 0, 0, 50, 50);
    hidden->SetEnabled(false);
    // The group is a plain component without a size of its own, so the flow has to reach through
    // it to find the visual inside.
    Component* group = Make("group", flow);
    ComponentVisual* inner = MakePlaced<ComponentVisual>(group, "inner", 0, 0, 10, 10);
    ComponentVisual* zero = MakePlaced<ComponentVisual>(flow, "zero", 0, 0, 0, 0);
    flow->PerformLayout();
    // Aligned to the right: the disabled child takes no room, the group's child does.
    EXPECT_FLOAT_EQ(90.0f, Corner(inner).x);
    // The block is 10 wide and ends at 100; a child of no width after it starts right at that
    // edge.
    EXPECT_FLOAT_EQ(100.0f, Corner(zero).x);
    // A flow whose children all have no size places them and divides nothing.
    SetProperty(inner, "width", 0.0f);
    SetProperty(inner, "height", 0.0f);
    flow->PerformLayout();
    // With a block of no width, right alignment puts its start at 100.
    EXPECT_FLOAT_EQ(100.0f, Corner(inner).x);
}

TEST(TableLayoutFitTest, ColumnsFitTheAvailableWidth)
{
    using Column = ComponentTableLayout::Column;
    // Builds columns that share the same limits. A maximum of 0 means no limit, as the first check
    // shows, where a column grows from 100 to 175.
    auto columns = [](std::vector<int> const& widths, int minimum = 0, int maximum = 0) {
        std::vector<Column> result;
        for (int width : widths)
        {
            Column column;
            column.m_width = width;
            column.m_minimum = minimum;
            column.m_maximum = maximum;
            result.push_back(column);
        }
        return result;
    };
    // The widths add up to 160 and 280 / 160 is 1.75, so both columns grow in proportion.
    EXPECT_EQ((std::vector<int>{175, 105}), ComponentTableLayout::FitColumns(columns({100, 60}), 280));
    // An even split would be 140.5 each; widths are whole numbers, so the second column gets the
    // odd unit and the sum stays 281.
    EXPECT_EQ((std::vector<int>{140, 141}), ComponentTableLayout::FitColumns(columns({100, 100}), 281));
    EXPECT_EQ((std::vector<int>{50, 50}), ComponentTableLayout::FitColumns(columns({100, 100}, 0, 50), 281))
        << "a maximum holds";
    EXPECT_EQ((std::vector<int>{3, 2}), ComponentTableLayout::FitColumns(columns({0, 0}), 5))
        << "columns of no width are handed units, never scaled";
    EXPECT_EQ((std::vector<int>{40, 40}), ComponentTableLayout::FitColumns(columns({100, 100}, 40), 10))
        << "a minimum holds";
    // Not rounding to the nearest: 0.04 is dropped as noise, while 0.06 already goes up to the
    // next whole unit, so content is not cut short.
    EXPECT_EQ(10, ComponentTableLayout::RoundSize(10.04f));
    EXPECT_EQ(11, ComponentTableLayout::RoundSize(10.06f));
}

class TableLayoutTest : public LayoutTest
{
protected:
    // Needs MakeTable to have run, as the row goes under m_table. The width of 10 is a placeholder
    // that the layout replaces.
    ComponentTableRow* Row(char const* id, float height)
    {
        return MakePlaced<ComponentTableRow>(m_table, id, 0, 0, 10, height);
    }

    // The height of 5 is likewise replaced, by the height of the row.
    ComponentVisual* Cell(Component* row, char const* id, float width)
    {
        return MakePlaced<ComponentVisual>(row, id, 0, 0, width, 5);
    }

    ComponentTableLayout* MakeTable(float width)
    {
        m_table = MakePlaced<ComponentTableLayout>(m_screen, "table", 0, 0, width, 100);
        // With both margins, a table 300 wide leaves 280 for its rows.
        SetProperty(m_table, "layoutMarginsLeft", 10.0f);
        SetProperty(m_table, "layoutMarginsRight", 10.0f);
        return m_table;
    }

    ComponentTableLayout* m_table = nullptr;
};

TEST_F(TableLayoutTest, RowsStackAndCellsFormColumns)
{
    MakeTable(300);
    ComponentTableRow* first = Row("first", 20.04f);
    ComponentVisual* a = Cell(first, "a", 100);
    ComponentVisual* b = Cell(first, "b", 60);
    ComponentTableRow* second = Row("second", 30);
    Component* group = Make("group", second);
    // The first row already set this column to 100, so the 999 must have no effect. The cell sits
    // in a group, which the table looks through.
    ComponentVisual* c = Cell(group, "c", 999);
    // Not a row, so the table must pass over it without giving it a place.
    Make("other", m_table);
    m_table->PerformLayout();
    EXPECT_EQ(280.0f, GetProperty<float>(first, "width"));
    EXPECT_EQ(20.0f, GetProperty<float>(first, "height")) << "20.04 rounds to 20";
    EXPECT_FLOAT_EQ(10.0f, Corner(first).x);
    EXPECT_FLOAT_EQ(20.0f, Corner(second).y);
    EXPECT_FLOAT_EQ(100.0f, Corner(b).x);
    EXPECT_EQ(100.0f, GetProperty<float>(c, "width")) << "a known column keeps its width";
    EXPECT_EQ(30.0f, GetProperty<float>(c, "height"));
    EXPECT_EQ(20.0f, GetProperty<float>(a, "height"));

    SetProperty(m_table, "autoSizeColumnsToFit", true);
    m_table->PerformLayout();
    // The columns of 100 and 60 are stretched over the 280 between the margins, by 1.75.
    EXPECT_EQ(175.0f, GetProperty<float>(a, "width"));
    EXPECT_EQ(105.0f, GetProperty<float>(b, "width"));
    EXPECT_FLOAT_EQ(175.0f, Corner(b).x);
}

TEST_F(TableLayoutTest, TheContainerGrowsToItsTableAndKeepsItsRowsInPlace)
{
    MakeTable(300);
    SetProperty(m_table, "originFromCenter", true);
    ComponentTableRow* first = Row("first", 20);
    Cell(first, "a", 100);
    Cell(first, "b", 60);
    ComponentTableRow* second = Row("second", 30);
    Cell(second, "c", 10);
    SetProperty(m_table, "autoSizeContainerWidth", true);
    SetProperty(m_table, "autoSizeContainerHeight", true);
    m_table->PerformLayout();
    // Columns of 100 and 60 plus two margins of 10. The height below is the sum of the rows, 20
    // and 30.
    EXPECT_EQ(180.0f, GetProperty<float>(m_table, "width"));
    EXPECT_EQ(50.0f, GetProperty<float>(m_table, "height"));
    // Measured from the table's top-left corner, which moved with its centred origin.
    VantleRectangleT<float> const client = m_table->GetClientBounds();
    EXPECT_FLOAT_EQ(10.0f, Corner(first).x - client.left);
    EXPECT_FLOAT_EQ(20.0f, Corner(second).y - client.top);
}

TEST_F(TableLayoutTest, RowsWithoutCellsArePlacedButNothingIsFitted)
{
    MakeTable(300);
    SetProperty(m_table, "autoSizeColumnsToFit", true);
    SetProperty(m_table, "autoSizeContainerHeight", true);
    ComponentTableRow* row = Row("empty", 12);
    m_table->PerformLayout();
    EXPECT_EQ(280.0f, GetProperty<float>(row, "width"));
    // Without a column there is nothing to fit, so the height stays at 100 and does not shrink to
    // the row's 12.
    EXPECT_EQ(100.0f, GetProperty<float>(m_table, "height"));
}

} // namespace
