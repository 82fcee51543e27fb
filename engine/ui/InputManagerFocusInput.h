#pragma once

#include "ui/focus/IDpadFocusInput.h"

namespace Vantle
{

class InputDeviceController;

/// Directional focus reads the input manager through this: key states over every device, the
/// game-controller device's per-controller queries and the emulated touch. The UI manager,
/// which sits above both, installs it.
class InputManagerFocusInput : public QuoinUI::IDpadFocusInput
{
public:
    u32 GetNumberOfConnectedControllers() override;
    bool IsKeyDown(u32 key) override;
    bool IsKeyPressed(u32 key) override;
    u32 GetControllerDeviceType() override;
    u32 GetControllerLimit() override;
    float GetAxisValue(u32 key) override;
    u32 GetAppleControllerProfileType(u32 index) override;
    bool IsDown(u32 key, u32 index) override;
    bool IsPressed(u32 key, u32 index) override;
    bool WasDown(u32 key, u32 index) override;
    void SpoofTouch(_Vector2<float> const& position) override;

private:
    /// The input manager's controller device (game controllers or the null device), or null.
    static InputDeviceController* Controller();
};

} // namespace Vantle
