/*
 * Creates the input devices and passes each frame's time to them; an update before Init finds no
 * devices and does nothing.
 */
#include "ui/InputManager.h"

#include "ui/InputDeviceControllerAppleIcade.h"

namespace Vantle
{

InputManager* InputManager::GetInstance()
{
    static InputManager s_instance;
    return &s_instance;
}

InputManager::InputManager() : m_devices()
{
}

InputManager::~InputManager() = default;

void InputManager::Init()
{
    // A filled list means Init has already run, so a repeated call neither adds nor initialises a
    // device twice.
    if (!m_devices.empty())
    {
        return;
    }
    m_devices.push_back(std::make_unique<InputDeviceControllerAppleIcade>());
    for (const std::unique_ptr<InputDevice>& device : m_devices)
    {
        device->Init();
    }
}

void InputManager::Update(float frameTime)
{
    for (const std::unique_ptr<InputDevice>& device : m_devices)
    {
        device->Update(frameTime);
    }
}

} // namespace Vantle
