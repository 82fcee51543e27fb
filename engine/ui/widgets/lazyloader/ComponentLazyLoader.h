#pragma once

#include "core/text/AsciiString.h"
#include "definitions/EntityBuilderGeneric.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

namespace QuoinUI
{
struct ScreenXmlData;
}

/// A placeholder that fills itself with the components of another screen while it is visible and
/// empties itself when it is hidden, with an in and an out animation, reporting through its
/// events and a one-shot trigger.
class ComponentLazyLoader : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    enum State : i32
    {
        STATE_UNLOADED = 0,
        STATE_LOADING = 1,
        STATE_TRANSITIONING_IN = 2,
        STATE_LOADED = 3,
        STATE_TRANSITIONING_OUT = 4,
        STATE_UNLOADING = 5,
        STATE_TRANSITIONING_OUT_FOR_RELOAD = 6,
        STATE_RELOADING = 7,
    };

    ComponentLazyLoader();

    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    void Update(float seconds) override;

    /// Sets the screen to show. With a calling component the trigger at `triggerPath` from it
    /// fires once the content is in, at once when that screen is already shown; without one any
    /// waiting trigger is dropped.
    void SetScreenName(AsciiString const& screenName, Component* caller, AsciiString const& triggerPath);
    /// Fires the waiting trigger, if it still resolves to one, and forgets it.
    void InvokeOnFinishedTrigger();

    State GetState() const { return m_state; }
    UIEvent<ComponentLazyLoader*>& GetLoadingStartedEvent() { return m_loadingStarted; }
    UIEvent<ComponentLazyLoader*>& GetLoadingFailedEvent() { return m_loadingFailed; }
    UIEvent<ComponentLazyLoader*>& GetLoadingFinishedEvent() { return m_loadingFinished; }

private:
    void BeginLoad();
    void UpdateStateLoading();
    void OnScreenLoadFinished(QuoinUI::ScreenXmlData& record);
    void ClearContentInternal();
    /// Plays the named animation on the loader and its descendants and restarts the clock.
    void StartAnimation(AsciiString const& name);
    /// Adds the frame to the running animation's clock: true once it has run its length.
    bool AnimationDone(float seconds);

    PropertyMember<AsciiString> m_screenName;
    PropertyMember<AsciiString> m_transitionInAnimation;
    PropertyMember<AsciiString> m_transitionOutAnimation;
    UIEvent<ComponentLazyLoader*> m_loadingStarted;
    UIEvent<ComponentLazyLoader*> m_loadingFailed;
    UIEvent<ComponentLazyLoader*> m_loadingFinished;
    State m_state = STATE_UNLOADED;
    AsciiString m_loadingName;
    float m_elapsed = 0.0f;
    float m_animationLength = 0.0f;
    /// The screen was not fully loaded when this loader asked for it: its components are moved.
    bool m_startedLoad = false;
    /// "screenName" names another screen than the one loading or shown.
    bool m_nameChanged = false;
    /// The waiting trigger: a path from a start component; the start may go away meanwhile.
    bool m_hasFinishedTrigger = false;
    GameCore::GameCoreEntityWeakPtr<Component> m_triggerStart;
    AsciiString m_triggerPath;
};

class ComponentLazyLoader::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentLazyLoader") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentLazyLoader::GetTypeInfoStatic(); }
};

} // namespace Vantle
