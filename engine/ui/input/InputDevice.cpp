/*
 * Builds events from device readings and routes them to the UI and then to the bound actions.
 * `AddAction` fills two tables: the action map owns one mapper per action id, while the key map
 * holds plain pointers to the same mappers, by key and state bit. The send methods wrap a reading
 * in an event for `CheckActions`, which looks up the key map. A mapper must therefore leave the
 * key lists before the action map drops it, which is the order `ClearActions` keeps.
 */
#include "ui/input/InputDevice.h"

#include "ui/input/IInputEventHandler.h"
#include "ui/input/InputActionMapper.h"
#include "ui/input/InputEvent.h"

#include <algorithm>

namespace Vantle
{

IInputEventHandler* IInputEventHandler::s_instance = nullptr;

InputDevice::InputDevice() : m_actionMap(), m_keyMap()
{
}

InputDevice::~InputDevice()
{
    ClearActions(0);
}

void InputDevice::Destroy()
{
    ClearActions(0);
}

void InputDevice::AddAction(unsigned key, unsigned kindMask, InputActionMapper* mapper)
{
    if (mapper == nullptr)
    {
        return;
    }
    // The key lists must point to the mapper that the action map owns, so this switches to the
    // stored one when the action is already known. The callback of a merged mapper is not taken
    // over.
    InputActionMapper* stored = mapper;
    auto found = m_actionMap.find(mapper->GetActionId());
    if (found == m_actionMap.end())
    {
        m_actionMap.emplace(mapper->GetActionId(), SmartPtr<InputActionMapper>(mapper));
    }
    else
    {
        stored = found->second.Get();
        // Adding the same mapper again, for a further key, must neither double its sources nor
        // take a second reference.
        if (stored != mapper)
        {
            // The device took the mapper over: once its sources join the action's mapper, the
            // reference held here is the last one, unless the caller kept its own.
            SmartPtr<InputActionMapper> const merged(mapper);
            std::vector<u32> const& added = merged->GetSourceIds();
            stored->GetSourceIds().insert(stored->GetSourceIds().end(), added.begin(), added.end());
        }
    }
    KeyLists& lists = m_keyMap[key];
    // Bit n of the mask selects list n: a mask of 0x5 appends to lists 0 and 2. Nothing checks for
    // duplicates, so binding an action twice to one key and bit makes it run twice per event.
    for (u32 bit = 0; bit < kStateListCount; ++bit)
    {
        if ((kindMask >> bit) & 1u)
        {
            lists[bit].push_back(stored);
        }
    }
}

void InputDevice::CheckActions(InputEvent* event)
{
    IInputEventHandler* handler = IInputEventHandler::GetInstance();
    if (handler != nullptr && handler->HandleInput(event))
    {
        return;
    }
    auto found = m_keyMap.find(event->GetKeyType());
    if (found == m_keyMap.end())
    {
        return;
    }
    for (u32 bit = 0; bit < kStateListCount; ++bit)
    {
        if (((event->m_state >> bit) & 1u) == 0)
        {
            continue;
        }
        // By index, without a copy: a callback may add or clear actions, which grows or
        // shrinks the list it is called from.
        std::vector<InputActionMapper*> const& mappers = found->second[bit];
        size_t i = 0;
        while (i < mappers.size())
        {
            // Held while it runs: its callback may clear the very action it belongs to, and then
            // the next mapper has moved into its place.
            SmartPtr<InputActionMapper> const running(mappers[i]);
            // The result is ignored, so a handler that returns true does not stop the mappers
            // behind it.
            running->ProcessEvent(event);
            // With [A, B], if A clears itself the list becomes [B]; the index stays 0 and B still
            // runs.
            if (i < mappers.size() && mappers[i] == running.Get())
            {
                ++i;
            }
        }
    }
}

void InputDevice::ButtonPressed(unsigned key, unsigned state, float value, unsigned stamp, int controller)
{
    // The event lives on this stack frame, so handlers must not keep its pointer after they
    // return.
    InputEvent event = InputEvent::MakeButton(key, state, value, stamp, controller);
    CheckActions(&event);
}

void InputDevice::AxisEvent(unsigned key, unsigned state, float value, float delta, unsigned stamp, int controller)
{
    InputEvent event = InputEvent::MakeAxis(key, state, value, delta, stamp, controller);
    CheckActions(&event);
}

void InputDevice::PointerEvent(PointerStatePtr pointer, unsigned state, unsigned stamp)
{
    InputEvent event = InputEvent::MakePointer(pointer, state, stamp);
    CheckActions(&event);
}

// Actions have to be added first, since a callback for an unknown id is not remembered. One call
// covers every key of the action, as they share its mapper.
void InputDevice::RegisterInputCallback(unsigned actionId, Callback const& callback)
{
    auto found = m_actionMap.find(actionId);
    if (found != m_actionMap.end())
    {
        found->second->SetCallback(callback);
    }
}

void InputDevice::ClearActions(unsigned sourceId)
{
    for (auto entry = m_actionMap.begin(); entry != m_actionMap.end();)
    {
        InputActionMapper* mapper = entry->second.Get();
        if (sourceId != 0)
        {
            std::vector<u32>& sources = mapper->GetSourceIds();
            const bool hadSources = !sources.empty();
            // All copies of the source go at once: clearing 5 turns [5, 7] into [7] and the action
            // stays, while [5, 5] becomes empty and the action is removed.
            sources.erase(std::remove(sources.begin(), sources.end(), sourceId), sources.end());
            if (hadSources && !sources.empty())
            {
                ++entry;
                continue;
            }
        }
        for (auto& key : m_keyMap)
        {
            for (std::vector<InputActionMapper*>& list : key.second)
            {
                list.erase(std::remove(list.begin(), list.end(), mapper), list.end());
            }
        }
        // The key lists no longer name the mapper; the map's reference goes last.
        entry = m_actionMap.erase(entry);
    }
}

InputActionMapper* InputDevice::GetAction(u32 actionId) const
{
    auto found = m_actionMap.find(actionId);
    return found != m_actionMap.end() ? found->second.Get() : nullptr;
}

// Gives out the live list, which later calls to `AddAction` and `ClearActions` change. The lookup
// uses `find` so that asking about an unbound key does not add it.
std::vector<InputActionMapper*> const& InputDevice::GetKeyActions(u32 key, u32 stateBit) const
{
    static const std::vector<InputActionMapper*> s_none;
    auto found = m_keyMap.find(key);
    if (found == m_keyMap.end() || stateBit >= kStateListCount)
    {
        return s_none;
    }
    return found->second[stateBit];
}

} // namespace Vantle
