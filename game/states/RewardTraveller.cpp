/*
 * Steps a component along an eased path to a target, writing its "position" and "scale"
 * properties. The start is read once, at construction. Each Update that may still act measures the
 * distance to the target again, adds the time, then sets the start plus the covered share of that
 * distance. The caller keeps calling Update until it returns false.
 */
#include "game/states/RewardTraveller.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/visual/ComponentVisual.h"
#include "uimath/UIComponentTransform.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace RewardTravellerLocal
{
const char* const kPositionProperty = "position";
const char* const kScaleProperty = "scale";
/// The flight eases in: the share of the way covered grows with this power of the time's share.
const float kEasePower = 5.0f;

// Null when the property is missing or holds another type, so callers test one pointer for both.
// The component itself must not be null.
Vantle::UIPropertyMapEntry<_Vector3<float>>* Vector3Entry(Vantle::ComponentVisual* component, char const* name)
{
    Vantle::UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(Vantle::AsciiString(name));
    return dynamic_cast<Vantle::UIPropertyMapEntry<_Vector3<float>>*>(entry);
}
} // namespace RewardTravellerLocal
} // namespace

// Takes over once seven eighths of the way is covered, as 1 - 0.875 = 0.125.
const float RewardTraveller::kMinimumScale = 0.125f;

RewardTraveller::RewardTraveller(Vantle::ComponentVisual* component, Vantle::ComponentVisual* target, float duration)
    : m_component(component), m_target(target), m_duration(duration), m_elapsed(0.0f), m_targetResolved(false),
      m_start(), m_distance()
{
    if (component == nullptr)
    {
        return;
    }
    if (Vantle::UIPropertyMapEntry<_Vector3<float>>* position =
            RewardTravellerLocal::Vector3Entry(component, RewardTravellerLocal::kPositionProperty))
    {
        m_start = position->GetCachedValue();
    }
}

bool RewardTraveller::ResolveTarget()
{
    // Both pointers are used untested: Update has just checked them and must stay the only route
    // here.
    Vantle::ComponentVisual* component = m_component.Get();
    Vantle::ComponentVisual* target = m_target.Get();
    Vantle::UIComponentTransform inverse;
    if (!Vantle::UIComponentTransform::TryGetInverse(component->GetAbsoluteTransform(), inverse))
    {
        return false;
    }
    // The transform divides by its perspective term, a zero one counting as 1.
    _Vector3<float> const point = Vantle::UIComponentTransform::Transform(inverse, target->GetAbsolutePosition());
    m_distance = point - m_start;
    m_targetResolved = true;
    return true;
}

bool RewardTraveller::Update(float seconds)
{
    using namespace RewardTravellerLocal;
    Vantle::ComponentVisual* component = m_component.Get();
    if (component == nullptr || m_target.Get() == nullptr)
    {
        return false;
    }
    Vantle::UIPropertyMapEntry<_Vector3<float>>* scale = Vector3Entry(component, kScaleProperty);
    // A traveller shrunk to nothing stays on its course.
    if (scale != nullptr && scale->GetCachedValue().x != 0.0f && !ResolveTarget())
    {
        return false;
    }
    // Tested before the time is added, so the step that passes the end still draws the final place
    // and returns true; the next one returns false. It also keeps a zero duration from reaching
    // the division below.
    if (m_elapsed >= m_duration)
    {
        return false;
    }
    m_elapsed += seconds;
    // At half the time the share is 0.5 to the fifth, about 0.031, so the scale is still about
    // 0.969. The cap at 1 stops a long last step from overshooting the target.
    float const along = std::min(std::pow(m_elapsed / m_duration, kEasePower), 1.0f);
    if (Vantle::UIPropertyMapEntry<_Vector3<float>>* position = Vector3Entry(component, kPositionProperty))
    {
        position->SetValue(m_start + m_distance * along);
    }
    if (scale != nullptr)
    {
        float const size = std::max(1.0f - along, kMinimumScale);
        scale->SetValue(_Vector3<float>(size, size, size));
    }
    return true;
}
