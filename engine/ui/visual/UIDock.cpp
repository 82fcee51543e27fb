/*
 * Converts dock values to names and back through one table, searched linearly by value or by exact
 * text. Input that matches no row becomes Invalid in either direction. The strings handed out are
 * built from the table on first use and then shared by later calls.
 */
#include "ui/visual/UIDock.h"

#include <cstring>

namespace Vantle
{
namespace QuoinUI
{
namespace UIDock
{

namespace
{

struct NamedDock
{
    char const* m_name;
    UIDock m_value;
};

// In value order from Invalid; Deserialize takes the first exact match.
const NamedDock kNames[] = {
    {"Invalid", Invalid},
    {"None", None},
    {"Top", Top},
    {"Left", Left},
    {"Right", Right},
    {"Bottom", Bottom},
    {"TopLeft", TopLeft},
    {"TopRight", TopRight},
    {"BottomLeft", BottomLeft},
    {"BottomRight", BottomRight},
    {"Fill", Fill},
    {"FillKeepAspect", FillKeepAspect},
    {"DistributeH", DistributeH},
    {"DistributeHReverse", DistributeHReverse},
    {"DistributeV", DistributeV},
    {"DistributeVReverse", DistributeVReverse},
};
const int kNameCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

// Built once, the first time a name is asked for, so callers get stable references.
AsciiString const* NameTexts()
{
    // The array is never deleted, so references returned by ToString stay usable until the process
    // ends.
    static AsciiString const* s_texts = [] {
        AsciiString* texts = new AsciiString[kNameCount];
        for (int i = 0; i < kNameCount; ++i)
            texts[i] = AsciiString(kNames[i].m_name);
        return texts;
    }();
    return s_texts;
}

} // namespace

AsciiString const& ToString(int value)
{
    AsciiString const* texts = NameTexts();
    for (int i = 0; i < kNameCount; ++i)
    {
        if (kNames[i].m_value == value)
            return texts[i];
    }
    // Row 0 must stay Invalid because it doubles as the fallback: ToString(99) ends here.
    return texts[0];
}

AsciiString Serialize(int value)
{
    return ToString(value);
}

UIDock Deserialize(AsciiString const& text)
{
    // strcmp must not be given a null pointer.
    char const* characters = text._GetPtr();
    if (characters == nullptr)
        return Invalid;
    for (int i = 0; i < kNameCount; ++i)
    {
        if (std::strcmp(kNames[i].m_name, characters) == 0)
            return kNames[i].m_value;
    }
    return Invalid;
}

} // namespace UIDock
} // namespace QuoinUI
} // namespace Vantle
