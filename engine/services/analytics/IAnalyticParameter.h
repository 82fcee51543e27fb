#pragma once

#include "core/text/AsciiString.h"

class TiXmlElement;

namespace Vantle
{

class Event;

/// One configured parameter of an analytics event: read from its XML element, it produces its
/// value text for each reported game event.
class IAnalyticParameter
{
public:
    IAnalyticParameter() : m_key() {}
    virtual ~IAnalyticParameter() = default;
    IAnalyticParameter(const IAnalyticParameter&) = delete;
    IAnalyticParameter& operator=(const IAnalyticParameter&) = delete;

    /// Reads the parameter's settings from its element.
    virtual void Init(const TiXmlElement* element) = 0;
    /// A new parameter with the same settings, owned by the caller.
    virtual IAnalyticParameter* Copy() const = 0;
    /// Takes over the other's settings when it has the same key; nothing by default.
    virtual void Merge(const IAnalyticParameter*) {}
    /// True when the parameter can produce a value.
    virtual bool IsValid() const = 0;
    /// The parameter's name in the event.
    virtual AsciiString GetKey() const { return m_key; }
    /// The value text for one reported event.
    virtual AsciiString GetValue(const Event& event) const = 0;

protected:
    AsciiString m_key;
};

/// Makes empty parameters of one kind.
class IAnalyticParameterCreator
{
public:
    virtual ~IAnalyticParameterCreator() = default;

    /// The kind name the configuration uses.
    virtual const char* GetName() const = 0;
    /// A new, empty parameter of the kind, owned by the caller.
    virtual IAnalyticParameter* Create() const = 0;
};

} // namespace Vantle
