#pragma once

#include "ui/widgets/window/ComponentWindow.h"

namespace Vantle
{

/// A nine-patch window placed under a focusable component that fades with its parent's d-pad
/// focus highlight: each frame its "colour" alpha is scaled by the parent's focus amount, and a
/// text parent is also given a yellow glow and a dark second stroke of that strength. It keeps
/// no state: everything is recomputed every frame.
class ComponentFocusGlow : public ComponentWindow
{
public:
    /// The type record "ComponentFocusGlow" (draws, parent ComponentWindow).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentFocusGlow();
    ~ComponentFocusGlow() override;

    /// Fades the glow and its text parent's glow with the parent's focus, then the visual
    /// component's post-update.
    void PostUpdate() override;
};

/// Makes focus glows.
class ComponentFocusGlow::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentFocusGlow") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentFocusGlow::GetTypeInfoStatic(); }
};

} // namespace Vantle
