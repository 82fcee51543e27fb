#pragma once

#include "core/math/Vector2.h"

/// The game's screen as the game last read it from the display: its size in pixels and the
/// display's size class. The cameras and the coordinate conversions read it; the game writes it
/// when it starts and when the window changes.
class GameScreen
{
public:
    /// The display size class whose game view is 720 units high instead of 640.
    static constexpr int kLargeDisplaySize = 4;

    static void SetSize(float width, float height);
    static void SetDeviceDisplaySize(int size);
    static _Vector2<float> const& GetSize();
    static int GetDeviceDisplaySize();
    /// Width over height; 1 while the height is not above 0.
    static float GetAspect();
};
