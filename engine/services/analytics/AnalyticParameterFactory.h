#pragma once

#include "core/text/AsciiString.h"

#include <map>

namespace Vantle
{

class IAnalyticParameter;
class IAnalyticParameterCreator;

/// The parameter kinds by name. The four built-in kinds are registered first; game code adds
/// its own. Main thread only.
class AnalyticParameterFactory
{
public:
    static AnalyticParameterFactory* GetInstance();

    /// Files the creator (not owned; it outlives the factory) under its name, replacing any
    /// creator of that name. Null is ignored.
    void Register(const IAnalyticParameterCreator* creator);
    /// A new parameter of that kind, owned by the caller; null for an unknown kind.
    IAnalyticParameter* Create(const AsciiString& kindName) const;

private:
    AnalyticParameterFactory();
    AnalyticParameterFactory(const AnalyticParameterFactory&) = delete;
    AnalyticParameterFactory& operator=(const AnalyticParameterFactory&) = delete;

    std::map<AsciiString, const IAnalyticParameterCreator*> m_creators;
};

} // namespace Vantle
