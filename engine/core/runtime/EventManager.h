#pragma once

#include "core/base/Delegate.h"
#include "core/base/EventListenerList.h"
#include "core/base/Types.h"

#include <map>

namespace Vantle
{

class Event;

/// The process-wide registry of event listeners, one listener list per StringHash of an event
/// name. Main thread only, no lock. Created on first GetInstance; the application calls Destroy
/// when it ends, and a later GetInstance starts afresh with no listeners.
class EventManager
{
public:
    typedef Delegate1<void, Event const&> ListenerDelegate;

    static EventManager* GetInstance();
    /// Deletes the manager and all its listener lists. Not from inside a listener.
    static void Destroy();

    /// Appends a copy of the listener to the list of the name; adding it twice calls it twice.
    void AddListener(char const* eventName, ListenerDelegate const& listener);
    /// Removes every listener of the name equal to the given one.
    void RemoveListener(char const* eventName, ListenerDelegate const& listener);
    /// Calls the listeners of the event's name in the order they were added. Listeners may add,
    /// remove and trigger (nested passes follow the EventListenerList rules).
    void Trigger(Event const& event) const;

private:
    typedef EventListenerList<Event const&> ListenerList;

    EventManager();
    ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    static u32 HashName(char const* eventName);

    static EventManager* s_instance;

    /// A list once created stays until the manager goes; map nodes do not move, so a list stays
    /// valid while listeners add lists for other names during its dispatch.
    mutable std::map<u32, ListenerList> m_listeners;
};

} // namespace Vantle
