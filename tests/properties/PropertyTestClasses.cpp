#include "PropertyTestUtil.h"

namespace PropertyTestUtil
{

VANTLE_REGISTER_PROPERTY_ENUM(TestLayer)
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
        m_speed = speed->m_value;
        speed->AddLink(&m_speed);
        m_speedProperty = speed;
    }
    MakeProperty(m_lives, "lives", 3);
    MakeProperty(m_name, "name", Vantle::AsciiString("ship"));
}

void TestTankProperties::SetupProperty()
{
    TestShipProperties::SetupProperty();
    MakeProperty(m_armour, "armour", 2.0f);
    GamePropertyBaseType<TestLayer>* layer = nullptr;
    MakeOrUpdateProperty<TestLayer>(this, layer, "layer", TESTLAYER_UI);
    if (layer != nullptr)
    {
        m_layer = layer->m_value;
        layer->AddLink(&m_layer);
    }
}

} // namespace PropertyTestUtil
