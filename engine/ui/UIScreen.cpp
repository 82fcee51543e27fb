/*
 * Keeps a handle tied to a screen that may load, leave and load again while the handle lives. The
 * handle is either bound, holding the screen and listening for its removal, or unbound and
 * listening for a load; SetScreenPtr moves it between the two, driven by the manager's listener
 * lists. The handle's own callback list is the master copy: its delegates mirror each change onto
 * the bound screen, and binding attaches the whole list again. Access to the manager is guarded by
 * IsInstanceValid, so without a manager the handle stays unbound.
 */
#include "ui/UIScreen.h"

#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UICallback.h"

namespace Vantle
{
namespace QuoinUI
{

UIScreen::UIScreen(AsciiString const& screenName, GameCore::IGameTask* gameTask)
    : m_screenName(screenName), m_screen(nullptr), m_listeningForLoad(0), m_listeningForRemoval(0), m_gameTask(gameTask)
{
    m_callbacks.m_onCallbackAdded = Delegate<void(UICallbackList&, UICallback*)>(this, &UIScreen::OnCallbackAdded);
    m_callbacks.m_onCallbackRemoved = Delegate<void(UICallbackList&, UICallback*)>(this, &UIScreen::OnCallbackRemoved);
    m_callbacks.m_onCallbacksCleared = Delegate<void(UICallbackList&)>(this, &UIScreen::OnCallbacksCleared);
    // Inside a constructor the virtual OnScreenPtrBound resolves to this class's empty version. A
    // derived class therefore learns of a screen that was already loaded through GetScreenPtr, not
    // through the hook.
    InitScreenPtr();
}

UIScreen::~UIScreen()
{
    DeInitScreenPtr();
    // DeInitScreenPtr has detached the callbacks while they were still listed, and m_screen is
    // null by now, so clearing the list no longer reaches a screen.
    m_callbacks.ClearUICallbacks();
}

void UIScreen::InitScreenPtr()
{
    if (m_screenName.IsEmpty() || !UserInterfaceManager::IsInstanceValid())
        return;
    Component* loaded = UserInterfaceManager::GetInstance()->GetLoadedScreen(m_screenName);
    // A loaded component that is not a ComponentScreen counts as not loaded, which keeps the cast
    // below valid.
    if (loaded == nullptr || !loaded->IsInstanceOf(ComponentScreen::GetTypeInfoStatic()))
    {
        RegisterCallbackScreenLoaded();
        return;
    }
    m_screen = static_cast<ComponentScreen*>(loaded);
    RegisterCallbackScreenRemoved();
    m_screen->SetScreenInterfacePtr(this);
    OnScreenPtrBoundInternal();
}

void UIScreen::DeInitScreenPtr()
{
    if (m_screen == nullptr)
    {
        UnregisterCallbackScreenLoaded();
        return;
    }
    // Must come before m_screen is cleared, because RemoveUICallbacksFromScreen does nothing
    // without a screen.
    RemoveUICallbacksFromScreen();
    m_screen->SetScreenInterfacePtr(nullptr);
    m_screen = nullptr;
    UnregisterCallbackScreenRemoved();
}

void UIScreen::SetScreenPtr(ComponentScreen* screen)
{
    if (screen == m_screen)
        return;
    if (m_screen != nullptr)
    {
        m_screen->SetScreenInterfacePtr(nullptr);
        UnregisterCallbackScreenRemoved();
    }
    else
    {
        UnregisterCallbackScreenLoaded();
    }
    m_screen = screen;
    if (m_screen != nullptr)
    {
        UnregisterCallbackScreenLoaded();
        RegisterCallbackScreenRemoved();
        m_screen->SetScreenInterfacePtr(this);
        OnScreenPtrBoundInternal();
        return;
    }
    UnregisterCallbackScreenRemoved();
    // Waiting for a load again lets the handle rebind when a screen of the same name returns.
    RegisterCallbackScreenLoaded();
    OnScreenPtrUnbound();
}

bool UIScreen::IsEnabled() const
{
    return m_screen != nullptr && m_screen->IsEnabled();
}

void UIScreen::OnScreenPtrBoundInternal()
{
    // The task and the callbacks are handed over before OnScreenPtrBound, so a derived class sees
    // the screen fully set up.
    m_screen->SetIGameTask(m_gameTask);
    for (UICallbackList::Entry const& entry : m_callbacks.GetEntries())
        m_screen->AddUICallback(entry.m_callback);
    OnScreenPtrBound();
}

void UIScreen::CallbackScreenLoaded(ComponentScreen* screen)
{
    // The listener hears of other screens too, so the id is compared with the wanted name,
    // ignoring case.
    if (m_screen != nullptr || screen == nullptr || !screen->GetId().EqualsI(m_screenName))
        return;
    SetScreenPtr(screen);
}

void UIScreen::CallbackScreenRemoved(ComponentScreen* screen)
{
    if (screen == nullptr || screen != m_screen)
        return;
    // Detached here because SetScreenPtr leaves the callbacks alone and clears the pointer needed
    // to remove them.
    RemoveUICallbacksFromScreen();
    SetScreenPtr(nullptr);
}

void UIScreen::OnScreenDeleted(ComponentScreen* screen)
{
    CallbackScreenRemoved(screen);
}

void UIScreen::RegisterCallbackScreenLoaded()
{
    if (m_listeningForLoad != 0 || !UserInterfaceManager::IsInstanceValid())
        return;
    UserInterfaceManager::GetInstance()->GetScreenLoadedListeners().Add(
        Delegate<void(ComponentScreen*)>(this, &UIScreen::CallbackScreenLoaded));
    // Set only after the listener was added; without a manager the flag stays 0 and a later call
    // can try again.
    m_listeningForLoad = 1;
}

void UIScreen::RegisterCallbackScreenRemoved()
{
    if (m_listeningForRemoval != 0 || !UserInterfaceManager::IsInstanceValid())
        return;
    UserInterfaceManager::GetInstance()->GetScreenRemovedListeners().Add(
        Delegate<void(ComponentScreen*)>(this, &UIScreen::CallbackScreenRemoved));
    m_listeningForRemoval = 1;
}

void UIScreen::UnregisterCallbackScreenLoaded()
{
    if (m_listeningForLoad == 0)
        return;
    // Cleared even when the manager is gone, since there is then no list left to leave.
    m_listeningForLoad = 0;
    if (UserInterfaceManager::IsInstanceValid())
        UserInterfaceManager::GetInstance()->GetScreenLoadedListeners().Remove(
            Delegate<void(ComponentScreen*)>(this, &UIScreen::CallbackScreenLoaded));
}

void UIScreen::UnregisterCallbackScreenRemoved()
{
    if (m_listeningForRemoval == 0)
        return;
    m_listeningForRemoval = 0;
    if (UserInterfaceManager::IsInstanceValid())
        UserInterfaceManager::GetInstance()->GetScreenRemovedListeners().Remove(
            Delegate<void(ComponentScreen*)>(this, &UIScreen::CallbackScreenRemoved));
}

void UIScreen::OnCallbackAdded(UICallbackList&, UICallback* callback)
{
    if (m_screen != nullptr)
        m_screen->AddUICallback(callback);
}

void UIScreen::OnCallbackRemoved(UICallbackList&, UICallback* callback)
{
    if (m_screen != nullptr)
        m_screen->RemoveUICallback(callback);
}

void UIScreen::OnCallbacksCleared(UICallbackList&)
{
    RemoveUICallbacksFromScreen();
}

void UIScreen::RemoveUICallbacksFromScreen()
{
    if (m_screen == nullptr)
        return;
    for (UICallbackList::Entry const& entry : m_callbacks.GetEntries())
    {
        // Only the handle's own callback leaves: another of the same name stays the screen's.
        for (auto const& member : m_screen->GetMemberCallbacks())
        {
            if (member.second == entry.m_callback)
            {
                m_screen->RemoveUICallback(entry.m_callback);
                // The removal may have changed the container being walked, so the loop must not go
                // on.
                break;
            }
        }
    }
}

} // namespace QuoinUI
} // namespace Vantle
