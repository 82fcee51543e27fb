#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/runtime/RegisteredVarReader.h"
#include "services/analytics/IAnalyticParameter.h"

namespace Vantle
{

/// The value of a registered variable: attributes key, value (the variable's name) and an
/// optional integer mod that makes the value the remainder of the variable's integer.
class AnalyticParameter_RegisteredVar : public IAnalyticParameter
{
public:
    AnalyticParameter_RegisteredVar();

    void Init(const TiXmlElement* element) override;
    IAnalyticParameter* Copy() const override;
    /// Takes over the other's variable and modulus when it reads a variable under the same key.
    void Merge(const IAnalyticParameter* other) override;
    /// The key is non-empty and the variable exists.
    bool IsValid() const override;
    /// The variable's value as text, or its remainder; empty without a live variable.
    AsciiString GetValue(const Event& event) const override;

    /// The variable's value as text, or empty text.
    AsciiString GetStringValue() const;
    /// The decimal remainder of the variable's integer by the modulus (sign of the value; the
    /// value itself for 0), or empty text.
    AsciiString GetIntModValue() const;

private:
    /// Takes the other's variable and modulus and binds the matching value reader.
    void TakeOver(const AnalyticParameter_RegisteredVar& other);

    /// Asked by const readers, which may look the variable up again.
    mutable RegisteredVarReader m_reader;
    AsciiString m_variableName;
    i32 m_modulus;
    Delegate0<AsciiString> m_valueDelegate;
};

/// Makes "RegisteredVar" parameters.
class AnalyticParameterCreator_RegisteredVar : public IAnalyticParameterCreator
{
public:
    const char* GetName() const override { return "RegisteredVar"; }
    IAnalyticParameter* Create() const override { return new AnalyticParameter_RegisteredVar(); }
};

} // namespace Vantle
