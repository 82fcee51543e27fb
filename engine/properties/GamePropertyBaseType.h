#pragma once

#include "core/base/ThreadBlockCache.h"
#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/text/AsciiString.h"
#include "properties/GamePropertyValue.h"
#include "properties/values/GamePropertyBinaryForm.h"
#include "properties/values/GamePropertyTextForm.h"

#include <json/value.h>
#include <tinyxml.h>

#include <memory>
#include <type_traits>
#include <vector>

/// The type name, zero and text form of a value type. The nine value types are specialised
/// below; an enumeration gets them from its table (properties/EnumDefinition.h).
template <typename T, typename = void>
struct GamePropertyValueTraits;

#define VANTLE_PROPERTY_VALUE_TRAITS(TYPE, NAME, ZERO)                                                   \
    template <>                                                                                         \
    struct GamePropertyValueTraits<TYPE>                                                                \
    {                                                                                                   \
        static char const* GetName() { return NAME; }                                                   \
        static TYPE const& GetZero()                                                                    \
        {                                                                                               \
            static TYPE const s_zero = ZERO;                                                            \
            return s_zero;                                                                              \
        }                                                                                               \
        static void ToString(TYPE const& value, Vantle::AsciiString& text)                              \
        {                                                                                               \
            GamePropertyTextForm::ToString(value, text);                                                \
        }                                                                                               \
        static void FromString(Vantle::AsciiString const& text, TYPE& value)                            \
        {                                                                                               \
            GamePropertyTextForm::FromString(text, value);                                              \
        }                                                                                               \
    };

VANTLE_PROPERTY_VALUE_TRAITS(int, "int", 0)
VANTLE_PROPERTY_VALUE_TRAITS(unsigned long long, "u64", 0)
VANTLE_PROPERTY_VALUE_TRAITS(float, "float", 0.0f)
VANTLE_PROPERTY_VALUE_TRAITS(bool, "bool", false)
VANTLE_PROPERTY_VALUE_TRAITS(Vantle::AsciiString, "string", Vantle::AsciiString())
VANTLE_PROPERTY_VALUE_TRAITS(_Vector2<float>, "vector2", _Vector2<float>())
VANTLE_PROPERTY_VALUE_TRAITS(_Vector3<float>, "vector3", _Vector3<float>())
VANTLE_PROPERTY_VALUE_TRAITS(_Vector4<float>, "vector4", _Vector4<float>())
VANTLE_PROPERTY_VALUE_TRAITS(Colour, "Colour", Colour::White)

#undef VANTLE_PROPERTY_VALUE_TRAITS

/// A value of type T with the default that code declared. Every change writes the new value into
/// the linked outside variables and then notifies the listeners.
template <typename T>
class GamePropertyBaseType : public GamePropertyValue
{
public:
    typedef GamePropertyValueTraits<T> Traits;
    static constexpr char const* kValueMember = "value";

    static inline GamePropertyTypeInfo TypeInfo{Traits::GetName(), &GamePropertyValue::TypeInfo};

    static T const& GetZero() { return Traits::GetZero(); }
    /// A fresh zero: the string's is the empty string, made in place rather than copied (a file
    /// makes thousands of string values, each starting at zero twice).
    static T MakeZero()
    {
        if constexpr (std::is_same_v<T, Vantle::AsciiString>)
        {
            return Vantle::AsciiString();
        }
        else
        {
            return GetZero();
        }
    }
    /// Parses text into the value; never fails (see the type's text form).
    static T& FromString(Vantle::AsciiString const& text, T& value)
    {
        Traits::FromString(text, value);
        return value;
    }
    static Vantle::AsciiString& ToString(T const& value, Vantle::AsciiString& text)
    {
        Traits::ToString(value, text);
        return text;
    }
    static Vantle::AsciiString ToString(T const& value)
    {
        Vantle::AsciiString text;
        return ToString(value, text);
    }

    GamePropertyBaseType() : m_value(MakeZero()), m_defaultValue(MakeZero()) { SetTypeInfo(&TypeInfo); }

    /// Values come and go by the file: blocks of exactly this type are recycled per thread.
    static void* operator new(size_t size)
    {
        return size == sizeof(GamePropertyBaseType) ? Vantle::ThreadBlockCache<sizeof(GamePropertyBaseType)>::Take()
                                                    : ::operator new(size);
    }
    static void operator delete(void* block, size_t size)
    {
        if (size == sizeof(GamePropertyBaseType))
        {
            Vantle::ThreadBlockCache<sizeof(GamePropertyBaseType)>::Give(block);
            return;
        }
        ::operator delete(block);
    }

    void ResetToSaveValues() override {}
    void ResetToDefaultValues() override
    {
        if (!(m_value == m_defaultValue))
        {
            ChangeValue(m_defaultValue);
        }
    }
    bool IsDirty() override { return true; }
    Vantle::AsciiString GetValueAsString() override { return ToString(m_value); }
    /// Compares texts, not values: "1.50" on a float holding 1.5 counts as a change.
    void SetValueFromString(Vantle::AsciiString const& text) override
    {
        T parsed = GetZero();
        FromString(text, parsed);
        if (!text.Equals(ToString(m_value)))
        {
            ChangeValue(parsed);
        }
    }
    bool IsValue() override { return true; }
    bool StringEqualsValue(Vantle::AsciiString const& text) override
    {
        T parsed = GetZero();
        FromString(text, parsed);
        return ToString(parsed).Equals(ToString(m_value));
    }
    void CopyValueTo(void* destination) override
    {
        if (destination != nullptr)
        {
            *static_cast<T*>(destination) = m_value;
        }
    }
    /// The common part, then the "value" attribute as text (empty when absent).
    void Parse(TiXmlElement* element) override
    {
        GameProperty::Parse(element);
        char const* text = element != nullptr ? element->Attribute(kValueMember) : nullptr;
        FromString(Vantle::AsciiString(text), m_value);
    }
    void Write(TiXmlElement* element) override
    {
        GameProperty::Write(element);
        if (element != nullptr)
        {
            element->SetAttribute(kValueMember, GetValueAsString()._GetPtr());
        }
    }
    /// The common part, then the "value" string (empty when absent or not a string).
    void Parse(Json::Value const& value) override
    {
        GameProperty::Parse(value);
        FromString(GetJsonText(value, kValueMember), m_value);
    }
    void Write(Json::Value& value) override
    {
        GameProperty::Write(value);
        value[kValueMember] = GetValueAsString()._GetPtr();
    }
    /// The common part, then "value" as text (empty when absent).
    void Parse(Vantle::SmartConstValue value) override
    {
        GameProperty::Parse(value);
        FromString(Vantle::AsciiString(value[kValueMember].AsString("")), m_value);
    }
    /// The common part, then the body: an enumeration's value name as a string, any other
    /// type's binary form.
    void Parse(Vantle::DataStreamReader& reader) override
    {
        GameProperty::Parse(reader);
        if constexpr (std::is_enum_v<T>)
        {
            Vantle::AsciiString name;
            Vantle::Read(reader, name);
            FromString(name, m_value);
        }
        else
        {
            GamePropertyBinaryForm::Read(reader, m_value);
        }
    }
    void Write(Vantle::DataStreamWriter& writer) override
    {
        GameProperty::Write(writer);
        if constexpr (std::is_enum_v<T>)
        {
            writer.Write(GetValueAsString());
        }
        else
        {
            GamePropertyBinaryForm::Write(writer, m_value);
        }
    }
    /// Copies the value (not the default) and notifies with an empty previous value.
    _GamePropertyPtr<GameProperty> Clone(GamePropertyContainer* parent, char const* id) override
    {
        _GamePropertyPtr<GameProperty> clone = GameProperty::Clone(parent, id);
        GameProperty* cast = GameProperty::TryCastTo(clone.Get(), &TypeInfo);
        if (cast != nullptr)
        {
            static_cast<GamePropertyBaseType*>(cast)->m_value = m_value;
            cast->SendValueChangeEvent(Vantle::AsciiString());
        }
        return clone;
    }
    bool IsReduntant() override { return m_links != nullptr && GetHasBeenAddedByCode() && !GetRemovable(); }
    void SendValueChangeEvent(Vantle::AsciiString const& before) override
    {
        if (m_links)
        {
            for (T* link : *m_links)
            {
                if (link != nullptr)
                {
                    *link = m_value;
                }
            }
        }
        GameProperty::SendValueChangeEvent(before);
    }
    bool IsDefaultValue() override { return m_value == m_defaultValue; }

    /// From now on every change notification writes the value into `variable`, after the
    /// variables linked before it. Copy the current value into it first.
    void AddLink(T* variable)
    {
        if (!m_links)
        {
            m_links.reset(new std::vector<T*>());
        }
        // A single link that is still empty takes the variable instead of growing a list.
        if (m_links->size() == 1 && (*m_links)[0] == nullptr)
        {
            (*m_links)[0] = variable;
            return;
        }
        m_links->push_back(variable);
    }

    /// Stops writing into `variable` (its slots stay, empty): for owners that go before the
    /// property.
    void RemoveLink(T* variable)
    {
        if (!m_links)
        {
            return;
        }
        for (T*& link : *m_links)
        {
            if (link == variable)
            {
                link = nullptr;
            }
        }
    }

    /// The current value; code reads it directly.
    T m_value;
    /// The value code declared; `ResetToDefaultValues` restores it.
    T m_defaultValue;

protected:
    /// Stores a new value and notifies, producing the previous text only when a listener wants it.
    void ChangeValue(T const& value)
    {
        Vantle::AsciiString before;
        if (HasRegisteredValueChangeWithBeforeValueEvent())
        {
            ToString(m_value, before);
        }
        m_value = value;
        SendValueChangeEvent(before);
    }

private:
    /// The linked variables in link order; null until the first link. They must outlive the
    /// property or stay linked only while they live.
    std::unique_ptr<std::vector<T*>> m_links;
};

/// Reads any property as a T: a value of type T gives its value, another value converts its
/// text, anything else gives T's zero.
template <typename T>
T GameProperty::GetValueAs(GameProperty* property)
{
    typedef GamePropertyBaseType<T> Typed;
    if (property == nullptr)
    {
        return Typed::GetZero();
    }
    if (property->GetIsType(&Typed::TypeInfo))
    {
        return static_cast<Typed*>(property)->m_value;
    }
    if (property->IsValue())
    {
        T value = Typed::GetZero();
        Typed::FromString(property->GetValueAsString(), value);
        return value;
    }
    return Typed::GetZero();
}
