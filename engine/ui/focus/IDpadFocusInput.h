#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"

namespace Vantle
{
namespace QuoinUI
{

/// What directional focus reads of the input layer, which sits beside the UI rather than below
/// it: key states on any device, the game-controller device's per-controller queries, and the
/// emulated touch that presses the focused component. The input manager installs itself with
/// `SetDpadFocusInput`; without an installed input no controller counts as attached, so
/// directional focus stays off. Main thread only.
class IDpadFocusInput
{
public:
    virtual ~IDpadFocusInput() {}

    /// Attached controllers of the game-controller device; 0 unless its kind is 14 or 15.
    virtual u32 GetNumberOfConnectedControllers() = 0;
    /// Held, or pressed in this frame, on any device.
    virtual bool IsKeyDown(u32 key) = 0;
    virtual bool IsKeyPressed(u32 key) = 0;
    /// The game-controller device's kind; 0 when there is none.
    virtual u32 GetControllerDeviceType() = 0;
    /// How many controller indices the game-controller device serves (4 for system controllers).
    virtual u32 GetControllerLimit() = 0;
    /// The game-controller device's value of a stick axis key.
    virtual float GetAxisValue(u32 key) = 0;
    /// 1 extended gamepad, 0 standard gamepad, 3 micro gamepad, 2 no controller at that index.
    virtual u32 GetAppleControllerProfileType(u32 index) = 0;
    /// The key on one controller: held now, pressed in this poll, held in the previous poll.
    virtual bool IsDown(u32 key, u32 index) = 0;
    virtual bool IsPressed(u32 key, u32 index) = 0;
    virtual bool WasDown(u32 key, u32 index) = 0;
    /// Presses (or keeps pressing) the emulated touch at the normalised position at the next input
    /// update.
    virtual void SpoofTouch(_Vector2<float> const& position) = 0;
};

/// Installs (or, with null, removes) the input directional focus reads.
void SetDpadFocusInput(IDpadFocusInput* input);
/// The installed input, or null.
IDpadFocusInput* GetDpadFocusInput();

} // namespace QuoinUI
} // namespace Vantle
