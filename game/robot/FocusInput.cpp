#include "FocusInput.h"

FocusInput::FocusInput()
    : m_pressed(false), m_pressedLastFrame(false), m_state(FOCUSFIRESTATE_IDLE), m_previousState(FOCUSFIRESTATE_IDLE),
      m_stateTime(0.0f), m_reticle(nullptr), m_focusFunction(FOCUSFUNCTION_NONE), m_timing(nullptr)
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

void FocusInput::SetHudElement(IFocusFireReticle* reticle)
{
    m_reticle = reticle;
    if (m_reticle == nullptr)
    {
        return;
    }
    if (m_focusFunction == FOCUSFUNCTION_MOVE)
    {
        m_reticle->SetHudComponent(Vantle::AsciiString("focusMove"), false);
    }
    else if (m_focusFunction == FOCUSFUNCTION_FIRE)
    {
        m_reticle->SetHudComponent(Vantle::AsciiString("focusFire"), true);
    }
}

void FocusInput::SetPressed(_Vector2<float> const& point)
{
    m_targetPoint = point;
    if (m_reticle != nullptr)
    {
        m_reticle->UpdatePosition(point, m_state, m_stateTime, true, !m_pressedLastFrame);
    }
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
        if (!m_pressed && m_reticle != nullptr)
        {
            m_reticle->UpdatePosition(m_targetPoint, FOCUSFIRESTATE_FIRING, m_stateTime, false, false);
        }
        AdvanceWhenDone(GetFireTimeTotal(), FOCUSFIRESTATE_COOLDOWN);
        break;
    case FOCUSFIRESTATE_COOLDOWN:
        AdvanceWhenDone(GetCooldownTimeTotal(), FOCUSFIRESTATE_IDLE);
        break;
    }
    m_pressedLastFrame = m_pressed;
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
    point = m_reticle != nullptr ? m_reticle->GetPosition() : m_targetPoint;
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
