#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/EventListenerList.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/UIEventBase.h"

namespace Vantle
{

/// A component event whose listeners take the sending component and `Args`.
template <typename... Args>
class UIEvent : public UIEventBase
{
public:
    typedef EventListenerList<Component*, Args...> Listeners;
    typedef typename Listeners::DelegateType Listener;

    UIEvent(Component* parent, AsciiString const& name) : UIEventBase(parent, name) {}

    void AddListener(Listener const& listener) { m_listeners.Add(listener); }
    void RemoveListener(Listener const& listener) { m_listeners.Remove(listener); }
    /// Drops every listener, for a caller that binds the event's one handler afresh.
    void RemoveAllListeners() { m_listeners.Clear(); }
    bool HasListeners() const override { return m_listeners.GetSize() != 0; }
    /// No commands and no listeners.
    bool IsEmpty() const override { return UIEventBase::IsEmpty() && !HasListeners(); }

    /// Runs the script with the owner, then, unless the script aborted, the listeners, all under
    /// the UI manager's update-scene lock.
    void Invoke(Args... args)
    {
        if (!ShouldFire())
            return;
        QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
        if (host != nullptr)
            host->GetUpdateSceneCriticalSection().Enter();
        ++s_callingDepth;
        if (CallScript())
            m_listeners.Dispatch(GetParent(), args...);
        --s_callingDepth;
        if (host != nullptr)
            host->GetUpdateSceneCriticalSection().Leave();
    }

private:
    Listeners m_listeners;
};

/// Adds the listener to the component's event of that name when it has one of these arguments;
/// a derived widget uses it to react to its base's events in the order listeners were added.
template <typename... Args, typename TComponent>
void AddEventListener(TComponent* component, char const* name, typename UIEvent<Args...>::Listener const& listener)
{
    if (UIEventBase* event = component->FindEvent(AsciiString(name)))
        static_cast<UIEvent<Args...>*>(event)->AddListener(listener);
}

} // namespace Vantle
