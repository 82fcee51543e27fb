#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// Reads the arcade cabinet, which types letters as a keyboard: each control sends one letter
/// when held and another when let go. The reader keeps the cabinet's state word: bit i is set
/// while control i is held (joystick up, right, down, left, then buttons 1 to 8).
class ArcadeKeyReader
{
public:
    /// Applies one typed letter; false when the letter is none of the cabinet's.
    bool HandleKey(char letter);
    u32 GetState() const { return m_state; }

private:
    u32 m_state = 0;
};

} // namespace Vantle
