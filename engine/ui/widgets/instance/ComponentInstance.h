#pragma once

#include "core/text/AsciiString.h"
#include "definitions/EntityBuilderGeneric.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/visual/ComponentVisual.h"

/// Shows a live copy of a component defined in another screen: the screen named by the first part
/// of "rootComponentPath" is loaded, the component at that path cloned and added as this
/// component's only clone child. Rebuilt after loading, on every path change and, when it lives
/// only while enabled, on every enable; rebuilds wait for the post-update step, so several
/// requests in one update give one rebuild.
class ComponentInstance : public Vantle::ComponentVisual
{
public:
    /// "ComponentInstance": updates, does not draw; parent ComponentVisual.
    static Vantle::UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentInstance();

    /// Asks for a rebuild unless the clone should exist only while enabled.
    void OnFinishedLoading() override;
    /// A new path asks for a rebuild; an enable change rebuilds or, when the clone lives only
    /// while enabled and the component is disabled, deletes the clone at once.
    void OnPropertyChanged(Vantle::UIPropertyMapEntryGeneric* entry) override;
    /// Runs a pending rebuild.
    void PostUpdate() override;

    /// Deletes the current clone and clones the component the path names, when there is one.
    void UpdatedRootComponentPath();

    /// The current clone; null when there is none.
    Vantle::Component* GetClone() const { return m_clone.Get(); }
    bool IsRebuildPending() const { return m_rebuildPending; }

private:
    void DeleteClone();
    /// The part of the path before its first '.', without one leading '@'.
    Vantle::AsciiString GetSourceScreenName() const;

    PropertyMember<Vantle::AsciiString> m_rootComponentPath;
    PropertyMember<Vantle::AsciiString> m_playAnimationOnInstance;
    PropertyMember<bool> m_unloadSourceAfterClone;
    PropertyMember<bool> m_onlyInstanceWhenEnabled;
    /// A child of this component while it exists. Weak: a script or the UI manager may delete it
    /// meanwhile, and a forgotten clone must not be deleted twice.
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component> m_clone;
    bool m_rebuildPending = false;
};

class ComponentInstance::Builder : public Vantle::GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentInstance") {}
    Vantle::GameCore::GameCoreEntity* Create() override;
    Vantle::UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentInstance::GetTypeInfoStatic(); }
};
