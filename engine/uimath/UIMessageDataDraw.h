#pragma once

#include "core/base/Types.h"
#include "uimath/UIMessageData.h"

namespace Vantle
{

// The payload of a "Draw" message: the draw layer about to be drawn.
class UIMessageDataDraw : public UIMessageData
{
public:
    explicit UIMessageDataDraw(i32 layer);

    i32 GetLayer() const { return m_layer; }

private:
    i32 m_layer;
};

/// "UIMessageDataDraw {layer = N; }".
AsciiString UIMessageDataDraw_ToString(UIMessageData const* payload);

} // namespace Vantle
