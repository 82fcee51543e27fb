#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "ui/input/PointerState.h"

#include <vector>

namespace Vantle
{

class InputDevice;
class KeyboardInputDevice;
class PointerInputDevice;
struct InputEvent;

/// Owns the input devices and runs them once per frame inside the UI's input bracket, reads the
/// input mapping file into the devices' action tables, binds the game's callbacks to actions,
/// answers key-state queries and emulates a touch for directional focus. Main thread only.
class InputManager
{
public:
    typedef Delegate1<bool, InputEvent*> Callback;
    /// The longest name the mapping file may hold; a longer one refuses its line.
    static constexpr u32 kMaxTokenLength = 254;

    /// The one instance, made on first use.
    static InputManager* GetInstance();

    InputManager();
    virtual ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    /// Creates the standard devices: touch, simulated mouse, arcade cabinet, game controllers (or
    /// the null controller device) and the focus pointer. A second call does nothing.
    void Init(unsigned unused = 0);
    /// Takes ownership of the device and appends it.
    void AddInputDevice(InputDevice* device);
    /// Takes ownership; the device also becomes one whose pointers the UI enumerates.
    void AddInputDevice(PointerInputDevice* device);
    /// Clears every device's actions, destroys and deletes the devices.
    void Destroy();

    /// Reads a mapping file through the file manager; false when it is missing or unreadable.
    bool LoadConfigFile(char const* path);
    /// The key id of a key name's hash; 0 for an unknown name.
    static unsigned ParseKey(unsigned nameHash);
    /// The kind bit of a kind name's hash ("pressed" 1, "down" 2, "released" 4, "up" 8, "move"
    /// 16); 0 for an unknown name.
    static unsigned ParseAction(unsigned nameHash);

    /// The per-frame step: touch emulation, then every device's update, inside the UI's input
    /// bracket. Does nothing while a mapping file loads.
    void Update(float dt);
    /// Binds the callback to the action on every device that holds it.
    void RegisterInputCallback(unsigned actionId, Callback const& callback);

    bool IsKeyPressed(unsigned key) const;
    bool IsKeyReleased(unsigned key) const;
    bool IsKeyDown(unsigned key) const;
    /// `IsKeyDown` of the key a name's hash resolves to.
    bool IsDown(unsigned nameHash) const;
    virtual void SetQueueEventsUntilUpdate(bool queue);
    /// The attached game controllers; 0 unless game controllers are supported.
    unsigned GetNumberOfConnectedControllers() const;

    /// Presses (or keeps pressing) the emulated touch at the next update; the position is
    /// normalised like touch positions.
    void SpoofTouch(_Vector2<float> const& position);
    void EmulateTouchDown(_Vector2<float> const& position, bool firstPress);
    void EmulateTouchUp();

    std::vector<InputDevice*> const& GetDevices() const { return m_devices; }
    std::vector<PointerInputDevice*> const& GetPointerDevices() const { return m_pointerDevices; }
    /// The game-controller device, the null controller device, or null before `Init`.
    InputDevice* GetControllerDevice() const { return m_controllerDevice; }
    /// The desktop keyboard the shell reports keys to, or null before `Init`.
    KeyboardInputDevice* GetKeyboardDevice() const { return m_keyboardDevice; }
    /// Where pointer positions lie: (0, 0) to (1, 1).
    VantleRectangleT<float> const& GetInputArea() const { return m_inputArea; }
    bool IsEmulatingTouch() const { return m_spoofPending != 0 || m_emulatedTouchDown != 0; }

private:
    /// Makes one action from a finished line and hands it to every device.
    void AddMapping(u32 actionId, std::vector<u32> const& keys, u32 kindMask, u32 sourceId);
    /// Sends the emulated touch's events to every focus pointer.
    void SendEmulatedEvents(bool down, bool firstPress);

    u8 m_loading;
    u8 m_updating;
    /// Owned, in the order they were added.
    std::vector<InputDevice*> m_devices;
    /// Also in m_devices.
    std::vector<PointerInputDevice*> m_pointerDevices;
    VantleRectangleT<float> m_inputArea;
    /// Owned through m_devices.
    InputDevice* m_controllerDevice;
    /// Owned through m_devices.
    KeyboardInputDevice* m_keyboardDevice;
    u8 m_spoofPending;
    u8 m_emulatedTouchDown;
    u64 m_pressFrame;
    _Vector2<float> m_spoofPosition;
    PointerState m_emulatedPointer;
    PointerStatePtr m_emulatedPointerReference;
};

} // namespace Vantle
