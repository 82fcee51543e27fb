/*
 * Runs a hold-to-charge command as a small state machine: idle, charging, firing, cooldown and
 * back to idle. SetPressed marks a held finger and Update consumes that mark, so the press must
 * come before the update and be repeated in each frame the finger stays. The state lengths come
 * from the timing block that SetFocusFunction picked; without one they read as 0. Pictures for the
 * reticle collect in a list until TakeReticleSteps empties it.
 */
#include "FocusInput.h"

FocusInput::FocusInput()
    : m_pressed(false), m_pressedLastFrame(false), m_state(FOCUSFIRESTATE_IDLE), m_previousState(FOCUSFIRESTATE_IDLE),
      m_stateTime(0.0f), m_reticleShown(false), m_focusFunction(FOCUSFUNCTION_NONE), m_timing(nullptr)
{
}

void FocusInput::SetFocusFunction(FocusFunction function)
{
    m_focusFunction = function;
    SegmentPowerupProperties const* props = SegmentPowerupProperties::GetInstance();
    switch (function)
    {
    case FOCUSFUNCTION_NONE:
        m_timing = nullptr;
        break;
    case FOCUSFUNCTION_FIRE:
        m_timing = props != nullptr ? &props->m_focusFire : nullptr;
        break;
    case FOCUSFUNCTION_MOVE:
        m_timing = props != nullptr ? &props->m_focusMove : nullptr;
        break;
    default:
        break;
    }
}

void FocusInput::SetReticleShown(bool shown)
{
    m_reticleShown = shown;
    // Pictures posted under the old setting are dropped, even when the same value is set again.
    m_reticleSteps.clear();
}

std::vector<FocusReticleStep> FocusInput::TakeReticleSteps()
{
    std::vector<FocusReticleStep> steps;
    steps.swap(m_reticleSteps);
    return steps;
}

void FocusInput::PostReticleStep(_Vector2<float> const& point, bool pressed, bool newPress)
{
    if (!m_reticleShown)
    {
        return;
    }
    FocusReticleStep step;
    step.m_point = point;
    step.m_state = m_state;
    step.m_stateTime = m_stateTime;
    step.m_pressed = pressed;
    step.m_newPress = newPress;
    m_reticleSteps.push_back(step);
}

void FocusInput::SetPressed(_Vector2<float> const& point)
{
    m_targetPoint = point;
    // Posted before Update runs, so the picture shows the state as the last update left it; a
    // press is new when that update saw no finger.
    PostReticleStep(point, true, !m_pressedLastFrame);
    m_pressed = true;
}

float FocusInput::GetChargeTimeTotal() const
{
    return m_timing != nullptr ? m_timing->m_focusChargeTime : 0.0f;
}

float FocusInput::GetFireTimeTotal() const
{
    return m_timing != nullptr ? m_timing->m_focusFireTime : 0.0f;
}

float FocusInput::GetCooldownTimeTotal() const
{
    return m_timing != nullptr ? m_timing->m_focusCooldownTime : 0.0f;
}

void FocusInput::AdvanceWhenDone(float total, FocusFireState next)
{
    // Time beyond the total is dropped: with a total of 1.0 and 1.05 reached, the next state still
    // starts at 0. A total of 0 ends at the first update spent in the state.
    if (m_stateTime >= total)
    {
        m_state = next;
        m_stateTime = 0.0f;
    }
}

void FocusInput::Update(float dt)
{
    m_previousState = m_state;
    m_stateTime += dt;
    switch (m_state)
    {
    case FOCUSFIRESTATE_IDLE:
        if (m_pressed)
        {
            m_state = FOCUSFIRESTATE_CHARGING;
            // Time keeps adding up in idle, and a lost charge leaves its time standing, so the
            // charge has to restart it here.
            m_stateTime = 0.0f;
        }
        break;
    case FOCUSFIRESTATE_CHARGING:
        if (m_pressed)
        {
            AdvanceWhenDone(GetChargeTimeTotal(), FOCUSFIRESTATE_FIRING);
        }
        else
        {
            // The finger left before the charge was full: the charge is lost.
            m_state = FOCUSFIRESTATE_IDLE;
        }
        break;
    case FOCUSFIRESTATE_FIRING:
        if (!m_pressed)
        {
            // Firing goes on without the finger. SetPressed posts no picture then, so one is
            // posted here at the last target point.
            PostReticleStep(m_targetPoint, false, false);
        }
        AdvanceWhenDone(GetFireTimeTotal(), FOCUSFIRESTATE_COOLDOWN);
        break;
    case FOCUSFIRESTATE_COOLDOWN:
        AdvanceWhenDone(GetCooldownTimeTotal(), FOCUSFIRESTATE_IDLE);
        break;
    }
    m_pressedLastFrame = m_pressed;
    // A press counts for one update only; a frame without SetPressed reads as a released finger.
    m_pressed = false;
}

bool FocusInput::IsFocusFiring(_Vector2<float>& point, float& fraction) const
{
    if (m_focusFunction == FOCUSFUNCTION_NONE)
    {
        return false;
    }
    float const total = GetFireTimeTotal();
    // A fire time of 0 is over at once.
    fraction = total > 0.0f ? m_stateTime / total : 1.0f;
    // Both outputs are written in every state once a function is set, so they describe a shot only
    // when the result is true.
    point = m_reticleShown ? m_reticlePoint : m_targetPoint;
    return m_state == FOCUSFIRESTATE_FIRING;
}

bool FocusInput::IsCharging(float& fraction) const
{
    float const total = GetChargeTimeTotal();
    fraction = total > 0.0f ? m_stateTime / total : 1.0f;
    return m_state == FOCUSFIRESTATE_CHARGING;
}

void FocusInput::SkipCurrentState()
{
    // Filling the time lets AdvanceWhenDone pass at the next update, but a charge still falls back
    // to idle if no finger is down by then.
    switch (m_state)
    {
    case FOCUSFIRESTATE_CHARGING:
        m_stateTime = GetChargeTimeTotal();
        break;
    case FOCUSFIRESTATE_FIRING:
        m_stateTime = GetFireTimeTotal();
        break;
    case FOCUSFIRESTATE_COOLDOWN:
        m_stateTime = GetCooldownTimeTotal();
        break;
    case FOCUSFIRESTATE_IDLE:
        break;
    }
}
