/*
 * Answers the directional focus code's questions by forwarding each one to the input manager
 * singleton. Key states, the controller count and the emulated touch go to the manager itself,
 * while per-controller queries go through Controller() to its controller device. Nothing is
 * cached, so each answer reflects the devices at the time of the call.
 */
#include "ui/InputManagerFocusInput.h"

#include "ui/input/InputDeviceController.h"
#include "ui/input/InputManager.h"

namespace
{
namespace FocusInputLocal
{
// The profile answer when there is no controller device; the other numeric queries fall back to 0
// instead.
const u32 kNoProfile = 2;
} // namespace FocusInputLocal
} // namespace

namespace Vantle
{

InputDeviceController* InputManagerFocusInput::Controller()
{
    // The controller device is always a controller: the game-controller device or the null one.
    return static_cast<InputDeviceController*>(InputManager::GetInstance()->GetControllerDevice());
}

u32 InputManagerFocusInput::GetNumberOfConnectedControllers()
{
    return InputManager::GetInstance()->GetNumberOfConnectedControllers();
}

bool InputManagerFocusInput::IsKeyDown(u32 key)
{
    return InputManager::GetInstance()->IsKeyDown(key);
}

bool InputManagerFocusInput::IsKeyPressed(u32 key)
{
    return InputManager::GetInstance()->IsKeyPressed(key);
}

u32 InputManagerFocusInput::GetControllerDeviceType()
{
    InputDeviceController const* controller = Controller();
    return controller != nullptr ? controller->GetDeviceType() : 0;
}

// With no device the limit is 0, so a loop over controller indices below it runs no pass.
u32 InputManagerFocusInput::GetControllerLimit()
{
    InputDeviceController const* controller = Controller();
    return controller != nullptr ? controller->GetControllerLimit() : 0;
}

// A missing device reads as an axis at rest.
float InputManagerFocusInput::GetAxisValue(u32 key)
{
    InputDeviceController const* controller = Controller();
    return controller != nullptr ? controller->GetAxisValue(key) : 0.0f;
}

u32 InputManagerFocusInput::GetAppleControllerProfileType(u32 index)
{
    InputDeviceController const* controller = Controller();
    return controller != nullptr ? controller->GetAppleControllerProfileType(index) : FocusInputLocal::kNoProfile;
}

// The null test must come first, as it keeps the query from reaching a missing device; the key
// then counts as not down. IsPressed and WasDown follow the same pattern.
bool InputManagerFocusInput::IsDown(u32 key, u32 index)
{
    InputDeviceController const* controller = Controller();
    return controller != nullptr && controller->IsDown(key, index);
}

bool InputManagerFocusInput::IsPressed(u32 key, u32 index)
{
    InputDeviceController const* controller = Controller();
    return controller != nullptr && controller->IsPressed(key, index);
}

bool InputManagerFocusInput::WasDown(u32 key, u32 index)
{
    InputDeviceController const* controller = Controller();
    return controller != nullptr && controller->WasDown(key, index);
}

void InputManagerFocusInput::SpoofTouch(_Vector2<float> const& position)
{
    InputManager::GetInstance()->SpoofTouch(position);
}

} // namespace Vantle
