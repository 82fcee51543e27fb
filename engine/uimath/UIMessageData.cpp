/*
 * Turns a payload into text through the formatter given at construction, or else from its address.
 */
#include "uimath/UIMessageData.h"

#include <cstdio>

namespace Vantle
{

// Room for 62 characters and the terminator.
static const unsigned int kPayloadTextSize = 63;

UIMessageData::UIMessageData(Formatter formatter) : m_formatter(formatter)
{
}

UIMessageData::~UIMessageData() = default;

AsciiString UIMessageData::ToString() const
{
    if (m_formatter != nullptr)
    {
        // The formatter receives the base pointer and must cast it itself.
        return m_formatter(this);
    }
    char text[kPayloadTextSize];
    std::snprintf(text, sizeof(text), "UIMessageData(%p)", static_cast<void const*>(this));
    return AsciiString(text);
}

} // namespace Vantle
