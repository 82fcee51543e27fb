#pragma once

#include "ui/visual/ComponentVisual.h"

/// A visual component that, when its "holdsInput" is set, takes the input focus while a finger is
/// down on it and lets go when the finger lifts, so that a touch begun on it stays with it; with
/// "holdsInput" off it passes touches on as any visual component does.
class ComponentFocusTrap : public Vantle::ComponentVisual
{
public:
    static Vantle::UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentFocusTrap();

    void OnTouchDown(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUp(_Vector2<float> const& point, bool& handled) override;

private:
    bool HoldsInput();
};

class ComponentFocusTrap::Builder : public Vantle::GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentFocusTrap") {}
    Vantle::GameCore::GameCoreEntity* Create() override;
    Vantle::UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentFocusTrap::GetTypeInfoStatic(); }
};
