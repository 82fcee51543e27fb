#pragma once

#include "core/base/EventListenerList.h"
#include "ui/InputEvent.h"

namespace Vantle
{

/// Base of the input devices: turns a device's button changes into input events and hands each
/// to the device's input callbacks.
class InputDevice
{
public:
    /// Listeners of every event the device reports.
    typedef EventListenerList<const InputEvent&> InputCallbackList;

    InputDevice() = default;
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    virtual void Init() {}
    /// The per-frame step.
    virtual void Update(float) {}
    virtual void Destroy() {}

    /// Builds a button event (state bits with the button class flag, key id, value) and checks it.
    void ButtonPressed(unsigned int keyId, unsigned int state, float value, unsigned int unused, int unusedIndex);
    /// Hands the event to the input callbacks.
    void CheckActions(const InputEvent& event);

    InputCallbackList& GetInputCallbacks() { return m_inputCallbacks; }

private:
    InputCallbackList m_inputCallbacks;
};

} // namespace Vantle
