/*
 * Declares an analytics parameter that pairs a key with one device state, and the creator that
 * supplies blank ones under the name "DeviceState". Validity depends on the key alone, so a keyed
 * parameter whose state is still DEVICESTATE_NONE counts as valid.
 */
#pragma once

#include "services/analytics/IAnalyticParameter.h"

enum DeviceStateKind
{
    DEVICESTATE_NONE = -1,
    DEVICESTATE_HEADPHONE_STATE = 0,
    DEVICESTATE_DEVICE_SOUND_STATE = 1,
    // Equals the number of real states only while they run from 0 without gaps.
    DEVICESTATE_COUNT = 2,
};

/// The device's headphones or sound, as a word: attributes "key" and "value" (the state's name).
class AnalyticParameter_DeviceState : public Vantle::IAnalyticParameter
{
public:
    AnalyticParameter_DeviceState() : m_state(DEVICESTATE_NONE) {}

    void Init(TiXmlElement const* element) override;
    Vantle::IAnalyticParameter* Copy() const override;
    void Merge(Vantle::IAnalyticParameter const* other) override;
    bool IsValid() const override { return !m_key.IsEmpty(); }
    Vantle::AsciiString GetValue(Vantle::Event const& event) const override;

private:
    DeviceStateKind m_state;
};

class AnalyticParameterCreator_DeviceState : public Vantle::IAnalyticParameterCreator
{
public:
    char const* GetName() const override { return "DeviceState"; }
    Vantle::IAnalyticParameter* Create() const override { return new AnalyticParameter_DeviceState(); }
};
