#pragma once

#include "core/base/Delegate.h"
#include "core/math/Vector2.h"
#include "core/text/Version.h"
#include "ui/components/Component.h"

#include <utility>
#include <vector>

namespace Vantle
{

class UICallback;

namespace GameCore
{
class IGameTask;
} // namespace GameCore

namespace QuoinUI
{

/// What a screen tells the game-side handle bound to it; the handle lives above the widgets.
class IScreenInterface
{
public:
    virtual ~IScreenInterface() {}
    /// Called by the screen's own update while the handle is bound.
    virtual void Update(float seconds) = 0;
    /// Called by the screen's destructor.
    virtual void OnScreenDeleted(ComponentScreen* screen) = 0;
};

} // namespace QuoinUI

/// The root component of one screen: its named callbacks, the game-side handle and game task bound
/// to it, its workspace size and file version, and the events of its life (loaded, in-transition
/// complete, removed).
class ComponentScreen : public Component
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;
    /// Ordered (name, callback) pairs; names compare with case; the screen owns the callbacks.
    typedef std::vector<std::pair<AsciiString, UICallback*>> MemberCallbackMap;

    /// How a screen reaches the UI manager, which lives above the widgets; the manager sets them.
    struct ManagerHooks
    {
        /// The manager's screen-loaded listeners.
        Delegate<void(ComponentScreen*)> m_screenLoaded;
        /// The transition-in listeners of the screen's load record.
        Delegate<void(ComponentScreen*)> m_transitionInComplete;
    };
    static void SetManagerHooks(ManagerHooks const& hooks);

    ComponentScreen();
    ~ComponentScreen() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Advances the in-transition, then the bound handle's update.
    void Update(float seconds) override;

    /// Adds the callback under its name unless the name is taken; the screen then owns it.
    void AddUICallback(UICallback* callback);
    /// Takes the callback out of the map when it is there; the caller owns it again.
    void RemoveUICallback(UICallback* callback);
    MemberCallbackMap const& GetMemberCallbacks() const { return m_memberCallbacks; }
    /// The callback of that name, or null.
    UICallback* FindMemberCallback(AsciiString const& name) const;

    /// Not owned: the handle unbinds itself before it goes.
    void SetScreenInterfacePtr(QuoinUI::IScreenInterface* handle) { m_screenInterface = handle; }
    QuoinUI::IScreenInterface* GetScreenInterfacePtr() const { return m_screenInterface; }
    /// Not owned.
    void SetIGameTask(GameCore::IGameTask* task) { m_gameTask = task; }
    GameCore::IGameTask* GetIGameTask() const { return m_gameTask; }

    void SetWorkspaceSize(_Vector2<float> const& size) { m_workspaceSize = size; }
    _Vector2<float> const& GetWorkspaceSize() const { return m_workspaceSize; }
    /// The screen file's version; the screen itself does not read it.
    void SetVersion(Version const& version) { m_version = version; }
    Version const& GetVersion() const { return m_version; }

    /// Enables the screen and starts its in-transition: the screen's "TransitionIn" animation
    /// runs, and the transition completes at the first update after it has played.
    void TransitionIn();
    /// 1 while the in-transition runs, else 0.
    int GetTransitionState() const { return m_transitioningIn ? 1 : 0; }

    UIEvent<>& GetOnScreenLoadedEvent() { return m_onScreenLoadedEvent; }
    UIEvent<>& GetOnScreenRemovedEvent() { return m_onScreenRemovedEvent; }
    UIEvent<>& GetOnScreenTransitionInCompleteEvent() { return m_onScreenTransitionInCompleteEvent; }

private:
    void FireScreenEnableChangedEvent();
    void FireTransitionInCompleteEvent();

    MemberCallbackMap m_memberCallbacks;
    QuoinUI::IScreenInterface* m_screenInterface;
    GameCore::IGameTask* m_gameTask;
    _Vector2<float> m_workspaceSize;
    Version m_version;
    bool m_transitioningIn;
    float m_transitionElapsed;
    float m_transitionInEnd;
    UIEvent<> m_onScreenLoadedEvent;
    UIEvent<> m_onScreenRemovedEvent;
    UIEvent<> m_onScreenTransitionInCompleteEvent;
};

class ComponentScreen::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentScreen") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentScreen::GetTypeInfoStatic(); }
};

} // namespace Vantle
