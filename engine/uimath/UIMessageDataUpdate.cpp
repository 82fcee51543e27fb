/*
 * Carries a frame time and hands the base a formatter, so the inherited ToString prints it without
 * an override.
 */
#include "uimath/UIMessageDataUpdate.h"

#include <cstdio>

namespace Vantle
{

// The formatted inner part is cut to 62 characters.
static const unsigned int kUpdateInnerTextSize = 63;

UIMessageDataUpdate::UIMessageDataUpdate(float dt) : UIMessageData(&UIMessageDataUpdate_ToString), m_dt(dt)
{
}

AsciiString UIMessageDataUpdate_ToString(UIMessageData const* payload)
{
    // Unchecked cast: the payload must be a UIMessageDataUpdate. A frame time of 0.5 gives the
    // inner text "dt = 0.500000;".
    UIMessageDataUpdate const* update = static_cast<UIMessageDataUpdate const*>(payload);
    char inner[kUpdateInnerTextSize];
    std::snprintf(inner, sizeof(inner), "dt = %f;", static_cast<double>(update->GetDt()));
    AsciiString text("UIMessageDataUpdate {");
    text.Append(inner);
    text.Append(" }");
    return text;
}

} // namespace Vantle
