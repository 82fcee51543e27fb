#pragma once

#include "core/math/Colour.h"
#include "ui/widgets/trianglelist/ComponentTriangleList.h"

#include <vector>

namespace Vantle
{

/// A series of numbers drawn as a thick line with mitred joints across the component. The values
/// come as text ("DataPointsCSV"); the last value sits on the right edge, "GraphRangeTop" on the
/// top edge and "GraphRangeBottom" on the bottom edge.
class ComponentLineGraph : public ComponentTriangleList
{
public:
    /// The type record "ComponentLineGraph" (parent ComponentTriangleList).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentLineGraph();
    ~ComponentLineGraph() override;

    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The line as a band of 2 (n - 1) triangles; nothing below two values or on an empty range.
    void AddTriangles(TriangleList& triangles) override;
    using ComponentTriangleList::AddTriangles;

    /// When the text is out of date: the held values, each with six decimals, joined by ", ".
    void GenerateCSV(AsciiString& text);
    /// The values changed: the text and the triangles are out of date, and the property shows the
    /// regenerated text.
    void DirtyDataPoints();

    std::vector<float> const& GetDataPoints() const { return m_dataPoints; }

private:
    /// The values of the text, at most "GraphRangePoints" of them.
    void ParseDataPoints(AsciiString const& text);

    PropertyMember<float> m_rangeBottom;
    PropertyMember<float> m_rangeTop;
    PropertyMember<unsigned int> m_rangePoints;
    PropertyMember<Colour> m_colour;
    PropertyMember<float> m_thickness;
    PropertyMember<AsciiString> m_dataPointsCSV;

    /// Oldest (leftmost) first.
    std::vector<float> m_dataPoints;
    bool m_textDirty;
    /// Set while the regenerated text is written back, so that writing it does not parse it.
    bool m_writingText;
};

/// Makes line graphs.
class ComponentLineGraph::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentLineGraph") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentLineGraph::GetTypeInfoStatic(); }
};

} // namespace Vantle
