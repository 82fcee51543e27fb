#pragma once

#include "core/math/Vector3.h"
#include "gamecore/GameCoreEntityWeakPtr.h"

namespace Vantle
{
class ComponentVisual;
} // namespace Vantle

/// One reward flying on the main menu: its component moves from where it stands towards a target
/// component, slowly at first and then fast, shrinking on the way. The target's place is taken
/// again every update, so a target that moves is still reached.
class RewardTraveller
{
public:
    /// The smallest the traveller shrinks to.
    static const float kMinimumScale;

    /// Starts from the component's "position"; a duration of 0 or less ends at the first update.
    RewardTraveller(Vantle::ComponentVisual* component, Vantle::ComponentVisual* target, float duration);

    /// Moves the component on by the seconds; false once the flight has ended, when the target
    /// cannot be brought into the component's space, or when either component is gone.
    bool Update(float seconds);

    float GetElapsed() const { return m_elapsed; }
    bool IsTargetResolved() const { return m_targetResolved; }
    _Vector3<float> const& GetDistance() const { return m_distance; }

private:
    /// The target's place, as the distance from the start, in the component's space; false when
    /// the component's transform has no inverse.
    bool ResolveTarget();

    /// Weak: the components belong to their screens, which may go while a reward flies.
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::ComponentVisual> m_component;
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::ComponentVisual> m_target;
    float m_duration;
    float m_elapsed;
    bool m_targetResolved;
    _Vector3<float> m_start;
    _Vector3<float> m_distance;
};
