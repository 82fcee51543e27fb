#pragma once

#include "services/analytics/IAnalyticParameter.h"

/// The robot's weapons from the head: for each weapon segment the analytic tag of its colour's
/// weapon and its level from 1; attribute "key".
class AnalyticParameter_WeaponArray : public Vantle::IAnalyticParameter
{
public:
    void Init(TiXmlElement const* element) override;
    Vantle::IAnalyticParameter* Copy() const override;
    /// A key, and a robot in play or saved segments.
    bool IsValid() const override;
    Vantle::AsciiString GetValue(Vantle::Event const& event) const override;
};

class AnalyticParameterCreator_WeaponArray : public Vantle::IAnalyticParameterCreator
{
public:
    char const* GetName() const override { return "WeaponArray"; }
    Vantle::IAnalyticParameter* Create() const override { return new AnalyticParameter_WeaponArray(); }
};
