#include "GameStartSupport.h"

#include "core/runtime/EventManager.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IPurchaseRequest.h"
#include "services/interfaces/IPushService.h"
#include "services/interfaces/ServiceAggregate.h"

#include "game/states/GadgetPicker.h"
#include "game/states/GameStateCredits.h"
#include "game/states/GameStateGadgets.h"
#include "game/states/GameStateMain.h"
#include "game/base/GameCamera.h"
#include "game/base/LinkCheck.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "game/states/GameSession.h"
#include "game/store/GadgetControl.h"
#include "game/store/Inventory.h"
#include "game/ui/WorldMapUICallbacks.h"
#include "game/store/InventoryItem.h"
#include "game/world/WorldManager.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "scene/particles/MagicParticleEmitter.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/swipie/ComponentCredits.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/text/ComponentText.h"

#include <tinyxml.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
/// The gadget screens and the credits of a started game over the built bundle.
class GadgetsAndCreditsTest : public GameStartSupport::StartedGameTest
{
protected:
    Inventory& Store() { return *m_game.GetInventory(); }
    GadgetControl& Loadout() { return *m_game.GetGadgetControl(); }
};

/// A push service whose every tag read answers "3" at once; it keeps the tags set.
class CountingPushService : public Vantle::IPushService
{
public:
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_TestPush"); }
    void GetTag(const char* key, const Vantle::Delegate2<void, const char*, const char*>& answer) override { answer(key, "3"); }
    void SetTag(const char* key, const char* value, const char* type) override
    {
        m_tags.push_back(std::string(key) + "=" + value + ":" + type);
    }
    std::vector<std::string> m_tags;
};

class PushAggregate : public Vantle::ServiceAggregate<Vantle::IPushServiceAggregate>
{
};

/// The gadget screens with a push service registered; it outlives the game, which ends in TearDown.
class GadgetsPushTest : public GadgetsAndCreditsTest
{
protected:
    CountingPushService m_push;
};

int CountPagesOf(char const* xml)
{
    TiXmlDocument document;
    document.Parse(xml);
    return GameStateCredits::CountPages(document.RootElement());
}

TEST(GadgetScreenPageTest, TheOpeningPageFollowsTheCapitalsTakenAndAPagePastTheLastIsRefused)
{
    struct Case
    {
        int capitals;
        int page;
    } const cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {7, 6}, {8, -1}, {12, -1}};
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.page, GameStateGadgets::OpeningPage(c.capitals, GameStateGadgets::kPageCount)) << c.capitals;
    }
}

TEST(GadgetScreenPageTest, TheRespecPriceReadsAsEveryPrismPriceDoes)
{
    // The diamond, a space and the number: no padding, no brackets, no "x".
    EXPECT_EQ("\xE2\x97\x86 5", GameStateGadgets::RespecPriceText(5));
    EXPECT_EQ("\xE2\x97\x86 25", GameStateGadgets::RespecPriceText(25));
}

TEST(CreditsPageCountTest, EveryElementTakesAPageAndAnItemAfterAHeadingTakesTheSpacerToo)
{
    struct Case
    {
        char const* xml;
        int pages;
    } const cases[] = {
        {"<c><category>A</category><item>x</item><item>y</item><category>B</category><item>z</item></c>", 7},
        {"<c/>", 0},
        {"<c><ITEM>x</ITEM><Title>T</Title></c>", 2},
        {"<c><item>x</item><note>n</note><item>y</item></c>", 4},
        {"<c><title></title><item>x</item></c>", 3},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.pages, CountPagesOf(c.xml)) << c.xml;
    }
}

TEST_F(GadgetsAndCreditsTest, TheGadgetScreenNeverAsksForAPagePastItsLast)
{
    WorldManager* world = m_game.GetWorldManager();
    ASSERT_NE(nullptr, world);
    world->GetProgress().m_capitalProgression = GameStateGadgets::kPageCount + 1;
    GameStateGadgets* gadgets = Enter<GameStateGadgets>(GAME_STATE_GADGETS);
    ASSERT_NE(nullptr, gadgets);
    ASSERT_NE(nullptr, gadgets->GetSwipie());
    EXPECT_EQ(GameStateGadgets::kPageCount, gadgets->GetSwipie()->GetNumPages());
    EXPECT_LT(gadgets->GetSwipie()->GetCurrentPage(), gadgets->GetSwipie()->GetNumPages());
    EXPECT_GE(gadgets->GetSwipie()->GetCurrentPage(), 0);
}

TEST_F(GadgetsPushTest, ARespecTheWalletRefusesChangesNothingAndAPaidOneChangesTheGadget)
{
    Vantle::ServiceManager::GetInstance()->AddService<PushAggregate>(&m_push);
    GadgetPicker* picker = m_game.GetGadgetPicker();
    ASSERT_NE(nullptr, picker);
    int const slot = 3;
    ASSERT_TRUE(Loadout().SetGadgetEquipped(slot, Loadout().GetGadgetItemProp(slot, 0)));
    InventoryItem* respec = GameStateGadgets::RespecItem(&Store(), slot);
    ASSERT_NE(nullptr, respec);
    Vantle::AsciiString const before = Loadout().GetGadgetEquipped(slot);

    picker->Show(slot, respec);
    EXPECT_NE(nullptr, picker->GetScreen());
    EXPECT_FALSE(picker->SetHighlightedPerk(0));
    ASSERT_TRUE(picker->SetHighlightedPerk(1));
    picker->PickerConfirm();
    EXPECT_TRUE(Loadout().GetGadgetEquipped(slot).Equals(before));
    EXPECT_EQ(0u, Store().GetCurrentPremium());
    EXPECT_TRUE(m_push.m_tags.empty());

    Store().AddPremium(static_cast<unsigned long long>(respec->GetCost()) + 3);
    picker->PickerConfirm();
    EXPECT_TRUE(Loadout().GetGadgetEquipped(slot).Equals(Loadout().GetGadgetItemProp(slot, 1)->GetID()));
    EXPECT_EQ(3u, Store().GetCurrentPremium());
    // The push service counts the player's paid swaps on from what it held.
    EXPECT_EQ(std::vector<std::string>{"prism_spend_gadget_swap=4:numeric"}, m_push.m_tags);
}

// The first gadget swap paid with prisms after a purchase in the platform's store reports itself,
// once: the swaps before the purchase and after the report do not.
TEST_F(GadgetsAndCreditsTest, TheFirstRespecAfterAStorePurchaseIsReportedOnce)
{
    struct Reports
    {
        void Heard(Vantle::Event const&) { ++m_count; }
        int m_count = 0;
    } reports;
    char const* const reportName = "firstPurchaseAfterIapGadget";
    Vantle::EventManager::ListenerDelegate const heard(&reports, &Reports::Heard);
    Vantle::EventManager::GetInstance()->AddListener(reportName, heard);
    GadgetPicker* picker = m_game.GetGadgetPicker();
    ASSERT_NE(nullptr, picker);
    int const slot = 3;
    ASSERT_TRUE(Loadout().SetGadgetEquipped(slot, Loadout().GetGadgetItemProp(slot, 0)));
    InventoryItem* respec = GameStateGadgets::RespecItem(&Store(), slot);
    ASSERT_NE(nullptr, respec);
    Store().AddPremium(static_cast<unsigned long long>(respec->GetCost()) * 3);
    auto swapTo = [&](int perk) {
        picker->Show(slot, respec);
        ASSERT_TRUE(picker->SetHighlightedPerk(perk));
        picker->PickerConfirm();
        Run(60);
        EXPECT_TRUE(Loadout().GetGadgetEquipped(slot).Equals(Loadout().GetGadgetItemProp(slot, perk)->GetID()));
    };

    swapTo(1);
    EXPECT_EQ(0, reports.m_count);
    unsigned long long const before = Store().GetCurrentPremium();
    m_game.GetStorePurchases()->OnTransaction(Vantle::IPurchaseRequest::PURCHASESTATUS_PURCHASED,
                                              "com.quillmark.wyrmcrusher.prisms_small", "store-purchase-1");
    ASSERT_GT(Store().GetCurrentPremium(), before);
    swapTo(2);
    EXPECT_EQ(1, reports.m_count);
    swapTo(0);
    EXPECT_EQ(1, reports.m_count);
    Vantle::EventManager::GetInstance()->RemoveListener(reportName, heard);
}

// However the gadget screen is left, a picker opened on it leaves with it: it stayed over the menu.
TEST_F(GadgetsAndCreditsTest, APickerOpenedOnTheGadgetScreenLeavesWithTheScreen)
{
    GadgetPicker* picker = m_game.GetGadgetPicker();
    ASSERT_NE(nullptr, picker);
    ASSERT_NE(nullptr, Enter<GameStateGadgets>(GAME_STATE_GADGETS));
    int const slot = 2;
    picker->Show(slot, GameStateGadgets::RespecItem(&Store(), slot));
    Run(3);
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    ASSERT_NE(nullptr, ui->FindComponent(Vantle::AsciiString("gadgetSelect")));
    m_game.ChangeState(GAME_STATE_MAIN);
    Run(3);
    EXPECT_TRUE(IsIn("main"));
    EXPECT_EQ(nullptr, picker->GetScreen());
    EXPECT_EQ(nullptr, ui->FindComponent(Vantle::AsciiString("gadgetSelect")));
}

TEST_F(GadgetsAndCreditsTest, AFreePickChangesTheGadgetWithoutCharge)
{
    GadgetPicker* picker = m_game.GetGadgetPicker();
    ASSERT_NE(nullptr, picker);
    Store().AddPremium(50);
    picker->Show(1, nullptr);
    ASSERT_TRUE(picker->SetHighlightedPerk(2));
    picker->PickerConfirm();
    EXPECT_TRUE(Loadout().GetGadgetEquipped(1).Equals(Loadout().GetGadgetItemProp(1, 2)->GetID()));
    EXPECT_EQ(50u, Store().GetCurrentPremium());
}

// Taking a prestige level starts the campaign again without gadgets: the loadout the next attack
// takes has none left, not only the save.
TEST_F(GadgetsAndCreditsTest, TakingAPrestigeLevelUnequipsTheGadgetsOfTheLoadoutInPlay)
{
    int const slot = 0;
    ASSERT_TRUE(Loadout().SetGadgetEquipped(slot, Loadout().GetGadgetItemProp(slot, 0)));
    ASSERT_FALSE(Loadout().GetGadgetEquipped(static_cast<GadgetSlotType>(slot)).IsEmpty());
    WorldManager* world = m_game.GetWorldManager();
    world->GetProgress().m_capitalProgression = world->GetNumCapitals();
    ASSERT_TRUE(world->IsPrestigeAvailable());

    UICallback_PrestigeIncreaseLevel(m_game).Call(nullptr, {});
    Run(2);
    EXPECT_EQ(1, world->GetProgress().GetPrestigeLevel());
    EXPECT_TRUE(Loadout().GetGadgetEquipped(static_cast<GadgetSlotType>(slot)).IsEmpty());
}

// The gadget screen's prestige page shows the player's prestige medal with its number: silver at
// the second level, none before the first.
TEST_F(GadgetsAndCreditsTest, ThePrestigePageShowsThePrestigeMedalWithItsNumber)
{
    struct MedalCase
    {
        int m_level;
        char const* m_rank;
        char const* m_count;
    };
    MedalCase const cases[] = {{2, "rank2", "2"}, {14, "rank10", "14"}};
    for (MedalCase const& medal : cases)
    {
        m_game.GetWorldManager()->GetProgress().m_prestigeLevel = medal.m_level;
        Vantle::MissingNames::Clear();
        GameStateGadgets* gadgets = Enter<GameStateGadgets>(GAME_STATE_GADGETS);
        ASSERT_NE(nullptr, gadgets);
        Vantle::Component* page = gadgets->GetSwipie()->GetPage(GameStateGadgets::kPrestigeSlot);
        ASSERT_NE(nullptr, page);
        Vantle::Component* badge = page->GetComponent(Vantle::AsciiString("@medalBadge"));
        auto* count = dynamic_cast<Vantle::ComponentText*>(page->GetComponent(Vantle::AsciiString("@medalCount")));
        ASSERT_NE(nullptr, badge);
        ASSERT_NE(nullptr, count);
        EXPECT_TRUE(badge->IsAnimationPlaying(Vantle::AsciiString(medal.m_rank), false)) << medal.m_level;
        EXPECT_EQ(medal.m_count, count->GetString());
        // The medal stands instead of perks: no perk's card is left on the page.
        for (char const* perk : {"@perk1", "@perk2", "@perk3"})
        {
            Vantle::Component* card = page->GetComponent(Vantle::AsciiString(perk));
            ASSERT_NE(nullptr, card) << perk;
            EXPECT_FALSE(card->IsEnabled()) << perk;
        }
        // The gadget pages show no medal: a page's slot trigger bears the number the medal's do.
        for (int slot = 0; slot < GameStateGadgets::kPrestigeSlot; ++slot)
        {
            Vantle::Component* other = gadgets->GetSwipie()->GetPage(slot)->GetComponent(Vantle::AsciiString("@medalBadge"));
            ASSERT_NE(nullptr, other) << slot;
            for (int rank = 1; rank <= 10; ++rank)
            {
                std::string const name = "rank" + std::to_string(rank);
                EXPECT_FALSE(other->IsAnimationPlaying(Vantle::AsciiString(name.c_str()), false)) << slot << " " << name;
            }
        }
        EXPECT_TRUE(Vantle::MissingNames::Reported().empty());
        Enter<GameStateMain>(GAME_STATE_MAIN);
    }
}

TEST_F(GadgetsAndCreditsTest, TheCreditsListHasAPageForEveryEntryOfTheCreditsFile)
{
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile((std::string(VANTLE_GAME_DATA_DIR) + "/xml/credits.xml").c_str()));
    std::set<std::string> entries;
    for (TiXmlElement const* element = document.RootElement()->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
    {
        entries.insert(element->GetText());
    }
    GameStateCredits* credits = Enter<GameStateCredits>(GAME_STATE_CREDITS);
    ASSERT_NE(nullptr, credits);
    ASSERT_NE(nullptr, credits->GetCredits());
    Vantle::ComponentCredits& list = *credits->GetCredits();
    EXPECT_EQ(GameStateCredits::CountPages(document.RootElement()), list.GetNumPages());
    for (int page = 0; page < list.GetNumPages(); ++page)
    {
        Vantle::Component* shown = GameStateCredits::ShownText(list.GetPage(page));
        Vantle::UIPropertyMapEntryGeneric* text = shown != nullptr ? shown->GetPropertyPtr(Vantle::AsciiString("text")) : nullptr;
        if (text != nullptr)
        {
            entries.erase(text->GetValueAsString()._GetPtr());
        }
    }
    EXPECT_TRUE(entries.empty()) << *entries.begin();
    EXPECT_EQ(GameStateCredits::kPairingCount, static_cast<int>(credits->GetPairings().size()));
    ASSERT_NE(nullptr, credits->GetSnake());
    Run(60);
    m_game.ChangeState(GAME_STATE_MAIN);
    Run(3);
    EXPECT_EQ(nullptr, credits->GetSnake());
    EXPECT_TRUE(credits->GetPairings().empty());
}

// The roll reaches its end on every visit, whatever the draws and wherever the robot's world was
// last looking: it once held on one name for good, the robot having wandered off the screen
// towards the city of the last fight, out of reach of the name's enemies.
TEST_F(GadgetsAndCreditsTest, TheCreditsRobotHasEveryCueItAsksForPlayedOrStopped)
{
    GameStateCredits* credits = Enter<GameStateCredits>(GAME_STATE_CREDITS);
    ASSERT_NE(nullptr, credits);
    LinkCheck::ClearSkipped();
    GameStartSupport::RunEngineFrames(m_game, 300);
    // Leaving takes the robot away, which stops its loops.
    m_game.ChangeState(GAME_STATE_MAIN);
    GameStartSupport::RunEngineFrames(m_game, 3);
    for (std::string const& link : LinkCheck::SkippedLinks())
    {
        EXPECT_NE(0u, link.rfind("SnakeWorld.", 0)) << link;
    }
}

// The credits' robot runs on the play session's clock, as the fight's robot does: only the clock
// runs, the fight itself is not started.
TEST_F(GadgetsAndCreditsTest, TheCreditsRobotRunsOnThePlaySessionsClock)
{
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session);
    GameStateCredits* credits = Enter<GameStateCredits>(GAME_STATE_CREDITS);
    ASSERT_NE(nullptr, credits);
    float const before = session->GetSessionTime();
    GameStartSupport::RunEngineFrames(m_game, 60);
    EXPECT_NEAR(before + 60.0f * GameStartSupport::kFrameTime, session->GetSessionTime(), 1e-3f);
    EXPECT_EQ(session->GetSessionTime(), SnakeWorld::GetInstance().m_sessionTime);
    EXPECT_FALSE(session->IsLinkedToGame());
}

TEST_F(GadgetsAndCreditsTest, TheCreditsRollReachesItsEndOnEveryVisit)
{
    struct Visit
    {
        u64 seed;
        /// Where the last fight left the robot's world looking, far from the credits.
        float lastLookX;
        float lastLookY;
    } const visits[] = {{1, 0.0f, 0.0f}, {2, 4000.0f, -3000.0f}, {3, -2500.0f, 6000.0f}, {4, 0.0f, 900.0f}};
    // Four minutes of play: the roll with every name beaten takes well under three.
    int const mostFrames = 4 * 60 * 60;
    for (Visit const& visit : visits)
    {
        SCOPED_TRACE(visit.seed);
        ::Math::g_random = ::Math::Random(visit.seed);
        SnakeWorld& world = SnakeWorld::GetInstance();
        world.m_camera.m_lookAt = _Vector2<float>(visit.lastLookX, visit.lastLookY);
        world.m_sectionMin = world.m_camera.m_lookAt - world.m_camera.m_halfView;
        world.m_sectionMax = world.m_camera.m_lookAt + world.m_camera.m_halfView;
        GameStateCredits* credits = Enter<GameStateCredits>(GAME_STATE_CREDITS);
        ASSERT_NE(nullptr, credits);
        int frames = 0;
        int robotAway = 0;
        for (; frames < mostFrames && credits->GetSubState() != GameStateCredits::SUBSTATE_END_SEQUENCE; ++frames)
        {
            GameStartSupport::RunEngineFrames(m_game, 1);
            GameCameraBounds const& view = m_game.GetGameCamera()->GetBounds();
            SnakeSegment* head = credits->GetSnake() != nullptr ? credits->GetSnake()->GetHead() : nullptr;
            ASSERT_NE(nullptr, head);
            _Vector2<float> const at = head->GetPos();
            robotAway += at.x < view.m_minX || at.x > view.m_maxX || at.y < view.m_minY || at.y > view.m_maxY ? 1 : 0;
        }
        EXPECT_EQ(GameStateCredits::SUBSTATE_END_SEQUENCE, credits->GetSubState()) << frames << " frames";
        // The robot keeps to the view (its wander points are the view's corners: it may reach
        // past an edge for a moment).
        EXPECT_LT(robotAway, frames / 10);
        m_game.ChangeState(GAME_STATE_MAIN);
        // The credits' screen goes with the UI's next update.
        GameStartSupport::RunEngineFrames(m_game, 3);
    }
}
// An effect a screen starts on one of the UI's layers is drawn by the gadget screen with that
// layer, once a frame: the screen draws its layers itself, each layer's effects after it.
TEST_F(GadgetsAndCreditsTest, TheGadgetScreenDrawsTheEffectsOfEachUILayerOnceAFrame)
{
    ASSERT_NE(nullptr, Enter<GameStateGadgets>(GAME_STATE_GADGETS));
    EXPECT_TRUE(m_game.GetStateMachine()->GetCurrentState()->DrawsUserInterface());
    Vantle::IVantleParticleSystem* particles = m_game.GetParticles();
    ASSERT_NE(nullptr, particles);
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    ASSERT_GT(ui->GetDrawLayerCount(), 1u);
    // The lowest and the highest of the UI's layers that effects can be on: the particle system
    // keeps 14 layers.
    u32 const kEffectLayers = 14;
    u32 const lowest = static_cast<u32>(ui->GetDrawLayerNumberAt(0));
    u32 highest = lowest;
    for (u32 i = 0; i < ui->GetDrawLayerCount(); ++i)
    {
        i32 const layer = ui->GetDrawLayerNumberAt(i);
        if (layer >= 0 && static_cast<u32>(layer) < kEffectLayers)
        {
            highest = std::max(highest, static_cast<u32>(layer));
        }
    }
    ASSERT_LT(lowest, highest);
    std::vector<Vantle::SmartPtr<Vantle::IVantleParticleEmitter> > effects;
    for (u32 layer : {lowest, highest})
    {
        effects.push_back(particles->CreateEmitter(Vantle::AsciiString("newContinent"), layer));
        ASSERT_TRUE(effects.back()) << layer;
        effects.back()->SetPosition(_Vector3<float>(640.0f, 360.0f, 0.0f));
    }
    // Drawn before they have emitted: each draw looks for particles and finds none yet.
    m_game.Draw(GameStartSupport::kFrameTime);
    for (Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const& effect : effects)
    {
        auto* magic = dynamic_cast<Vantle::MagicParticleEmitter*>(effect.Get());
        ASSERT_NE(nullptr, magic);
        EXPECT_EQ(1, magic->GetEmptyDrawCount()) << effect->GetDrawLayer();
    }
}

} // namespace
