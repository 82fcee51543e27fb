#pragma once

#include "services/analytics/AnalyticParameterList.h"
#include "services/analytics/IAnalyticParameter.h"

namespace Vantle
{

/// A JSON object made of child parameters: attribute key and child elements "param", each
/// with the kind name in "type" and that kind's settings.
class AnalyticParameter_Json : public IAnalyticParameter
{
public:
    AnalyticParameter_Json();

    /// Children whose type no creator has are left out.
    void Init(const TiXmlElement* element) override;
    IAnalyticParameter* Copy() const override;
    /// Merges the other's children into these when it is a JSON parameter of the same key.
    void Merge(const IAnalyticParameter* other) override;
    /// The key is non-empty and every child is valid.
    bool IsValid() const override;
    /// Compact JSON text of an object with one text member per valid child whose value is not
    /// empty.
    AsciiString GetValue(const Event& event) const override;

    const AnalyticParameterList& GetChildren() const { return m_children; }

private:
    AnalyticParameterList m_children;
};

/// Makes "Json" parameters.
class AnalyticParameterCreator_Json : public IAnalyticParameterCreator
{
public:
    const char* GetName() const override { return "Json"; }
    IAnalyticParameter* Create() const override { return new AnalyticParameter_Json(); }
};

} // namespace Vantle
