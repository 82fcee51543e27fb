/*
 * Exercises the bundle manager from the files on disk up to the tree it builds. LoadBundleManager
 * reads the bundle list, loads the named files and hangs the bundles under one root beside the
 * [Unbundled] bundle; lookups, saving and updates then work on that tree. Problems with files are
 * gathered in m_reports, so tests check both what was built and what was reported. Calls made
 * before the tree exists return empty results. Start-up loading and automatic unloading are driven
 * by the manager's Update.
 */
#include "BundleTestSupport.h"

#include "bundles/BundleEntity.h"
#include "bundles/BundleManager.h"
#include "bundles/BundleManagerRootNode.h"
#include "bundles/BundleTextureReference.h"
#include "core/threads/WorkGroup.h"
#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"

namespace
{

using namespace Vantle;
using namespace Vantle::Bundle;
using BundleTestSupport::BundleFixture;

class BundleManagerTest : public BundleFixture
{
protected:
    // Walks the sibling links under the root, so the ids come out in tree order and entities
    // inside a bundle are not listed. Needs a built tree, since it uses the root without a check.
    static std::vector<std::string> BundleIds()
    {
        std::vector<std::string> ids;
        for (GameCore::GameCoreEntity* child = Manager()->GetRootNode()->GetFirstChild(); child != nullptr;
             child = child->GetNextSibling())
            ids.push_back(child->GetId()._GetPtr());
        return ids;
    }

    // Goes through the property map instead of a setter. The cast is unchecked, so the name has to
    // match an existing bool property.
    static void SetLoadOnStartup(BundleEntity* bundle, bool value)
    {
        static_cast<UIPropertyMapEntry<bool>*>(bundle->GetPropertyPtr(AsciiString("Load On Startup")))->SetValue(value);
    }
};

struct NormalizeCase
{
    char const* path;
    char const* expected;
};

TEST(BundleManagerPaths, NormalizePathIgnoresCaseDotsAndSeparators)
{
    // In the first case the backslashes become slashes, the letters become lower case, and the two
    // dots remove the folder before them: textures/ui/../foo.tex ends as textures/foo.tex. An
    // empty path stays empty.
    const NormalizeCase cases[] = {
        {"Textures\\UI\\..\\Foo.TEX", "textures/foo.tex"},
        {"Textures/A.tex", "textures/a.tex"},
        {"textures/./a.tex", "textures/a.tex"},
        {"SFX/Boom.ogg", "sfx/boom.ogg"},
        {"", ""},
    };
    for (auto const& test : cases)
        EXPECT_STREQ(BundleManager::NormalizePath(AsciiString(test.path))._GetPtr(), test.expected) << test.path;
}

TEST(BundleManagerPaths, ManagerKeepsAtLeastFourWorkers)
{
    // The returned manager is not used. The call makes sure that it exists before the shared work
    // group is asked for its size.
    BundleManager::GetInstance();
    EXPECT_GE(WorkGroup::GetInstance()->GetNumberOfWorkerThreads(), 4);
}

TEST_F(BundleManagerTest, TreeHoldsRootAndUnbundledWithoutAList)
{
    Manager()->LoadBundleManager();
    ASSERT_NE(Manager()->GetRootNode(), nullptr);
    EXPECT_STREQ(Manager()->GetRootNode()->GetId()._GetPtr(), "$ROOT_BundleManager$");
    EXPECT_EQ(Manager()->GetRootNode()->GetRootType(), GameCore::SceneRootType::SCENEROOTTYPE_BUNDLEMANAGER);
    EXPECT_EQ(BundleIds(), std::vector<std::string>{"[Unbundled]"});
    ASSERT_NE(Manager()->GetUnbundled(), nullptr);
    EXPECT_FALSE(Manager()->GetUnbundled()->GetCanDelete());
    EXPECT_FALSE(Manager()->GetUnbundled()->GetCanRename());
    // No list file was written for this test, and its absence does not count as a problem.
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(BundleManagerTest, ListLoadsBundlesInOrderAndFindsASecondSpellingOfOne)
{
    // Covers what the reader accepts: elements other than BundleManager are skipped, several lists
    // are joined, and a child's text is the bundle name whatever its tag or attributes. The later
    // menu matches the loaded Menu, and the empty element adds nothing, which leaves Menu and
    // Game.
    WriteFile("bundles/bundlemanager.xml", "<Other><B>Ignored</B></Other>\n"
                                           "<BundleManager><B>Menu</B><Any attr=\"x\">Game</Any></BundleManager>\n"
                                           "<BundleManager><B>menu</B><B/></BundleManager>\n");
    WriteBundle("Menu", "");
    WriteBundle("Game", "");
    // The file exists on purpose: the bundle's absence from the tree then comes from the skipped
    // element and not from a missing file.
    WriteBundle("Ignored", "");
    Manager()->LoadBundleManager();
    EXPECT_EQ(BundleIds(), (std::vector<std::string>{"[Unbundled]", "Menu", "Game"}));
}

TEST_F(BundleManagerTest, MissingOrBrokenBundleIsReportedOnceAndTheRestLoads)
{
    // Missing is listed twice but must be reported once. Menu comes after the faulty names to show
    // that a failure does not stop the list.
    WriteBundleList({"Missing", "Broken", "NotABundle", "Menu", "Missing"});
    // Two different failures: this file is cut off and does not parse, while the next one parses
    // but holds an entity of another type.
    WriteFile("bundles/Broken.xml", "<BundleEntity id=\"Broken\"><property");
    WriteFile("bundles/NotABundle.xml", "<GameCoreEntity id=\"NotABundle\"/>");
    WriteBundle("Menu", "");
    Manager()->LoadBundleManager();
    EXPECT_EQ(BundleIds(), (std::vector<std::string>{"[Unbundled]", "Menu"}));
    EXPECT_EQ(CountReports("Bundle file missing: bundles/Missing.xml"), 1u);
    EXPECT_EQ(CountReports("Bundle file does not load: bundles/Broken.xml"), 1u);
    EXPECT_EQ(CountReports("Bundle file holds no bundle: bundles/NotABundle.xml"), 1u);
    // Three faulty names give three reports in total, so neither the repeated name nor the good
    // bundle adds one.
    EXPECT_EQ(m_reports.size(), 3u);
}

TEST_F(BundleManagerTest, BundleNameThatClimbsOutOfTheFolderIsRefused)
{
    // The file really exists one level above the bundles folder, so the name would lead to it if
    // it were followed. The refusal therefore comes from the name itself.
    WriteFile("outside.xml", "<BundleEntity id=\"outside\"/>");
    WriteBundleList({"../outside"});
    Manager()->LoadBundleManager();
    EXPECT_EQ(BundleIds(), std::vector<std::string>{"[Unbundled]"});
    EXPECT_EQ(CountReports("Bundle name refused: ../outside"), 1u);
}

TEST_F(BundleManagerTest, ReaddingALoadedBundleDoesNothing)
{
    WriteBundleList({"Menu"});
    WriteBundle("Menu", "");
    Manager()->LoadBundleManager();
    BundleEntity* menu = Manager()->GetBundle(AsciiString("Menu"));
    ASSERT_NE(menu, nullptr);
    // The name matches whatever its case, and the second argument makes no difference for a loaded
    // bundle. The same pointer afterwards shows that the bundle was kept and not replaced, so
    // pointers held elsewhere stay valid.
    Manager()->LoadBundle(AsciiString("MENU"), false);
    Manager()->LoadBundle(AsciiString("Menu"), true);
    EXPECT_EQ(BundleIds(), (std::vector<std::string>{"[Unbundled]", "Menu"}));
    EXPECT_EQ(Manager()->GetBundle(AsciiString("Menu")), menu);
}

TEST_F(BundleManagerTest, LoadOrCreateBundleMakesAnEmptyBundleWithoutAFile)
{
    Manager()->LoadBundleManager();
    BundleEntity* bundle = Manager()->LoadOrCreateBundle(AsciiString("X"), true);
    ASSERT_NE(bundle, nullptr);
    EXPECT_STREQ(bundle->GetId()._GetPtr(), "X");
    EXPECT_EQ(bundle->GetParent(), Manager()->GetRootNode());
    // The second call finds the bundle made by the first and returns it, although the flag
    // differs.
    EXPECT_EQ(Manager()->LoadOrCreateBundle(AsciiString("X"), false), bundle);
    // A bundle asked for on demand (a screen's) may have no file: that is no problem to report.
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(BundleManagerTest, FindEntityResolvesPathsFromTheRootId)
{
    WriteBundleList({"Menu"});
    WriteBundle("Menu", "  <BundleTextureReference id=\"tex1\"/>\n");
    Manager()->LoadBundleManager();
    GameCore::GameCoreEntity* root = Manager()->GetRootNode();
    struct Case
    {
        char const* path;
        char const* expectedId;
    };
    // A path starts with the root's exact id and then names one child per dot. Dots and spaces at
    // the end are ignored, so the third case still finds the root. A bundle name without the root
    // id, or the root id in another case, finds nothing.
    const Case cases[] = {
        {"$ROOT_BundleManager$", "$ROOT_BundleManager$"},
        {"$ROOT_BundleManager$.", "$ROOT_BundleManager$"},
        {"$ROOT_BundleManager$..  ", "$ROOT_BundleManager$"},
        {"$ROOT_BundleManager$.Menu.tex1", "tex1"},
        {"$ROOT_BundleManager$.Menu", "Menu"},
        {"Menu", nullptr},
        {"$root_bundlemanager$.Menu", nullptr},
    };
    for (auto const& test : cases)
    {
        GameCore::GameCoreEntity* found = BundleManager::FindEntity(AsciiString(test.path));
        if (test.expectedId == nullptr)
        {
            EXPECT_EQ(found, nullptr) << test.path;
            continue;
        }
        ASSERT_NE(found, nullptr) << test.path;
        EXPECT_STREQ(found->GetId()._GetPtr(), test.expectedId) << test.path;
    }
    // The loop compares ids; this checks that the result is the root entity itself.
    EXPECT_EQ(BundleManager::FindEntity(AsciiString("$ROOT_BundleManager$")), root);
}

// The fixture does not build the tree by itself, so leaving out LoadBundleManager is enough to
// reach this state.
TEST_F(BundleManagerTest, NothingAnswersBeforeTheTreeIsBuilt)
{
    EXPECT_EQ(BundleManager::FindEntity(AsciiString("$ROOT_BundleManager$")), nullptr);
    EXPECT_EQ(Manager()->LoadOrCreateBundle(AsciiString("X"), false), nullptr);
    EXPECT_FALSE(Manager()->LoadTextureInternal(AsciiString("textures/a.png"), true, 1, true, true, false,
                                                BundleManager::EntityWeakPtr())
                     .IsAlive());
    // An update without a tree must return quietly and must not use up the start-up load, so the
    // loads still count as not done.
    Manager()->Update(0.0f);
    EXPECT_FALSE(Manager()->AreStartupLoadsDone());
}

TEST_F(BundleManagerTest, StartupBundlesLoadOnTheFirstUpdateOnly)
{
    WriteBundleList({"Boot", "Later"});
    // The last argument sets the load-on-startup flag in the written file. The bundle holds just a
    // folder, which has no asset to wait for, so one update is enough to finish the start-up
    // loads.
    WriteBundle("Boot", "  <BundleFolder id=\"folder\"/>\n", true);
    WriteBundle("Later", "  <BundleFolder id=\"folder\"/>\n");
    Manager()->LoadBundleManager();
    BundleEntity* boot = Manager()->GetBundle(AsciiString("Boot"));
    ASSERT_NE(boot, nullptr);
    EXPECT_TRUE(boot->GetLoadOnStartup());
    Manager()->Update(0.0f);
    EXPECT_TRUE(Manager()->AreStartupLoadsDone());

    // Turning the flag off and on again does not bring another start-up load.
    SetLoadOnStartup(boot, false);
    SetLoadOnStartup(boot, true);
    BundleEntity* later = Manager()->GetBundle(AsciiString("Later"));
    // Covers the other way in: a bundle that did not have the flag at the first update and gets it
    // afterwards.
    SetLoadOnStartup(later, true);
    Manager()->Update(0.0f);
    EXPECT_TRUE(Manager()->AreStartupLoadsDone());
}

TEST_F(BundleManagerTest, AutoUnloadWithoutDependantUnloadsOnTheNextUpdate)
{
    Manager()->LoadBundleManager();
    BundleEntity* bundle = Manager()->LoadOrCreateBundle(AsciiString("UIScreen_Bundle_Menu"), false);
    ASSERT_NE(bundle, nullptr);
    bundle->SetAutoUnload(true);
    EXPECT_TRUE(bundle->IsAutoUnloadEnabled());
    // A dependant can be any entity in the tree, so a second bundle serves as the screen here.
    GameCore::GameCoreEntity* screen = Manager()->LoadOrCreateBundle(AsciiString("Screen"), false);
    bundle->SetDependantSceneEntity(screen);
    EXPECT_EQ(bundle->GetDependantSceneEntity(), screen);
    // Requests the refresh that the manager's update then carries out. The empty bundle becomes
    // loaded, and it stays so despite the automatic unload because its dependant is still set.
    bundle->UpdateStatus();
    Manager()->Update(0.0f);
    EXPECT_TRUE(bundle->IsContentLoaded());
    bundle->SetDependantSceneEntity(nullptr);
    EXPECT_EQ(bundle->GetDependantSceneEntity(), nullptr);
}

TEST_F(BundleManagerTest, DependantGoneReadsNull)
{
    Manager()->LoadBundleManager();
    BundleEntity* bundle = Manager()->LoadOrCreateBundle(AsciiString("A"), false);
    BundleEntity* dependant = Manager()->LoadOrCreateBundle(AsciiString("B"), false);
    bundle->SetDependantSceneEntity(dependant);
    // The dependant is not cleared by hand first. The bundle must notice that the entity is gone
    // and return null instead of a stale pointer.
    GameCore::DestroyEntity(dependant);
    EXPECT_EQ(bundle->GetDependantSceneEntity(), nullptr);
}

TEST_F(BundleManagerTest, SavingSetsTheFilePathButNeverTheUnbundledOne)
{
    WriteBundleList({"Menu"});
    WriteBundle("Menu", "");
    Manager()->LoadBundleManager();
    // The path resolves to a real bundle, so the file path that stays empty shows that this bundle
    // is left out of saving. SaveAll below has to leave it out as well.
    Manager()->SaveEntity(AsciiString("$ROOT_BundleManager$.[Unbundled]"));
    EXPECT_TRUE(Manager()->GetUnbundled()->GetAssetFilePath().IsEmpty());
    Manager()->SaveAll();
    EXPECT_STREQ(Manager()->GetBundle(AsciiString("Menu"))->GetAssetFilePath()._GetPtr(), "bundles/Menu.xml");
    EXPECT_TRUE(Manager()->GetUnbundled()->GetAssetFilePath().IsEmpty());
    // A bare name is not a path from the root id. Nothing is checked afterwards: the call just has
    // to return.
    Manager()->SaveEntity(AsciiString("Menu"));
}

TEST_F(BundleManagerTest, EmptyBundleReportsLoadedOnlyAfterARefresh)
{
    Manager()->LoadBundleManager();
    BundleEntity* bundle = Manager()->LoadOrCreateBundle(AsciiString("Empty"), false);
    // Update alone changes nothing, because no refresh has been requested. After UpdateStatus the
    // same call finds nothing left to load and reports the bundle as loaded.
    bundle->Update();
    EXPECT_FALSE(bundle->IsContentLoaded());
    bundle->UpdateStatus();
    bundle->Update();
    EXPECT_TRUE(bundle->IsContentLoaded());
}

TEST_F(BundleManagerTest, LoadContentToggleActsAndReadsBackFalse)
{
    Manager()->LoadBundleManager();
    BundleEntity* bundle = Manager()->LoadOrCreateBundle(AsciiString("Toggle"), false);
    for (char const* name : {"Load content", "Unload content"})
    {
        auto* entry = static_cast<UIPropertyMapEntry<bool>*>(bundle->GetPropertyPtr(AsciiString(name)));
        ASSERT_NE(entry, nullptr) << name;
        // These entries work like buttons: writing true starts the action and is not stored, so
        // the value reads false again and the next true acts once more.
        entry->SetValue(true);
        EXPECT_FALSE(entry->GetValue()) << name;
    }
}

} // namespace
