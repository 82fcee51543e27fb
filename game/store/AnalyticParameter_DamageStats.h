#pragma once

#include "services/analytics/IAnalyticParameter.h"

/// Damage per second of each equipped weapon's guns from the game's statistics, as one JSON
/// object; "null" when the statistics know none. Attribute "key".
class AnalyticParameter_DamageStats : public Vantle::IAnalyticParameter
{
public:
    void Init(TiXmlElement const* element) override;
    Vantle::IAnalyticParameter* Copy() const override;
    bool IsValid() const override { return !m_key.IsEmpty(); }
    Vantle::AsciiString GetValue(Vantle::Event const& event) const override;
};

class AnalyticParameterCreator_DamageStats : public Vantle::IAnalyticParameterCreator
{
public:
    char const* GetName() const override { return "DamageStats"; }
    Vantle::IAnalyticParameter* Create() const override { return new AnalyticParameter_DamageStats(); }
};
