// The UI manager: initialisation from the project, geometry, the once-per-frame update, deferred
// work, draw layers and their packing, and screens loaded from their files.
#include "ui/ComponentDrawLayer.h"
#include "ui/UIManagerAccess.h"
#include "ui/UITestSupport.h"
#include "ui/definitions/ComponentDefinition.h"
#include "ui/project/QuoinUIProjectConfiguration.h"

#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/FontInterface.h"
#include "ui/widgets/ComponentScreen.h"
#include "uimath/Clipping.h"
#include "uimath/UIConvexHull.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

// Popups stands in both layer sections with the same number, so five entries make four layers,
// created in the order 5, 9, 12, 20. Tablet falls back to phone, which names no fallback.
char const kProject[] = R"(<project>
  <projectinfo><name>Test</name><rootPath>ui</rootPath></projectinfo>
  <skulayout>
    <skuDefinition><name>phone</name><viewportWidth>480</viewportWidth><viewportHeight>320</viewportHeight></skuDefinition>
    <skuDefinition><name>tablet</name><fallback>phone</fallback><viewportWidth>1024</viewportWidth><viewportHeight>768</viewportHeight></skuDefinition>
    <primarySku>phone</primarySku>
  </skulayout>
  <layers>
    <layer><name>Back</name><number>5</number></layer>
    <layer><name>Screens</name><number>9</number><default/></layer>
    <layer><name>Popups</name><number>12</number></layer>
  </layers>
  <socialOverlayLayers>
    <layer><name>Popups</name><number>12</number></layer>
    <layer><name>Overlay</name><number>20</number></layer>
  </socialOverlayLayers>
</project>)";

/// Records what the draw pass asks of it; its hull is a rectangle, or none.
class DrawnComponent : public Component
{
public:
    void SetBox(float left, float top, float right, float bottom)
    {
        QuoinUI::Clipping::SetConvexHullFromRectangle(VantleRectangleT<float>(left, top, right, bottom), m_hull);
    }
    QuoinUI::Clipping::UIConvexHull const& GetConvexHull() const override { return m_hull; }
    // Keeps the layer instead of drawing, which lets a test see which batch layer the packing
    // chose. Null means Draw was not called.
    void Draw(VertBatchLayer* layer) override { m_drawnInto = layer; }

    QuoinUI::Clipping::UIConvexHull m_hull;
    VertBatchLayer* m_drawnInto = nullptr;
};

/// Counts its updates and deletes itself from its first update when asked.
class UpdatingComponent : public Component
{
public:
    void Update(float seconds) override
    {
        Component::Update(seconds);
        ++m_updates;
        if (m_deleteSelf)
            UserInterfaceManager::GetInstance()->DeleteComponent(this);
    }
    int m_updates = 0;
    bool m_deleteSelf = false;
};

class UserInterfaceManagerTest : public UIFixture
{
protected:
    static void InitProject(char const* xml = kProject, char const* sku = "tablet") { InitFromProject(xml, sku); }
};

// Walks the fallback chain tablet, phone, built-in default, and then checks that the first project
// stays in force. The unchanged SKU pointer and project name show that a second Init replaces
// neither.
TEST_F(UserInterfaceManagerTest, InitResolvesSkusOnceAndASecondInitChangesNothing)
{
    InitProject();
    SkuDefinition* tablet = Manager().GetCurrentSkuDefinition();
    ASSERT_NE(nullptr, tablet);
    EXPECT_STREQ("tablet", tablet->GetName()._GetPtr());
    EXPECT_STREQ("phone", Manager().GetPrimarySkuDefinition()->GetName()._GetPtr());
    EXPECT_EQ(Manager().GetPrimarySkuDefinition(), tablet->GetFallback());
    EXPECT_EQ(Manager().GetDefaultSkuDefinition(), tablet->GetFallback()->GetFallback());
    EXPECT_EQ(1, tablet->GetIndex());
    // TryGetSkuDefinition reports an unknown name with null, whereas GetSkuDefinition answers with
    // the default SKU, so a caller of the latter cannot tell a misspelt name from the default.
    EXPECT_EQ(nullptr, Manager().TryGetSkuDefinition(AsciiString("watch")));
    EXPECT_EQ(Manager().GetDefaultSkuDefinition(), Manager().GetSkuDefinition(AsciiString("watch")));
    EXPECT_TRUE(Manager().SkuExists(AsciiString("~DEFAULT")));
    EXPECT_EQ(9, Manager().GetDefaultScreenDrawLayer());

    InitProject("<p><projectinfo><name>Other</name><rootPath>x</rootPath></projectinfo></p>", "phone");
    EXPECT_EQ(tablet, Manager().GetCurrentSkuDefinition());
    EXPECT_STREQ("Test", Manager().GetProjectConfiguration().m_projectName._GetPtr());
}

TEST_F(UserInterfaceManagerTest, NamespaceQueriesReachTheManagerSingleton)
{
    InitProject();
    EXPECT_EQ(&Manager(), QuoinUI::GetManager());
    EXPECT_TRUE(QuoinUI::IsManagerValid());
    EXPECT_EQ(Manager().GetPrimarySkuDefinition(), QuoinUI::GetSku(AsciiString("PHONE")));
    EXPECT_EQ(nullptr, QuoinUI::GetSku(AsciiString("watch")));
    EXPECT_TRUE(QuoinUI::SkuExists(AsciiString("~DEFAULT")));
    EXPECT_FALSE(QuoinUI::SkuExists(AsciiString("watch")));
    EXPECT_FALSE(QuoinUI::IsEditorConnected());
}

// The part before the first dot is not ignored. Popups exists, yet Game.Popups and .Popups find
// nothing, so a caller must not put a prefix before a layer name and expect the plain lookup.
TEST_F(UserInterfaceManagerTest, DrawLayerByNameSplitsAtTheFirstDot)
{
    InitProject();
    struct Case
    {
        char const* name;
        bool found;
    };
    for (Case const& c : {Case{"Popups", true}, Case{"Nowhere", false}, Case{"Game.Popups", false}, Case{".Popups", false}})
    {
        ComponentDrawLayer* layer = QuoinUI::GetComponentDrawLayer(AsciiString(c.name));
        EXPECT_EQ(c.found ? Manager().GetComponentDrawLayer(12) : nullptr, layer) << c.name;
    }
}

TEST_F(UserInterfaceManagerTest, EditorQueriesAnswerAsABuildWithoutAnEditor)
{
    InitProject();
    EXPECT_FALSE(Manager().IsEditorBuild());
    EXPECT_TRUE(Manager().IsDrawLayerEditorVisible(9));
    EXPECT_TRUE(Manager().IsDrawLayerEditorVisible(-1));
    EXPECT_TRUE(Manager().GetSelectedComponents().empty());
    EXPECT_TRUE(Manager().GetSelectedEntities().empty());
    EXPECT_EQ(nullptr, Manager().GetConsoleHandlerCRUDS());
    EXPECT_EQ(nullptr, Manager().GetConsoleHandlerLUA());
    EXPECT_FALSE(Manager().GetInitialiseTextOnLoad());
}

// The first two definitions name each other and the third names itself in other letters. Whichever
// link is cut, following the fallbacks must end at the default SKU.
TEST_F(UserInterfaceManagerTest, SkuFallbackLoopsAreRefused)
{
    InitProject(R"(<p><skulayout>
      <skuDefinition><name>a</name><fallback>b</fallback><viewportWidth>1</viewportWidth><viewportHeight>1</viewportHeight></skuDefinition>
      <skuDefinition><name>b</name><fallback>a</fallback><viewportWidth>1</viewportWidth><viewportHeight>1</viewportHeight></skuDefinition>
      <skuDefinition><name>self</name><fallback>SELF</fallback><viewportWidth>1</viewportWidth><viewportHeight>1</viewportHeight></skuDefinition>
      </skulayout></p>)",
                "a");
    for (char const* name : {"a", "b", "self"})
    {
        SkuDefinition* sku = Manager().TryGetSkuDefinition(AsciiString(name));
        int steps = 0;
        // The limit of ten steps turns a remaining loop into a failed check instead of a test that
        // never ends.
        while (sku != nullptr && sku != Manager().GetDefaultSkuDefinition() && steps < 10)
        {
            sku = sku->GetFallback();
            ++steps;
        }
        EXPECT_EQ(Manager().GetDefaultSkuDefinition(), sku) << name;
    }
}

// Init tells the two failures apart: 1 when the file is absent, -1 when it is there but its XML is
// malformed. Neither leaves the manager marked as initialised.
TEST_F(UserInterfaceManagerTest, AMissingProjectFileLeavesTheManagerUninitialised)
{
    EXPECT_EQ(1, Manager().Init(AsciiString("ui/none.xml"), AsciiString("phone")));
    WriteFile("ui/bad.xml", "<project><unclosed></project>");
    EXPECT_EQ(-1, Manager().Init(AsciiString("ui/bad.xml"), AsciiString("phone")));
    EXPECT_FALSE(Manager().IsInitialised());
}

// The pass mask has a bit for each section: 1 for the ordinary layers and 2 for the social
// overlay. Layer 12 is in both, so 1 and 2 combine to 3.
TEST_F(UserInterfaceManagerTest, LayersFromBothSectionsShareNumbersAndMasks)
{
    InitProject();
    ASSERT_EQ(4u, Manager().GetDrawLayerCount());
    EXPECT_EQ(1u, Manager().GetComponentDrawLayer(9)->GetPassMask());
    EXPECT_EQ(3u, Manager().GetComponentDrawLayer(12)->GetPassMask());
    EXPECT_EQ(2u, Manager().GetComponentDrawLayer(20)->GetPassMask());
    EXPECT_EQ(Manager().GetComponentDrawLayer(5), Manager().GetComponentDrawLayer(AsciiString("back")));
}

// The number -1 stands for taking the parent's layer, and both its display text and an empty name
// map to it. An unknown number such as 7 fails and also clears the output string, which still held
// Popups.
TEST_F(UserInterfaceManagerTest, LayerNamesNumbersAndOffsets)
{
    InitProject();
    AsciiString name;
    EXPECT_TRUE(Manager().GetLayerName(-1, name));
    EXPECT_STREQ("< use parent >", name._GetPtr());
    EXPECT_EQ(-1, Manager().GetLayerNumber(AsciiString("< USE PARENT >")));
    EXPECT_EQ(-1, Manager().GetLayerNumber(AsciiString()));
    EXPECT_EQ(20, Manager().GetLayerNumber(AsciiString("overlay")));
    EXPECT_TRUE(Manager().GetLayerName(12, name));
    EXPECT_STREQ("Popups", name._GetPtr());
    EXPECT_FALSE(Manager().GetLayerName(7, name));
    EXPECT_TRUE(name.IsEmpty());

    struct Case
    {
        i32 number;
        i32 offset;
        i32 expected;
    };
    // The table holds 5, 9, 12, 20 in creation order.
    const Case cases[] = {{9, 0, 9}, {9, 1, 12}, {9, -1, 5}, {20, 1, -1}, {5, -1, -1}, {7, 1, -1}, {5, 3, 20}};
    // The offset counts places in the table, not layer numbers: 9 is at place 1, so an offset of 1
    // gives place 2, which is 12, and 5 with offset 3 gives 20. Leaving the table at either end,
    // or starting from 7, which is not in it, gives -1.
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, Manager().GetOffsetDrawLayerIndex(c.number, c.offset)) << c.number << " " << c.offset;
}

// The manager shares these settings with the font interface's default display group, which an
// empty name selects, so a change through one side is seen through the other.
TEST_F(UserInterfaceManagerTest, TheDefaultFontAndAllowedSizesAreTheDefaultDisplayGroups)
{
    InitProject();
    FontDisplayGroup* group = FontInterface::GetInstance()->GetDisplayGroup(AsciiString());
    Manager().SetDefaultFontName(AsciiString("fonts/plain.ttf"));
    EXPECT_STREQ("fonts/plain.ttf", Manager().GetDefaultFontName()._GetPtr());
    EXPECT_STREQ("fonts/plain.ttf", group->GetDefaultFontName()._GetPtr());
    // Copied by value, since the next line overwrites the list in place; the group belongs to a
    // singleton, so the old sizes must be put back for later tests.
    std::vector<float> const saved = group->GetAllowedFontSizes();
    group->GetAllowedFontSizes() = {12.0f, 24.0f};
    EXPECT_EQ((std::vector<float>{12.0f, 24.0f}), Manager().GetAllowedFontSizes());
    group->GetAllowedFontSizes() = saved;
}

TEST_F(UserInterfaceManagerTest, ProjectionAndFontScaleFollowScreenAndWorkspace)
{
    // Screen points run from the top left: x 0 becomes -1 and x 1024 becomes 2 - 1 = 1, while y 0
    // becomes 1 and y 768 becomes -2 + 1 = -1. The negative y factor does the flip.
    _Matrix44<float> projection = UserInterfaceManager::MakeScreenProjection(1024.0f, 768.0f);
    EXPECT_FLOAT_EQ(2.0f / 1024.0f, projection.m[0]);
    EXPECT_FLOAT_EQ(-2.0f / 768.0f, projection.m[5]);
    EXPECT_FLOAT_EQ(0.000999001f, projection.m[10]);
    EXPECT_FLOAT_EQ(-1.0f, projection.m[12]);
    EXPECT_FLOAT_EQ(1.0f, projection.m[13]);
    EXPECT_FLOAT_EQ(0.000999001f, projection.m[14]);
    EXPECT_FLOAT_EQ(1.0f, projection.m[15]);

    struct Case
    {
        float screenW, screenH, workspaceW, workspaceH, expected;
    };
    // The scale is the smaller of the two ratios, kept between 1 and 4. The first case compares
    // 1024 / 480 = 2.13 with 768 / 320 = 2.4 and takes 2.13; the second gives 0.5 and is raised to
    // 1; the third gives 10 and is cut to 4.
    const Case cases[] = {
        {1024, 768, 480, 320, 1024.0f / 480.0f},
        {480, 320, 960, 640, 1.0f},
        {4800, 3200, 480, 320, 4.0f},
    };
    for (Case const& c : cases)
        EXPECT_FLOAT_EQ(c.expected, UserInterfaceManager::CalculateFontScale(_Vector2<float>(c.screenW, c.screenH),
                                                                             _Vector2<float>(c.workspaceW, c.workspaceH)));

    Manager().SetScreenSize(1024.0f, 768.0f);
    // The expected values are those of a 480 by 320 workspace: 1024 / 480 across and 768 / 320
    // down. The base scale is the smaller of the two, so content scaled by it fits both ways.
    _Vector2<float> scale = Manager().GetWorkspaceToViewportScale();
    EXPECT_NEAR(2.1333f, scale.x, 0.001f);
    EXPECT_NEAR(2.4f, scale.y, 0.001f);
    EXPECT_NEAR(2.1333f, Manager().GetWorkspaceToViewportBaseScale(), 0.001f);
}

// The second call in a frame must do nothing, so the count moves with NextFrame and not with the
// calls. Other tests need NextFrame before Update for the same reason.
TEST_F(UserInterfaceManagerTest, UpdatesAtMostOncePerFrame)
{
    Component* screen = MakeScreen("s");
    UpdatingComponent* counter = MakeUnder<UpdatingComponent>(screen, "c");
    NextFrame();
    Manager().Update(0.016f);
    Manager().Update(0.016f);
    EXPECT_EQ(1, counter->m_updates);
    NextFrame();
    Manager().Update(0.016f);
    EXPECT_EQ(2, counter->m_updates);
}

// A handler that answers Abort to the update message stops the frame's scene walk and its queued
// work. The delegate is held back, not lost: once the handler is gone, the next frame runs it.
TEST_F(UserInterfaceManagerTest, ACancelledUpdateMessageSkipsTheWholeUpdate)
{
    Component* screen = MakeScreen("s");
    UpdatingComponent* counter = MakeUnder<UpdatingComponent>(screen, "c");
    int ran = 0;
    Manager().InvokeLater(Delegate0<void>([&ran]() { ++ran; }));
    UserInterfaceManager::MessageHandler cancel([](UIMessage const& message) {
        return message.m_type == UIMessageType::UIMESSAGETYPE_UPDATE ? UIMessageResponse::Abort : UIMessageResponse::Continue;
    });
    Manager().AddMessageHandler(cancel);
    NextFrame();
    Manager().Update(0.016f);
    Manager().RemoveMessageHandler(cancel);
    EXPECT_EQ(0, counter->m_updates);
    EXPECT_EQ(0, ran);
    NextFrame();
    Manager().Update(0.016f);
    EXPECT_EQ(1, ran);
}

/// The ids of the children, first to last.
std::vector<std::string> ChildIds(Component* parent)
{
    std::vector<std::string> ids;
    for (Component* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        ids.push_back(child->GetId()._GetPtr());
    return ids;
}

// The front is the end of the child list. BringComponentToFront moves at once, while requests wait
// for the update.
TEST_F(UserInterfaceManagerTest, TheUpdateBringsRequestedComponentsToTheFrontInRequestOrder)
{
    Component* screen = MakeScreen("s");
    Component* a = Make("a", screen);
    Component* b = Make("b", screen);
    Make("c", screen);
    Manager().BringComponentToFront(a);
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), ChildIds(screen));
    // The last child and the root stay where they are.
    Manager().BringComponentToFront(a);
    Manager().BringComponentToFront(Manager().GetRootComponent());
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), ChildIds(screen));

    // Starting from b, c, a and carried out in order, the requests give c, a, b, then c, b, a,
    // then c, a, b. Repeating b therefore counts: keeping just its first request would leave a at
    // the front.
    Manager().RequestBringToFront(b);
    Manager().RequestBringToFront(a);
    Manager().RequestBringToFront(b);
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), ChildIds(screen));
    NextFrame();
    Manager().Update(0.016f);
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), ChildIds(screen));
}

// The delegate queues itself again from inside its own run, so an update without a limit would
// never end. The count of 16 is that limit within one update; the second update adds 16 more.
TEST_F(UserInterfaceManagerTest, InvokeLaterRunsEachQueuedDelegateOnceWithinSixteenPasses)
{
    MakeScreen("s");
    int passes = 0;
    std::function<void()> requeue;
    requeue = [&]() {
        ++passes;
        Manager().InvokeLater(Delegate0<void>(requeue));
    };
    Manager().InvokeLater(Delegate0<void>(requeue));
    NextFrame();
    Manager().Update(0.016f);
    EXPECT_EQ(16, passes);
    // What the last pass queued is kept for the next update, not lost.
    NextFrame();
    Manager().Update(0.016f);
    EXPECT_EQ(32, passes);
}

// The first update runs with the component alive, and it is then put into layer 9 by hand, so
// there is a list entry to clean up when it deletes itself. The weak pointer must read null
// afterwards, and the layer's list must not hold the old address.
TEST_F(UserInterfaceManagerTest, AComponentDeletedDuringItsUpdateLeavesEveryDrawListBeforeItIsFreed)
{
    InitProject();
    Component* screen = MakeScreen("s");
    screen->SetDrawLayer(9);
    UpdatingComponent* doomed = MakeUnder<UpdatingComponent>(screen, "doomed");
    NextFrame();
    Manager().Update(0.016f);
    Manager().GetComponentDrawLayer(9)->AddComponent(doomed);
    doomed->m_deleteSelf = true;
    GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> watch(doomed);
    NextFrame();
    Manager().Update(0.016f);
    EXPECT_EQ(nullptr, watch.Get());
    ComponentDrawLayer* layer = Manager().GetComponentDrawLayer(9);
    for (u32 i = 0; i < layer->GetCount(); ++i)
        EXPECT_NE(static_cast<Component*>(doomed), layer->GetArrayPtr()[i]);
}

// An inherited layer is moved by places in the layer table: 9 with offset 1 becomes 12, the next
// layer, not 10. The child without an offset resolves to the screen's 9.
TEST_F(UserInterfaceManagerTest, DrawQueueOffsetsInheritedLayers)
{
    InitProject();
    Component* screen = MakeScreen("s");
    screen->SetDrawLayer(9);
    Component* same = Make("same", screen);
    Component* above = Make("above", screen);
    UIPropertyMapEntry<int>* offset = nullptr;
    ASSERT_TRUE(above->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("layerOffset"), 1, offset));
    NextFrame();
    Manager().Update(0.016f);
    EXPECT_EQ(9, same->GetResolvedDrawLayer());
    EXPECT_EQ(12, above->GetResolvedDrawLayer());
}

// a and b are apart and share batch layer 0. c covers 5 to 15 in both directions, overlaps a and
// must go to layer 1 to be drawn over it. d touches nothing and returns to layer 0, so the packing
// does not simply stay on the last layer it used. The result depends on the order in which the
// components are added.
TEST_F(UserInterfaceManagerTest, HullPackingSharesBatchLayersUntilComponentsOverlap)
{
    LayerDefinition definition;
    definition.m_number = 3;
    ComponentDrawLayer layer(definition);
    Component* holder = Make("holder");
    DrawnComponent* a = MakeUnder<DrawnComponent>(holder, "a");
    DrawnComponent* b = MakeUnder<DrawnComponent>(holder, "b");
    DrawnComponent* c = MakeUnder<DrawnComponent>(holder, "c");
    DrawnComponent* d = MakeUnder<DrawnComponent>(holder, "d");
    a->SetBox(0, 0, 10, 10);
    b->SetBox(20, 0, 30, 10);
    c->SetBox(5, 5, 15, 15);
    d->SetBox(100, 100, 110, 110);
    for (Component* component : {static_cast<Component*>(a), static_cast<Component*>(b), static_cast<Component*>(c),
                                 static_cast<Component*>(d)})
        layer.AddComponent(component);
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    Manager().ProcessDrawList(&layer, &batch, true);
    EXPECT_EQ(batch.GetLayer(0), a->m_drawnInto);
    EXPECT_EQ(batch.GetLayer(0), b->m_drawnInto);
    EXPECT_EQ(batch.GetLayer(1), c->m_drawnInto);
    EXPECT_EQ(batch.GetLayer(0), d->m_drawnInto);
    EXPECT_EQ(1, layer.GetUsedBatchLayerCount());
}

// LoadScreen leaves a screen disabled; DisplayScreen enables the one already loaded, in any letter
// case. back is loaded second but stands before menu with its priority of 5, so the priority and
// not the loading order decides the place among the root's children.
TEST_F(UserInterfaceManagerTest, ScreensLoadOnceInPriorityOrderAndNamesStayInTheirFolder)
{
    WriteScreen("menu", R"(<screen Id="menu"><property name="screenPriority" value="5"/></screen>)");
    WriteScreen("back", R"(<screen Id="back"/>)");
    WriteFile("ui/screens/plain.uiscreen", "not a screen file");
    Component* menu = Manager().LoadScreen(AsciiString("menu"));
    ASSERT_NE(nullptr, menu);
    EXPECT_FALSE(menu->IsEnabled());
    EXPECT_EQ(menu, Manager().DisplayScreen(AsciiString("MENU")));
    EXPECT_TRUE(menu->IsEnabled());
    Component* back = Manager().LoadScreen(AsciiString("back"));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(back, Manager().GetRootComponent()->GetFirstChild());
    // A file that cannot be read as a screen gives null, but its record stays with the failed
    // state. The path after it leads to the real menu file and is refused all the same.
    EXPECT_EQ(nullptr, Manager().LoadScreen(AsciiString("plain")));
    EXPECT_EQ(QuoinUI::ScreenXmlData::STATE_FAILED, Manager().GetLoadedScreenData(AsciiString("plain"))->m_state);
    EXPECT_EQ(nullptr, Manager().LoadScreen(AsciiString("../screens/menu")));
    EXPECT_EQ(nullptr, Manager().LoadScreen(AsciiString(" \t")));
}

TEST_F(UserInterfaceManagerTest, ScreenRemovalDuringTheUpdateWaitsForItsEnd)
{
    WriteScreen("gone", R"(<screen Id="gone"/>)");
    Component* gone = Manager().DisplayScreen(AsciiString("gone"));
    ASSERT_NE(nullptr, gone);
    UpdatingComponent* remover = MakeUnder<UpdatingComponent>(gone, "remover");
    (void)remover;
    // Starts as true so that the final check fails unless the removal was really tried and
    // answered false.
    bool removedAtOnce = true;
    Manager().InvokeLater(Delegate0<void>([&]() {}));
    // A removal asked for while the scene is walked is queued; the update ends by carrying it out.
    GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> watch(gone);
    {
        class Remover : public Component
        {
        public:
            void Update(float seconds) override
            {
                // The base update comes first and the request last. Its false answer here means
                // queued: the screen that owns this component is still whole while the walk goes
                // on.
                Component::Update(seconds);
                *m_result = UserInterfaceManager::GetInstance()->RemoveActiveScreen(AsciiString("gone"));
            }
            // The test's own flag: the update that carries out the removal deletes this component.
            bool* m_result = nullptr;
        };
        Remover* inner = MakeUnder<Remover>(gone, "inner");
        inner->m_result = &removedAtOnce;
        NextFrame();
        Manager().Update(0.016f);
    }
    EXPECT_FALSE(removedAtOnce);
    EXPECT_EQ(nullptr, watch.Get());
    EXPECT_EQ(nullptr, Manager().GetLoadedScreenData(AsciiString("gone")));
}


/// Counts its runs and deletions; deletes a component when it runs, if given one.
class CountingDeferredEvent : public UIDeferredEvent
{
public:
    // The counters are references to the test's locals. Deletions are counted in the destructor,
    // so an event dropped without running shows up too.
    CountingDeferredEvent(Component* component, int& runs, int& deletions, Component* victim = nullptr)
        : UIDeferredEvent(component), m_runs(runs), m_deletions(deletions), m_victim(victim)
    {
    }
    ~CountingDeferredEvent() override { ++m_deletions; }
    void Invoke() override
    {
        ++m_runs;
        if (m_victim != nullptr)
            UserInterfaceManager::GetInstance()->DeleteComponent(m_victim);
    }

private:
    int& m_runs;
    int& m_deletions;
    Component* m_victim;
};

TEST_F(UserInterfaceManagerTest, DeferredEventsRunOnceAtTheSceneUpdatesEndAndThoseOfDeletedComponentsNever)
{
    InitProject();
    Component* screen = MakeScreen("s");
    screen->SetDrawLayer(9);
    Component* kept = MakeUnder<Component>(screen, "kept");
    Component* doomed = MakeUnder<Component>(screen, "doomed");
    Component* later = MakeUnder<Component>(screen, "later");
    int runs = 0;
    int deletions = 0;
    int doomedRuns = 0;
    int laterRuns = 0;
    // A deletion asked for while the events run waits for the update's end: the component of an
    // event queued behind it is still alive when that event runs.
    Manager().AddTemporaryEventToQueue(std::make_unique<CountingDeferredEvent>(kept, runs, deletions, later));
    // Queue order matters: the event of kept runs first and asks for the deletion of later, whose
    // own event is still waiting behind.
    Manager().AddTemporaryEventToQueue(std::make_unique<CountingDeferredEvent>(doomed, doomedRuns, deletions));
    Manager().AddTemporaryEventToQueue(std::make_unique<CountingDeferredEvent>(later, laterRuns, deletions));
    // Outside an update the deletion acts at once on the queue: the event of doomed is destroyed
    // without running, so deletions is 1 already. The two remaining events bring it to 3.
    Manager().DeleteComponent(doomed);
    EXPECT_EQ(1, deletions);
    NextFrame();
    Manager().Update(0.016f);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(0, doomedRuns);
    EXPECT_EQ(1, laterRuns);
    EXPECT_EQ(3, deletions);
    NextFrame();
    Manager().Update(0.016f);
    EXPECT_EQ(1, runs);
}

/// A callback under a given name that notes when it is deleted.
class NamedCallback : public UITestSupport::PlainCallback
{
public:
    NamedCallback(char const* name, bool& deleted) : PlainCallback(name, 0), m_deleted(deleted) {}
    ~NamedCallback() override { m_deleted = true; }

private:
    bool& m_deleted;
};

TEST_F(UserInterfaceManagerTest, InitRegistersTheEngineCallbacksFirst)
{
    InitProject();
    // A name the engine registered keeps the engine's callback; the later object stays ours.
    bool deleted = false;
    // AddUICallback takes a raw pointer, so the unique_ptr is still the owner after the refusal,
    // and it is reset that deletes the object.
    auto late = std::make_unique<NamedCallback>("EnableComponent", deleted);
    EXPECT_FALSE(Manager().AddUICallback(late.get()));
    EXPECT_FALSE(deleted);
    late.reset();
    EXPECT_TRUE(deleted);
    // The manager owns the callback it took and deletes it at tear-down, after this body's
    // locals are gone: the flag must outlive them.
    static bool ownDeleted;
    ownDeleted = false;
    EXPECT_TRUE(Manager().AddUICallback(new NamedCallback("NoEngineCallbackHasThisName", ownDeleted)));
    EXPECT_FALSE(ownDeleted);
}

// A project that sets every part of the manager that Init sets: SKUs, layers, a font alias, a
// property override and heat maps.
char const kFullProject[] = R"(<project>
  <projectinfo><name>Full</name><rootPath>ui</rootPath></projectinfo>
  <skulayout>
    <skuDefinition><name>tablet</name><viewportWidth>1024</viewportWidth><viewportHeight>768</viewportHeight></skuDefinition>
    <primarySku>tablet</primarySku>
  </skulayout>
  <layers>
    <layer><name>Back</name><number>5</number></layer>
    <layer><name>Screens</name><number>9</number><default/></layer>
  </layers>
  <fonts><font path="fonts/shutdowntest.ttf" alias="ShutdownTestAlias" fallback="fonts/other.ttf"/></fonts>
  <propertyOverrides><propertyOverride component="Component" name="layerOffset" value="4"/></propertyOverrides>
  <heatmaps><heatMap name="menu" width="64" height="64" isDefault="true"/></heatmaps>
</project>)";

// Moves the manager's settings off their defaults, loads content and queues work, then destroys
// and initialises the same manager again. A part that Destroy forgets shows up either as a changed
// value right after it or as something of the first project seen in the second.
TEST_F(UserInterfaceManagerTest, AManagerShutDownAndStartedAgainIsAsFresh)
{
    WriteFile("fonts/shutdowntest.ttf", "not read: the alias only needs the file to exist");
    WriteScreen("menu", R"(<screen Id="menu"/>)");
    InitProject(kFullProject, "tablet");
    ASSERT_TRUE(Manager().IsInitialised());
    ASSERT_TRUE(FontInterface::GetInstance()->HasFontAlias(AsciiString("ShutdownTestAlias")));
    Manager().SetScreenSize(127.0f, 255.0f);
    Manager().SetUpdateMask(1);
    Manager().SetApplicationUpdateMask(UIUpdateMask::UIUPDATEMASK_OVERLAY);
    ComponentScreen* menu = Manager().DisplayScreen(AsciiString("menu"));
    ASSERT_NE(nullptr, menu);
    Manager().RequestComponentFocus(menu, true);
    bool ownDeleted = false;
    ASSERT_TRUE(Manager().AddUICallback(new NamedCallback("ShutdownTestCallback", ownDeleted)));
    Manager().GetOrCreateTouchInfo(99);
    int handled = 0;
    Manager().AddMessageHandler(UserInterfaceManager::MessageHandler([&handled](UIMessage const&) {
        ++handled;
        return UIMessageResponse::Continue;
    }));
    int invoked = 0;
    Manager().InvokeLater(Delegate0<void>([&invoked]() { ++invoked; }));
    // A static member does not go with the manager's contents, so Destroy has to put it back to -1
    // itself.
    UserInterfaceManager::UIDebug::s_layerNumber = 3;
    ASSERT_NE(0u, Manager().GetDefinitionCount());

    Manager().Destroy();

    // Destroy empties the manager but leaves the singleton valid, with a root component that has
    // no children, so the test can go on using the same instance.
    EXPECT_TRUE(UserInterfaceManager::IsInstanceValid());
    EXPECT_FALSE(Manager().IsInitialised());
    EXPECT_TRUE(ownDeleted);
    EXPECT_EQ(0u, Manager().GetDrawLayerCount());
    EXPECT_TRUE(Manager().GetLayerEntities().empty());
    EXPECT_TRUE(Manager().GetLoadedScreens().empty());
    EXPECT_EQ(0u, Manager().GetDefinitionCount());
    EXPECT_EQ(nullptr, Manager().GetFocusedComponent());
    EXPECT_EQ(nullptr, Manager().GetHeatMapContainer());
    EXPECT_EQ(16u, Manager().GetTouchRecordCount());
    EXPECT_EQ(0xFFFFFFFFu, Manager().GetUpdateMask());
    EXPECT_EQ(UIUpdateMask::UIUPDATEMASK_GAME, Manager().GetApplicationUpdateMask());
    EXPECT_EQ(0.0f, Manager().GetScreenSize().x);
    EXPECT_EQ(Manager().GetDefaultSkuDefinition(), Manager().GetCurrentSkuDefinition());
    EXPECT_EQ(nullptr, Manager().GetPrimarySkuDefinition());
    EXPECT_EQ(-1, UserInterfaceManager::UIDebug::s_layerNumber);
    EXPECT_FALSE(FontInterface::GetInstance()->HasFontAlias(AsciiString("ShutdownTestAlias")));
    EXPECT_EQ(nullptr, Manager().GetRootComponent()->GetFirstChild());
    // Queued work and handlers of the shut-down manager never run.
    NextFrame();
    Manager().Update(0.016f);
    EXPECT_EQ(0, invoked);
    EXPECT_EQ(0, handled);

    InitProject("<p><projectinfo><name>Second</name><rootPath>ui</rootPath></projectinfo>"
                "<layers><layer><name>Only</name><number>3</number></layer></layers></p>",
                "phone");
    ASSERT_TRUE(Manager().IsInitialised());
    EXPECT_STREQ("Second", Manager().GetProjectConfiguration().m_projectName._GetPtr());
    EXPECT_EQ(1u, Manager().GetDrawLayerCount());
    EXPECT_EQ(1u, Manager().GetLayerEntities().size());
    // The second project defines no SKUs, so the requested phone is unknown and the current SKU is
    // null; after Destroy alone it was the default SKU.
    EXPECT_EQ(nullptr, Manager().GetCurrentSkuDefinition());
    EXPECT_EQ(nullptr, Manager().GetHeatMapContainer());
    // The first project's override is gone with its definitions.
    ComponentDefinition* component = Manager().LoadComponentDefinitionXML(AsciiString("Component"));
    ASSERT_NE(nullptr, component);
    // The first project had overridden this default with 4; reading 0 shows that the definition
    // was built afresh.
    EXPECT_STREQ("0", component->FindPropertyDefinition(AsciiString("layerOffset"))->GetDefaultValueAsString()._GetPtr());
    // The engine's callbacks are there again; the name of the released one is free.
    bool refusedDeleted = false;
    EXPECT_TRUE(QuoinUI::AddUICallbackOrDelete(&Manager(), std::make_unique<NamedCallback>("ShutdownTestCallback", ownDeleted)));
    EXPECT_FALSE(QuoinUI::AddUICallbackOrDelete(&Manager(), std::make_unique<NamedCallback>("EnableComponent", refusedDeleted)));
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("menu")));
}

// Unlike a plain AddUICallback, this helper takes the object over in either case: the host keeps
// it or it is deleted on the spot. A null host counts as a refusal.
TEST_F(UserInterfaceManagerTest, AddUICallbackOrDeleteFreesWhatTheHostRefuses)
{
    InitProject();
    bool deleted = false;
    EXPECT_FALSE(QuoinUI::AddUICallbackOrDelete(&Manager(), std::make_unique<NamedCallback>("EnableComponent", deleted)));
    EXPECT_TRUE(deleted);
    // Cleared again, or the second check would pass on the first object's deletion.
    deleted = false;
    EXPECT_FALSE(QuoinUI::AddUICallbackOrDelete(nullptr, std::make_unique<NamedCallback>("Anything", deleted)));
    EXPECT_TRUE(deleted);
}

} // namespace
