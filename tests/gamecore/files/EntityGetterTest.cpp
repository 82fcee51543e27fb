/*
 * Checks how entity getters turn a start entity and a text path into a target, and how long a
 * found target stays cached. The fixture builds a small tree and installs a static function as the
 * editor's user interface lookup, so a test decides which path is known globally and can see how
 * often it was asked. Tests resolve paths through FindEntity or a PathGetter, then move, rename or
 * destroy entities and resolve again to see whether the old answer still stands.
 */
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntity.h"
#include "gamecore/GameCoreTestSupport.h"
#include "gamecore/files/GameCoreEditor.h"
#include "gamecore/files/GameCoreEntityGetterAbstract.h"
#include "gamecore/files/GameCoreEntityGetterDirect.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vantle;
using namespace Vantle::GameCore;

namespace
{

/// The smallest typed getter; counts the lookups that reach `SetDirty`.
class PathGetter : public GameCoreEntityGetterAbstract
{
public:
    PathGetter() {}
    PathGetter(GameCoreEntity& start, char const* path) : GameCoreEntityGetterAbstract(start, AsciiString(path)) {}
    void SetDirty() override
    {
        // Only the count is added here; the base call has to stay, or the getter under test would
        // no longer behave like a plain one.
        ++m_dirtyCalls;
        GameCoreEntityGetterAbstract::SetDirty();
    }
    GameCoreEntityGetterAbstract* Clone() const override
    {
        // The copy starts blank and takes its state through SetInternal. The caller owns the
        // returned object.
        PathGetter* copy = new PathGetter();
        copy->SetInternal(*this);
        return copy;
    }
    std::string ToString() const override { return GetInternalsString(); }

    int m_dirtyCalls = 0;
};

/// A stand-in for the UI manager's global lookup: one entity under one path, counting calls.
class EntityGetterTest : public GameCoreTestSupport::GameCoreFixture
{
protected:
    void SetUp() override
    {
        GameCoreFixture::SetUp();
        // These statics outlive each test, so a path or count left by an earlier one has to be
        // cleared here.
        s_globalPath = AsciiString();
        s_globalEntity = nullptr;
        s_globalCalls = 0;
        GetEditor().SetUserInterfaceLookup(Editor::GameCoreEditor::GlobalLookup(&EntityGetterTest::Lookup));
        // With no game lookup set, a null from Lookup is the final answer.
        GetEditor().SetGameLookup(Editor::GameCoreEditor::GlobalLookup());
        m_root = MakeEntity("root");
        m_a = MakeEntity("a");
        m_b = MakeEntity("b");
        m_child = MakeEntity("child");
        // Gives the paths root.a, root.b and root.a.child that the tests rely on.
        Attach(m_root, m_a);
        Attach(m_root, m_b);
        Attach(m_a, m_child);
    }
    void TearDown() override
    {
        // Unhooks Lookup before the base fixture tears down.
        GetEditor().SetUserInterfaceLookup(Editor::GameCoreEditor::GlobalLookup());
        GameCoreFixture::TearDown();
    }

    static GameCoreEntity* Lookup(AsciiString const& path)
    {
        ++s_globalCalls;
        // Until a test sets both statics this returns null for any path.
        return path == s_globalPath ? s_globalEntity : nullptr;
    }

    static AsciiString s_globalPath;
    static GameCoreEntity* s_globalEntity;
    static int s_globalCalls;
    GameCoreEntity* m_root = nullptr;
    GameCoreEntity* m_a = nullptr;
    GameCoreEntity* m_b = nullptr;
    GameCoreEntity* m_child = nullptr;
};

AsciiString EntityGetterTest::s_globalPath;
GameCoreEntity* EntityGetterTest::s_globalEntity = nullptr;
int EntityGetterTest::s_globalCalls = 0;

TEST_F(EntityGetterTest, StartRelativePaths)
{
    GameCoreEntity* lonely = MakeEntity("lonely");
    struct Case
    {
        GameCoreEntity* start;
        char const* path;
        GameCoreEntity* expected;
    };
    // The keywords match in any case, and '.', ':' and '^' all separate steps. A run of separators
    // counts as one, so "this:..child" is this, then child. From child, "parent^child" goes up to
    // a and back down to child itself. Going above an entity without a parent gives null.
    Case const cases[] = {
        {m_a, "This", m_a},
        {m_a, "this.child", m_child},
        {m_a, "this:..child", m_child},
        {m_root, "PARENT", nullptr},
        {lonely, "parent.child", nullptr},
        {m_a, "parent", m_root},
        {m_child, "parent^child", m_child},
        {m_b, "parent.a.child", m_child},
        {m_a, "child", m_child},
        {m_a, "missing", nullptr},
    };
    for (Case const& c : cases)
        EXPECT_EQ(FindEntity(c.start, AsciiString(c.path)), c.expected) << c.path;
}

TEST_F(EntityGetterTest, KeywordPathsHaveNoGlobalFallbackButPlainPathsDo)
{
    GameCoreEntity* elsewhere = MakeEntity("elsewhere");
    s_globalEntity = elsewhere;

    // The lookup would answer exactly this path, so a null shows that it was not used as a
    // fallback.
    s_globalPath = AsciiString("parent.nothere");
    EXPECT_EQ(FindEntity(m_a, s_globalPath), nullptr);

    // The start has no child called button, so the relative search fails first and the global one
    // answers.
    s_globalPath = AsciiString("button");
    EXPECT_EQ(FindEntity(m_a, s_globalPath), elsewhere);

    // A path that begins with "$" is global, whatever the start holds.
    s_globalPath = AsciiString("$ROOT_Screen$.child");
    EXPECT_EQ(FindEntity(m_a, s_globalPath), elsewhere);
}

TEST_F(EntityGetterTest, GlobalLookupAsksTheGameWhenTheUserInterfaceFindsNothing)
{
    // A static needs no capture, so the lambda can read it.
    static GameCoreEntity* s_gameEntity = nullptr;
    s_gameEntity = m_b;
    GetEditor().SetGameLookup(
        Editor::GameCoreEditor::GlobalLookup([](AsciiString const&) { return s_gameEntity; }));
    // The user interface path is still empty and does not match, which leaves the game lookup to
    // answer.
    EXPECT_EQ(FindEntity(AsciiString("$ROOT_BundleManager$.b")), m_b);
    GetEditor().SetGameLookup(Editor::GameCoreEditor::GlobalLookup());
}

TEST_F(EntityGetterTest, DeletedTargetIsResolvedAgainByPath)
{
    PathGetter getter(*m_root, "a.child");
    EXPECT_EQ(getter.GetEntity(), m_child);
    DestroyEntity(m_child);
    // The cached target is gone and a has no other child, so both the cache and the path give
    // nothing.
    EXPECT_EQ(getter.GetEntity(), nullptr);
    GameCoreEntity* replacement = MakeEntity("child");
    Attach(m_a, replacement);
    // The earlier null is not kept: the same getter searches again and finds the new entity by its
    // id.
    EXPECT_EQ(getter.GetEntity(), replacement);
}

TEST_F(EntityGetterTest, RenamedTargetIsFoundAgainOnceTheHierarchyChanges)
{
    PathGetter getter(*m_root, "a.child");
    EXPECT_EQ(getter.GetEntity(), m_child);
    // Moving the target changes its tag, so the cache does not hide the move.
    m_child->DetachFromParent();
    Attach(m_b, m_child);
    // The entity is alive but now sits at root.b.child, so "a.child" no longer leads to it.
    EXPECT_EQ(getter.GetEntity(), nullptr);
    getter.SetPathTo(AsciiString("b.child"));
    EXPECT_EQ(getter.GetEntity(), m_child);
}

TEST_F(EntityGetterTest, CacheHoldsUntilStartIsReparented)
{
    // Give both entities a known tag, so the cache can be trusted.
    m_a->DetachFromParent();
    Attach(m_root, m_a);
    PathGetter getter(*m_a, "child");
    EXPECT_EQ(getter.GetEntity(), m_child);
    int const calls = s_globalCalls;
    // A new entity under the same path is not seen while nothing around the start moved.
    m_child->SetId(AsciiString("renamed"));
    // No entity is called child any more, so this answer can only come from the cache.
    EXPECT_EQ(getter.GetEntity(), m_child);
    m_a->DetachFromParent();
    Attach(m_b, m_a);
    // Moving the start drops the cached answer. The only child of a is now "renamed", so the
    // search fails and goes on to the global lookup, which raises the count.
    EXPECT_EQ(getter.GetEntity(), nullptr);
    EXPECT_GT(s_globalCalls, calls);
}

TEST_F(EntityGetterTest, DeletedStartYieldsNull)
{
    PathGetter getter(*m_a, "child");
    EXPECT_EQ(getter.GetEntity(), m_child);
    DestroyEntity(m_a);
    EXPECT_EQ(getter.GetEntity(), nullptr);
    // A destroyed start reads as null and not as its old address.
    EXPECT_EQ(getter.GetStartFromEntity(), nullptr);
}

TEST_F(EntityGetterTest, SettersCallSetDirtyOnlyWhenSomethingChanges)
{
    PathGetter getter;
    getter.Clear();
    EXPECT_EQ(getter.m_dirtyCalls, 0);
    EXPECT_TRUE(getter.IsEmpty());
    getter.SetPathTo(AsciiString("a"));
    EXPECT_EQ(getter.m_dirtyCalls, 1);
    getter.SetPathTo(AsciiString("a"));
    EXPECT_EQ(getter.m_dirtyCalls, 1);
    getter.ClearStartFrom();
    EXPECT_EQ(getter.m_dirtyCalls, 1);
    getter.SetStartFrom(*m_root);
    EXPECT_EQ(getter.m_dirtyCalls, 2);
    EXPECT_EQ(getter.GetStartFromEntity(), m_root);
    EXPECT_EQ(getter.GetEntity(), m_a);
    // Clears both start and path but counts as one change, from 2 to 3.
    getter.Clear();
    EXPECT_EQ(getter.m_dirtyCalls, 3);
    EXPECT_TRUE(getter.IsEmpty());

    PathGetter started;
    started.SetStartFrom(*m_a);
    // A start alone is enough to make a getter non-empty, even without a path.
    EXPECT_FALSE(started.IsEmpty());
}

TEST_F(EntityGetterTest, TextForms)
{
    PathGetter global;
    global.SetPathTo(AsciiString("a.b"));
    EXPECT_EQ(global.GetInternalsString(), "StartFrom = NULL,PathTo = a.b");

    PathGetter started(*m_child, "this");
    // The start is printed as a direct getter, with the ids from the root down joined by dots.
    EXPECT_EQ(started.GetInternalsString(), "StartFrom = EntityGetterDirect{ Entity=root.a.child },PathTo = this");

    GameCoreEntityGetterDirect direct(*m_child);
    EXPECT_EQ(direct.ToString(), "EntityGetterDirect{ Entity=root.a.child }");
    DestroyEntity(m_child);
    EXPECT_EQ(direct.ToString(), "EntityGetterDirect{ Entity=NULL }");
}

TEST_F(EntityGetterTest, CopiesKeepStartPathAndTarget)
{
    PathGetter getter(*m_root, "a.child");
    EXPECT_EQ(getter.GetEntity(), m_child);
    std::unique_ptr<GameCoreEntityGetterAbstract> copy(getter.Clone());
    EXPECT_EQ(copy->GetStartFromEntity(), m_root);
    EXPECT_EQ(copy->GetEntity(), m_child);
    // Copying a getter onto itself must not wipe the start, path or target it is about to read.
    copy->SetInternal(*copy);
    EXPECT_EQ(copy->GetEntity(), m_child);

    GameCoreEntityGetterDirect direct(*m_a);
    std::unique_ptr<GameCoreEntityGetterDirect> directCopy(direct.Clone());
    EXPECT_EQ(directCopy->GetEntity(), m_a);
    GameCoreEntityGetterDirect other(*m_b);
    other.SetInternal(direct);
    EXPECT_EQ(other.GetEntity(), m_a);
}

} // namespace
