/*
 * Exercises the registry that maps type names to builders and creates properties by name, then its
 * life cycle and the helpers that list classes and walk a property tree. The fixture adds nothing
 * to PropertyTest, so the tests share the one manager behind GetInstance and Manager(), and the
 * static TypeInfo records its builders are tied to. A test that calls Destroy therefore calls Init
 * again before it ends, so that whatever runs next finds a manager.
 */
#include "PropertyTestUtil.h"

#include "properties/GamePropertyBuilder.h"
#include "properties/GamePropertyPipe.h"
#include "properties/GamePropertyValue.h"

namespace GamePropertyManagerTestLocal
{
using namespace PropertyTestUtil;

class GamePropertyManagerTest : public PropertyTest
{
};

TEST_F(GamePropertyManagerTest, InitTwiceKeepsOneManager)
{
    GamePropertyManager* first = GamePropertyManager::GetInstance();
    size_t const builders = first->GetBuilders().size();
    // An Init while an instance exists must neither replace it nor register the builders again.
    // The pointer comparison alone would miss a doubled list, hence the count taken beforehand.
    GamePropertyManager::Init(true, "other");
    EXPECT_EQ(first, GamePropertyManager::GetInstance());
    EXPECT_EQ(builders, first->GetBuilders().size());
}

TEST_F(GamePropertyManagerTest, BuildersAreFoundRegardlessOfCase)
{
    IGamePropertyBuilder* vector3 = Manager().GetBuilder("vector3");
    ASSERT_NE(nullptr, vector3);
    EXPECT_EQ(vector3, Manager().GetBuilder("Vector3"));
    EXPECT_EQ(vector3, Manager().GetBuilder("VECTOR3"));
    // Three spellings lead to one builder, with and without the namespace, so data may name the
    // string type in any of these ways.
    EXPECT_EQ(Manager().GetBuilder("string"), Manager().GetBuilder("AsciiString"));
    EXPECT_EQ(Manager().GetBuilder("string"), Manager().GetBuilder("Vantle::AsciiString"));
    // Empty and unknown names both give null, which a caller has to check before using the result.
    EXPECT_EQ(nullptr, Manager().GetBuilder(""));
    EXPECT_EQ(nullptr, Manager().GetBuilder("NoSuchType"));
    EXPECT_NE(nullptr, Manager().GetBuilder("INT"));
}

TEST_F(GamePropertyManagerTest, AbstractTypesCreateNothing)
{
    // An abstract type does have a builder, as the IsAbstract call below needs, but creating from
    // it yields an empty pointer.
    EXPECT_FALSE(Manager().CreateGamePropertyOfType("GamePropertyValue"));
    EXPECT_FALSE(Manager().CreateGamePropertyOfType("GameProperty"));
    EXPECT_FALSE(Manager().CreateGamePropertyOfType("GamePropertyTemplate"));
    EXPECT_TRUE(Manager().GetBuilder("GamePropertyTemplate")->IsAbstract());
    _GamePropertyPtr<GameProperty> colour = Manager().CreateGamePropertyOfType("Colour");
    // TryCastTo compares type records and gives null on a mismatch; the static_cast only restores
    // the static type afterwards.
    auto* typed = static_cast<GamePropertyBaseType<Colour>*>(colour->TryCastTo(&GamePropertyBaseType<Colour>::TypeInfo));
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(Colour::White, typed->m_value);
    EXPECT_EQ(Colour::White, typed->m_defaultValue);
    EXPECT_TRUE(Manager().CreateGamePropertyOfType("container")->IsContainer());
}

TEST_F(GamePropertyManagerTest, EveryValueTypeHasABuilderOfItsName)
{
    char const* const names[] = {"int", "u64", "float", "bool", "string", "vector2", "vector3", "vector4", "Colour"};
    for (char const* name : names)
    {
        _GamePropertyPtr<GameProperty> property = Manager().CreateGamePropertyOfType(name);
        ASSERT_TRUE(property) << name;
        // Lookup ignores case but this comparison does not, so the names above must be spelled
        // exactly as the types report them, such as "Colour" with a capital.
        EXPECT_STREQ(name, property->GetTypeName()._GetPtr());
        EXPECT_TRUE(property->IsValue());
        EXPECT_EQ(Manager().GetBuilder(name), property->GetMyBuilder());
    }
}

TEST_F(GamePropertyManagerTest, SecondBuilderOfANameIsIgnored)
{
    IGamePropertyBuilder* original = Manager().GetBuilder("float");
    size_t const count = Manager().GetBuilders().size();
    // The name float is taken, so the newcomer must change neither the lookup, nor the count, nor
    // the m_builder pointer in the TypeInfo it was constructed with.
    Manager().AddBuilder(new GamePropertyBuilder<GamePropertyBaseType<float>>(&GamePropertyBaseType<float>::TypeInfo));
    EXPECT_EQ(original, Manager().GetBuilder("float"));
    EXPECT_EQ(count, Manager().GetBuilders().size());
    EXPECT_EQ(original, GamePropertyBaseType<float>::TypeInfo.m_builder);
}

TEST_F(GamePropertyManagerTest, BuildersAnswerInheritance)
{
    IGamePropertyBuilder* tank = Manager().GetBuilder("TestTankProperties");
    ASSERT_NE(nullptr, tank);
    // A type counts as inheriting from itself, names are matched without regard to case, and the
    // search goes past the direct base up to container. An unknown name is simply false.
    EXPECT_TRUE(tank->DoesInherit("TestTankProperties"));
    EXPECT_TRUE(tank->DoesInherit("testshipproperties"));
    EXPECT_TRUE(tank->DoesInherit("container"));
    EXPECT_FALSE(tank->DoesInherit("float"));
    EXPECT_FALSE(tank->DoesInherit("NoSuchType"));
    EXPECT_STREQ("TestShipProperties", tank->GetBaseClassName());
    EXPECT_EQ(Manager().GetBuilder("TestShipProperties"), tank->GetBaseBuilder());
    EXPECT_EQ(nullptr, Manager().GetBuilder("GameProperty")->GetBaseClassName());
    EXPECT_EQ(sizeof(TestTankProperties), tank->GetInstanceSize());
}

TEST_F(GamePropertyManagerTest, ClassListIndentsByDepth)
{
    Vantle::AsciiString text;
    GamePropertyManager::GenerateClassFile(text, &GameProperty::TypeInfo, 0);
    std::string const list = text._GetPtr();
    EXPECT_NE(std::string::npos, list.find("GamePropertyValue\n"));
    EXPECT_NE(std::string::npos, list.find("\n  float"));
    // Each level adds two spaces: GamePropertyTemplate has two here, TestShipProperties below it
    // four and TestTankProperties six.
    EXPECT_NE(std::string::npos, list.find("\n  GamePropertyTemplate\n    TestShipProperties\n      TestTankProperties"));
    // Newlines separate the lines and do not end them, so neither end of the text has one.
    EXPECT_NE('\n', list.back());
    EXPECT_NE('\n', list.front());
}

TEST_F(GamePropertyManagerTest, ReInitStartsFromCleanRecords)
{
    // The type records are static and outlive the manager. If Destroy left the derived lists
    // filled, the next Init would add each type again and this count would grow.
    size_t const derived = GameProperty::TypeInfo.m_derivedTypes.size();
    GamePropertyManager::Destroy();
    EXPECT_EQ(nullptr, GamePropertyBaseType<int>::TypeInfo.m_builder);
    GamePropertyManager::Init(false, "base");
    EXPECT_EQ(derived, GameProperty::TypeInfo.m_derivedTypes.size());
    auto value = MakeValue<int>("i", 1);
    EXPECT_EQ(2, value->GetEditorFunctionCount());
}

TEST_F(GamePropertyManagerTest, RecursiveLoopWalksDepthFirst)
{
    auto root = GamePropertyContainer::NewContainer("root");
    auto a = root->AddContainer("A");
    a->AddProperty(MakeValue<int>("A1", 0), true, -1);
    a->AddProperty(MakeValue<int>("A2", 0), true, -1);
    root->AddProperty(MakeValue<int>("B", 0), true, -1);
    std::string visited;
    GameProperty* cursor = nullptr;
    // A null cursor starts the walk and each call moves it on, until null is returned. The root
    // itself is not visited, and a container comes before its children, so A is followed by A1 and
    // A2 before B.
    while (GameProperty* node = GamePropertyRecursiveLoop(&cursor, root.Get()))
    {
        visited += node->GetID()._GetPtr();
        visited += " ";
    }
    EXPECT_EQ("A A1 A2 B ", visited);
    auto empty = GamePropertyContainer::NewContainer("empty");
    cursor = nullptr;
    EXPECT_EQ(nullptr, GamePropertyRecursiveLoop(&cursor, empty.Get()));
    // Without a cursor to advance, the call returns null at once. The type is spelled out because
    // nullptr gives nothing to deduce it from.
    EXPECT_EQ(nullptr, GamePropertyRecursiveLoop<GameProperty>(nullptr, root.Get()));
}

TEST_F(GamePropertyManagerTest, EditorRootReachesThePipeAndIsEmptiedOnDestroy)
{
    auto editor = GamePropertyContainer::NewContainer("editor");
    auto child = MakeValue<int>("child", 1);
    editor->AddProperty(child, true, -1);
    Manager().SetupEditor(editor);
    EXPECT_EQ(editor.Get(), GamePropertyPipe::GetRootProperty().Get());
    EXPECT_EQ(editor.Get(), Manager().GetEditorContainer().Get());
    // Destroy takes the root away from the pipe and empties the editor container. The reference
    // held by this test keeps the container itself alive, so its size can still be read.
    GamePropertyManager::Destroy();
    EXPECT_FALSE(GamePropertyPipe::GetRootProperty());
    EXPECT_EQ(0, editor->GetSize());
    GamePropertyManager::Init(false, "base");
}

} // namespace GamePropertyManagerTestLocal
