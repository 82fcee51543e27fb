#pragma once

#include "definitions/EntityBuilderGeneric.h"
#include "ui/visual/ComponentVisual.h"

#include <vector>

namespace Vantle
{

/// Arranges its table-row children as the rows of a table: rows stack from the top, the cells at
/// one index form a column whose width comes from the cells, bounded by optional per-cell
/// minimum and maximum sizes ("tableColumnMinimumSize", "tableColumnMaximumSize"). It can fit the
/// columns to the width inside its margins, or grow its own width and height to the table.
class ComponentTableLayout : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    /// One column of a layout run.
    struct Column
    {
        int m_width = 0;
        /// 0: none.
        int m_minimum = 0;
        /// 0: none.
        int m_maximum = 0;
    };

    ComponentTableLayout();

    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The visual layout, then the table.
    void PerformLayout() override;

    /// Lays the table out.
    void PerformTableLayout();

    /// A size read from a property as a whole number: the whole part of the value plus 0.95.
    static int RoundSize(float value);
    /// The column widths scaled, and then handed units one at a time, until they add up to the
    /// available width or no column can change any more; minimums and maximums are kept.
    static std::vector<int> FitColumns(std::vector<Column> const& columns, int available);

private:
    PropertyMember<bool> m_autoSizeColumnsToFit;
    PropertyMember<bool> m_autoSizeContainerWidth;
    PropertyMember<bool> m_autoSizeContainerHeight;
};

class ComponentTableLayout::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTableLayout") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTableLayout::GetTypeInfoStatic(); }
};

} // namespace Vantle
