/*
 * Makes analytics parameters by kind name, using a map from name to creator held by one shared
 * factory. The first GetInstance call builds the factory and registers the built-in kinds, so a
 * later Register under one of their names replaces the built-in creator.
 */
#include "services/analytics/AnalyticParameterFactory.h"

#include "services/analytics/AnalyticParameter_Basic.h"
#include "services/analytics/AnalyticParameter_EventArg.h"
#include "services/analytics/AnalyticParameter_Json.h"
#include "services/analytics/AnalyticParameter_RegisteredVar.h"

namespace Vantle
{

AnalyticParameterFactory::AnalyticParameterFactory() : m_creators()
{
    // The map holds bare pointers, so the creators are statics: they finish construction before
    // the factory does and are therefore destroyed after it.
    static const AnalyticParameterCreator_Basic s_basic;
    static const AnalyticParameterCreator_EventArg s_eventArg;
    static const AnalyticParameterCreator_Json s_json;
    static const AnalyticParameterCreator_RegisteredVar s_registeredVar;
    Register(&s_basic);
    Register(&s_eventArg);
    Register(&s_json);
    Register(&s_registeredVar);
}

AnalyticParameterFactory* AnalyticParameterFactory::GetInstance()
{
    static AnalyticParameterFactory s_instance;
    return &s_instance;
}

void AnalyticParameterFactory::Register(const IAnalyticParameterCreator* creator)
{
    // A creator whose name is null is ignored as well, since there is no key to file it under.
    if (creator == nullptr || creator->GetName() == nullptr)
    {
        return;
    }
    m_creators[AsciiString(creator->GetName())] = creator;
}

IAnalyticParameter* AnalyticParameterFactory::Create(const AsciiString& kindName) const
{
    // Using find and not operator[] keeps an unknown name from adding a null entry, and it works
    // on the const map.
    const std::map<AsciiString, const IAnalyticParameterCreator*>::const_iterator found = m_creators.find(kindName);
    return found != m_creators.end() ? found->second->Create() : nullptr;
}

} // namespace Vantle
