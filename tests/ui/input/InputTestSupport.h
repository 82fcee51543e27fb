#pragma once

#include "core/base/Types.h"
#include "ui/input/IInputEventHandler.h"
#include "ui/input/InputDevice.h"
#include "ui/input/InputEvent.h"

#include <functional>
#include <string>
#include <vector>

namespace InputTest
{

/// One event as a test compares it.
struct Recorded
{
    u16 m_class;
    u16 m_state;
    u32 m_key;
    float m_value;
    int m_controller;
    u32 m_pointerId;

    /// "button 137 pressed", "axis 153 move", "pointer pressed": the order tests compare.
    std::string Describe() const;
};

Recorded Record(Vantle::InputEvent const& event);

/// Installs itself as the handler every event reaches first and records the events; it
/// consumes those its predicate picks. Restores the previous handler when it goes.
class RecordingHandler : public Vantle::IInputEventHandler
{
public:
    RecordingHandler();
    ~RecordingHandler() override;

    void BeginHandleInput(bool emulating) override;
    bool HandleInput(Vantle::InputEvent* event) override;
    bool EndHandleInput() override;

    std::vector<Recorded> m_events;
    std::function<bool(Vantle::InputEvent const&)> m_consume;
    int m_begins = 0;
    int m_ends = 0;
    bool m_lastEmulating = false;

    /// The descriptions of the recorded events, then forgets them.
    std::vector<std::string> Take();

private:
    Vantle::IInputEventHandler* m_previous;
};

/// A device of its own kind that sends what a test tells it to.
class ScriptedDevice : public Vantle::InputDevice
{
public:
    static const unsigned kDeviceType = 99;

    void Init() override {}
    void Update(float) override {}
    unsigned GetDeviceType() const override { return kDeviceType; }
    bool IsPressed(unsigned key) const override { return key == m_pressedKey; }

    unsigned m_pressedKey = 0;
};

u32 NameHash(char const* name);

} // namespace InputTest
