#include "ui/visual/Anchoring.h"

#include "ui/components/Component.h"

#include <strings.h>

namespace Vantle
{
namespace QuoinUI
{
namespace Anchoring
{

// Longer words cannot be a flag name and are skipped up to the next comma.
static const u32 kMaxWordLength = 1023;

namespace
{

struct NamedFlag
{
    char const* m_name;
    u32 m_flag;
};

// Both the text order of Serialize and the comparison order of Deserialize.
const NamedFlag kFlags[] = {{"Top", Top}, {"Left", Left}, {"Right", Right}, {"Bottom", Bottom}};

bool IsWordCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

u32 FlagOfWord(char const* word, u32 length)
{
    for (NamedFlag const& named : kFlags)
    {
        if (strncasecmp(word, named.m_name, length) == 0 && named.m_name[length] == '\0')
            return named.m_flag;
    }
    return None;
}

} // namespace

u32 Combine(u32 a, u32 b, u32 c, u32 d)
{
    return a | b | c | d;
}

bool Validate(u32 value, u32& out)
{
    out = value & kValidMask;
    return (value & ~kValidMask) == 0;
}

bool IsFlagSet(u32 value, u32 flags)
{
    return (value & flags) == flags;
}

AsciiString Serialize(u32 value)
{
    AsciiString text;
    for (NamedFlag const& named : kFlags)
    {
        if ((value & named.m_flag) == 0)
            continue;
        if (!text.IsEmpty())
            text.Append(", ");
        text.Append(named.m_name);
    }
    return text.IsEmpty() ? AsciiString("None") : text;
}

u32 Deserialize(AsciiString const& text)
{
    char const* characters = text._GetPtr();
    u32 const length = text.GetLength();
    u32 result = None;
    u32 i = 0;
    while (i < length)
    {
        char const c = characters[i];
        if (c == ',' || IsBlank(c))
        {
            ++i;
            continue;
        }
        if (!IsWordCharacter(c))
            break;
        u32 const start = i;
        while (i < length && IsWordCharacter(characters[i]))
            ++i;
        u32 const wordLength = i - start;
        bool skipToComma = wordLength > kMaxWordLength || (i < length && IsBlank(characters[i]));
        if (wordLength <= kMaxWordLength)
            result |= FlagOfWord(characters + start, wordLength);
        // Words separated only by blanks are not a list: what follows up to the comma is dropped.
        if (skipToComma)
        {
            while (i < length && characters[i] != ',')
                ++i;
        }
    }
    return result;
}

void LayoutComponent(Component* component)
{
    if (component == nullptr)
        return;
    for (Component* child = component->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->ApplyAnchorValues();
}

} // namespace Anchoring
} // namespace QuoinUI
} // namespace Vantle
