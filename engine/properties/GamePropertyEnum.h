#pragma once

#include "properties/EnumDefinition.h"
#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyBuilder.h"

#include <type_traits>

/// An enumeration's type name, zero and text form come from its table: the text is the
/// enumerator's name, an unknown name reads as 0 and a value without a name writes as "".
template <typename T>
struct GamePropertyValueTraits<T, std::enable_if_t<std::is_enum_v<T>>>
{
    static char const* GetName() { return VantlePropertyEnumName(static_cast<T*>(nullptr)); }
    static T const& GetZero()
    {
        static T const s_zero = static_cast<T>(EnumDefinitionForType<T>().GetValue(0));
        return s_zero;
    }
    static void ToString(T const& value, Vantle::AsciiString& text)
    {
        text = EnumDefinitionForType<T>().GetNameForValue(static_cast<int>(value));
    }
    static void FromString(Vantle::AsciiString const& text, T& value)
    {
        value = static_cast<T>(EnumDefinitionForType<T>().GetValue(text));
    }
};

/// A property of enumeration T: read and written by name; editors offer the table's names.
template <typename T>
class GamePropertyEnum : public GamePropertyBaseType<T>
{
public:
    /// Appends the table's names in table order (the vector is not cleared first).
    static void GetStringValues(std::vector<Vantle::AsciiString>& values, GameProperty*)
    {
        EnumDefinition const& definition = EnumDefinitionForType<T>();
        for (int index = 0; index < definition.GetCount(); ++index)
        {
            values.push_back(definition.GetNameAtIndex(index));
        }
    }

    GameProperty::StringValuesDelegate& StringValues() override
    {
        static GameProperty::StringValuesDelegate s_StringValuesDel;
        s_StringValuesDel = GameProperty::StringValuesDelegate(&GetStringValues);
        return s_StringValuesDel;
    }
};

/// Registers enumeration TYPE (declared with VANTLE_PROPERTY_ENUM) as a property type and its
/// table under its name. Use once, in one source file, in the namespace of the enumeration.
#define VANTLE_REGISTER_PROPERTY_ENUM(TYPE)                                                              \
    static ::GamePropertyBuilderRegisterT<::GamePropertyEnum<TYPE>> registerGamePropertyEnum##TYPE(      \
        &::GamePropertyBaseType<TYPE>::TypeInfo);                                                       \
    static ::EnumDefinitionRegisterT<TYPE> registerEnumDefinition##TYPE;
