#pragma once

#include "core/math/Colour.h"
#include "renderer/2D/VertBatchBuffer.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

class VertBatchLayer;

/// An untextured rectangle with its own colour at each corner, blended across the surface by the
/// rasteriser. Its clipped hull carries the corner colours, so a cut keeps the gradient; it is
/// tinted by the absolute colour and drawn as one fan.
class ComponentQuad : public ComponentVisual
{
public:
    /// The type record "ComponentQuad" (draws, parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentQuad();
    ~ComponentQuad() override;

    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The visual update only.
    void Update(float seconds) override;
    /// Draws the fan while it has vertices and the absolute colour is not transparent.
    void Draw(VertBatchLayer* layer) override;
    /// The visual post-update, then the fan rebuilt from the clipped hull.
    void PostUpdate() override;
    /// The client rectangle with the four corner colours.
    void GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const override;

    /// The fan built by the last post-update (its corners in reverse hull order).
    VertBatchBuffer const& GetVertexBuffer() const { return m_vertices; }

private:
    PropertyMember<Colour> m_colourTopLeft;
    PropertyMember<Colour> m_colourTopRight;
    PropertyMember<Colour> m_colourBottomRight;
    PropertyMember<Colour> m_colourBottomLeft;

    VertBatchBuffer m_vertices;
};

/// Makes colour quads.
class ComponentQuad::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentQuad") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentQuad::GetTypeInfoStatic(); }
};

} // namespace Vantle
