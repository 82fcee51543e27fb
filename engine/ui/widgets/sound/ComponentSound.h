#pragma once

#include "ui/components/Component.h"

namespace Vantle
{

/// An invisible component that plays one sound effect through the UI manager's voices when it
/// becomes enabled, once per enabling, and stops it when it is disabled or leaves the tree (as
/// when its screen goes).
class ComponentSound : public Component
{
public:
    /// The type record "ComponentSound" (parent Component).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentSound();
    ~ComponentSound() override;

    /// Stops the sound when the component's own "enabled" turns it off.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// "enabled" is the toggle.
    UIPropertyMapEntryGeneric* GetPropertyForQuickButton(GameCore::Editor::QuickButton::Type button) override;
    void OnRemovedFromParent(GameCore::HierarchyChangeEventArgs const& args) override;
    /// Plays the sound once while enabled; replaces the component update.
    void Update(float seconds) override;

    bool HasPlayed() const { return m_played; }

private:
    void StopPlaying();

    PropertyMember<AsciiString> m_soundEffect;
    bool m_played;
};

/// Makes sound components.
class ComponentSound::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentSound") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentSound::GetTypeInfoStatic(); }
};

} // namespace Vantle
