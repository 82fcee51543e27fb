/*
 * Carries a draw layer and hands the base a formatter, so the inherited ToString prints the layer
 * without an override.
 */
#include "uimath/UIMessageDataDraw.h"

#include <cstdio>

namespace Vantle
{

// The formatted inner part is cut to 62 characters.
static const unsigned int kDrawInnerTextSize = 63;

UIMessageDataDraw::UIMessageDataDraw(i32 layer) : UIMessageData(&UIMessageDataDraw_ToString), m_layer(layer)
{
}

AsciiString UIMessageDataDraw_ToString(UIMessageData const* payload)
{
    // The cast is unchecked, so the payload must really be a UIMessageDataDraw.
    UIMessageDataDraw const* draw = static_cast<UIMessageDataDraw const*>(payload);
    char inner[kDrawInnerTextSize];
    std::snprintf(inner, sizeof(inner), "layer = %d;", static_cast<int>(draw->GetLayer()));
    AsciiString text("UIMessageDataDraw {");
    text.Append(inner);
    text.Append(" }");
    return text;
}

} // namespace Vantle
