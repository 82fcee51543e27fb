#pragma once

#include "core/text/AsciiString.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

/// Turns a named UI draw layer into an off-screen picture of the widget's own rectangle: every
/// update it gives the layer's render target the widget's pixel-snapped client bounds and a model
/// matrix that maps the screen into the widget, so whatever the layer draws lands in a texture of
/// the widget's size. Its children draw into that layer. It draws nothing itself; a texture widget
/// shows the picture by naming the layer after an "@". It always clips its children.
class ComponentRenderTarget : public ComponentVisual
{
public:
    /// The type record "ComponentRenderTarget" (updates and draws; parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentRenderTarget();
    ~ComponentRenderTarget() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// After the visual update, while visible: the layer's bounds and model matrix.
    void Update(float seconds) override;
    void Draw(VertBatchLayer*) override {}
    /// The client rectangle with UVs (0, 1) to (1, 0): the picture is stored upside down.
    void GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const override;

    AsciiString const& GetRenderTargetLayerName() const { return m_renderTargetLayerName.first->GetCachedValue(); }

private:
    void ClipChildren();

    PropertyMember<AsciiString> m_renderTargetLayerName;
};

/// Makes render-target widgets.
class ComponentRenderTarget::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentRenderTarget") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentRenderTarget::GetTypeInfoStatic(); }
};

} // namespace Vantle
