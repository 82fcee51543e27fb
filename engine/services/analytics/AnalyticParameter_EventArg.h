#pragma once

#include "services/analytics/IAnalyticParameter.h"

namespace Vantle
{

/// A value of the reported event: attributes key and arg (the value's name).
class AnalyticParameter_EventArg : public IAnalyticParameter
{
public:
    AnalyticParameter_EventArg();

    void Init(const TiXmlElement* element) override;
    IAnalyticParameter* Copy() const override;
    /// Takes the other's argument name when it is an event argument of the same key.
    void Merge(const IAnalyticParameter* other) override;
    /// Key and argument name are both non-empty.
    bool IsValid() const override;
    /// The event's value of that name as text.
    AsciiString GetValue(const Event& event) const override;

private:
    AsciiString m_argument;
};

/// Makes "EventArg" parameters.
class AnalyticParameterCreator_EventArg : public IAnalyticParameterCreator
{
public:
    const char* GetName() const override { return "EventArg"; }
    IAnalyticParameter* Create() const override { return new AnalyticParameter_EventArg(); }
};

} // namespace Vantle
