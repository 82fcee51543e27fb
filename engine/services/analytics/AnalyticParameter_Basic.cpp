/*
 * Holds a fixed key and value read from XML and hands the value back unchanged for each event.
 */
#include "services/analytics/AnalyticParameter_Basic.h"

#include <tinyxml.h>

namespace Vantle
{

AnalyticParameter_Basic::AnalyticParameter_Basic() : m_value() {}

void AnalyticParameter_Basic::Init(const TiXmlElement* element)
{
    if (element == nullptr)
    {
        return;
    }
    m_key = AsciiString(element->Attribute("key"));
    m_value = AsciiString(element->Attribute("value"));
}

IAnalyticParameter* AnalyticParameter_Basic::Copy() const
{
    AnalyticParameter_Basic* copy = new AnalyticParameter_Basic();
    copy->m_key = m_key;
    copy->m_value = m_value;
    return copy;
}

void AnalyticParameter_Basic::Merge(const IAnalyticParameter* other)
{
    // The cast gives null for another kind of parameter as well as for null, so a key shared with
    // an EventArg parameter changes nothing here.
    const AnalyticParameter_Basic* basic = dynamic_cast<const AnalyticParameter_Basic*>(other);
    if (basic != nullptr && basic->m_key.Equals(m_key))
    {
        m_value = basic->m_value;
    }
}

bool AnalyticParameter_Basic::IsValid() const
{
    // An element with value="" is read in without complaint and shows up as invalid only here.
    return !m_key.IsEmpty() && !m_value.IsEmpty();
}

AsciiString AnalyticParameter_Basic::GetValue(const Event&) const
{
    return m_value;
}

} // namespace Vantle
