#pragma once

#include "core/base/Types.h"
#include "ui/input/InputDeviceController.h"

#include <atomic>

namespace Vantle
{

class IGameControllerFramework;

/// Up to four game controllers of the platform's game-controller framework, polled once per
/// frame: button changes become button events per controller (player), sticks and triggers axis
/// events, and a controller's pause button the "Gamepad_Pause" press.
class InputDeviceControllerApple : public InputDeviceController
{
public:
    static constexpr unsigned kDeviceType = 14;
    static constexpr unsigned kControllerLimit = 4;
    /// Bits 0 to 14 are sent as button events.
    static constexpr u32 kSentButtonCount = 15;
    static constexpr u32 kStartBit = 0x1000;

    InputDeviceControllerApple();
    /// Removes its pause handlers from the framework.
    ~InputDeviceControllerApple() override;

    /// Whether the operating system (its major version, from the device properties) is above 6.
    static bool IsSupported();

    void Init() override { _Init(); }
    void Update(float) override { _Update(); }
    unsigned GetDeviceType() const override { return kDeviceType; }
    bool IsPressed(unsigned key) const override;
    bool IsDown(unsigned key) const override;
    bool WasDown(unsigned key) const override;

    unsigned AttachedControllerCount() const override;
    unsigned GetControllerLimit() const override { return kControllerLimit; }
    unsigned GetAppleControllerProfileType(unsigned controller) const override;
    std::string GetControllerName(unsigned controller) const override;
    bool IsControllerAttached(unsigned controller) const override;
    /// Key 230 ("Gamepad_Start") sets the Start bit of the controller; other keys do nothing.
    void SetButtonDown(unsigned key, unsigned controller) override;
    void SetButtonUp(unsigned key, unsigned controller) override;
    bool IsDown(unsigned key, unsigned controller) const override;
    bool IsPressed(unsigned key, unsigned controller) const override;
    bool WasDown(unsigned key, unsigned controller) const override;

    /// Looks the framework up and sets the attached controllers up.
    void _Init();
    /// The per-frame poll.
    void _Update();
    /// Gives the first four controllers their player index and pause handler and zeroes their state.
    void SetupControllers();
    /// The controller's button bits with its extra bits; 0 without a controller or gamepad profile.
    u32 ReadGamepadButtonState(unsigned controller) const;
    /// For each set bit 0 to 14, in order, a button event with that state, value and controller.
    void SendEvents(u32 bits, u32 state, float value, u32 controller);

    /// The key id a button bit is sent as.
    static u32 KeyOfBit(u32 bit);

    /// Asks for a pause as a controller's pause button does: the next update sends the
    /// "Gamepad_Pause" press, with or without a controller. The keyboard's pause key calls it.
    void RequestPause() { m_pauseRequested = 1; }

private:
    void OnPause() { RequestPause(); }
    /// The pause key's press and down when a pause was asked for, else its up.
    void SendPauseStep();
    static bool QueryBit(unsigned key, u32& bit);
    bool IsFrameworkController(unsigned controller) const;
    /// The framework looked up at `_Init` while it is still installed; else null.
    static IGameControllerFramework* Framework();

    /// Looked up at `_Init`; one for the whole process, null when the framework is missing.
    static IGameControllerFramework* s_platformClass;

    u32 m_previousState[kControllerLimit];
    u32 m_currentState[kControllerLimit];
    u32 m_extraBits[kControllerLimit];
    u32 m_knownControllerCount;
    /// Set by a pause handler, consumed by the next update.
    std::atomic<u8> m_pauseRequested;
    /// Without a framework: a pause press went out last update and its up is still owed.
    bool m_pauseSentAlone;
};

} // namespace Vantle
