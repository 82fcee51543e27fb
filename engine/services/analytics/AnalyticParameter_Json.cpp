/*
 * Builds one analytics value out of several child parameters. Init creates each child by its type
 * name through the factory and hands it to the owned list. Copy, Merge and IsValid work through
 * those children, and GetValue asks each one for its text and writes the results as a single JSON
 * object.
 */
#include "services/analytics/AnalyticParameter_Json.h"

#include "services/analytics/AnalyticParameterFactory.h"

#include <json/value.h>
#include <json/writer.h>
#include <tinyxml.h>

namespace Vantle
{

AnalyticParameter_Json::AnalyticParameter_Json() : m_children() {}

void AnalyticParameter_Json::Init(const TiXmlElement* element)
{
    if (element == nullptr)
    {
        return;
    }
    m_key = AsciiString(element->Attribute("key"));
    for (const TiXmlElement* param = element->FirstChildElement("param"); param != nullptr;
         param = param->NextSiblingElement("param"))
    {
        const char* type = param->Attribute("type");
        if (type == nullptr)
        {
            continue;
        }
        IAnalyticParameter* child = AnalyticParameterFactory::GetInstance()->Create(AsciiString(type));
        if (child == nullptr)
        {
            continue;
        }
        // The child is set up before the list takes it, and it stays in the list even if its
        // settings turn out invalid; IsValid then reports the whole parameter as invalid.
        child->Init(param);
        // With copy unset the list takes this very object and deletes it later, so it must not be
        // deleted here.
        m_children.AddParam(child, false);
    }
}

IAnalyticParameter* AnalyticParameter_Json::Copy() const
{
    AnalyticParameter_Json* copy = new AnalyticParameter_Json();
    copy->m_key = m_key;
    m_children.Copy(copy->m_children);
    return copy;
}

void AnalyticParameter_Json::Merge(const IAnalyticParameter* other)
{
    const AnalyticParameter_Json* json = dynamic_cast<const AnalyticParameter_Json*>(other);
    if (json != nullptr && json != this && json->m_key.Equals(m_key))
    {
        m_children.Merge(json->m_children);
    }
}

bool AnalyticParameter_Json::IsValid() const
{
    if (m_key.IsEmpty())
    {
        return false;
    }
    for (AnalyticParameterList::ParameterVector::const_iterator child = m_children.GetBeginConstIterator();
         child != m_children.GetEndConstIterator(); ++child)
    {
        if (!(*child)->IsValid())
        {
            return false;
        }
    }
    return true;
}

AsciiString AnalyticParameter_Json::GetValue(const Event& event) const
{
    Json::Value object(Json::objectValue);
    for (AnalyticParameterList::ParameterVector::const_iterator child = m_children.GetBeginConstIterator();
         child != m_children.GetEndConstIterator(); ++child)
    {
        // Checked per child, so GetValue still gives the usable members when IsValid is false for
        // the whole.
        if (!(*child)->IsValid())
        {
            continue;
        }
        const AsciiString value = (*child)->GetValue(event);
        if (!value.IsEmpty())
        {
            // Members are set by key, so of two children with one key the later non-empty value
            // stays. Values go in as text: a child giving 5 becomes "5", and a nested Json child
            // becomes a string of escaped JSON, not an inner object.
            object[(*child)->GetKey()._GetPtr()] = value._GetPtr();
        }
    }
    // The compact writer's text as it stands, final line feed included: receivers were built
    // against that form.
    Json::FastWriter writer;
    return AsciiString(writer.write(object).c_str());
}

} // namespace Vantle
