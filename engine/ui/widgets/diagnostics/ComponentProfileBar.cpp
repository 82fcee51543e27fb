/*
 * Turns a fraction into the geometry of a vertical bar and keeps a peak that sinks back towards
 * it. OnFinishedLoading looks the parts up and keeps raw pointers to them; Update then reads the
 * value, moves the peak through NextPeak and writes sizes and positions to the parts as named
 * properties. The peak is stored in its own property, which is the only memory carried from one
 * update to the next.
 */
#include "ui/widgets/diagnostics/ComponentProfileBar.h"

#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/quad/ComponentQuad.h"

#include <algorithm>

namespace Vantle
{

namespace
{
namespace ProfileBarLocal
{
const u32 kProfileBarCategoryBits = 1;
/// The peak falls by this share of the bar per second.
const float kPeakFallPerSecond = 1.0f / 3.0f;
/// The frame's border on each side.
const float kBorder = 1.0f;

// A part that is missing and a part of the wrong type both give null, so callers need only one
// check. A null start is accepted too, which lets one lookup feed the next without a test between
// them.
template <typename T>
T* FindPart(Component* from, char const* path)
{
    if (from == nullptr)
        return nullptr;
    Component* found = from->GetComponent(AsciiString(path));
    // The type test has to come before the static_cast, which checks nothing itself.
    return found != nullptr && found->IsInstanceOf(T::GetTypeInfoStatic()) ? static_cast<T*>(found) : nullptr;
}
} // namespace ProfileBarLocal
} // namespace

UIComponentTypeInfo& ComponentProfileBar::GetTypeInfoStatic()
{
    // Being local to the function, the object is built on the first call, so the registration
    // below and the constructor get the same one whatever the order of static initialisation.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentProfileBar"), QuoinUI::GenerateCustomTypeId(),
                                          ProfileBarLocal::kProfileBarCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_profileBarTypeRegistration = ComponentProfileBar::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentProfileBar::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentProfileBar>(ComponentProfileBar::GetTypeInfoStatic());
}

ComponentProfileBar::ComponentProfileBar()
    : m_frame(nullptr), m_foreground(nullptr), m_slidingIndicator(nullptr), m_maxIndicator(nullptr)
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_value, "percentageValue", 0.0f);
    RegisterProperty(m_peak, "percentageValuePeak", 0.0f);
}

void ComponentProfileBar::OnFinishedLoading()
{
    using ProfileBarLocal::FindPart;
    ComponentVisual::OnFinishedLoading();
    m_frame = FindPart<ComponentVisual>(this, "@perfBar");
    m_foreground = FindPart<ComponentQuad>(m_frame, "@perfBarFg");
    m_slidingIndicator = m_foreground != nullptr ? FindPart<ComponentQuad>(m_frame, "@slidingIndicator") : nullptr;
    m_maxIndicator = m_slidingIndicator != nullptr ? FindPart<ComponentQuad>(m_frame, "@maxIndicator") : nullptr;
}

float ComponentProfileBar::NextPeak(float value, float peak, float seconds)
{
    if (value > peak)
        return value;
    // With value 0.2, peak 0.8 and 0.3 seconds, the gap of 0.6 shrinks by 0.1 and the peak becomes
    // 0.7. After 3 seconds the gap would be negative, so max holds it at 0 and the peak rests on
    // the value.
    return value + std::max(peak - value - seconds * ProfileBarLocal::kPeakFallPerSecond, 0.0f);
}

void ComponentProfileBar::Update(float seconds)
{
    using ProfileBarLocal::kBorder;
    ComponentVisual::Update(seconds);
    // Only the local copy is limited; the property keeps what was written to it.
    const float value = std::clamp(m_value.first->GetCachedValue(), 0.0f, 1.0f);
    const float peak = NextPeak(value, m_peak.first->GetCachedValue(), seconds);
    m_peak.first->SetValue(peak);
    // Without a frame there is nothing to measure the parts against; each part found is sized.
    if (m_frame == nullptr)
        return;
    const float frameWidth = GetNamedProperty<float>(m_frame, "width");
    const float inner = GetNamedProperty<float>(m_frame, "height") - 2.0f * kBorder;
    if (m_foreground != nullptr)
    {
        _Vector3<float> const origin = GetNamedProperty<_Vector3<float>>(m_foreground, "origin");
        _Vector3<float> const position = GetNamedProperty<_Vector3<float>>(m_foreground, "position");
        SetNamedProperty(m_foreground, "height", inner * value);
        SetNamedProperty(m_foreground, "width", frameWidth - 2.0f * kBorder);
        // The origin moves to the quad's lower edge, so the bar grows upwards from a fixed point.
        // With inner 100 and value 0.25 the height and origin.y are 25 and position.y is 100,
        // which puts the top edge at 75.
        SetNamedProperty(m_foreground, "origin", _Vector3<float>(origin.x, inner * value, origin.z));
        SetNamedProperty(m_foreground, "position", _Vector3<float>(kBorder, inner, position.z));
    }
    if (m_slidingIndicator != nullptr)
    {
        _Vector3<float> const position = GetNamedProperty<_Vector3<float>>(m_slidingIndicator, "position");
        // Peak 0 gives y = inner and peak 1 gives y = 2, twice the border; with inner 100, a peak
        // of 0.5 gives 51.
        SetNamedProperty(m_slidingIndicator, "position",
                         _Vector3<float>(kBorder, inner + (2.0f * kBorder - inner) * peak, position.z));
        SetNamedProperty(m_slidingIndicator, "width", frameWidth - 2.0f * kBorder);
    }
    if (m_maxIndicator != nullptr)
        SetNamedProperty(m_maxIndicator, "width", frameWidth);
}

} // namespace Vantle
