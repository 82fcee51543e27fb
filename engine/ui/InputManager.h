#pragma once

namespace Vantle
{

/// Owner of the input devices.
class InputManager
{
public:
    /// The one instance, made on first use.
    static InputManager* GetInstance();

    /// Updates every input device.
    void Update(float frameTime);
};

} // namespace Vantle
