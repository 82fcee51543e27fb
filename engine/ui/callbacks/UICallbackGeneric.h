#pragma once

#include "ui/callbacks/UICallback.h"
#include "ui/callbacks/UICallbackParamTypes.h"

namespace Vantle
{

/// A callback whose name, parameter types and help text are data; `Call` stays abstract.
class UICallbackGeneric : public UICallback
{
public:
    explicit UICallbackGeneric(AsciiString const& name) : m_name(name) {}
    UICallbackGeneric(AsciiString const& name, UICallbackParamTypes const& paramTypes, AsciiString const& description)
        : m_name(name), m_paramTypes(paramTypes), m_description(description)
    {
    }

    AsciiString GetName() const override { return m_name; }
    u32 NumParams() const override
    {
        return (m_paramTypes.GetMaxParamsCount() << 16) | m_paramTypes.GetMinParamsCount();
    }
    AsciiString const* ParamTypes(int& count) const override
    {
        count = static_cast<int>(m_paramTypes.Count());
        return m_paramTypes.Ptr();
    }
    AsciiString GetDescription() const override { return m_description; }

    /// False when a non-zero minimum exceeds the count or a non-zero maximum is below it; 0 bounds
    /// nothing here.
    bool CheckParameters(std::vector<Parameter> const& parameters) const;

private:
    AsciiString m_name;
    UICallbackParamTypes m_paramTypes;
    AsciiString m_description;
};

} // namespace Vantle
