/*
 * Follows template properties, containers whose class declares its own children, through set-up,
 * loading, cloning and redeclaration. Declarations in code and values from data can arrive in
 * either order and must lead to the same tree: code decides the defaults and the order of declared
 * children, while data decides the values. TestShipProperties::s_setupCount shows how often set-up
 * ran, and since it is compared with plain numbers, each test that reads it depends on it starting
 * at zero. The smaller tests apply the same rules to single properties declared with
 * MakeOrUpdateProperty.
 */
#include "PropertyTestUtil.h"

#include "properties/values/SmartConstValue.h"

namespace GamePropertyTemplateTestLocal
{
using namespace PropertyTestUtil;

class GamePropertyTemplateTest : public PropertyTest
{
protected:
    // Wraps the children in an entry of the given type and id, then has the property parse it. The
    // local smart pointer keeps the tree alive until Parse returns.
    static void Load(GameProperty* property, char const* type, char const* id,
                     std::vector<Vantle::SmartPtr<Vantle::MemoryValue>> const& children)
    {
        Vantle::SmartPtr<Vantle::MemoryValue> tree = ContainerEntry(type, id, children);
        property->Parse(Vantle::SmartConstValue(tree.Get()));
    }

    // Gives null when the property is not a float, so the static_cast is never applied to another
    // type.
    static GamePropertyBaseType<float>* Float(GameProperty* property)
    {
        return static_cast<GamePropertyBaseType<float>*>(
            GameProperty::TryCastTo(property, &GamePropertyBaseType<float>::TypeInfo));
    }
};

TEST_F(GamePropertyTemplateTest, TemplateIsSetUpWhenItEntersAContainer)
{
    auto root = GamePropertyContainer::NewContainer("root");
    _GamePropertyPtr<GameProperty> ship = Manager().CreateGamePropertyOfType("TestShipProperties");
    ASSERT_TRUE(ship);
    ship->SetID("ship");
    // Creation alone declares nothing; set-up waits until the template enters a container, which
    // is why the children appear only after AddProperty.
    EXPECT_EQ(0, ship->GetSize());
    root->AddProperty(ship, false, -1);
    EXPECT_EQ("speed,lives,name", ChildIds(ship.Get()));
    EXPECT_EQ(1, TestShipProperties::s_setupCount);
    auto* typed = static_cast<TestShipProperties*>(ship.Get());
    EXPECT_EQ(22.5f, typed->m_speed);
    EXPECT_EQ(3, typed->m_lives);
    EXPECT_STREQ("ship", typed->m_name._GetPtr());
}

TEST_F(GamePropertyTemplateTest, LoadingTwiceSetsUpOnce)
{
    auto root = GamePropertyContainer::NewContainer("root");
    Load(root.Get(), "container", "root",
         {ContainerEntry("TestShipProperties", "ship", {Entry("float", "speed", "3"), Entry("int", "extra", "1")})});
    TestShipProperties* ship = static_cast<TestShipProperties*>(root->GetChild("ship").Get());
    ASSERT_NE(nullptr, ship);
    EXPECT_EQ(1, TestShipProperties::s_setupCount);
    // The declared children come first in the order of the class, and extra, known only from data,
    // goes last.
    EXPECT_EQ("speed,lives,name,extra", ChildIds(ship));
    EXPECT_EQ(3.0f, ship->m_speed);
    // Loading 3 changes the value alone; the default remains the 22.5 given in code.
    EXPECT_EQ(22.5f, Float(ship->GetChild("speed").Get())->m_defaultValue);

    // The second load finds the ship already set up, so it must reuse the object and change speed
    // to 4 without running set-up again.
    Load(root.Get(), "container", "root",
         {ContainerEntry("TestShipProperties", "ship", {Entry("float", "speed", "4"), Entry("int", "extra", "1")})});
    // The call must leave the object, the set-up count and the speed of 4 as they are, and
    // remember the path for saving.
    ship->LoadFromXml("properties/ship.xml");
    EXPECT_EQ(ship, root->GetChild("ship").Get());
    EXPECT_EQ(1, TestShipProperties::s_setupCount);
    EXPECT_EQ(4.0f, ship->m_speed);
    EXPECT_STREQ("properties/ship.xml", ship->GetSaveXmlPath()._GetPtr());
}

TEST_F(GamePropertyTemplateTest, CodeFirstThenDataGivesTheSameTree)
{
    auto dataFirst = GamePropertyContainer::NewContainer("root");
    Load(dataFirst.Get(), "container", "root",
         {ContainerEntry("TestShipProperties", "ship", {Entry("int", "extra", "1"), Entry("float", "speed", "3")})});

    auto codeFirst = GamePropertyContainer::NewContainer("root");
    _GamePropertyPtr<GameProperty> ship = Manager().CreateGamePropertyOfType("TestShipProperties");
    ship->SetID("ship");
    // Here set-up runs before any data is read, the reverse of the first tree, where the load
    // itself creates the ship.
    codeFirst->AddProperty(ship, true, -1);
    Load(codeFirst.Get(), "container", "root",
         {ContainerEntry("TestShipProperties", "ship", {Entry("int", "extra", "1"), Entry("float", "speed", "3")})});
    // The load has to fill the ship that is already there; a new one would leave code holding a
    // detached object.
    EXPECT_EQ(ship.Get(), codeFirst->GetChild("ship").Get());
    EXPECT_EQ(ChildIds(dataFirst->GetChild("ship").Get()), ChildIds(ship.Get()));
    EXPECT_EQ(3.0f, static_cast<TestShipProperties*>(ship.Get())->m_speed);
}

TEST_F(GamePropertyTemplateTest, ChildrenOfTheCreationTypeBecomeRemovable)
{
    auto list = GamePropertyContainer::NewContainer("list");
    list->SetCreateChildrenOfType("TestShipProperties");
    _GamePropertyPtr<GameProperty> tank = Manager().CreateGamePropertyOfType("TestTankProperties");
    tank->SetID("tank");
    // The tank's class derives from the creation type, and that is enough to make it removable.
    // The int added below does not derive from it and stays fixed.
    list->AddProperty(tank, false, -1);
    EXPECT_TRUE(tank->GetRemovable());
    auto other = MakeValue<int>("count", 0);
    list->AddProperty(other, false, -1);
    EXPECT_FALSE(other->GetRemovable());
    // The same rule holds for children that come from data, even though this entry asks for
    // nothing of the kind.
    Load(list.Get(), "container", "list", {ContainerEntry("TestShipProperties", "loaded", {})});
    EXPECT_TRUE(list->GetChild("loaded")->GetRemovable());
}

TEST_F(GamePropertyTemplateTest, CloneOfASetUpTemplateSetsUpAgainInTheSameOrder)
{
    auto root = GamePropertyContainer::NewContainer("root");
    Load(root.Get(), "container", "root",
         {ContainerEntry("TestShipProperties", "ship", {Entry("int", "extra", "1"), Entry("float", "speed", "6")})});
    GameProperty* ship = root->GetChild("ship").Get();
    EXPECT_EQ(1, TestShipProperties::s_setupCount);
    auto target = GamePropertyContainer::NewContainer("target");
    _GamePropertyPtr<GameProperty> clone = ship->Clone(target.Get(), "copy");
    target->AddProperty(clone, true, -1);
    // One set-up for the original and one for the copy.
    EXPECT_EQ(2, TestShipProperties::s_setupCount);
    EXPECT_EQ(ChildIds(ship), ChildIds(clone.Get()));
    // The copied 6 must survive the set-up of the clone, which declares speed with its own
    // default.
    EXPECT_EQ(6.0f, static_cast<TestShipProperties*>(clone.Get())->m_speed);
}

TEST_F(GamePropertyTemplateTest, DeclaringOverLoadedDataKeepsTheValueAndLearnsTheDefault)
{
    auto container = GamePropertyContainer::NewContainer("c");
    Load(container.Get(), "container", "c", {Entry("int", "other", "1"), Entry("float", "speed", "3")});
    GamePropertyBaseType<float>* speed = nullptr;
    // The loaded child is adopted, not replaced: the value stays 3 and the default becomes 22.5.
    // Being declared by code also moves it ahead of other, although the data listed it second.
    GamePropertyContainer::MakeOrUpdateProperty<float>(container.Get(), speed, "speed", 22.5, 1, 180);
    ASSERT_NE(nullptr, speed);
    EXPECT_EQ(3.0f, speed->m_value);
    EXPECT_EQ(22.5f, speed->m_defaultValue);
    EXPECT_EQ("speed,other", ChildIds(container.Get()));
    // Only now does the default learned from code become the value.
    speed->ResetToDefaultValues();
    EXPECT_EQ(22.5f, speed->m_value);
}

TEST_F(GamePropertyTemplateTest, DeclaringOverAnotherTypeRetypesInPlace)
{
    auto container = GamePropertyContainer::NewContainer("c");
    Load(container.Get(), "container", "c", {Entry("int", "first", "1"), Entry("int", "speed", "7")});
    GamePropertyBaseType<float>* speed = nullptr;
    int first = 0;
    // Declared first so that it takes index 0, which makes index 1 the expected place for speed
    // below.
    container->MakeProperty(first, "first", 0);
    // The loaded int cannot serve as a float, so a float property takes its place and carries the
    // 7 over as its value, while the 2 from code becomes the default.
    GamePropertyContainer::MakeOrUpdateProperty<float>(container.Get(), speed, "speed", 2);
    ASSERT_NE(nullptr, speed);
    EXPECT_EQ(7.0f, speed->m_value);
    EXPECT_EQ(2.0f, speed->m_defaultValue);
    EXPECT_EQ(1, speed->GetIndexInsideParent());
    EXPECT_EQ(speed, container->GetChild("speed").Get());
    EXPECT_TRUE(speed->GetHasBeenAddedByCode());
}

TEST_F(GamePropertyTemplateTest, DeclaringWithoutAContainerMakesAFreeProperty)
{
    GamePropertyBaseType<int>* free = nullptr;
    GamePropertyContainer::MakeOrUpdateProperty<int>(nullptr, free, "free", 5);
    ASSERT_NE(nullptr, free);
    // With no container to own the property, this holder takes the reference that releases it at
    // the end of the test.
    _GamePropertyPtr<GamePropertyBaseType<int>> holder(free);
    EXPECT_EQ(5, free->m_value);
    EXPECT_EQ(5, free->m_defaultValue);
    EXPECT_STREQ("free", free->GetID()._GetPtr());
    EXPECT_EQ(nullptr, free->GetParent());
    GamePropertyBaseType<bool>* flag = nullptr;
    // No default is passed, and for a bool that has to mean false.
    GamePropertyContainer::MakeOrResetProperty<bool>(nullptr, flag, "flag");
    _GamePropertyPtr<GamePropertyBaseType<bool>> flagHolder(flag);
    EXPECT_FALSE(flag->m_defaultValue);
}

TEST_F(GamePropertyTemplateTest, DerivedClassDeclaresItsBaseChildrenFirst)
{
    auto root = GamePropertyContainer::NewContainer("root");
    // The data lists layer before armour, but the order comes from the classes: speed, lives and
    // name from the base, then armour and layer from the derived class.
    Load(root.Get(), "container", "root",
         {ContainerEntry("TestTankProperties", "tank", {Entry("TestLayer", "layer", "TESTLAYER_FRONT"),
                                                        Entry("float", "armour", "9")})});
    auto* tank = static_cast<TestTankProperties*>(root->GetChild("tank").Get());
    ASSERT_NE(nullptr, tank);
    EXPECT_EQ("speed,lives,name,armour,layer", ChildIds(tank));
    // The enum is read from its name as text, and the bound field receives the matching constant.
    EXPECT_EQ(TESTLAYER_FRONT, tank->m_layer);
    EXPECT_EQ(9.0f, tank->m_armour);
    tank->GetChild("layer")->SetValueFromString("TESTLAYER_MIDDLE");
    EXPECT_EQ(TESTLAYER_MIDDLE, tank->m_layer);
}

TEST_F(GamePropertyTemplateTest, SecondDeclarationOnlyChangesTheDefault)
{
    auto container = GamePropertyContainer::NewContainer("c");
    GamePropertyBaseType<float>* first = nullptr;
    GamePropertyBaseType<float>* second = nullptr;
    GamePropertyContainer::MakeOrUpdateProperty<float>(container.Get(), first, "speed", 1.0f);
    // The child already exists, so the second call returns it with the value still 1 and the
    // default now 2. The code order counter stays at 1 because no further child was declared.
    GamePropertyContainer::MakeOrUpdateProperty<float>(container.Get(), second, "speed", 2.0f);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1.0f, second->m_value);
    EXPECT_EQ(2.0f, second->m_defaultValue);
    EXPECT_EQ(1, container->GetSize());
    EXPECT_EQ(1, container->GetCodeOrderCounter());
}

TEST_F(GamePropertyTemplateTest, AddContainerRetypesAndSetsUp)
{
    auto root = GamePropertyContainer::NewContainer("root");
    Load(root.Get(), "container", "root", {Entry("int", "box", "1"), Entry("int", "other", "2")});
    // The id belongs to an int, so a container takes over its place ahead of other. The repeated
    // call below finds a container already there and returns that same one.
    auto box = root->AddContainer("box");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->IsContainer());
    EXPECT_EQ(box.Get(), root->GetChild("box").Get());
    EXPECT_EQ(box.Get(), root->AddContainer("box").Get());
    EXPECT_EQ("box,other", ChildIds(root.Get()));
}

TEST_F(GamePropertyTemplateTest, ParentlessReplaceLeavesTheOriginal)
{
    auto value = MakeValue<int>("n", 12);
    value->SetRemovable(true);
    // Without a parent there is no slot to swap, so the new property is only returned. It takes
    // over the text, the id and the removable flag, while the original keeps its value of 12.
    _GamePropertyPtr<GameProperty> replaced = value->ReplaceWithNewType("string");
    ASSERT_TRUE(replaced);
    EXPECT_STREQ("12", replaced->GetValueAsString()._GetPtr());
    EXPECT_STREQ("n", replaced->GetID()._GetPtr());
    EXPECT_TRUE(replaced->GetRemovable());
    EXPECT_EQ(nullptr, replaced->GetParent());
    EXPECT_EQ(12, value->m_value);
    // An unknown type gives an empty pointer, so the result needs a check before use.
    EXPECT_FALSE(value->ReplaceWithNewType("NoSuchType"));
}

} // namespace GamePropertyTemplateTestLocal
