/*
 * Builds a table from rows and their cells, working in whole units. PerformTableLayout goes
 * through the rows from the top, collecting column widths and limits from the cells while it
 * places them. It then either grows the container or lets FitColumns spread the columns over the
 * width available and places the cells again. A last step moves the rows back if resizing the
 * container shifted its origin. Column limits use 0 for none, and the arithmetic in FitColumns and
 * HandOutDifference relies on that.
 */
#include "ui/widgets/layout/ComponentTableLayout.h"

#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"
#include "ui/visual/Anchoring.h"
#include "ui/visual/UIDock.h"
#include "ui/widgets/layout/ComponentTableRow.h"
#include "ui/widgets/layout/LayoutPlacement.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantle
{

namespace
{
namespace TableLocal
{
const u32 kTableCategoryBits = 1;
/// Sizes read from properties round up unless they are within this of the whole number below.
const float kRoundingBias = 0.95f;
/// A maximum below one unit is no maximum.
const float kSmallestMaximum = 1.0f;
// A shift of the origin below this on all three axes counts as none.
const float kOriginTolerance = 0.001f;
/// The scale passes of a fitting settle within a few rounds; this bounds them whatever the data.
const int kMaxFitRounds = 64;

/// Resets what placing by corners needs: no turn, no scale, no docking, no anchoring.
void ResetPlacement(ComponentVisual& component)
{
    SetNamedProperty(&component, "rotation", _Vector3<float>(0.0f, 0.0f, 0.0f));
    SetNamedProperty(&component, "scale", _Vector3<float>(1.0f, 1.0f, 1.0f));
    component.SetDock(QuoinUI::UIDock::None);
    component.SetAnchoring(QuoinUI::Anchoring::None);
}

/// Hands the difference out one unit per column and pass, as long as some column can take it.
void HandOutDifference(std::vector<ComponentTableLayout::Column> const& columns, std::vector<int>& widths, int difference)
{
    // Widths {10, 10, 10} with a difference of 2 become {11, 11, 10}; with -4 they become {8, 9,
    // 9}, the first column giving twice.
    const int step = difference > 0 ? 1 : -1;
    // A full pass in which no column could move ends the loop, and the rest of the difference
    // stays undistributed. Without this flag, columns that are all at their limits would loop
    // forever.
    bool changed = true;
    while (difference != 0 && changed)
    {
        changed = false;
        for (size_t i = 0; i < widths.size() && difference != 0; ++i)
        {
            const int next = widths[i] + step;
            // A minimum of 0 still works as a floor here, so no width is taken below zero. A
            // column whose minimum lies above its maximum cannot move either way.
            if (next < columns[i].m_minimum || (columns[i].m_maximum > 0 && next > columns[i].m_maximum))
                continue;
            widths[i] = next;
            difference -= step;
            changed = true;
        }
    }
}

int Sum(std::vector<int> const& values)
{
    int sum = 0;
    for (int value : values)
        sum += value;
    return sum;
}
} // namespace TableLocal
} // namespace

UIComponentTypeInfo& ComponentTableLayout::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTableLayout"), QuoinUI::GenerateCustomTypeId(),
                                          TableLocal::kTableCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_tableLayoutTypeRegistration = ComponentTableLayout::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentTableLayout::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTableLayout>(ComponentTableLayout::GetTypeInfoStatic());
}

ComponentTableLayout::ComponentTableLayout()
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_autoSizeColumnsToFit, "autoSizeColumnsToFit", false);
    RegisterProperty(m_autoSizeContainerWidth, "autoSizeContainerWidth", false);
    RegisterProperty(m_autoSizeContainerHeight, "autoSizeContainerHeight", false);
}

void ComponentTableLayout::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    // Values that arrive during loading do not ask for a layout.
    if (!GetFinishedLoading())
        return;
    if (entry == m_autoSizeColumnsToFit.first || entry == m_autoSizeContainerWidth.first ||
        entry == m_autoSizeContainerHeight.first)
        InvalidateLayout();
}

void ComponentTableLayout::PerformLayout()
{
    ComponentVisual::PerformLayout();
    PerformTableLayout();
}

int ComponentTableLayout::RoundSize(float value)
{
    // 10.04 gives 10 and 10.5 gives 11. Truncation goes towards zero, so -3.5 gives -2.
    return static_cast<int>(std::trunc(value + TableLocal::kRoundingBias));
}

// Three columns of 10 fitted to 35 show both stages. The factor 35/30 rounds each up to 12, a sum
// of 36; scaling by 35/36 gives 12 again, so the sum is stuck and the spare unit is taken from the
// first column, giving {11, 12, 12}. When the sum already matches, the widths come back as they
// were.
std::vector<int> ComponentTableLayout::FitColumns(std::vector<Column> const& columns, int available)
{
    std::vector<int> widths;
    for (Column const& column : columns)
        widths.push_back(column.m_width);
    int current = TableLocal::Sum(widths);
    for (int round = 0; round < TableLocal::kMaxFitRounds && current != available; ++round)
    {
        std::vector<int> scaled = widths;
        // Stays true only if no column got its plain scaled size. Then the limits alone decide the
        // widths and another round of scaling would be pointless.
        bool allClamped = !widths.empty();
        // Columns of no width at all cannot be scaled; they can only be handed units.
        if (current >= 1)
        {
            const float factor = static_cast<float>(available) / static_cast<float>(current);
            for (size_t i = 0; i < scaled.size(); ++i)
            {
                const int raw = RoundSize(factor * static_cast<float>(widths[i]));
                int width = std::max(raw, columns[i].m_minimum);
                // Applied after the minimum, so the maximum wins here as it does when the limits
                // are collected.
                if (columns[i].m_maximum > 0)
                    width = std::min(width, columns[i].m_maximum);
                allClamped = allClamped && width != raw;
                scaled[i] = width;
            }
        }
        int next = TableLocal::Sum(scaled);
        // Scaling no longer changes the sum, because rounding or the limits hold it, so the rest
        // is handed out in single units. Columns with no width also come this way: {0, 0} with 5
        // available becomes {3, 2}.
        if (next == current)
        {
            TableLocal::HandOutDifference(columns, scaled, available - current);
            next = TableLocal::Sum(scaled);
        }
        // Stored before the exit test, so the result of the last round is kept whichever condition
        // ends the loop.
        widths = scaled;
        if (next < 1 || next == current || next == available || allClamped)
            break;
        current = next;
    }
    return widths;
}

// The steps depend on each other: row height and column limits come from the cells, cells are
// placed from the row's origin, and the container is resized only when the total size is known.
void ComponentTableLayout::PerformTableLayout()
{
    using QuoinUI::Layout::CollectVisualChildren;
    using QuoinUI::Layout::PlaceTopLeft;
    std::vector<ComponentTableRow*> rows;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child->IsInstanceOf(ComponentTableRow::GetTypeInfoStatic()))
            rows.push_back(static_cast<ComponentTableRow*>(child));
    }
    if (rows.empty())
        return;
    VantleRectangleT<float> const margins = GetLayoutMargins();
    // Kept from before any resizing, to be compared with the origin at the end.
    _Vector3<float> const origin = GetOriginFromPosition();
    const int available = RoundSize(GetNamedProperty<float>(this, "width") - margins.left - margins.right);
    std::vector<Column> columns;
    int totalHeight = 0;
    for (ComponentTableRow* row : rows)
    {
        SetNamedProperty(row, "width", static_cast<float>(available));
        TableLocal::ResetPlacement(*row);
        // The heights of the rows above, summed so far, give this row's top.
        PlaceTopLeft(*row, origin, margins.left, margins.top + static_cast<float>(totalHeight));
        int height = RoundSize(GetNamedProperty<float>(row, "height"));
        std::vector<ComponentVisual*> cells;
        CollectVisualChildren(row, false, cells);
        for (size_t i = 0; i < cells.size(); ++i)
        {
            // The first row that has a cell at this index sets the column's starting width; cells
            // of later rows affect it only through their limits. The index rises by one at a time,
            // so the new column lands exactly at i.
            if (i >= columns.size())
            {
                Column column;
                column.m_width = RoundSize(GetNamedProperty<float>(cells[i], "width"));
                columns.push_back(column);
            }
            // Taken after the push_back, which may move the vector's elements and would leave an
            // earlier reference dangling.
            Column& column = columns[i];
            if (UIPropertyMapEntry<_Vector2<float>>* minimum =
                    FindNamedProperty<_Vector2<float>>(cells[i], "tableColumnMinimumSize"))
            {
                _Vector2<float> const size = minimum->GetCachedValue();
                // The largest minimum among the cells wins, and the width is raised to it at once.
                column.m_minimum = std::max(column.m_minimum, RoundSize(size.x));
                column.m_width = std::max(column.m_width, column.m_minimum);
                height = std::max(height, RoundSize(size.y));
            }
            // The maximum comes after the minimum, so it wins where they disagree.
            if (UIPropertyMapEntry<_Vector2<float>>* maximum =
                    FindNamedProperty<_Vector2<float>>(cells[i], "tableColumnMaximumSize"))
            {
                _Vector2<float> const size = maximum->GetCachedValue();
                if (size.x >= TableLocal::kSmallestMaximum)
                {
                    const int limit = RoundSize(size.x);
                    // The smallest maximum wins, with 0 standing for none yet. A column with
                    // minimum 80 and maximum 50 ends up 50 wide.
                    column.m_maximum = column.m_maximum == 0 ? limit : std::min(column.m_maximum, limit);
                    column.m_width = std::min(column.m_width, column.m_maximum);
                }
                // Cells are taken in order, so a height lowered here can be raised again by the
                // minimum of a later cell in the row.
                if (size.y >= TableLocal::kSmallestMaximum && height >= RoundSize(size.y))
                    height = RoundSize(size.y);
            }
        }
        SetNamedProperty(row, "height", static_cast<float>(height));
        // Read after the row has its final height, since an origin can depend on the size.
        _Vector3<float> const rowOrigin = row->GetOriginFromPosition();
        int x = 0;
        for (size_t i = 0; i < cells.size(); ++i)
        {
            SetNamedProperty(cells[i], "width", static_cast<float>(columns[i].m_width));
            SetNamedProperty(cells[i], "height", static_cast<float>(height));
            TableLocal::ResetPlacement(*cells[i]);
            PlaceTopLeft(*cells[i], rowOrigin, static_cast<float>(x), 0.0f);
            x += columns[i].m_width;
        }
        totalHeight += height;
    }
    // Rows without a single cell end the layout here, before the container is resized.
    if (columns.empty())
        return;
    int totalWidth = 0;
    for (Column const& column : columns)
        totalWidth += column.m_width;
    const bool autoWidth = m_autoSizeContainerWidth.first->GetCachedValue();
    const bool autoHeight = m_autoSizeContainerHeight.first->GetCachedValue();
    // Margins of 5 above and below with rows of 20 and 30 give a height of 60.
    if (autoHeight)
        SetNamedProperty(this, "height", margins.top + static_cast<float>(totalHeight) + margins.bottom);
    // Growing the container takes precedence: with automatic width on, the columns are not fitted.
    if (autoWidth)
        SetNamedProperty(this, "width", margins.left + static_cast<float>(totalWidth) + margins.right);
    else if (m_autoSizeColumnsToFit.first->GetCachedValue() && totalWidth != available)
    {
        std::vector<int> const fitted = FitColumns(columns, available);
        for (ComponentTableRow* row : rows)
        {
            std::vector<ComponentVisual*> cells;
            // The cell lists of the first pass lived only as long as their row's turn, so they are
            // collected again.
            CollectVisualChildren(row, false, cells);
            _Vector3<float> const rowOrigin = row->GetOriginFromPosition();
            int x = 0;
            for (size_t i = 0; i < cells.size() && i < fitted.size(); ++i)
            {
                SetNamedProperty(cells[i], "width", static_cast<float>(fitted[i]));
                // Only widths and x positions change here; the heights from the first pass still
                // hold.
                PlaceTopLeft(*cells[i], rowOrigin, static_cast<float>(x), 0.0f);
                x += fitted[i];
            }
        }
    }
    // Without automatic sizing the container kept its size, so there is no shift to undo.
    if (!autoWidth && !autoHeight)
        return;
    // A grown table whose origin follows its size keeps its rows against its top-left corner.
    _Vector3<float> const newOrigin = GetOriginFromPosition();
    if (std::fabs(newOrigin.x - origin.x) < TableLocal::kOriginTolerance &&
        std::fabs(newOrigin.y - origin.y) < TableLocal::kOriginTolerance &&
        std::fabs(newOrigin.z - origin.z) < TableLocal::kOriginTolerance)
        return;
    for (ComponentTableRow* row : rows)
    {
        _Vector3<float> const position = GetNamedProperty<_Vector3<float>>(row, "position");
        // If origin.x goes from 100 to 150, a row's x drops by 50 and the row stays where it was
        // against the corner. The cells need no change, as they were placed from their row's
        // origin.
        SetNamedProperty(row, "position", _Vector3<float>(position.x + origin.x - newOrigin.x, position.y + origin.y - newOrigin.y,
                                                          position.z + origin.z - newOrigin.z));
    }
}

} // namespace Vantle
