#pragma once

#include "definitions/EntityBuilderGeneric.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

/// A layout container that lines its visual children up in one row or one column without gaps,
/// centres each across the line and aligns the block inside its own layout bounds.
class ComponentFlow : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentFlow();

    /// Keeps "contentAlignment" inside 0 ... 1; either property asks for a new layout.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The visual layout, then the children are lined up.
    void PerformLayout() override;

private:
    PropertyMember<_Vector2<float>> m_contentAlignment;
    PropertyMember<AsciiString> m_orientation;
};

class ComponentFlow::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentFlow") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentFlow::GetTypeInfoStatic(); }
};

} // namespace Vantle
