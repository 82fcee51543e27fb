#pragma once

#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

class ComponentClippingBounds;

/// A container whose clipping hull is its own rectangle cut by the shape of one child, a
/// `ComponentClippingBounds`: everything below it is drawn only inside that intersection.
class ComponentClipper : public ComponentVisual
{
public:
    /// The type record "ComponentClipper" (updates, does not draw; parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentClipper();

    /// Gets or creates the "clippingBounds" child and clips its children.
    void OnCreatedInEditor() override;
    /// The first clipping-bounds child attached becomes the shape; further ones are ignored.
    void OnChildAdded(Component* child) override;
    /// Forgets the shape when it is detached.
    void OnChildRemoved(Component* child) override;
    using ComponentVisual::OnChildAdded;
    using ComponentVisual::OnChildRemoved;
    /// The client rectangle, cut by the shape while that is enabled and visible.
    void GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const override;

    /// Recomputes the hull at the next post-update.
    void InvalidateClipping() { SetClippingChanged(true); }
    ComponentClippingBounds* GetClippingBounds() const { return m_clippingBounds; }

private:
    /// Not owned: a child, forgotten when it is detached.
    ComponentClippingBounds* m_clippingBounds;
};

class ComponentClipper::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentClipper") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentClipper::GetTypeInfoStatic(); }
};

} // namespace Vantle
