#pragma once

#include "services/analytics/IAnalyticParameter.h"

namespace Vantle
{

/// A fixed text: attributes key and value.
class AnalyticParameter_Basic : public IAnalyticParameter
{
public:
    AnalyticParameter_Basic();

    void Init(const TiXmlElement* element) override;
    IAnalyticParameter* Copy() const override;
    /// Takes the other's value when it is a fixed text of the same key.
    void Merge(const IAnalyticParameter* other) override;
    /// Key and value are both non-empty.
    bool IsValid() const override;
    /// The value, whatever the event.
    AsciiString GetValue(const Event& event) const override;

private:
    AsciiString m_value;
};

/// Makes "Basic" parameters.
class AnalyticParameterCreator_Basic : public IAnalyticParameterCreator
{
public:
    const char* GetName() const override { return "Basic"; }
    IAnalyticParameter* Create() const override { return new AnalyticParameter_Basic(); }
};

} // namespace Vantle
