#pragma once

#include "core/math/Colour.h"
#include "ui/widgets/trianglelist/ComponentTriangleList.h"

namespace Vantle
{

/// One slice of an ellipse between two angles (degrees, clockwise on screen from the positive x
/// axis), filled with the absolute colour and textured as if the texture's inscribed circle lay
/// over the ellipse. Segments stacked over one another make a pie chart.
class ComponentPieChartSegment : public ComponentTriangleList
{
public:
    /// The type record "ComponentPieChartSegment" (parent ComponentTriangleList).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentPieChartSegment();
    ~ComponentPieChartSegment() override;

    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The colour is baked into the vertices: they are rebuilt.
    void OnAbsoluteColourChanged() override;
    /// The slice between the two angle properties in the absolute colour.
    void AddTriangles(TriangleList& triangles) override;
    using ComponentTriangleList::AddTriangles;

    /// Appends the slice between the two angles (in either order) as a fan from the centre, 64
    /// triangles to the full circle and at least 2; nothing when the angles (nearly) agree.
    void AddChartSegment(TriangleList& triangles, float angleA, float angleB, Colour const& colour);

private:
    PropertyMember<float> m_angleStart;
    PropertyMember<float> m_angleEnd;
};

/// Makes pie-chart segments.
class ComponentPieChartSegment::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentPieChartSegment") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentPieChartSegment::GetTypeInfoStatic(); }
};

} // namespace Vantle
