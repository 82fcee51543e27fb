#pragma once

#include "renderer/2D/VertBatchBuffer.h"
#include "ui/widgets/trianglelist/ComponentTriangleList.h"

namespace Vantle
{

/// An outline of points cut into triangles by ear clipping. The outline comes from
/// `AddPolygonPoints`, which subclasses replace; the built-in one is a 100 by 100 square. While a
/// finger holds the polygon its outline is rebuilt every frame.
class ComponentPolygon : public ComponentTriangleList
{
public:
    /// The type record "ComponentPolygon" (parent ComponentTriangleList).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentPolygon();
    ~ComponentPolygon() override;

    /// Rebuilds the outline and its triangles when dirty, so they are clipped this frame.
    void Update(float seconds) override;
    /// The outline's ears, first found first.
    void AddTriangles(TriangleList& triangles) override;
    using ComponentTriangleList::AddTriangles;
    /// Holds the polygon (and takes focus) after the touch-down event.
    void OnTouchDown(_Vector2<float> const& point, bool& handled) override;
    /// Lets go of the polygon (and drops focus) after the touch-up event.
    void OnTouchUp(_Vector2<float> const& point, bool& handled) override;

    /// Appends the outline's points in order around it.
    virtual void AddPolygonPoints(VertBatchBuffer& points);

    void SetPointsDirty() { m_pointsDirty = true; }
    bool IsHeld() const { return m_held; }
    VertBatchBuffer const& GetPoints() const { return m_points; }

private:
    VertBatchBuffer m_points;
    bool m_pointsDirty;
    bool m_held;
};

/// Makes polygons.
class ComponentPolygon::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentPolygon") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentPolygon::GetTypeInfoStatic(); }
};

} // namespace Vantle
