#pragma once

#include "ui/animation/UIGenericKeyFrame.h"
#include "ui/callbacks/CRUDScript.h"

namespace Vantle
{

/// An event keyframe: the commands to run when the animation's time passes it.
class UIKeyframeEvent : public UIGenericKeyFrame
{
public:
    UIKeyframeEvent() {}
    explicit UIKeyframeEvent(u32 millis) : UIGenericKeyFrame(millis) {}

    QuoinUI::CRUDScript m_script;
};

} // namespace Vantle
