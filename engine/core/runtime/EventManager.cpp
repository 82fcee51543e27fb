/*
 * Routes a triggered event to the listeners registered under the hash of its name. Adding,
 * removing and triggering all go through HashName, so they agree on the list, and a null name
 * shares the list of "".
 */
#include "core/runtime/EventManager.h"

#include "core/runtime/Event.h"
#include "core/text/StringHash.h"

#include <cstring>

namespace Vantle
{

EventManager* EventManager::s_instance = nullptr;

EventManager::EventManager() : m_listeners()
{
}

EventManager::~EventManager()
{
}

EventManager* EventManager::GetInstance()
{
    if (s_instance == nullptr)
        s_instance = new EventManager;
    return s_instance;
}

void EventManager::Destroy()
{
    delete s_instance;
    // Without this reset GetInstance would hand out the deleted manager.
    s_instance = nullptr;
}

u32 EventManager::HashName(char const* eventName)
{
    if (eventName == nullptr)
        return StringHash("", 0);
    return StringHash(eventName, static_cast<int>(std::strlen(eventName)));
}

void EventManager::AddListener(char const* eventName, ListenerDelegate const& listener)
{
    // Indexing creates the list on the first listener for a name.
    m_listeners[HashName(eventName)].Add(listener);
}

void EventManager::RemoveListener(char const* eventName, ListenerDelegate const& listener)
{
    const auto found = m_listeners.find(HashName(eventName));
    if (found == m_listeners.end())
        return;
    // The list stays in the map even when emptied, because a listener may call this while that
    // same list is being dispatched.
    found->second.Remove(listener);
}

void EventManager::Trigger(Event const& event) const
{
    const auto found = m_listeners.find(HashName(event.GetName()));
    // Looking up with find keeps names nobody listens to from adding empty lists.
    if (found == m_listeners.end())
        return;
    found->second.Dispatch(event);
}

} // namespace Vantle
