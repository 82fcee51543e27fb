/*
 * Maps the text of a screen transition to its value by comparing it, ignoring case, with each name
 * of a small constant table.
 */
#include "uimath/UIScreenTransition.h"

#include "core/text/AsciiString.h"

namespace Vantle
{
namespace UIScreenTransition
{

struct NamedTransition
{
    char const* m_name;
    UIScreenTransition m_value;
};

static const NamedTransition kNames[] = {
    {"None", UISCREENTRANSITION_NONE},
    {"Zoom", UISCREENTRANSITION_ZOOM},
    {"SweepLeft", UISCREENTRANSITION_SWEEPLEFT},
};

UIScreenTransition Deserialize(char const* text)
{
    AsciiString const candidate(text);
    for (NamedTransition const& entry : kNames)
    {
        // "SWEEPLEFT" matches the third entry and gives 2; an unlisted text runs out of entries.
        if (candidate.EqualsI(AsciiString(entry.m_name)))
        {
            return entry.m_value;
        }
    }
    return UISCREENTRANSITION_INVALID;
}

} // namespace UIScreenTransition
} // namespace Vantle
