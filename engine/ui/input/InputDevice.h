#pragma once

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "ui/input/PointerState.h"

#include <array>
#include <map>
#include <vector>

namespace Vantle
{

class InputActionMapper;
struct InputEvent;

/// Base of the input devices: turns what a device reads into input events, hands each to the UI
/// first and then to the game's actions the device's tables bind to the event's key and kind.
class InputDevice
{
public:
    /// One list of mappers per state bit.
    static constexpr u32 kStateListCount = 16;
    typedef Delegate1<bool, InputEvent*> Callback;
    typedef std::array<std::vector<InputActionMapper*>, kStateListCount> KeyLists;

    InputDevice();
    /// Clears every action.
    virtual ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    virtual void Init() = 0;
    /// The per-frame step; events are sent from inside it.
    virtual void Update(float dt) = 0;
    /// Clears every action.
    virtual void Destroy();
    virtual void Reset() {}
    /// The device kind: 0 null controller, 8 simulated mouse, 13 touch, 14 game controllers,
    /// 16 arcade cabinet, 17 focus pointer.
    virtual unsigned GetDeviceType() const = 0;
    virtual void SetQueueEventsUntilUpdate(bool) {}
    virtual bool IsPressed(unsigned) const { return false; }
    virtual bool IsReleased(unsigned) const { return false; }
    virtual bool IsDown(unsigned) const { return false; }
    virtual bool WasDown(unsigned) const { return false; }
    /// Binds the mapper to the key for every kind bit of the mask; a second mapper of the same
    /// action only adds its sources to the stored one.
    virtual void AddAction(unsigned key, unsigned kindMask, InputActionMapper* mapper);
    /// The UI first; when it does not consume the event, every mapper bound to the event's key
    /// for each of its state bits.
    virtual void CheckActions(InputEvent* event);

    void ButtonPressed(unsigned key, unsigned state, float value, unsigned stamp, int controller);
    void AxisEvent(unsigned key, unsigned state, float value, float delta, unsigned stamp, int controller);
    void PointerEvent(PointerStatePtr pointer, unsigned state, unsigned stamp);
    /// Binds the callback to the action's mapper; nothing when the device has no such action.
    void RegisterInputCallback(unsigned actionId, Callback const& callback);
    /// Drops the source from every mapper and removes the mappers left without sources; 0
    /// removes every action.
    void ClearActions(unsigned sourceId);

    /// The mapper of the action, or null.
    InputActionMapper* GetAction(u32 actionId) const;
    /// The mappers bound to the key for the state bit, in call order; empty when none.
    std::vector<InputActionMapper*> const& GetKeyActions(u32 key, u32 stateBit) const;
    size_t GetActionCount() const { return m_actionMap.size(); }

private:
    std::map<u32, SmartPtr<InputActionMapper>> m_actionMap;
    std::map<u32, KeyLists> m_keyMap;
};

} // namespace Vantle
