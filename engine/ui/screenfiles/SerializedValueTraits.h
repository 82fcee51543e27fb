#pragma once

#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/streams/DataStreamReader.h"
#include "core/text/AsciiString.h"
#include "definitions/ComponentRotation.h"
#include "definitions/properties/UIPropertyType.h"
#include "ui/screenfiles/SerializedPacketString.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

/// A colour as screen files store it: four floats on the scale 0 to 255.
struct SerializedColourValue
{
    float m_red = 0.0f;
    float m_green = 0.0f;
    float m_blue = 0.0f;
    float m_alpha = 0.0f;
};

/// How each property type's values lie in a screen file (`Packet`, read word by word) and what
/// they become in a definition (`Value`, through `Convert`). One specialisation per type.
template <UIPropertyType::UIPropertyType Type>
struct SerializedValueTraits;

/// One colour channel: the float truncated toward zero, its low 8 bits. Floats beyond the range
/// of an integer (and not-a-number) give 0 rather than an undefined conversion.
u8 SerializedColourChannel(float value);

template <>
struct SerializedValueTraits<UIPropertyType::UIPT_bool>
{
    typedef u32 Packet;
    typedef bool Value;
    static void Read(DataStreamReader& stream, Packet& packet) { stream.Read(packet); }
    static Value Convert(Packet const& packet) { return packet == 1; }
};

template <>
struct SerializedValueTraits<UIPropertyType::UIPT_string>
{
    typedef SerializedPacketString Packet;
    typedef AsciiString Value;
    /// Values are read without resolving: a table reference keeps no text.
    static void Read(DataStreamReader& stream, Packet& packet) { ReadInternal(stream, packet); }
    /// The packet's own text; a table reference gives the empty string.
    static Value Convert(Packet const& packet)
    {
        char const* text = packet.GetResolvedEntry() == nullptr ? packet.c_str() : nullptr;
        return AsciiString(text != nullptr ? text : "");
    }
};

template <>
struct SerializedValueTraits<UIPropertyType::UIPT_vector3>
{
    typedef _Vector3<float> Packet;
    typedef _Vector3<float> Value;
    static void Read(DataStreamReader& stream, Packet& packet)
    {
        stream.Read(packet.x);
        stream.Read(packet.y);
        stream.Read(packet.z);
    }
    static Value Convert(Packet const& packet) { return packet; }
};

template <>
struct SerializedValueTraits<UIPropertyType::UIPT_vector2>
{
    typedef _Vector2<float> Packet;
    typedef _Vector2<float> Value;
    static void Read(DataStreamReader& stream, Packet& packet)
    {
        stream.Read(packet.x);
        stream.Read(packet.y);
    }
    static Value Convert(Packet const& packet) { return packet; }
};

template <>
struct SerializedValueTraits<UIPropertyType::UIPT_float>
{
    typedef float Packet;
    typedef float Value;
    static void Read(DataStreamReader& stream, Packet& packet) { stream.Read(packet); }
    static Value Convert(Packet const& packet) { return packet; }
};

template <>
struct SerializedValueTraits<UIPropertyType::UIPT_rotation>
{
    typedef ComponentRotation Packet;
    typedef ComponentRotation Value;
    static void Read(DataStreamReader& stream, Packet& packet)
    {
        stream.Read(packet.x);
        stream.Read(packet.y);
        stream.Read(packet.z);
    }
    static Value Convert(Packet const& packet) { return packet; }
};

template <>
struct SerializedValueTraits<UIPropertyType::UIPT_int>
{
    typedef i32 Packet;
    typedef int Value;
    static void Read(DataStreamReader& stream, Packet& packet) { stream.Read(packet); }
    static Value Convert(Packet const& packet) { return packet; }
};

template <>
struct SerializedValueTraits<UIPropertyType::UIPT_uint>
{
    typedef u32 Packet;
    typedef unsigned int Value;
    static void Read(DataStreamReader& stream, Packet& packet) { stream.Read(packet); }
    static Value Convert(Packet const& packet) { return packet; }
};

template <>
struct SerializedValueTraits<UIPropertyType::UIPT_colour>
{
    typedef SerializedColourValue Packet;
    typedef Colour Value;
    static void Read(DataStreamReader& stream, Packet& packet)
    {
        stream.Read(packet.m_red);
        stream.Read(packet.m_green);
        stream.Read(packet.m_blue);
        stream.Read(packet.m_alpha);
    }
    static Value Convert(Packet const& packet)
    {
        return Colour(static_cast<u32>(SerializedColourChannel(packet.m_alpha)) << 24 |
                      static_cast<u32>(SerializedColourChannel(packet.m_red)) << 16 |
                      static_cast<u32>(SerializedColourChannel(packet.m_green)) << 8 |
                      static_cast<u32>(SerializedColourChannel(packet.m_blue)));
    }
};

template <>
struct SerializedValueTraits<UIPropertyType::UIPT_Vector4>
{
    typedef _Vector4<float> Packet;
    typedef _Vector4<float> Value;
    static void Read(DataStreamReader& stream, Packet& packet)
    {
        stream.Read(packet.x);
        stream.Read(packet.y);
        stream.Read(packet.z);
        stream.Read(packet.w);
    }
    static Value Convert(Packet const& packet) { return packet; }
};

/// The order in which screen files list one section or track list per property type.
template <typename Visitor>
void ForEachSerializedType(Visitor&& visitor)
{
    visitor.template operator()<UIPropertyType::UIPT_bool>();
    visitor.template operator()<UIPropertyType::UIPT_string>();
    visitor.template operator()<UIPropertyType::UIPT_vector3>();
    visitor.template operator()<UIPropertyType::UIPT_vector2>();
    visitor.template operator()<UIPropertyType::UIPT_float>();
    visitor.template operator()<UIPropertyType::UIPT_rotation>();
    visitor.template operator()<UIPropertyType::UIPT_int>();
    visitor.template operator()<UIPropertyType::UIPT_uint>();
    visitor.template operator()<UIPropertyType::UIPT_colour>();
    visitor.template operator()<UIPropertyType::UIPT_Vector4>();
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
