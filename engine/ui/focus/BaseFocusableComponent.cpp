/*
 * Tracks whether a component has focus and how long ago that last changed. SetFocus restarts the
 * clock, Update advances it, and GetFocusProgress turns it into a fraction for gaining and losing
 * alike. Gaining focus is also reported to the manager, if there is one.
 */
#include "ui/focus/BaseFocusableComponent.h"

namespace Vantle
{

static const float kFocusScale = 1.1f;
static const float kFocusDurationSeconds = 0.1f;

DpadFocusManager::BaseFocusableComponent::BaseFocusableComponent(DpadFocusManager* manager)
    : m_bounds(), m_hasFocus(false), m_losingFocus(false), m_focusTime(0.0f), m_focusScale(kFocusScale),
      m_focusDuration(kFocusDurationSeconds), m_priority(0.0f), m_requestsFocus(false), m_manager(manager)
{
}

DpadFocusManager::BaseFocusableComponent::~BaseFocusableComponent()
{
    if (!m_hasFocus)
        return;
    m_hasFocus = false;
    m_losingFocus = true;
    m_focusTime = 0.0f;
}

void DpadFocusManager::BaseFocusableComponent::Update(float seconds)
{
    m_focusTime += seconds;
}

void DpadFocusManager::BaseFocusableComponent::SetFocus(bool focus)
{
    // Repeating the current state must not restart the clock.
    if (focus == m_hasFocus)
        return;
    m_hasFocus = focus;
    m_focusTime = 0.0f;
    if (!focus)
    {
        // Stays set until focus is gained again, even after the progress reaches 1.
        m_losingFocus = true;
        return;
    }
    m_losingFocus = false;
    // The flag is already set here, so a nested SetFocus(true) returns at once.
    if (m_manager != nullptr)
        m_manager->SetFocusedComponent(FocusablePtr(this));
}

AsciiString const& DpadFocusManager::BaseFocusableComponent::GetType() const
{
    static const AsciiString s_type("none");
    return s_type;
}

void DpadFocusManager::BaseFocusableComponent::HandleNavigationInput(bool&, bool&, bool&, bool&, bool&, bool&)
{
}

AsciiString DpadFocusManager::BaseFocusableComponent::ToString() const
{
    AsciiString text("FocusableComponent(");
    text.Append(GetType());
    text.Append(')');
    return text;
}

float DpadFocusManager::BaseFocusableComponent::GetFocusProgress() const
{
    // With a duration of 0.1, 0.05 seconds gives 0.5; a duration of zero or less counts as
    // finished and avoids the division.
    float const t = m_focusDuration > 0.0f ? m_focusTime / m_focusDuration : 1.0f;
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

bool DpadFocusManager::BaseFocusableComponent::IsQuoinUI() const
{
    return GetType().Equals(AsciiString("quoinui"));
}

} // namespace Vantle
