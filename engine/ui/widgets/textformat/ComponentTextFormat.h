#pragma once

#include "definitions/EntityBuilderGeneric.h"
#include "ui/widgets/text/ComponentText.h"

#include <string>

namespace Vantle
{

/// A text whose pattern holds up to three numbered placeholders, "{0}" to "{2}", filled from three
/// parameter groups. Each parameter is a literal or a string-table key and shows as it stands, as
/// an integer or as a decimal with digit grouping. The pattern itself is looked up and shown as
/// any text is.
class ComponentTextFormat : public ComponentText
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    /// The number of parameter groups.
    static constexpr int kParameterCount = 3;

    ComponentTextFormat();

    /// A change of a parameter after loading is a change of the text.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The pattern, translated as any text is, with its placeholders filled.
    std::string TranslateString(AsciiString const& key, bool localise) const override;

    /// Fills "{N}" (N 0 to 2, with an optional ":" part that is ignored) from the values; other
    /// numbers are written back in braces, and a "{" that starts no placeholder is copied.
    static std::string FillPattern(std::string const& pattern, std::string const (&values)[kParameterCount]);

private:
    /// The parameter's value: translated, then shown as its value type says.
    std::string GetParameterValue(int index) const;

    struct Parameter
    {
        PropertyMember<AsciiString> m_text;
        PropertyMember<bool> m_localise;
        PropertyMember<AsciiString> m_valueType;
        PropertyMember<int> m_decimalPlaces;
    };
    Parameter m_parameters[kParameterCount];
};

class ComponentTextFormat::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTextFormat") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTextFormat::GetTypeInfoStatic(); }
};

} // namespace Vantle
