/*
 * Maps the text of a viewport scaling mode to its value by comparing it, ignoring case, with each
 * name of a small constant table.
 */
#include "uimath/UIScaleToViewportMode.h"

#include "core/text/AsciiString.h"

namespace Vantle
{
namespace UIScaleToViewportMode
{

struct NamedMode
{
    char const* m_name;
    UIScaleToViewportMode m_value;
};

static const NamedMode kNames[] = {
    {"None", UISCALETOVIEWPORTMODE_NONE},     {"KeepAspect", UISCALETOVIEWPORTMODE_KEEPASPECT},
    {"ScaleX", UISCALETOVIEWPORTMODE_SCALEX}, {"ScaleY", UISCALETOVIEWPORTMODE_SCALEY},
    {"Scale", UISCALETOVIEWPORTMODE_SCALE},
};

UIScaleToViewportMode Deserialize(char const* text)
{
    AsciiString const candidate(text);
    for (NamedMode const& entry : kNames)
    {
        // "keepaspect" fails against "None", matches the second entry and gives 1; an unlisted
        // text runs through the table to -1.
        if (candidate.EqualsI(AsciiString(entry.m_name)))
        {
            return entry.m_value;
        }
    }
    return UISCALETOVIEWPORTMODE_INVALID;
}

} // namespace UIScaleToViewportMode
} // namespace Vantle
