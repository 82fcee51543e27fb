/*
 * Exercises scene roots and unknown entities by making them through type infos and registered
 * builders. The root tests check the id derived from the root type, the commands that reach two
 * application handlers, and the contract sets. The unknown-entity tests push bytes through
 * LoadCustomBlob and read them back with SaveCustomBlob. Entities made here go to Track, so the
 * fixture destroys them at tear-down unless they are attached then. The command handlers are
 * static state that outlasts a test, so the test that installs them puts empty delegates back at
 * its end.
 */
#include "GameCoreTestSupport.h"

#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "definitions/ComponentBuilderManager.h"
#include "gamecore/EntityUnknown.h"
#include "gamecore/SceneRoot.h"

#include <string>
#include <vector>

namespace SceneRootTestLocal
{
using namespace Vantle;
using namespace Vantle::GameCore;
using GameCoreTestSupport::GameCoreFixture;

class SceneRootTest : public GameCoreFixture
{
protected:
    // The log is static because Reload and Refresh are static and have no fixture instance to
    // write to. It keeps its entries between tests, so a test that compares it must clear it
    // first.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> s_calls;
        return s_calls;
    }
    // Both handlers append to one list: the prefix tells which of them ran, and the text after the
    // colon is the argument it was given.
    static void Reload(std::string const& argument) { Calls().push_back("reload:" + argument); }
    static void Refresh(std::string const& argument) { Calls().push_back("refresh:" + argument); }

    SceneRoot* MakeRoot(SceneRootType::Type type)
    {
        // A builder's Create takes no argument, so a root of a chosen type is made through
        // CreateEntity with the type passed along.
        SceneRoot* root = Internal::CreateEntity<SceneRoot>(SceneRoot::GetTypeInfoStatic(), type);
        Track(root);
        return root;
    }
};

TEST_F(SceneRootTest, ARootIsNamedForItsTypeAndKeepsTheIdWhenRetyped)
{
    SceneRoot* root = MakeRoot(SceneRootType::SCENEROOTTYPE_SCREEN);
    EXPECT_STREQ(root->GetId()._GetPtr(), "$ROOT_Screen$");
    EXPECT_TRUE(root->IsAttachedToRoot());
    EXPECT_EQ(root->GetHierarchyChangeTag(), 2);
    // Retyping changes what GetRootType returns but not the id, so the id of a retyped root still
    // names the type it was created with.
    root->SetRootType(SceneRootType::SCENEROOTTYPE_LAYER);
    EXPECT_EQ(root->GetRootType(), SceneRootType::SCENEROOTTYPE_LAYER);
    EXPECT_STREQ(root->GetId()._GetPtr(), "$ROOT_Screen$");

    GameCoreEntity* child = MakeEntity("Child");
    Attach(root, child);
    // The child becomes attached merely by hanging below a root, which itself counts as attached
    // without having been added to a parent.
    EXPECT_TRUE(child->IsAttachedToRoot());
}

TEST_F(SceneRootTest, TheBuilderMakesAnUnknownRoot)
{
    Entities::IEntityBuilder* builder = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString("sceneroot"));
    ASSERT_NE(builder, nullptr);
    GameCoreEntity* made = builder->Create();
    // Tracked before the assertion below, because a failing ASSERT returns from the test and the
    // entity would otherwise be left behind.
    Track(made);
    ASSERT_TRUE(made->IsInstanceOf(SceneRoot::GetTypeInfoStatic()));
    EXPECT_EQ(static_cast<SceneRoot*>(made)->GetRootType(), SceneRootType::SCENEROOTTYPE_UNKNOWN);
    EXPECT_STREQ(made->GetId()._GetPtr(), "$ROOT_Unknown$");
    EXPECT_STREQ(made->GetType()._GetPtr(), "SceneRoot");
}

TEST_F(SceneRootTest, OnlyTheTwoExactCommandsReachTheApplication)
{
    // The handlers are set on the class and not on one root, so they must be in place before a
    // command is invoked and they serve whichever root receives it.
    SceneRoot::SetTaskCommandHandlers(Delegate1<void, std::string const&>(&SceneRootTest::Reload),
                                      Delegate1<void, std::string const&>(&SceneRootTest::Refresh));
    Calls().clear();
    SceneRoot* root = MakeRoot(SceneRootType::SCENEROOTTYPE_TASKSLIVE);
    struct Case
    {
        char const* m_command;
        bool m_accepted;
    };
    // Matching is by exact spelling, case included: the third entry is the second in lower case
    // and is refused.
    Case const cases[] = {{"TasksEditableReloadAll", true},
                          {"TasksLiveRefreshAll", true},
                          {"tasksliverefreshall", false},
                          {"", false},
                          {"Other", false}};
    for (Case const& entry : cases)
        EXPECT_EQ(root->InvokeEditorCommand(entry.m_command), entry.m_accepted) << entry.m_command;
    // Five commands were sent and two are logged, in table order, which shows that a refused
    // command reaches neither handler.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"reload:", "refresh:"}));
    std::vector<std::string> first;
    std::vector<std::string> second;
    // The root carries out two commands yet reports none as available, so this query cannot be
    // used to find out what InvokeEditorCommand accepts.
    EXPECT_FALSE(root->GetAvailableEditorCommands(first, second));
    SceneRoot::SetTaskCommandHandlers(Delegate1<void, std::string const&>(), Delegate1<void, std::string const&>());
}

TEST_F(SceneRootTest, ContractsOfTheEntityModelsTypes)
{
    UIComponentTypeInfo::EntityContractSets rootSets;
    // GetContracts fills the sets it is given, so each type gets a fresh pair and the counts below
    // belong to that type alone.
    SceneRoot::GetContracts(rootSets);
    EXPECT_TRUE(rootSets.m_first.empty());
    ASSERT_EQ(rootSets.m_second.size(), 1u);
    EXPECT_STREQ(rootSets.m_second.begin()->GetValue()._GetPtr(), "GameTask");

    UIComponentTypeInfo::EntityContractSets entitySets;
    GameCoreEntity::GetContracts(entitySets);
    ASSERT_EQ(entitySets.m_first.size(), 1u);
    ASSERT_EQ(entitySets.m_second.size(), 1u);
    EXPECT_STREQ(entitySets.m_first.begin()->GetValue()._GetPtr(), "Entity");
}

class EntityUnknownTest : public GameCoreFixture
{
protected:
    Entities::EntityUnknown* MakeUnknown()
    {
        GameCoreEntity* made = Entities::EntityUnknown::GetTypeInfoStatic().CreateNew();
        Track(made);
        return static_cast<Entities::EntityUnknown*>(made);
    }

    static std::vector<u8> Saved(GameCoreEntity& entity)
    {
        // The bytes are copied into the returned vector because the writer is a local and its
        // buffer cannot be relied on after the return.
        DataStreamWriter writer(1, Endian::ENDIANNESS_LITTLE);
        entity.SaveCustomBlob(writer);
        return std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetSize());
    }
};

TEST_F(EntityUnknownTest, ABlobLoadedIsSavedAgainExactlyAndSoIsItsClones)
{
    Entities::EntityUnknown* unknown = MakeUnknown();
    unknown->SetUnknownType("SomeRemovedType");
    // The 0 in second place would cut the block to one byte if it were handled as a C string; all
    // five bytes have to come back.
    std::vector<u8> const bytes = {1, 0, 255, 7, 9};
    DataStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()), Endian::ENDIANNESS_LITTLE);
    unknown->LoadCustomBlob(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(Saved(*unknown), bytes);

    GameCoreEntity* copy = unknown->Clone();
    Track(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Saved(*copy), bytes);
    EXPECT_STREQ(static_cast<Entities::EntityUnknown*>(copy)->GetUnknownType()._GetPtr(), "SomeRemovedType");
}

TEST_F(EntityUnknownTest, AnEmptyReaderLeavesTheBlockEmpty)
{
    Entities::EntityUnknown* unknown = MakeUnknown();
    DataStreamReader reader(nullptr, 0, Endian::ENDIANNESS_LITTLE);
    // With a size of 0 the null buffer has nothing to read, and saving the empty block afterwards
    // writes no bytes.
    unknown->LoadCustomBlob(reader);
    EXPECT_TRUE(unknown->GetDataBlock().empty());
    EXPECT_TRUE(Saved(*unknown).empty());
}

TEST_F(EntityUnknownTest, AShortReaderIsMarkedAndTheBlockStaysZeroed)
{
    Entities::EntityUnknown* unknown = MakeUnknown();
    std::vector<u8> const bytes = {4, 5, 6, 7};
    DataStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()), Endian::ENDIANNESS_LITTLE);
    u8 skipped = 0;
    // Takes one byte first, so 3 of 4 remain. The load still sizes its block for the whole stream,
    // 4 bytes, and the read runs short: the reader is marked and moved to its end, and the block
    // holds four zeros, not a partial 5, 6, 7.
    reader.Read(skipped);
    unknown->LoadCustomBlob(reader);
    EXPECT_TRUE(reader.HasError());
    EXPECT_TRUE(reader.IsAtEnd());
    EXPECT_EQ(unknown->GetDataBlock(), std::vector<u8>(4, 0));
}

} // namespace SceneRootTestLocal

namespace SceneRootTestLocal
{

TEST_F(SceneRootTest, EntityTypesAreFoundByNameIgnoringCaseAndBuildTheirClass)
{
    RegisterEntityTypes();
    struct Case
    {
        char const* m_lookup;
        char const* m_typeName;
    };
    Case const cases[] = {{"GameCoreEntity", "GameCoreEntity"},
                          {"gamecoreentity", "GameCoreEntity"},
                          {"EntityUnknown", "EntityUnknown"},
                          {"SCENEROOT", "SceneRoot"}};
    for (Case const& entry : cases)
    {
        Entities::IEntityBuilder* builder =
            QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString(entry.m_lookup));
        ASSERT_NE(builder, nullptr) << entry.m_lookup;
        EXPECT_STREQ(builder->GetName()._GetPtr(), entry.m_typeName);
        GameCoreEntity* made = builder->Create();
        Track(made);
        // The entity must point to the very type info its builder reports, as this compares the
        // two pointers and not the names.
        EXPECT_EQ(made->GetTypeInfo(), builder->GetTypeInfo()) << entry.m_lookup;
        EXPECT_STREQ(made->GetType()._GetPtr(), entry.m_typeName);
    }
    // Inheritance is checked in both directions: the derived types inherit from GameCoreEntity,
    // and the base does not inherit from SceneRoot.
    EXPECT_TRUE(Entities::EntityUnknown::GetTypeInfoStatic().GetInheritsFrom(GameCoreEntity::GetTypeInfoStatic()));
    EXPECT_TRUE(SceneRoot::GetTypeInfoStatic().GetInheritsFrom(GameCoreEntity::GetTypeInfoStatic()));
    EXPECT_FALSE(GameCoreEntity::GetTypeInfoStatic().GetInheritsFrom(SceneRoot::GetTypeInfoStatic()));
}

} // namespace SceneRootTestLocal
