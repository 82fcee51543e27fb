#pragma once

/// A time factor that recovers from a start value to 1 along a power curve: the play
/// session's slow motion. The recovery runs on real frame time.
struct TimeModifier
{
    /// Advances the recovery and answers the new factor.
    float Update(float seconds);

    float m_factor = 1.0f;
    float m_start = 1.0f;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    /// 1 recovers linearly; 0 or less holds the start value to the end and then jumps to 1.
    float m_exponent = 1.0f;
};
