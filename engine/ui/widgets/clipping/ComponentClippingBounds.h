#pragma once

#include "ui/visual/ComponentVisual.h"
#include "uimath/UIConvexHull.h"

namespace Vantle
{

/// The shape a clipper cuts its rectangle by: a rectangle or an ellipse (a regular polygon of 3 to
/// 64 vertices inscribed in its rectangle), placed, sized and rotated like any visual.
class ComponentClippingBounds : public ComponentVisual
{
public:
    /// The type record "ComponentClippingBounds" (updates, does not draw; parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    enum Shape : u32
    {
        SHAPE_RECTANGLE = 0,
        SHAPE_ELLIPSE = 1,
    };

    ComponentClippingBounds();

    /// Parses the shape, keeps the vertex count within 3..64 and tells the parent to clip again
    /// when the placement or shape changes.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;

    /// The shape in the parent's local space, rebuilt on every call.
    QuoinUI::Clipping::UIConvexHull const& GetClippingConvexHull();
    Shape GetShape() const { return m_shape; }

private:
    PropertyMember<AsciiString> m_clippingHullShape;
    PropertyMember<int> m_clippingHullVertexCount;
    Shape m_shape;
    QuoinUI::Clipping::UIConvexHull m_clippingHull;
};

class ComponentClippingBounds::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentClippingBounds") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentClippingBounds::GetTypeInfoStatic(); }
};

} // namespace Vantle
