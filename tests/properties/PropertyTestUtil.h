#pragma once

#include "properties/EnumDefinition.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyEnum.h"
#include "properties/GamePropertyManager.h"
#include "properties/GamePropertyTemplate.h"
#include "properties/values/MemoryValue.h"
#include "properties/values/SmartConstValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PropertyTestUtil
{

VANTLE_PROPERTY_ENUM(TestLayer, TESTLAYER_BACK = 7, TESTLAYER_MIDDLE = 6, TESTLAYER_FRONT = 5, TESTLAYER_UI = 9,
                     TESTLAYER_AFTER_UI, TESTLAYER_ALIAS = TESTLAYER_BACK)

/// A code-declared class with three children and linked members.
VANTLE_PROPERTY_CLASS_INTERMEDIATE(TestShipProperties, GamePropertyTemplate)
class TestShipProperties : public TestShipPropertiesIntermediate
{
public:
    void SetupProperty() override;

    static int s_setupCount;
    float m_speed = 0.0f;
    int m_lives = 0;
    Vantle::AsciiString m_name;
    _GamePropertyPtr<GamePropertyBaseType<float>> m_speedProperty;
};

/// Declared on TestShipProperties: its base's children come first.
VANTLE_PROPERTY_CLASS_INTERMEDIATE(TestTankProperties, TestShipProperties)
class TestTankProperties : public TestTankPropertiesIntermediate
{
public:
    void SetupProperty() override;

    float m_armour = 0.0f;
    TestLayer m_layer = TESTLAYER_BACK;
};

/// Declares one child of every basic value type, an enumeration, a container of removable
/// entries and a container kept in a file of its own.
VANTLE_PROPERTY_CLASS_INTERMEDIATE(TestFileProperties, GamePropertyTemplate)
class TestFileProperties : public TestFilePropertiesIntermediate
{
public:
    void SetupProperty() override;
};

/// Sets the manager up for each test and takes it down again.
class PropertyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        TestShipProperties::s_setupCount = 0;
    }
    void TearDown() override { GamePropertyManager::Destroy(); }

    static GamePropertyManager& Manager() { return *GamePropertyManager::GetInstance(); }
};

/// A value property of type T with the given value.
template <typename T>
_GamePropertyPtr<GamePropertyBaseType<T>> MakeValue(char const* id, T const& value)
{
    _GamePropertyPtr<GamePropertyBaseType<T>> property(new GamePropertyBaseType<T>());
    property->SetID(id);
    property->m_value = value;
    return property;
}

/// The ids of a container's children in order, joined by ",".
inline std::string ChildIds(GameProperty* container)
{
    std::string ids;
    for (int index = 0; index < container->GetSize(); ++index)
    {
        if (index > 0)
        {
            ids += ",";
        }
        ids += container->GetChild(index)->GetID()._GetPtr();
    }
    return ids;
}

/// A value-tree entry as the readers see it: {"type", "id", "value"[, "removable"]}.
inline Vantle::SmartPtr<Vantle::MemoryValue> Entry(char const* type, char const* id, char const* value = nullptr,
                                                   bool removable = false)
{
    Vantle::SmartPtr<Vantle::MemoryValue> entry = Vantle::MemoryValue::NewObject();
    entry->SetMember("type", new Vantle::MemoryValue(type));
    entry->SetMember("id", new Vantle::MemoryValue(id));
    if (value != nullptr)
    {
        entry->SetMember("value", new Vantle::MemoryValue(value));
    }
    if (removable)
    {
        entry->SetMember("removable", new Vantle::MemoryValue(true));
    }
    return entry;
}

/// A container entry whose "children" array holds the given entries.
inline Vantle::SmartPtr<Vantle::MemoryValue> ContainerEntry(
    char const* type, char const* id, std::vector<Vantle::SmartPtr<Vantle::MemoryValue>> const& children)
{
    Vantle::SmartPtr<Vantle::MemoryValue> entry = Entry(type, id);
    Vantle::SmartPtr<Vantle::MemoryValue> array = Vantle::MemoryValue::NewArray();
    for (auto const& child : children)
    {
        array->Append(child.Get());
    }
    entry->SetMember("children", array.Get());
    return entry;
}

/// Reads a "children" array of entries into the container.
inline void Load(GamePropertyContainer* container, char const* id,
                 std::vector<Vantle::SmartPtr<Vantle::MemoryValue>> const& children)
{
    Vantle::SmartPtr<Vantle::MemoryValue> tree = ContainerEntry("container", id, children);
    container->Parse(Vantle::SmartConstValue(tree.Get()));
}

} // namespace PropertyTestUtil
