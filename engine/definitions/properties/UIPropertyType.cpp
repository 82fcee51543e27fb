/*
 * Translates between property type ids and their names, and supplies the default of each value
 * type. Ids run from 1 to 10 and index two parallel name tables, so the range constants, both
 * tables and the enum must agree in order and count. Defaults are returned by reference to objects
 * that outlive the call.
 */
#include "definitions/properties/UIPropertyType.h"

#include <cstring>

namespace
{
namespace UIPropertyTypeLocal
{
const char kInvalidName[] = "Invalid";
const u32 kFirstId = 1;
const u32 kLastId = 10;

/// Indexed by id - 1.
char const* const kSerialisedNames[] = {"bool", "string", "vector3", "vector2", "float",
                                        "rotation", "int", "colour", "vector4", "uint"};
char const* const kExposedNames[] = {"UIPT_bool", "UIPT_string", "UIPT_vector3", "UIPT_vector2", "UIPT_float",
                                     "UIPT_rotation", "UIPT_int", "UIPT_colour", "UIPT_Vector4", "UIPT_uint"};
} // namespace UIPropertyTypeLocal
} // namespace

namespace Vantle
{
namespace UIPropertyType
{

bool IsValid(u32 id)
{
    // Id 0 has to fail here: the tables are read at `id - 1`, which for an unsigned 0 wraps to a
    // huge index.
    return id >= UIPropertyTypeLocal::kFirstId && id <= UIPropertyTypeLocal::kLastId;
}

char const* ToExposedName(u32 id)
{
    return IsValid(id) ? UIPropertyTypeLocal::kSerialisedNames[id - 1] : UIPropertyTypeLocal::kInvalidName;
}

} // namespace UIPropertyType

char const* UIPropertyType_ToExposedName(u32 id)
{
    return UIPropertyType::ToExposedName(id);
}

UIPropertyType::UIPropertyType UIPropertyType_Parse(char const* text)
{
    // `strcmp` must not be given a null pointer, so a missing text is treated like an unknown
    // name.
    if (text == nullptr)
    {
        return UIPropertyType::UIPT_Invalid;
    }
    for (u32 id = UIPropertyTypeLocal::kFirstId; id <= UIPropertyTypeLocal::kLastId; ++id)
    {
        // Either spelling matches, but only exactly: "vector4" and "UIPT_Vector4" both give 9,
        // while "Vector4" gives `UIPT_Invalid`.
        if (std::strcmp(text, UIPropertyTypeLocal::kSerialisedNames[id - 1]) == 0 ||
            std::strcmp(text, UIPropertyTypeLocal::kExposedNames[id - 1]) == 0)
        {
            return static_cast<UIPropertyType::UIPropertyType>(id);
        }
    }
    return UIPropertyType::UIPT_Invalid;
}

template <>
bool const& UIPropertyType_DefaultValue<bool>()
{
    // Static because the function returns a reference, which would dangle if it referred to an
    // ordinary local.
    static const bool s_value = false;
    return s_value;
}

template <>
AsciiString const& UIPropertyType_DefaultValue<AsciiString>()
{
    return AsciiString::EmptyString;
}

template <>
_Vector3<float> const& UIPropertyType_DefaultValue<_Vector3<float>>()
{
    return _Vector3<float>::Zero;
}

template <>
_Vector2<float> const& UIPropertyType_DefaultValue<_Vector2<float>>()
{
    return _Vector2<float>::Zero;
}

template <>
float const& UIPropertyType_DefaultValue<float>()
{
    static const float s_value = 0.0f;
    return s_value;
}

template <>
ComponentRotation const& UIPropertyType_DefaultValue<ComponentRotation>()
{
    static const ComponentRotation s_value;
    return s_value;
}

template <>
int const& UIPropertyType_DefaultValue<int>()
{
    static const int s_value = 0;
    return s_value;
}

template <>
Colour const& UIPropertyType_DefaultValue<Colour>()
{
    // Unlike the numbers and vectors, which default to zero, a colour starts out white.
    return Colour::White;
}

template <>
_Vector4<float> const& UIPropertyType_DefaultValue<_Vector4<float>>()
{
    return _Vector4<float>::Zero;
}

template <>
unsigned int const& UIPropertyType_DefaultValue<unsigned int>()
{
    static const unsigned int s_value = 0;
    return s_value;
}

} // namespace Vantle
