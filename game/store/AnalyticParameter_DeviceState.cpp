/*
 * Reports the headphone or the sound state of the device as a short text. Init picks which of the
 * two from the "value" attribute, while GetValue queries the device at the time of the call, so
 * the text follows the current state.
 */
#include "AnalyticParameter_DeviceState.h"

#include "GameAnalytics.h"

#include "core/device/DeviceProperties.h"
#include "services/analytics/AnalyticParameterFactory.h"

#include <tinyxml.h>

namespace
{
namespace AnalyticParameter_DeviceStateLocal
{
// Keep this in the order of DeviceStateKind, since Init casts the result of FindName straight to
// that enum.
char const* const kNames[DEVICESTATE_COUNT] = {"HEADPHONE_STATE", "DEVICE_SOUND_STATE"};

AnalyticParameterCreator_DeviceState const s_creator;

struct Registration
{
    Registration() { Vantle::AnalyticParameterFactory::GetInstance()->Register(&s_creator); }
};
Registration const s_registration;
} // namespace AnalyticParameter_DeviceStateLocal
} // namespace

void AnalyticParameter_DeviceState::Init(TiXmlElement const* element)
{
    if (element == nullptr)
    {
        return;
    }
    m_key = Vantle::AsciiString(element->Attribute("key"));
    m_state = static_cast<DeviceStateKind>(GameAnalytics::FindName(
        element->Attribute("value"), AnalyticParameter_DeviceStateLocal::kNames, DEVICESTATE_COUNT));
}

Vantle::IAnalyticParameter* AnalyticParameter_DeviceState::Copy() const
{
    AnalyticParameter_DeviceState* copy = new AnalyticParameter_DeviceState();
    copy->m_key = m_key;
    copy->m_state = m_state;
    return copy;
}

void AnalyticParameter_DeviceState::Merge(Vantle::IAnalyticParameter const* other)
{
    // The cast gives null for a null pointer or another parameter class, so only a parameter of
    // this class with an equal key replaces the state.
    AnalyticParameter_DeviceState const* same = dynamic_cast<AnalyticParameter_DeviceState const*>(other);
    if (same != nullptr && same->m_key.Equals(m_key))
    {
        m_state = same->m_state;
    }
}

Vantle::AsciiString AnalyticParameter_DeviceState::GetValue(Vantle::Event const&) const
{
    Vantle::DeviceProperties const* device = Vantle::DeviceProperties::m_instance;
    switch (m_state)
    {
    case DEVICESTATE_HEADPHONE_STATE:
        return Vantle::AsciiString(device != nullptr && device->AreHeadphonesConnected() ? "headphones_on" : "headphones_off");
    case DEVICESTATE_DEVICE_SOUND_STATE:
        // A missing device instance reads as off, as does a volume of exactly 0; a volume of 0.1
        // gives "sound_on".
        return Vantle::AsciiString(device != nullptr && device->GetCurrentOutputVolume() > 0.0f ? "sound_on" : "sound_off");
    default:
        return Vantle::AsciiString();
    }
}
