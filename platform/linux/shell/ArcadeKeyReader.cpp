#include "platform/linux/shell/ArcadeKeyReader.h"

namespace
{
namespace ArcadeKeyReaderLocal
{
struct ControlLetters
{
    char m_held;
    char m_released;
};

// Indexed by state-word bit: the letters the cabinet types for each control.
const ControlLetters kLetters[] = {
    {'w', 'e'}, // joystick up
    {'d', 'c'}, // joystick right
    {'x', 'z'}, // joystick down
    {'a', 'q'}, // joystick left
    {'y', 't'}, // button 1
    {'h', 'r'}, // button 2
    {'u', 'f'}, // button 3
    {'j', 'n'}, // button 4
    {'i', 'm'}, // button 5
    {'k', 'p'}, // button 6
    {'o', 'g'}, // button 7
    {'l', 'v'}, // button 8
};
} // namespace ArcadeKeyReaderLocal
} // namespace

namespace Vantle
{

bool ArcadeKeyReader::HandleKey(char letter)
{
    u32 bit = 1;
    for (const ArcadeKeyReaderLocal::ControlLetters& control : ArcadeKeyReaderLocal::kLetters)
    {
        if (letter == control.m_held)
        {
            m_state |= bit;
            return true;
        }
        if (letter == control.m_released)
        {
            m_state &= ~bit;
            return true;
        }
        bit <<= 1;
    }
    return false;
}

} // namespace Vantle
