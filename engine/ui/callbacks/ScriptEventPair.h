#pragma once

#include "uimath/UIAnimationTime.h"

namespace Vantle
{

class Component;
class UIAnimation;

namespace QuoinUI
{
class CRUDScript;
} // namespace QuoinUI

/// One queued keyframe event: the script an animation passed, to run for its component at the end
/// of the scene update. None of the pointers is owned.
class ScriptEventPair
{
public:
    ScriptEventPair() : m_component(nullptr), m_animation(nullptr), m_script(nullptr) {}
    ScriptEventPair(Component* component, UIAnimation* animation, UIAnimationTime const& time, QuoinUI::CRUDScript* script)
        : m_component(component), m_animation(animation), m_time(time), m_script(script)
    {
    }

    /// Runs the script for the component when both are set; false otherwise.
    bool Call();
    /// Forgets the component and the script (after the call, or when the component goes away).
    void Clear()
    {
        m_component = nullptr;
        m_script = nullptr;
    }

    Component* m_component;
    UIAnimation* m_animation;
    UIAnimationTime m_time;
    QuoinUI::CRUDScript* m_script;
};

} // namespace Vantle
