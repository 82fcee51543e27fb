/*
 * Runs prefabs through loading, caching, merging and unloading, using small XML texts placed in an
 * in-memory file system. Instances arrive in two ways: Load parses XML and the serializer applies
 * the named prefab, while other tests build entities by hand, set the asset and call ApplyPrefab.
 * Both paths draw on the editor's prefab cache, and CachedRoot asks that same cache for a root so
 * that tests can compare entities by pointer. The explicit flag on values and children decides
 * what a prefab may replace or drop. The cache outlives a single load, so a prefab file has to be
 * written before its path is first requested, or the path unloaded before new content shows.
 */
#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "core/io/PathFunctions.h"
#include "gamecore/EntityAsset.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntity.h"
#include "gamecore/GameCorePrefabReference.h"
#include "gamecore/GameCoreTestSupport.h"
#include "gamecore/files/EntitySerializerXML.h"
#include "gamecore/files/GameCoreEditor.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Vantle;
using namespace Vantle::GameCore;
using Vantle::GameCore::Assets::EntityAsset;
using Vantle::GameCore::Serialization::EntitySerializerXML;

namespace
{

// Used only when the system is added; removal goes by pointer.
unsigned int const kPrefabFileSystemId = 0x9F2B01u;

/// Prefab files live in a memory file system in front of every other; the prefab cache is
/// emptied after each test so no test sees another's prefabs.
class PrefabTest : public GameCoreTestSupport::GameCoreFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the file system and the editor
        // are used only while it is in place.
        GameCoreFixture::SetUp();
        m_files = new FileSystem_BasicMemFS();
        FileManager::GetInstance()->AddSystem(m_files, kPrefabFileSystemId, 2000);
    }

    void TearDown() override
    {
        // Roots obtained through CachedRoot are not passed to Track, so this call is what lets go
        // of them. It runs before the base fixture is torn down, because cached prefabs are
        // entities too.
        GetEditor().UnloadAllPrefabs();
        FileManager::GetInstance()->RemoveSystem(m_files);
        GameCoreFixture::TearDown();
    }

    // Creates the file with room for exactly the text, then fills the returned block. Writing a
    // name again replaces the content that a later load reads, which the reload test depends on; a
    // prefab already in the cache is not affected.
    void WriteFile(char const* name, char const* content)
    {
        // The terminating zero is left out, so the file holds just the XML characters.
        int const size = static_cast<int>(std::strlen(content));
        u8* block = m_files->CreateFile(name, size);
        std::memcpy(block, content, static_cast<std::size_t>(size));
    }

    // Parses the text and hands its first element to the serializer, which also applies any prefab
    // the element names. The result is tracked here, so callers must not track it again. It can be
    // null, hence the assertions in the tests that use it.
    GameCoreEntity* Load(char const* xml)
    {
        TiXmlDocument document;
        document.Parse(xml);
        EntitySerializerXML serializer;
        GameCoreEntity* entity = serializer.LoadEntityFromXML(document.FirstChildElement());
        if (entity != nullptr)
            Track(entity);
        return entity;
    }

    static bool Enabled(GameCoreEntity* entity)
    {
        return entity->GetEnabledEntry()->GetValue();
    }

    // Joins the ids of the direct children in sibling order, for example "a,b,x", and gives an
    // empty string for a childless entity. Since order is part of the text, one comparison checks
    // both which children exist and where they stand.
    static std::string ChildIds(GameCoreEntity* entity)
    {
        std::string ids;
        for (GameCoreEntity* child = entity->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        {
            if (!ids.empty())
                ids += ",";
            ids += child->GetId()._GetPtr();
        }
        return ids;
    }

    // Loads the prefab if it is not cached yet, so a call can itself fill the cache. The result is
    // null when the load gives an empty reference. The root belongs to the cache: callers compare
    // or read it but do not track it.
    static GameCoreEntity* CachedRoot(char const* path)
    {
        return GetEditor().LoadPrefab(PathGetElements(AsciiString(path))).GetEntityCachedPtr();
    }

    // Created anew in SetUp for each test, so files written by one test are not found by the next.
    FileSystem_BasicMemFS* m_files = nullptr;
};

TEST_F(PrefabTest, ReferenceKeepsItsCacheOnlyForTheSameAssetAndPath)
{
    GameCoreEntity* target = MakeEntity("target");
    EntityAsset const asset(AsciiString("ui/panel.prefab"));
    GameCorePrefabReference reference(asset, AsciiString("a.b"));
    reference.SetEntityCachedPtr(target);
    // Setting the same asset and path again must not throw away the resolved entity.
    reference.Set(asset, AsciiString("a.b"));
    EXPECT_EQ(reference.GetEntityCachedPtr(), target);

    // The copy takes the cached entity along but is independent from then on: moving the original
    // to "a.c" clears the original's cache, while the copy still answers for "a.b".
    GameCorePrefabReference copy(reference);
    EXPECT_EQ(copy.GetEntityCachedPtr(), target);

    reference.Set(asset, AsciiString("a.c"));
    EXPECT_EQ(reference.GetEntityCachedPtr(), nullptr);
    EXPECT_EQ(copy.GetEntityCachedPtr(), target);

    // The reference does not keep its entity alive. Once the target is destroyed the cached
    // pointer reads as null instead of dangling.
    DestroyEntity(target);
    EXPECT_EQ(copy.GetEntityCachedPtr(), nullptr);
}

TEST_F(PrefabTest, EmptyReferenceCopiesEmptyAndAnswersEmptyParts)
{
    GameCorePrefabReference const empty;
    GameCorePrefabReference copy(empty);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_TRUE(copy.GetAsset().IsEmpty());
    EXPECT_TRUE(copy.GetPathTo().IsEmpty());
    EXPECT_EQ(copy.GetEntity(), nullptr);
    // A live entity is offered, yet the reference stays without one: with no asset to belong to,
    // an empty reference takes no cached entity.
    copy.SetEntityCachedPtr(MakeEntity("ignored"));
    EXPECT_EQ(copy.GetEntityCachedPtr(), nullptr);
}

TEST_F(PrefabTest, ValuesSetByTheFileWinOverThePrefab)
{
    WriteFile("prefabs/switch.prefab", "<GameCoreEntity id=\"switch\">"
                                       "<property name=\"enabled\" data=\"false\"/>"
                                       "<property name=\"isPickable\" data=\"false\"/>"
                                       "</GameCoreEntity>");
    // The instance states "enabled" itself and says nothing about "isPickable", so one load shows
    // both outcomes: the first keeps the file's true against the prefab's false, the second takes
    // the prefab's false.
    GameCoreEntity* own = Load("<GameCoreEntity id=\"own\">"
                               "<prefabAsset><file path=\"prefabs/switch.prefab\"/></prefabAsset>"
                               "<property name=\"enabled\" data=\"true\"/>"
                               "</GameCoreEntity>");
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(Enabled(own));
    EXPECT_TRUE(own->GetEnabledEntry()->IsExplicit());
    EXPECT_FALSE(own->GetIsPickableEntry()->GetValue());
    // A value taken from a prefab is not marked explicit. That is how a later application can tell
    // it from one the file set.
    EXPECT_FALSE(own->GetIsPickableEntry()->IsExplicit());
}

TEST_F(PrefabTest, ValuesTakenFromThePrefabStayOpenToTheNextApplication)
{
    WriteFile("prefabs/off.prefab", "<GameCoreEntity><property name=\"enabled\" data=\"false\"/></GameCoreEntity>");
    WriteFile("prefabs/on.prefab", "<GameCoreEntity><property name=\"enabled\" data=\"true\"/></GameCoreEntity>");
    // The file states no value of its own, so "enabled" comes from the prefab alone.
    GameCoreEntity* instance =
        Load("<GameCoreEntity id=\"i\"><prefabAsset><file path=\"prefabs/off.prefab\"/></prefabAsset></GameCoreEntity>");
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(Enabled(instance));
    EXPECT_FALSE(instance->GetEnabledEntry()->IsExplicit());

    // Had the first application marked "enabled" explicit, this second prefab would be held off
    // and the value would stay false.
    instance->SetPrefabAsset(EntityAsset(AsciiString("prefabs/on.prefab")));
    instance->ApplyPrefab();
    EXPECT_TRUE(Enabled(instance));
}

TEST_F(PrefabTest, PrefabValueOfAnotherTypeIsNotCopied)
{
    WriteFile("prefabs/typed.prefab", "<GameCoreEntity><property name=\"speed\" data=\"2.5\" type=\"float\"/>"
                                      "<property name=\"label\" data=\"from prefab\"/></GameCoreEntity>");
    GameCoreEntity* instance = MakeEntity("instance");
    UIPropertyMap& map = instance->GetPropertyMap();
    // The entry is an int holding 3, while the prefab offers a float 2.5 under the same name. The
    // label is the control: its prefab property names no type and still matches the string entry,
    // so it is copied.
    UIPropertyMapEntryGeneric* speed =
        map.SetOrCreateProperty(UIPropertyType::UIPT_int, UIPropertyMap::Name(AsciiString("speed")), "3");
    UIPropertyMapEntryGeneric* label =
        map.SetOrCreateProperty(UIPropertyType::UIPT_string, UIPropertyMap::Name(AsciiString("label")), "own");
    // Both flags are cleared so that explicitness cannot be what protects a value. Only the type
    // difference is left to explain why "speed" stays 3 while "label" changes.
    speed->SetExplicit(false);
    label->SetExplicit(false);
    instance->SetPrefabAsset(EntityAsset(AsciiString("prefabs/typed.prefab")));
    instance->ApplyPrefab();
    // The entry pointers taken before the application are read again here, so applying a prefab
    // has to update entries in place and not replace them.
    EXPECT_STREQ(speed->GetValueAsString()._GetPtr(), "3");
    EXPECT_STREQ(label->GetValueAsString()._GetPtr(), "from prefab");
}

TEST_F(PrefabTest, MergeFollowsThePrefabKeepsExplicitExtrasAndDropsStaleChildren)
{
    WriteFile("prefabs/ab.prefab", "<GameCoreEntity><GameCoreEntity id=\"a\"/><GameCoreEntity id=\"b\"/></GameCoreEntity>");
    GameCoreEntity* instance = MakeEntity("instance");
    GameCoreEntity* b = MakeEntity("b");
    GameCoreEntity* x = MakeEntity("x");
    GameCoreEntity* c = MakeEntity("c");
    // With the flag cleared, b and c look like children left by an earlier prefab. x keeps the
    // flag MakeEntity gave it and counts as placed by hand.
    b->SetExplicit(false);
    c->SetExplicit(false);
    Attach(instance, b);
    Attach(instance, x);
    Attach(instance, c);
    // c is expected to be destroyed by the merge, so it is watched through a weak pointer; the raw
    // one may not be used afterwards.
    GameCoreEntityWeakPtr<GameCoreEntity> stale(c);

    instance->SetPrefabAsset(EntityAsset(AsciiString("prefabs/ab.prefab")));
    instance->ApplyPrefab();
    // The children start as b, x, c and the prefab lists a, b. So a is created in front, b is
    // reused, x is explicit and stays behind its neighbour b, and c is dropped because the prefab
    // does not know it.
    EXPECT_EQ(ChildIds(instance), "a,b,x");
    // The child is matched by id and kept as the same object, so pointers to it held elsewhere
    // survive the merge.
    EXPECT_EQ(instance->GetChild("b"), b);
    EXPECT_EQ(stale.Get(), nullptr);
    GameCoreEntity* a = instance->GetChild("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->IsExplicit());
    // A created child points at its counterpart inside the cached prefab, not at the prefab's
    // root.
    EXPECT_EQ(a->GetPrefabSource().GetEntity(), CachedRoot("prefabs/ab.prefab")->GetChild("a"));
}

TEST_F(PrefabTest, ExplicitChildWithoutSurvivingNeighboursGoesLast)
{
    WriteFile("prefabs/pq.prefab", "<GameCoreEntity><GameCoreEntity id=\"p\"/><GameCoreEntity id=\"q\"/></GameCoreEntity>");
    GameCoreEntity* instance = MakeEntity("instance");
    GameCoreEntity* gone = MakeEntity("gone");
    GameCoreEntity* kept = MakeEntity("kept");
    gone->SetExplicit(false);
    Attach(instance, gone);
    // "kept" follows "gone", which the prefab does not contain and which is not explicit, so it
    // disappears. That leaves no old neighbour to hold a place by, and "kept" is appended after
    // both new children instead of keeping its old second position.
    Attach(instance, kept);
    instance->SetPrefabAsset(EntityAsset(AsciiString("prefabs/pq.prefab")));
    instance->ApplyPrefab();
    EXPECT_EQ(ChildIds(instance), "p,q,kept");
}

TEST_F(PrefabTest, CreateFromPrefabNeedsPrefabInformation)
{
    GameCoreEntity* loose = MakeEntity("loose");
    // With no prefab information on the entity and no asset passed in, there is nothing to record
    // as the source, so no copy is made.
    EXPECT_EQ(GameCoreEntity::CreateFromPrefab(loose, nullptr), nullptr);

    WriteFile("prefabs/button.prefab", "<GameCoreEntity id=\"button\"><property name=\"enabled\" data=\"false\"/>"
                                       "<GameCoreEntity id=\"label\"/></GameCoreEntity>");
    GameCoreEntity* root = CachedRoot("prefabs/button.prefab");
    ASSERT_NE(root, nullptr);
    EntityAsset const asset(AsciiString("prefabs/button.prefab"));
    // The copy belongs to the caller, unlike the cached root it is made from, so it is tracked
    // below.
    GameCoreEntity* copy = GameCoreEntity::CreateFromPrefab(root, &asset);
    ASSERT_NE(copy, nullptr);
    Track(copy);
    // The copy itself counts as placed by hand, while its values and its child "label" count as
    // coming from the prefab. A later application may therefore change or drop those.
    EXPECT_TRUE(copy->IsExplicit());
    EXPECT_FALSE(copy->GetEnabledEntry()->IsExplicit());
    EXPECT_FALSE(Enabled(copy));
    // Prefab information marks an entity as part of a cached prefab, and the prefab source says
    // where an instance came from. A copy has only the second; carrying over the first would make
    // it pass for the cached original.
    EXPECT_TRUE(copy->GetPrefabInfo().IsEmpty());
    EXPECT_EQ(copy->GetPrefabSource().GetEntity(), root);
    GameCoreEntity* label = copy->GetChild("label");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->IsExplicit());
    EXPECT_TRUE(label->GetPrefabInfo().IsEmpty());
    EXPECT_EQ(label->GetPrefabSource().GetEntity(), root->GetChild("label"));
}

TEST_F(PrefabTest, LoadedPrefabNumbersEveryEntityByItsPath)
{
    WriteFile("prefabs/deep.prefab", "<GameCoreEntity id=\"top\"><GameCoreEntity id=\"a\"><GameCoreEntity id=\"b\"/>"
                                     "</GameCoreEntity></GameCoreEntity>");
    GameCoreEntity* root = CachedRoot("prefabs/deep.prefab");
    ASSERT_NE(root, nullptr);
    GameCoreEntity* b = root->GetChild("a")->GetChild("b");
    // The path starts below the root, so it is "a.b" and not "top.a.b"; the root's own path is
    // empty.
    EXPECT_STREQ(b->GetPrefabInfo().GetPathTo()._GetPtr(), "a.b");
    // The information of a cached entity refers back to that same entity, already resolved.
    EXPECT_EQ(b->GetPrefabInfo().GetEntityCachedPtr(), b);
    EXPECT_TRUE(root->GetPrefabInfo().GetPathTo().IsEmpty());

    // A child attached later is numbered too, and loses its number when it leaves.
    GameCoreEntity* late = MakeEntity("late");
    // The new path is the parent's path "a" followed by the child's id.
    Attach(root->GetChild("a"), late);
    EXPECT_STREQ(late->GetPrefabInfo().GetPathTo()._GetPtr(), "a.late");
    late->DetachFromParent();
    EXPECT_TRUE(late->GetPrefabInfo().IsEmpty());
}

TEST_F(PrefabTest, PrefabsApplyFromTheLeavesUpwards)
{
    // The outer prefab's child "badge" turns "enabled" on; the badge's own prefab turns it off
    // and "isPickable" off. The badge is placed by the file, so it keeps its own prefab.
    WriteFile("prefabs/outer.prefab", "<GameCoreEntity><property name=\"isPickable\" data=\"false\"/>"
                                      "<GameCoreEntity id=\"badge\"><property name=\"enabled\" data=\"true\"/>"
                                      "<property name=\"isPickable\" data=\"true\"/></GameCoreEntity>"
                                      "<GameCoreEntity id=\"extra\"/></GameCoreEntity>");
    WriteFile("prefabs/badge.prefab", "<GameCoreEntity><property name=\"enabled\" data=\"false\"/>"
                                      "<property name=\"isPickable\" data=\"false\"/></GameCoreEntity>");
    GameCoreEntity* instance = Load("<GameCoreEntity id=\"screen\">"
                                    "<prefabAsset><file path=\"prefabs/outer.prefab\"/></prefabAsset>"
                                    "<GameCoreEntity id=\"badge\">"
                                    "<prefabAsset><file path=\"prefabs/badge.prefab\"/></prefabAsset>"
                                    "<property name=\"isPickable\" data=\"true\"/>"
                                    "</GameCoreEntity></GameCoreEntity>");
    ASSERT_NE(instance, nullptr);
    // The screen sets no value of its own for this, so the outer prefab's false comes through.
    EXPECT_FALSE(instance->GetIsPickableEntry()->GetValue());
    // The outer prefab's "badge" is matched with the one from the file instead of being added a
    // second time; "extra" has no match and is created.
    EXPECT_EQ(ChildIds(instance), "badge,extra");
    GameCoreEntity* badge = instance->GetChild("badge");
    // Three sources meet on the badge. For "enabled" its own prefab says false and the outer
    // prefab says true, and the own prefab wins. For "isPickable" the file itself says true, which
    // beats the false of the badge's prefab.
    EXPECT_FALSE(Enabled(badge));
    EXPECT_TRUE(badge->GetIsPickableEntry()->GetValue());
    EXPECT_EQ(badge->GetPrefabSource().GetEntity(), CachedRoot("prefabs/badge.prefab"));
}

TEST_F(PrefabTest, PrefabThatNamesItselfIsRefused)
{
    // One loop to try: the files that form it, the path the user entity starts from, and a label
    // for failure messages.
    struct Case
    {
        char const* what;
        std::vector<std::pair<char const*, char const*>> files;
        char const* start;
    };
    // The second case spells its own file in other letter case, so a loop check comparing paths
    // exactly would not notice it. In the third the loop closes only after two steps: a asks for
    // b, and b asks for a.
    Case const cases[] = {
        {"root names its own file",
         {{"loop/self.prefab", "<GameCoreEntity><prefabAsset><file path=\"loop/self.prefab\"/></prefabAsset>"
                               "<property name=\"enabled\" data=\"false\"/></GameCoreEntity>"}},
         "loop/self.prefab"},
        {"child names its own file",
         {{"loop/inner.prefab", "<GameCoreEntity><GameCoreEntity id=\"again\"><prefabAsset>"
                                "<file path=\"loop/INNER.prefab\"/></prefabAsset></GameCoreEntity></GameCoreEntity>"}},
         "loop/inner.prefab"},
        {"two files name each other",
         {{"loop/a.prefab", "<GameCoreEntity><prefabAsset><file path=\"loop/b.prefab\"/></prefabAsset></GameCoreEntity>"},
          {"loop/b.prefab", "<GameCoreEntity><GameCoreEntity id=\"x\"/><prefabAsset><file path=\"loop/a.prefab\"/>"
                            "</prefabAsset></GameCoreEntity>"}},
         "loop/a.prefab"},
    };
    for (Case const& c : cases)
    {
        for (auto const& file : c.files)
            WriteFile(file.first, file.second);
        std::string const xml =
            std::string("<GameCoreEntity id=\"user\"><prefabAsset><file path=\"") + c.start + "\"/></prefabAsset></GameCoreEntity>";
        GameCoreEntity* user = Load(xml.c_str());
        // Refusing the loop must not cost more than the reference that closes it: the user entity
        // still loads, and the starting prefab is still in the cache.
        ASSERT_NE(user, nullptr) << c.what;
        EXPECT_NE(CachedRoot(c.start), nullptr) << c.what;
        // TearDown runs only once for the whole table, so the cache is emptied here to start each
        // case without the previous one's prefabs.
        GetEditor().UnloadAllPrefabs();
    }
}

TEST_F(PrefabTest, LongChainsOfPrefabsStopAtTheBound)
{
    // The files run from p0 to p39, and p39 names p40, which is not written. The checks ask only
    // that the entity and the first prefab still load, so they do not depend on the level at which
    // the chain is cut.
    int const kChainLength = 40;
    for (int i = 0; i < kChainLength; ++i)
    {
        std::string const name = "chain/p" + std::to_string(i) + ".prefab";
        std::string const next = "chain/p" + std::to_string(i + 1) + ".prefab";
        std::string const content = "<GameCoreEntity><prefabAsset><file path=\"" + next +
                                    "\"/></prefabAsset><GameCoreEntity id=\"c" + std::to_string(i) +
                                    "\"/></GameCoreEntity>";
        WriteFile(name.c_str(), content.c_str());
    }
    GameCoreEntity* user = Load("<GameCoreEntity><prefabAsset><file path=\"chain/p0.prefab\"/></prefabAsset></GameCoreEntity>");
    ASSERT_NE(user, nullptr);
    EXPECT_NE(CachedRoot("chain/p0.prefab"), nullptr);
}

TEST_F(PrefabTest, CacheLoadsEachFileOnceWhateverTheCase)
{
    WriteFile("ui/Panel.prefab", "<GameCoreEntity id=\"panel\"><GameCoreEntity id=\"title\"/></GameCoreEntity>");
    GameCoreEntity* first = CachedRoot("ui/Panel.prefab");
    ASSERT_NE(first, nullptr);
    // Changing the file does not matter until the cache lets go of it.
    WriteFile("ui/Panel.prefab", "<GameCoreEntity id=\"changed\"/>");
    EXPECT_EQ(CachedRoot("ui/Panel.prefab"), first);
    // The cache key ignores letter case and "." parts, so three spellings reach one root. A
    // separate entry for a spelling would show up here as a different pointer.
    EXPECT_EQ(CachedRoot("UI/panel.PREFAB"), first);
    EXPECT_EQ(CachedRoot("ui/./Panel.prefab"), first);

    // A path inside the prefab is answered from the root already cached: the result is the very
    // child of "first". An unknown path gives an empty reference even though the file itself is
    // loaded.
    GameCorePrefabReference const& inner =
        GetEditor().LoadPrefab(EntityAsset(AsciiString("ui/Panel.prefab")), AsciiString("title"));
    EXPECT_EQ(inner.GetEntityCachedPtr(), first->GetChild("title"));
    EXPECT_TRUE(GetEditor().LoadPrefab(EntityAsset(AsciiString("ui/Panel.prefab")), AsciiString("nothing")).IsEmpty());
}

TEST_F(PrefabTest, LoadsOnSeveralThreadsShareOneCachedPrefab)
{
    WriteFile("shared.prefab", "<GameCoreEntity id=\"shared\"><property name=\"enabled\" data=\"false\"/>"
                               "<GameCoreEntity id=\"a\"/><GameCoreEntity id=\"b\"/></GameCoreEntity>");
    int const kThreads = 4;
    // Sized before any thread starts, so the vector never reallocates while threads write. Each
    // thread writes only its own element, so no lock is needed.
    std::vector<GameCoreEntity*> loaded(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        // The index is captured by value because the loop variable moves on while the thread runs.
        // The vector can be captured by reference because the threads are joined before it goes
        // away.
        threads.emplace_back([&loaded, i]() {
            // Document and serializer are separate for each thread, so what the threads share is
            // the editor's cache and the systems below it.
            TiXmlDocument document;
            document.Parse("<GameCoreEntity><prefabAsset><file path=\"shared.prefab\"/></prefabAsset></GameCoreEntity>");
            EntitySerializerXML serializer;
            loaded[static_cast<std::size_t>(i)] = serializer.LoadEntityFromXML(document.FirstChildElement());
        });
    }
    // Results are read only after every thread has ended. Tracking and checking therefore stay on
    // the main thread.
    for (std::thread& thread : threads)
        thread.join();
    GameCoreEntity* root = CachedRoot("shared.prefab");
    for (GameCoreEntity* entity : loaded)
    {
        ASSERT_NE(entity, nullptr);
        Track(entity);
        // If two threads had each kept a root of their own, at least one entity would point at a
        // root other than the cached one.
        EXPECT_EQ(entity->GetPrefabSource().GetEntityCachedPtr(), root);
        EXPECT_EQ(ChildIds(entity), "a,b");
        EXPECT_FALSE(Enabled(entity));
    }
}

TEST_F(PrefabTest, MissingFileIsTriedAgainOnTheNextRequest)
{
    // A failed load gives an empty reference and is not remembered. Otherwise the file written
    // next would stay invisible to the second request.
    EXPECT_TRUE(GetEditor().LoadPrefab(PathGetElements(AsciiString("later.prefab"))).IsEmpty());
    WriteFile("later.prefab", "<GameCoreEntity id=\"later\"/>");
    GameCoreEntity* root = CachedRoot("later.prefab");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetId()._GetPtr(), "later");
}

TEST_F(PrefabTest, ChangedPrefabFileIsUnloadedAndReadAgain)
{
    WriteFile("Level/Boss.prefab", "<GameCoreEntity id=\"boss\"/>");
    // Held weakly because the root is about to be unloaded, and the test needs to see exactly when
    // that happens.
    GameCoreEntityWeakPtr<GameCoreEntity> first(CachedRoot("Level/Boss.prefab"));
    ASSERT_NE(first.Get(), nullptr);

    // The name ends in ".xml", so it is not taken for a prefab even though ".prefab" occurs in it.
    // The next call differs from the cached path in letter case only and does unload the root.
    GetEditor().OnAssetChanged(AsciiString("Level/Boss.prefab.xml"));
    EXPECT_NE(first.Get(), nullptr);
    GetEditor().OnAssetChanged(AsciiString("Level/Boss.PREFAB"));
    EXPECT_EQ(first.Get(), nullptr);

    // The new content is written after the notification, yet it is what the next request returns.
    // So the notification only unloads, and the file is read again on demand.
    WriteFile("Level/Boss.prefab", "<GameCoreEntity id=\"boss2\"/>");
    GameCoreEntity* second = CachedRoot("Level/Boss.prefab");
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetId()._GetPtr(), "boss2");

    // The result tells whether there was something to unload: false for a path never loaded, true
    // for the prefab read again just above.
    EXPECT_FALSE(GetEditor().UnloadPrefab(PathGetElements(AsciiString("never.prefab"))));
    EXPECT_TRUE(GetEditor().UnloadPrefab(PathGetElements(AsciiString("Level/Boss.prefab"))));
}

TEST_F(PrefabTest, RootDestroyedElsewhereIsLoadedAgain)
{
    WriteFile("gone.prefab", "<GameCoreEntity id=\"gone\"/>");
    GameCoreEntity* root = CachedRoot("gone.prefab");
    ASSERT_NE(root, nullptr);
    // The root is destroyed without telling the cache, which must notice and load the file again.
    // The test then checks the id and not the pointers, because a new entity may land at the old
    // address.
    DestroyEntity(root);
    GameCoreEntity* again = CachedRoot("gone.prefab");
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->GetId()._GetPtr(), "gone");
}

TEST_F(PrefabTest, PrefabPathsThatLeaveTheFileSystemsAreRefused)
{
    // The file exists under its plain name, so a refusal below comes from how the path is written.
    WriteFile("inside.prefab", "<GameCoreEntity id=\"inside\"/>");
    // In "a/./../..//inside.prefab" the first ".." only cancels "a" and the second climbs out, so
    // counting depth matters more than looking at how the path begins. The other entries start
    // with a separator of either kind, climb directly or name a drive.
    char const* const paths[] = {"../inside.prefab", "/inside.prefab", "\\inside.prefab", "a/../../inside.prefab", "a/./../..//inside.prefab",
                                 "C:/inside.prefab"};
    for (char const* path : paths)
    {
        std::string const xml =
            std::string("<GameCoreEntity><prefabAsset><file path=\"") + path + "\"/></prefabAsset></GameCoreEntity>";
        GameCoreEntity* entity = Load(xml.c_str());
        ASSERT_NE(entity, nullptr) << path;
        // Only the prefab reference is dropped; the entity that named it still loads.
        EXPECT_FALSE(entity->HasPrefabAsset()) << path;
    }
    // An asset drops a leading separator when it normalises its path; a ".." that climbs out
    // stays, and the editor refuses it.
    EXPECT_EQ(GetEditor().LoadEntity(EntityAsset(AsciiString("../inside.prefab"))), nullptr);
    EXPECT_EQ(GetEditor().LoadEntity(EntityAsset(AsciiString("a/../../inside.prefab"))), nullptr);
    // Here ".." only cancels "sub", so the path stays inside and is accepted. The entity goes to
    // the caller, which tracks it, unlike a root held by the prefab cache.
    GameCoreEntity* inside = GetEditor().LoadEntity(EntityAsset(AsciiString("sub/../inside.prefab")));
    ASSERT_NE(inside, nullptr);
    Track(inside);
}

TEST_F(PrefabTest, EditorHooksAreInertWithoutAnEditor)
{
    GameCoreEntity* entity = MakeEntity("entity");
    EXPECT_FALSE(GetEditor().IsEditorConnected());
    // Without an editor the save reports failure and must not leave a file behind, which the next
    // check confirms.
    EXPECT_FALSE(GetEditor().SaveEntity(entity, EntityAsset(AsciiString("saved.xml"))));
    EXPECT_FALSE(m_files->FileExists("saved.xml"));
    // Filled with recognisable values so that any write to the output, even of zeros, would be
    // noticed.
    _Vector2<float> output(7.0f, 8.0f);
    EXPECT_FALSE(GetEditor().TryGetWorldPosToDebugSpacePos(entity, _Vector3<float>(1.0f, 2.0f, 3.0f), output));
    EXPECT_EQ(output.x, 7.0f);
    EXPECT_EQ(output.y, 8.0f);
}

} // namespace
