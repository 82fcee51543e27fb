#pragma once

#include <memory>
#include <vector>

namespace Vantle
{

class InputDevice;

/// Owner of the input devices.
class InputManager
{
public:
    /// The one instance, made on first use.
    static InputManager* GetInstance();

    InputManager();
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    /// Creates the standard input devices (once): so far the arcade cabinet device.
    void Init();
    /// Updates every input device.
    void Update(float frameTime);

private:
    std::vector<std::unique_ptr<InputDevice>> m_devices;
};

} // namespace Vantle
