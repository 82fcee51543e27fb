/*
 * Converts dock values to names and back through one table, where a name's index is its value plus
 * one. Reordering the table changes what both directions return.
 */
#include "ui/docking/UIDock.h"

namespace Vantle
{
namespace QuoinUI
{

// In value order from "Invalid" (-1).
static char const* const kDockNames[] = {
    "Invalid",     "None",       "Top",  "Left",           "Right",       "Bottom",             "TopLeft",     "TopRight",
    "BottomLeft",  "BottomRight", "Fill", "FillKeepAspect", "DistributeH", "DistributeHReverse", "DistributeV",
    "DistributeVReverse",
};
static const i32 kFirstDockValue = -1;
static const i32 kDockNameCount = static_cast<i32>(sizeof(kDockNames) / sizeof(kDockNames[0]));

namespace
{

AsciiString const* BuildNames()
{
    static AsciiString s_names[kDockNameCount];
    for (i32 i = 0; i < kDockNameCount; ++i)
        s_names[i] = AsciiString(kDockNames[i]);
    return s_names;
}

AsciiString const* Names()
{
    // Built on the first call and kept in static storage, so the references ToString returns stay
    // valid.
    static AsciiString const* s_names = BuildNames();
    return s_names;
}

} // namespace

AsciiString const& UIDock::ToString(i32 value)
{
    // -1 maps to index 0 and 14 to 15, the last entry; 15 gives 16 and falls back to "Invalid".
    i32 index = value - kFirstDockValue;
    if (index < 0 || index >= kDockNameCount)
        index = 0;
    return Names()[index];
}

i32 UIDock::Deserialize(AsciiString const& text)
{
    for (i32 i = 0; i < kDockNameCount; ++i)
    {
        if (Names()[i].Equals(text))
            return i + kFirstDockValue;
    }
    // Unknown text gives the same -1 as the name "Invalid".
    return UIDOCK_INVALID;
}

} // namespace QuoinUI
} // namespace Vantle
