#pragma once

#include "game/base/Touch.h"

#include "core/math/Vector2.h"

class GameCamera;

/// The game's sixteen touches, tracked by the game where it handles input and handed by reference
/// to the states and the play session that read them. What a reader changes, the object a touch
/// holds, stays on the touch: a new press clears it.
class TouchTable
{
public:
    static constexpr int kTouchCount = 16;

    /// Sixteen touches up, numbered 1 to 16.
    TouchTable();

    /// The touch of a 1-based number; null outside 1 to 16.
    Touch* Get(int number);
    Touch const* Get(int number) const;
    Touch* begin() { return m_touches; }
    Touch* end() { return m_touches + kTouchCount; }
    Touch const* begin() const { return m_touches; }
    Touch const* end() const { return m_touches + kTouchCount; }

    /// The camera whose ground plane places the touches in the world; not owned, null for none.
    /// The game sets it while its play camera lives.
    void SetWorldCamera(GameCamera const* camera) { m_worldCamera = camera; }

    /// The frame state of a touch; up for a number outside 1 to 16.
    Touch::State GetState(int number) const;
    /// Where the finger of that touch is on the world camera's ground plane. Without a camera
    /// the touch's own position stands for the world's: a table no view places, as a host
    /// without a screen has.
    _Vector2<float> GetWorldPos(int number) const;
    /// How far the finger moved since the previous frame, in screen units.
    _Vector2<float> GetMovement(int number) const;
    /// The object the touch holds; not owned; null for a number outside 1 to 16.
    void* GetHeldObject(int number) const;
    void SetHeldObject(int number, void* object);

private:
    Touch m_touches[kTouchCount];
    GameCamera const* m_worldCamera = nullptr;
};
