#pragma once

#include "core/base/Types.h"
#include "platform/linux/shell/ArcadeKeyReader.h"

#include <SDL.h>

#include <map>

namespace Vantle
{

class AccelerationListener;
class SdlGameControllers;
class VantleViewController;

/// Turns the window's input events into what the view controller and the input layer take:
/// the left mouse button and touch-screen fingers become touches (each press a touch of its own
/// identity, so a second tap is a new touch), the cabinet's letters its state word, controller
/// events go to the game-controller framework and accelerometer updates to the accelerometer.
class ShellInputEvents
{
public:
    /// The view controller outlives this object.
    explicit ShellInputEvents(VantleViewController& controller);

    /// Not owned; null while there are no game controllers.
    void SetGameControllers(SdlGameControllers* controllers) { m_gameControllers = controllers; }
    /// Not owned; null while there is no accelerometer listener.
    void SetAccelerationListener(AccelerationListener* listener) { m_accelerometer = listener; }
    /// False for events that are not input.
    bool HandleEvent(SDL_Event const& event);

private:
    u64 NextHandle();

    VantleViewController& m_controller;
    ArcadeKeyReader m_arcadeReader;
    SdlGameControllers* m_gameControllers;
    AccelerationListener* m_accelerometer = nullptr;
    /// Touch identities are never 0 and never reused.
    u64 m_lastHandle;
    /// The touch the held left button makes; 0 while the button is up.
    u64 m_mouseHandle;
    /// The touch of each finger on the screen.
    std::map<SDL_FingerID, u64> m_fingerHandles;
};

} // namespace Vantle
