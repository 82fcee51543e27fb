#pragma once

#include "core/text/AsciiString.h"
#include "ui/callbacks/UICallbackList.h"
#include "ui/widgets/ComponentScreen.h"

namespace Vantle
{

class ComponentScreen;
class UICallback;

namespace GameCore
{
class IGameTask;
} // namespace GameCore

namespace QuoinUI
{

/// A game-side handle that binds itself to the screen of its name whenever that screen exists,
/// keeps its named callbacks attached to it and hands it its game task.
class UIScreen : public IScreenInterface
{
public:
    /// Binds at once when the screen is loaded, else waits for it to load.
    UIScreen(AsciiString const& screenName, GameCore::IGameTask* gameTask);
    ~UIScreen() override;
    UIScreen(UIScreen const&) = delete;
    UIScreen& operator=(UIScreen const&) = delete;

    void Update(float) override {}
    virtual void OnScreenPtrBound() {}
    virtual void OnScreenPtrUnbound() {}

    void InitScreenPtr();
    void DeInitScreenPtr();
    /// Binds the screen, or unbinds with null.
    void SetScreenPtr(ComponentScreen* screen);
    ComponentScreen* GetScreenPtr() const { return m_screen; }
    AsciiString const& GetScreenName() const { return m_screenName; }
    /// False while unbound, else the screen's enabled state.
    bool IsEnabled() const;
    /// The callbacks the handle keeps on its screen.
    UICallbackList& GetCallbacks() { return m_callbacks; }

    void CallbackScreenLoaded(ComponentScreen* screen);
    void CallbackScreenRemoved(ComponentScreen* screen);
    void OnScreenDeleted(ComponentScreen* screen) override;
    bool IsListeningForLoad() const { return m_listeningForLoad != 0; }
    bool IsListeningForRemoval() const { return m_listeningForRemoval != 0; }

private:
    void RegisterCallbackScreenLoaded();
    void RegisterCallbackScreenRemoved();
    void UnregisterCallbackScreenLoaded();
    void UnregisterCallbackScreenRemoved();
    void OnCallbackAdded(UICallbackList& list, UICallback* callback);
    void OnCallbackRemoved(UICallbackList& list, UICallback* callback);
    void OnCallbacksCleared(UICallbackList& list);
    void RemoveUICallbacksFromScreen();
    void OnScreenPtrBoundInternal();

    AsciiString m_screenName;
    /// Not owned: the screen tells the handle before it goes.
    ComponentScreen* m_screen;
    u32 m_listeningForLoad;
    u32 m_listeningForRemoval;
    UICallbackList m_callbacks;
    /// Not owned.
    GameCore::IGameTask* m_gameTask;
};

} // namespace QuoinUI
} // namespace Vantle
