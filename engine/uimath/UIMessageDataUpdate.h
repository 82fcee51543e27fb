#pragma once

#include "uimath/UIMessageData.h"

namespace Vantle
{

// The payload of an "Update" message: the frame time of the scene update.
class UIMessageDataUpdate : public UIMessageData
{
public:
    explicit UIMessageDataUpdate(float dt);

    /// The frame time in seconds.
    float GetDt() const { return m_dt; }

private:
    float m_dt;
};

/// "UIMessageDataUpdate {dt = D; }" with six decimals.
AsciiString UIMessageDataUpdate_ToString(UIMessageData const* payload);

} // namespace Vantle
