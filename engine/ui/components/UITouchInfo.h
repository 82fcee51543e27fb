#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"

namespace Vantle
{

class Component;

/// The UI's record of one touch: kept by the UI manager per pointer and copied by components
/// that follow several touches at once.
struct UITouchInfo
{
    /// Slot in the manager's list; -1 for none.
    int m_index = -1;
    /// Given by the input device; 0 marks a free slot.
    u32 m_touchId = 0;
    /// 1 between press and release.
    int m_pressed = 0;
    /// Current position in UI pixels.
    _Vector2<float> m_position = _Vector2<float>(0.0f, 0.0f);
    /// Position at the start of this frame, or at the press.
    _Vector2<float> m_previousPosition = _Vector2<float>(0.0f, 0.0f);
    /// Milliseconds at the press; 0 after release.
    u32 m_pressTime = 0;
    /// Position at the press; (0, 0) after release.
    _Vector2<float> m_pressPosition = _Vector2<float>(0.0f, 0.0f);
    /// Not owned: the component that owns the touch; null while unowned.
    Component* m_owner = nullptr;
};

} // namespace Vantle
