/*
 * Registers the test enumeration and three property classes, and builds their child properties in
 * SetupProperty. Ship and tank tie children to plain members, whereas the file class declares
 * children only. Tank setup runs ship setup first, so both raise the shared s_setupCount, which
 * the test fixture sets back to zero before each test.
 */
#include "PropertyTestUtil.h"

namespace PropertyTestUtil
{

VANTLE_REGISTER_PROPERTY_ENUM(TestLayer)
// Registered first so that the class list shows it after the ship classes.
VANTLE_PROPERTY_CLASS_REGISTER(TestFileProperties, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(TestShipProperties, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(TestTankProperties, TestShipProperties)

int TestShipProperties::s_setupCount = 0;

void TestShipProperties::SetupProperty()
{
    ++s_setupCount;
    GamePropertyBaseType<float>* speed = nullptr;
    MakeOrUpdateProperty<float>(this, speed, "speed", 22.5, 1, 180);
    if (speed != nullptr)
    {
        // Copied from the property, not from the 22.5 literal, so the member matches whatever
        // value the property holds now. The link keeps the member's address.
        m_speed = speed->m_value;
        speed->AddLink(&m_speed);
        m_speedProperty = speed;
    }
    MakeProperty(m_lives, "lives", 3);
    MakeProperty(m_name, "name", Vantle::AsciiString("ship"));
}

void TestTankProperties::SetupProperty()
{
    // Must come first to put speed, lives and name ahead of armour and layer.
    TestShipProperties::SetupProperty();
    MakeProperty(m_armour, "armour", 2.0f);
    GamePropertyBaseType<TestLayer>* layer = nullptr;
    MakeOrUpdateProperty<TestLayer>(this, layer, "layer", TESTLAYER_UI);
    if (layer != nullptr)
    {
        // Replaces the member's initial TESTLAYER_BACK (7), giving TESTLAYER_UI (9) when the
        // property holds its default.
        m_layer = layer->m_value;
        layer->AddLink(&m_layer);
    }
}

void TestFileProperties::SetupProperty()
{
    GamePropertyBaseType<int>* count = nullptr;
    MakeOrUpdateProperty<int>(this, count, "count", 1);
    GamePropertyBaseType<unsigned long long>* big = nullptr;
    MakeOrUpdateProperty<unsigned long long>(this, big, "big", 2ull);
    GamePropertyBaseType<float>* speed = nullptr;
    MakeOrUpdateProperty<float>(this, speed, "speed", 3.0f);
    GamePropertyBaseType<bool>* enabled = nullptr;
    MakeOrUpdateProperty<bool>(this, enabled, "enabled", false);
    GamePropertyBaseType<Vantle::AsciiString>* title = nullptr;
    MakeOrUpdateProperty<Vantle::AsciiString>(this, title, "title", Vantle::AsciiString("untitled"));
    GamePropertyBaseType<_Vector2<float>>* offset = nullptr;
    MakeOrUpdateProperty<_Vector2<float>>(this, offset, "offset", _Vector2<float>());
    GamePropertyBaseType<_Vector3<float>>* position = nullptr;
    MakeOrUpdateProperty<_Vector3<float>>(this, position, "position", _Vector3<float>());
    GamePropertyBaseType<_Vector4<float>>* bounds = nullptr;
    MakeOrUpdateProperty<_Vector4<float>>(this, bounds, "bounds", _Vector4<float>());
    GamePropertyBaseType<Colour>* tint = nullptr;
    MakeOrUpdateProperty<Colour>(this, tint, "tint", Colour::White);
    GamePropertyBaseType<TestLayer>* layer = nullptr;
    // TESTLAYER_ALIAS is also 7, so the number alone cannot tell the two names apart.
    MakeOrUpdateProperty<TestLayer>(this, layer, "layer", TESTLAYER_BACK);
    // Both containers are added without children here.
    AddContainer("enemies");
    AddContainer("audio");
}

} // namespace PropertyTestUtil
