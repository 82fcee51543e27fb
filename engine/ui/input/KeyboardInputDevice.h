#pragma once

#include "core/base/Types.h"
#include "ui/input/InputDevice.h"

#include <bitset>

namespace Vantle
{

/// A desktop keyboard, for the key queries of the input manager (`IsKeyPressed`, `IsKeyReleased`,
/// `IsKeyDown`). The shell reports each key that goes down or up in the engine's numbering; the
/// device sends no events of its own. Changes wait for the next update, so a key that went down
/// and up between two frames is seen pressed and released in that frame. Main thread only.
class KeyboardInputDevice : public InputDevice
{
public:
    /// Not a kind of the original device table: this platform's keyboard.
    static constexpr unsigned kDeviceType = 18;
    /// Keyboard keys are numbered below the mouse's first button.
    static constexpr unsigned kKeyCount = 126;

    KeyboardInputDevice();

    void Init() override {}
    /// Takes the changes reported since the last update.
    void Update(float dt) override;
    /// Every key up, nothing pending.
    void Reset() override;
    unsigned GetDeviceType() const override { return kDeviceType; }
    bool IsPressed(unsigned key) const override;
    bool IsReleased(unsigned key) const override;
    bool IsDown(unsigned key) const override;
    bool WasDown(unsigned key) const override;

    /// The key went down or up; keys outside the keyboard's numbers are ignored.
    void KeyChanged(unsigned key, bool down);

private:
    typedef std::bitset<kKeyCount> KeySet;

    /// Held now, as last reported.
    KeySet m_reportedDown;
    /// Went down, or up, since the last update.
    KeySet m_reportedPresses;
    KeySet m_reportedReleases;
    /// The state as of the last update.
    KeySet m_down;
    KeySet m_wasDown;
    KeySet m_pressed;
    KeySet m_released;
};

} // namespace Vantle
