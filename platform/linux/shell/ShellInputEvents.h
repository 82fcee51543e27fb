#pragma once

#include "core/base/Types.h"
#include "platform/linux/shell/ArcadeKeyReader.h"

#include <SDL.h>

#include <map>
#include <vector>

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
    /// Called once a frame's update has taken the touches: lifts the touches whose release came
    /// in with their press or a move, so the game saw each of them down there for one frame.
    void FrameUpdated();

private:
    /// A release held back to the next frame.
    struct DeferredEnd
    {
        u64 m_handle;
        float m_x;
        float m_y;
    };

    u64 NextHandle();
    void Began(u64 handle, float x, float y);
    void Moved(u64 handle, float x, float y);
    void Ended(u64 handle, float x, float y);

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
    /// Touches that went down since the last update.
    std::vector<u64> m_begunThisFrame;
    /// Touches that moved since the last update.
    std::vector<u64> m_movedThisFrame;
    /// Releases of touches that went down or moved in the frame they came in.
    std::vector<DeferredEnd> m_deferredEnds;
};

} // namespace Vantle
