/*
 * Fills the numbered placeholders of a translated pattern from three parameter groups, each with a
 * text, a localise flag, a value type and a decimal count. The TranslateString override computes
 * the three values, has ComponentText translate the pattern, and splices the values in through
 * FillPattern. OnPropertyChanged passes a parameter change to the base class as a change of
 * "text", so parameters need no refresh path of their own.
 */
#include "ui/widgets/textformat/ComponentTextFormat.h"

#include "gamecore/EntityRegistry.h"

#include <cctype>
#include <string>

namespace Vantle
{

namespace
{
namespace TextFormatLocal
{
const u32 kTextFormatCategoryBits = 1;
const int kDefaultDecimalPlaces = -1;

/// The placeholder at `open` (a "{"): its number's digits and the index after its "}". False when
/// the brace starts no placeholder.
bool ParsePlaceholder(std::string const& pattern, size_t open, std::string& digits, size_t& next)
{
    size_t cursor = open + 1;
    while (cursor < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[cursor])))
        ++cursor;
    // The pattern ended within the digits, and the checks below need a character to read.
    if (cursor >= pattern.size())
        return false;
    digits = pattern.substr(open + 1, cursor - open - 1);
    if (pattern[cursor] == '}')
    {
        // "{}" is plain text, but the number may be missing before a colon: "{:x}" passes with
        // empty digits, which NormaliseDigits turns into parameter 0.
        if (digits.empty())
            return false;
        next = cursor + 1;
        return true;
    }
    if (pattern[cursor] != ':')
        return false;
    const size_t close = pattern.find('}', cursor);
    if (close == std::string::npos)
        return false;
    // The part after the colon is skipped up to the first "}", so "{1:a{2}" is a single
    // placeholder for parameter 1.
    next = close + 1;
    return true;
}

/// The number the digits give, written in decimal (no leading zeros); "0" for no digits.
std::string NormaliseDigits(std::string const& digits)
{
    // "007" gives "7" and "000" gives "0", which lets FillPattern recognise a parameter number by
    // its single digit.
    const size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
}
} // namespace TextFormatLocal
} // namespace

UIComponentTypeInfo& ComponentTextFormat::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTextFormat"), QuoinUI::GenerateCustomTypeId(),
                                          TextFormatLocal::kTextFormatCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentText::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_textFormatTypeRegistration = ComponentTextFormat::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentTextFormat::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTextFormat>(ComponentTextFormat::GetTypeInfoStatic());
}

ComponentTextFormat::ComponentTextFormat()
{
    SetTypeInfo(&GetTypeInfoStatic());
    // The names must outlive the map, which keeps the pointers of its entries' names.
    static char const* const kNames[kParameterCount][4] = {
        {"param0text", "param0localiseText", "param0valueType", "param0decimalPlaces"},
        {"param1text", "param1localiseText", "param1valueType", "param1decimalPlaces"},
        {"param2text", "param2localiseText", "param2valueType", "param2decimalPlaces"},
    };
    for (int i = 0; i < kParameterCount; ++i)
    {
        Parameter& parameter = m_parameters[i];
        RegisterProperty(parameter.m_text, kNames[i][0], AsciiString());
        RegisterProperty(parameter.m_localise, kNames[i][1], false);
        RegisterProperty(parameter.m_valueType, kNames[i][2], AsciiString());
        RegisterProperty(parameter.m_decimalPlaces, kNames[i][3], TextFormatLocal::kDefaultDecimalPlaces);
    }
}

void ComponentTextFormat::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentText::OnPropertyChanged(entry);
    if (entry == nullptr || !GetFinishedLoading())
        return;
    for (Parameter const& parameter : m_parameters)
    {
        if (entry == parameter.m_text.first || entry == parameter.m_localise.first ||
            entry == parameter.m_valueType.first || entry == parameter.m_decimalPlaces.first)
        {
            // The base has already been told of the parameter's own entry; this second call names
            // "text" instead. Being qualified, it does not come back into this override.
            ComponentText::OnPropertyChanged(GetPropertyPtr(AsciiString("text")));
            return;
        }
    }
}

std::string ComponentTextFormat::GetParameterValue(int index) const
{
    Parameter const& parameter = m_parameters[index];
    // The qualified call matters: the virtual TranslateString would land in the override below,
    // which calls this method again without end.
    std::string value = ComponentText::TranslateString(parameter.m_text.first->GetCachedValue(),
                                                       parameter.m_localise.first->GetCachedValue());
    ConvertStringToDesiredType(value, parameter.m_valueType.first->GetCachedValue(),
                               parameter.m_decimalPlaces.first->GetCachedValue(), value);
    return value;
}

std::string ComponentTextFormat::TranslateString(AsciiString const& key, bool localise) const
{
    // All three values are computed, whether or not the pattern uses them. The list is written out
    // by hand and must grow with kParameterCount.
    std::string const values[kParameterCount] = {GetParameterValue(0), GetParameterValue(1), GetParameterValue(2)};
    return FillPattern(ComponentText::TranslateString(key, localise), values);
}

std::string ComponentTextFormat::FillPattern(std::string const& pattern, std::string const (&values)[kParameterCount])
{
    std::string result;
    size_t cursor = 0;
    while (cursor < pattern.size())
    {
        std::string digits;
        size_t next = 0;
        if (pattern[cursor] != '{' || !TextFormatLocal::ParsePlaceholder(pattern, cursor, digits, next))
        {
            result += pattern[cursor++];
            continue;
        }
        std::string const number = TextFormatLocal::NormaliseDigits(digits);
        // Testing the length first keeps long numbers from being converted: "{01}" takes
        // values[1], while "{12}" and "{3:x}" come out as "{12}" and "{3}".
        if (number.size() == 1 && number[0] - '0' < kParameterCount)
            result += values[number[0] - '0'];
        else
            result += "{" + number + "}";
        // Scanning resumes behind the placeholder in the pattern, never in the result, so braces
        // inside a value are not filled in turn.
        cursor = next;
    }
    return result;
}

} // namespace Vantle
