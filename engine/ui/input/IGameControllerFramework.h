#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"

#include <string>

namespace Vantle
{

/// What the platform's game-controller framework answers about the attached controllers, in the
/// order it lists them. The platform installs one; without it game controllers are missing.
class IGameControllerFramework
{
public:
    /// One controller's gamepad controls as the framework reads them now.
    struct GamepadState
    {
        /// 0..1 each.
        float m_dpadUp = 0.0f;
        float m_dpadDown = 0.0f;
        float m_dpadLeft = 0.0f;
        float m_dpadRight = 0.0f;
        bool m_a = false;
        bool m_b = false;
        bool m_x = false;
        bool m_y = false;
        bool m_leftShoulder = false;
        bool m_rightShoulder = false;
        /// -1..1, y up positive.
        float m_leftStickX = 0.0f;
        float m_leftStickY = 0.0f;
        float m_rightStickX = 0.0f;
        float m_rightStickY = 0.0f;
        /// 0..1.
        float m_leftTrigger = 0.0f;
        float m_rightTrigger = 0.0f;
    };

    virtual ~IGameControllerFramework() = default;

    virtual unsigned GetControllerCount() const = 0;
    /// Whether the framework lists a controller at the index.
    virtual bool HasController(unsigned index) const = 0;
    virtual bool HasGamepadProfile(unsigned index) const = 0;
    virtual bool HasExtendedGamepadProfile(unsigned index) const = 0;
    /// The vendor name; false when the controller has none.
    virtual bool GetVendorName(unsigned index, std::string& name) const = 0;
    virtual void SetPlayerIndex(unsigned index, int playerIndex) = 0;
    /// Called when the controller's pause button is pressed; replaces an earlier handler.
    virtual void SetPauseHandler(unsigned index, Delegate0<void> const& handler) = 0;
    /// False when there is no controller at the index.
    virtual bool ReadGamepad(unsigned index, GamepadState& state) const = 0;

    /// The installed framework, or null.
    static IGameControllerFramework* GetInstance() { return s_instance; }
    /// The framework outlives its installation; null removes it.
    static void SetInstance(IGameControllerFramework* framework) { s_instance = framework; }

private:
    static IGameControllerFramework* s_instance;
};

} // namespace Vantle
