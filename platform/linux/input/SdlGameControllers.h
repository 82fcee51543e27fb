#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "ui/input/IGameControllerFramework.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

/// The game-controller framework over SDL2's game controller API. Controllers are listed in the
/// order they were plugged in; one that is removed leaves the list and the ones after it move
/// up. Button and axis state follows the controller events the shell hands over, so a test can
/// drive controllers by pushing SDL events into the queue. The Start button is the pause button.
/// Main thread only.
class SdlGameControllers : public IGameControllerFramework
{
public:
    /// Starts SDL's game controller subsystem, opens the controllers already attached and
    /// installs itself as the framework.
    SdlGameControllers();
    /// Closes the controllers, removes itself and stops the subsystem.
    ~SdlGameControllers() override;
    SdlGameControllers(const SdlGameControllers&) = delete;
    SdlGameControllers& operator=(const SdlGameControllers&) = delete;

    /// Whether SDL's game controller subsystem started.
    bool IsAvailable() const { return m_available; }
    /// Takes a controller event; false for any other event.
    bool HandleEvent(SDL_Event const& event);

    unsigned GetControllerCount() const override { return static_cast<unsigned>(m_controllers.size()); }
    bool HasController(unsigned index) const override { return index < m_controllers.size(); }
    bool HasGamepadProfile(unsigned index) const override { return index < m_controllers.size(); }
    /// Every controller SDL maps has the two sticks and triggers.
    bool HasExtendedGamepadProfile(unsigned index) const override { return index < m_controllers.size(); }
    bool GetVendorName(unsigned index, std::string& name) const override;
    void SetPlayerIndex(unsigned index, int playerIndex) override;
    void SetPauseHandler(unsigned index, Delegate0<void> const& handler) override;
    bool ReadGamepad(unsigned index, GamepadState& state) const override;

    // Test control: controllers and presses through SDL's own queue.

    /// Plugs in a virtual game controller of that name; SDL announces it with a device-added
    /// event. Its joystick instance id, or -1.
    static int AttachVirtualController(char const* name);
    /// Unplugs the virtual controller of that instance id; SDL announces a device-removed event.
    static bool DetachVirtualController(int instanceId);
    /// Pushes a button event for the controller at the list index.
    bool PushButtonEvent(unsigned index, SDL_GameControllerButton button, bool down) const;
    /// Pushes an axis event for the controller at the list index (-32768..32767).
    bool PushAxisEvent(unsigned index, SDL_GameControllerAxis axis, i16 value) const;
    /// Polls the queue and hands every event to `HandleEvent`; answers how many were controller
    /// events.
    int PumpEvents();

private:
    struct Controller
    {
        SDL_GameController* m_handle = nullptr;
        SDL_JoystickID m_instanceId = -1;
        bool m_buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
        i16 m_axes[SDL_CONTROLLER_AXIS_MAX] = {};
        Delegate0<void> m_pause;
    };

    void Open(int deviceIndex);
    void Close(SDL_JoystickID instanceId);
    Controller* Find(SDL_JoystickID instanceId);

    bool m_available;
    std::vector<std::unique_ptr<Controller>> m_controllers;
};

} // namespace Vantle
