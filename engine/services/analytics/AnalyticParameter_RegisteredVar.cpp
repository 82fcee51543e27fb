/*
 * Reads a registered variable by name each time a value is asked for, so the text follows the
 * variable's current state. Init picks one of two readers, plain text or integer remainder, and
 * stores it in a delegate that GetValue simply calls. Copy and Merge pass the settings on through
 * TakeOver, which binds the delegate again.
 */
#include "services/analytics/AnalyticParameter_RegisteredVar.h"

#include "core/text/StringFunctions.h"

#include <tinyxml.h>

#include <string>

namespace
{
namespace AnalyticParameterRegisteredVarLocal
{
const int kDecimalBase = 10;
} // namespace AnalyticParameterRegisteredVarLocal
} // namespace

namespace Vantle
{

// The plain text reader is bound from the start, so GetValue has something to call even before
// Init.
AnalyticParameter_RegisteredVar::AnalyticParameter_RegisteredVar()
    : m_reader(), m_variableName(), m_modulus(0),
      m_valueDelegate(this, &AnalyticParameter_RegisteredVar::GetStringValue)
{
}

void AnalyticParameter_RegisteredVar::Init(const TiXmlElement* element)
{
    if (element == nullptr)
    {
        return;
    }
    m_key = AsciiString(element->Attribute("key"));
    m_variableName = AsciiString(element->Attribute("value"));
    m_reader.SetNewVarName(m_variableName);
    const char* modulus = element->Attribute("mod");
    if (modulus != nullptr)
    {
        m_modulus = StringFunctions::ToIntSaturated(modulus, AnalyticParameterRegisteredVarLocal::kDecimalBase);
        // The delegate holds this object's address. That address stays right because the base
        // class forbids copying; Copy makes a new object instead.
        m_valueDelegate = Delegate0<AsciiString>(this, &AnalyticParameter_RegisteredVar::GetIntModValue);
    }
}

void AnalyticParameter_RegisteredVar::TakeOver(const AnalyticParameter_RegisteredVar& other)
{
    m_variableName = other.m_variableName;
    m_reader = other.m_reader;
    m_modulus = other.m_modulus;
    // The delegate is bound to this object, never copied from the other.
    if (m_modulus != 0)
    {
        m_valueDelegate = Delegate0<AsciiString>(this, &AnalyticParameter_RegisteredVar::GetIntModValue);
    }
    else
    {
        m_valueDelegate = Delegate0<AsciiString>(this, &AnalyticParameter_RegisteredVar::GetStringValue);
    }
}

IAnalyticParameter* AnalyticParameter_RegisteredVar::Copy() const
{
    AnalyticParameter_RegisteredVar* copy = new AnalyticParameter_RegisteredVar();
    copy->m_key = m_key;
    // TakeOver leaves the key alone, which is why it is set separately above; in Merge the keys
    // are already equal.
    copy->TakeOver(*this);
    return copy;
}

void AnalyticParameter_RegisteredVar::Merge(const IAnalyticParameter* other)
{
    const AnalyticParameter_RegisteredVar* variable = dynamic_cast<const AnalyticParameter_RegisteredVar*>(other);
    if (variable != nullptr && variable != this && variable->m_key.Equals(m_key))
    {
        TakeOver(*variable);
    }
}

bool AnalyticParameter_RegisteredVar::IsValid() const
{
    // Asks the reader afresh, so the answer can change during the parameter's life as the variable
    // comes and goes.
    return !m_key.IsEmpty() && m_reader.TryGetVar() && !m_valueDelegate.IsEmpty();
}

AsciiString AnalyticParameter_RegisteredVar::GetValue(const Event&) const
{
    return m_valueDelegate();
}

AsciiString AnalyticParameter_RegisteredVar::GetStringValue() const
{
    if (!m_reader.TryGetVar())
    {
        return AsciiString();
    }
    return m_reader.ToString();
}

AsciiString AnalyticParameter_RegisteredVar::GetIntModValue() const
{
    // Repeated here because GetValue can be called without IsValid, and the variable may have gone
    // since an earlier check.
    if (!m_reader.TryGetVar())
    {
        return AsciiString();
    }
    const i32 value = m_reader.ToS32();
    // A modulus of -1 would overflow for the most negative value; every remainder by it is 0.
    i32 result = value;
    if (m_modulus == -1)
    {
        result = 0;
    }
    else if (m_modulus != 0)
    {
        // The remainder takes the sign of the value: 17 by 5 gives 2, -17 by 5 gives -2, and 17 by
        // -5 gives 2.
        result = value % m_modulus;
    }
    return AsciiString(std::to_string(result).c_str());
}

} // namespace Vantle
