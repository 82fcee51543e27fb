/*
 * Drives a Prototype through its life: creation, start, step-by-step loading, menu, updates and
 * quitting, reading back what each stage leaves behind. Plain tests use a bare game object, while
 * those on the GameStartTest fixture begin with GameInit or with the Start helper, which carries
 * the game through its loading. Much of what is checked lives outside the game object, in static
 * instances for events, services, entities, files and links, so listeners, mounted folders and
 * pointers set by a test outlive its game unless they are taken back. That is why many checks sit
 * after an inner block that destroys the game.
 */
#include "application/ApplicationLayer.h"
#include "application/VantleGame.h"
#include "core/base/MissingNames.h"
#include "audio/sound/SoundManager.h"
#include "core/runtime/AppEvents.h"
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "core/runtime/Main.h"
#include "core/runtime/SystemManager.h"
#include "core/runtime/Timing.h"
#include "core/text/StringHash.h"
#include "game/app/Prototype.h"
#include "audio/cues/SoundProperties.h"
#include "core/io/FileManager.h"
#include "scene/particles/MagicParticleSystem.h"
#include "support/TemporaryFolder.h"
#include "GameStartSupport.h"
#include "game/entities/EntityBuilderSetup.h"
#include "game/entities/EntityManager.h"
#include "game/entities/IEntity.h"
#include "game/entities/IEntityBuilder.h"
#include "properties/GamePropertyContainer.h"
#include "renderer/Texture.h"
#include "services/ServiceManager.h"
#include "services/interfaces/INewsService.h"
#include "services/interfaces/IUser.h"
#include "ui/input/HandleOpenURL.h"
#include "support/FakeParticleEmitter.h"
#include "support/ManualClock.h"
#include "support/RecordingDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
/// The least texture there is: nothing on a GPU, only an identity to hand around.
class StubTexture : public Vantle::Texture
{
public:
    StubTexture() : Vantle::Texture(0) {}
    void Set(unsigned int*) override {}
    void UnSet(bool) override {}
    // The hash is 0 for each stub, so two stubs can be told apart only by address; the splash test
    // therefore compares raw pointers.
    unsigned int GetHash() const override { return 0; }
    unsigned int GetGLTextureName() override { return 0; }
};
} // namespace

namespace GameTestLocal
{

// Returns one answer per orientation value from 0 to 3, so the position in the vector is the
// orientation asked about. It asks through the application event, not the game, and so works with
// no game alive.
std::vector<bool> AskEveryOrientation()
{
    std::vector<bool> answers;
    for (int orientation = 0; orientation < 4; ++orientation)
    {
        // Starts as true because a dispatch with no listeners leaves it alone, which then reads as
        // permission. Declaring it inside the loop keeps one refusal from carrying over into the
        // next orientation.
        bool allowed = true;
        Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Dispatch(
            static_cast<Vantle::Orientation>(orientation), allowed);
        answers.push_back(allowed);
    }
    return answers;
}

TEST(GameTest, TheEngineMakesThePrototypeThroughTheGamesFactory)
{
    // With no instance set, the next GetInstancePtr has to create one. A pointer left from an
    // earlier test would be returned instead and the factory never tried.
    Vantle::VantleGame::SetInstancePtr(nullptr);
    Vantle::VantleGame* game = Vantle::VantleGame::GetInstancePtr();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(dynamic_cast<Prototype*>(game), nullptr);
    EXPECT_EQ(Vantle::VantleGame::GetInstancePtr(), game);
    delete game;
    // Cleared after the delete so that a later GetInstancePtr makes a new game rather than handing
    // out the deleted one.
    Vantle::VantleGame::SetInstancePtr(nullptr);
}

TEST(GameTest, GameAnswersItsOwnValues)
{
    Prototype game;
    EXPECT_STREQ(game.GetGameName(), "Wyrmcrusher");
    EXPECT_EQ(game.GetFloatParameter(), 2.0f);
    EXPECT_EQ(game.DefaultOrientation(), 3);
    // The engine asks its game object, not the game class, for the game's own version.
    Vantle::VantleGame& engineGame = game;
    EXPECT_STREQ(engineGame.SelfVersion(), Game::GAME_VERSION);
    // The qualified call bypasses virtual dispatch and reaches the engine's own answer, so this
    // proves that the game overrides the version instead of inheriting it.
    EXPECT_STRNE(engineGame.SelfVersion(), engineGame.Vantle::VantleGame::SelfVersion());
}

// CheckDevice yields the number between the family name and the comma, or -1 when the family
// differs or the model is incomplete. Its argument is lower case although the models are not.
TEST(GameTest, TheHardwareModelDecidesTheLowMemoryTreatment)
{
    struct Case
    {
        char const* model;
        int phone;
        int tablet;
        bool lowMemory;
    };
    // A model needs digits, a comma and something after it: "iPhone7,2" gives 7, but "iPhone7,"
    // and "iPhone7" give -1. Phone 7 and tablet 6 count as low memory and render at scale 2, while
    // phone 10 and tablet 7 do not. "iPhone0,1" parses to 0 and still gets the normal scale of 1.
    Case const cases[] = {
        {"iPhone7,2", 7, -1, true},  {"iPhone10,1", 10, -1, false}, {"iPad6,3", -1, 6, true},
        {"iPad7,1", -1, 7, false},   {"iPhone,2", -1, -1, false},   {"iPhone7,", -1, -1, false},
        {"iPhone7", -1, -1, false},  {"x86_64", -1, -1, false},     {"iPhone0,1", 0, -1, false},
    };
    for (Case const& c : cases)
    {
        // A new game for each case, since the memory decision sticks to the object once made; a
        // shared one would answer the first case's result throughout.
        Prototype game;
        game.SetHardware(c.model, true);
        EXPECT_EQ(c.phone, game.CheckDevice("iphone")) << c.model;
        EXPECT_EQ(c.tablet, game.CheckDevice("ipad")) << c.model;
        EXPECT_EQ(c.lowMemory, game.IsLowMemoryDevice()) << c.model;
        EXPECT_EQ(c.lowMemory ? 2.0f : 1.0f, game.GetRenderScale()) << c.model;
        // Decided once for the run.
        game.SetHardware("iPhone1,1", true);
        EXPECT_EQ(c.lowMemory, game.IsLowMemoryDevice()) << c.model;
    }
}

TEST(GameTest, OnlyLandscapeIsAllowedWhileTheGameExists)
{
    {
        Prototype game;
        EXPECT_EQ(AskEveryOrientation(), (std::vector<bool>{false, false, true, true}));
    }
    // The game is destroyed by now, so its orientation listener must be gone too. If it stayed
    // registered, the first two answers would still be false.
    EXPECT_EQ(AskEveryOrientation(), (std::vector<bool>{true, true, true, true}));
}

using GameStartSupport::GameStartTest;

TEST_F(GameStartTest, GameInitTakesTheSplashTextureOverAndLoadsNothingYet)
{
    Prototype game;
    // This local pointer keeps its own reference, so the texture stays alive for the comparison
    // below after the game has emptied its splash pointer.
    Vantle::SmartPtr<Vantle::Texture> splash(new StubTexture());
    game.SetSplashTexture(splash);
    game.GameInit(0, nullptr);
    EXPECT_FALSE(game.GetSplashTexture());
    EXPECT_EQ(game.GetLaunchTexture().Get(), splash.Get());
    EXPECT_FALSE(game.IsLoaded());
    EXPECT_EQ(0, game.GetLoadStep());
    EXPECT_EQ(nullptr, game.GetStringTable());
    EXPECT_EQ(nullptr, game.GetEntityManager());
}

// The loading screen shows the maker's logo from the bundle; a bundle without it shows none, and
// the miss is named rather than passed over in silence.
TEST_F(GameStartTest, GameInitLoadsTheLogoAndNamesItWhenTheBundleLacksIt)
{
    struct BundleCase
    {
        std::string m_bundle;
        bool m_hasLogo;
    };
    std::filesystem::create_directories(m_folder / "empty-bundle");
    BundleCase const cases[] = {{VANTLE_GAME_BUNDLE_DIR, true}, {m_folder / "empty-bundle", false}};
    for (BundleCase const& bundle : cases)
    {
        // Reported misses pile up outside the game, so they are emptied per case; otherwise a miss
        // from one bundle would count against the next.
        Vantle::MissingNames::Clear();
        Prototype game;
        game.CreateFileSystems(bundle.m_bundle.c_str(), (m_folder / "documents").c_str(), (m_folder / "caches").c_str());
        game.GameInit(0, nullptr);
        std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
        bool const named = std::any_of(missing.begin(), missing.end(), [](Vantle::MissingNames::Record const& record) {
            return record.m_kind == "texture" && record.m_name == "UI/logoQuillmark.tex";
        });
        // Checks both directions: with the logo present no miss may be named, and without it the
        // miss must be. Other names missing from the empty bundle do not matter.
        EXPECT_EQ(!bundle.m_hasLogo, named) << bundle.m_bundle;
        // Unmounts this case's folders before the next mounts its own. Left in place, the full
        // bundle could still supply the logo to the empty one.
        FileManager::GetInstance()->ClearSystems();
    }
}

// Every start plays differently, seeded from the calendar's seconds; a run given a seed (the
// shell's --seed) plays the same every time, whatever the generator held before.
TEST_F(GameStartTest, GameInitSeedsTheRandomDrawsFromTheCalendarUnlessASeedIsFixed)
{
    u64 const kLow32 = 0xFFFFFFFFull;
    {
        Prototype game;
        ::Math::g_random = ::Math::Random(12345);
        // The second may tick over during GameInit, so the time is read on both sides and either
        // value is accepted as the seed. Both are cut to 32 bits to match it. The state is read
        // straight after GameInit, so a draw made there after seeding would fail the check.
        u64 const before = Vantle::Timing::GetSecondsSinceEpoch() & kLow32;
        game.GameInit(0, nullptr);
        u64 const after = Vantle::Timing::GetSecondsSinceEpoch() & kLow32;
        u64 const seed = ::Math::g_random.m_state;
        EXPECT_TRUE(seed == before || seed == after) << seed;
        EXPECT_GE(before, kTestCalendarStart & kLow32) << "the calendar the test fixed";
    }
    {
        Prototype game;
        // The seed is fixed on the class, not on this game, and before GameInit, which is where it
        // is used. The calendar case runs first, while this test has fixed none.
        Vantle::VantleGame::FixRandomSeed(7);
        ::Math::g_random = ::Math::Random(12345);
        game.GameInit(0, nullptr);
        EXPECT_EQ(7u, ::Math::g_random.m_state);
    }
}

TEST_F(GameStartTest, LoadingRunsOneStepPerFrameAndEndsWithTheMenuSong)
{
    Prototype game;
    // The count returned by Start must equal the number of load steps, so a step that is skipped
    // or repeated shows up here.
    EXPECT_EQ(Game::kLoadStepCount, Start(game));
    EXPECT_TRUE(game.IsLoaded());
    EXPECT_EQ(Game::kLoadStepCount, game.GetLoadStep());
    EXPECT_EQ(nullptr, game.GetFailedLoadStep());
    // What the steps load: the string table, the particles, the sound cues, the properties.
    ASSERT_NE(nullptr, game.GetStringTable());
    ASSERT_NE(nullptr, game.GetParticleSystem());
    EXPECT_LT(0u, game.GetParticleSystem()->GetNumEmitterTemplates());
    ASSERT_NE(nullptr, game.GetSoundProperties());
    EXPECT_EQ(game.GetSoundProperties(), SoundProperties::GetGameSoundProperties());
    ASSERT_NE(nullptr, game.GetRootProperties());
    EXPECT_NE(nullptr, game.GetGameCamera());
    EXPECT_NE(nullptr, game.GetMenuCamera());
    EXPECT_NE(nullptr, game.GetWorldManager());
    // The second argument of StringHash is the length of the name, nine letters here, and has to
    // change along with it.
    EXPECT_EQ(Vantle::SoundManager::GetInstance()->GetCurrentSongHash(), StringHash("musicMenu", 9));
    // Nothing rewinds the sequence.
    game.Update(GameStartSupport::kFrameTime);
    EXPECT_EQ(Game::kLoadStepCount, game.GetLoadStep());
    game.End();
}

TEST_F(GameStartTest, LoadingStartsTheServicesWithTheDefaultProviderFirst)
{
    Prototype game;
    Start(game);
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    ASSERT_NE(services->GetConfiguration(), nullptr);
    EXPECT_EQ(services->GetFileSystemId(), StringHash("save", 4));
    std::vector<std::string> providers;
    for (const Vantle::IProvider* provider : services->GetProviderList())
        providers.push_back(provider->GetProviderName()._GetPtr());
    // Vector equality pins the order and the number of providers as well as their names, so adding
    // or moving one means changing this list.
    EXPECT_EQ(providers, (std::vector<std::string>{"Provider_Default", "Provider_GameCenter", "Provider_Apple",
                                                   "Provider_LocalAnalytics", "Provider_FirebaseCPP",
                                                   "Provider_QuillmarkPlus", "Provider_Quoinnet"}));
    EXPECT_TRUE(services->GetProviderList().front()->IsEnabled());
    game.End();
}

TEST_F(GameStartTest, TheNewsPageControllerSyncsTheLocalPlayersNewsAndTellsTheMenusOnceAfterTheStart)
{
    struct Counter
    {
        void Heard(Vantle::Event const&) { ++m_count; }
        int m_count = 0;
    } notifications;
    // Kept in a variable because RemoveListener needs the same delegate again. It points at a
    // counter on the stack, so it has to be removed before the test returns.
    Vantle::EventManager::ListenerDelegate const count(&notifications, &Counter::Heard);
    Vantle::EventManager::GetInstance()->AddListener("UpdateUINotifications", count);
    Prototype game;
    // The && evaluates left to right, so Start has finished its loading before IsLoaded is asked.
    ASSERT_TRUE(Start(game) > 0 && game.IsLoaded());
    // Further frames give the sync time to run and would also expose a repeated one, which would
    // push the count past 2.
    for (int frame = 0; frame < 3; ++frame)
        game.Update(GameStartSupport::kFrameTime);
    Vantle::IUser* player = Vantle::ServiceManager::GetDefaultUser("Provider_Quoinnet");
    Vantle::INewsService* news = Vantle::ServiceManager::GetInstance()->GetService<Vantle::INewsService>(nullptr);
    ASSERT_NE(nullptr, player);
    ASSERT_NE(nullptr, news);
    // The account inbox's sample feed: three messages for this platform, the welcome unread.
    EXPECT_EQ(3, news->GetNewsCount(player));
    // Once as the game starts (its notifications refreshed), once for the one player's one sync.
    EXPECT_EQ(2, notifications.m_count) << "one sync for the one player, told once";
    Vantle::EventManager::GetInstance()->RemoveListener("UpdateUINotifications", count);
    game.End();
}

TEST_F(GameStartTest, LoadingSetsUpTheEntityManagerWithTheBuilderTableAndPropertyLists)
{
    {
        Prototype game;
        Start(game);
        EntityManager* manager = game.GetEntityManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(EntityManager::GetInstance(), manager);
        // One builder per row of the setup table, so a row that fails to register, or registers
        // twice under one count, breaks the match.
        EXPECT_EQ(static_cast<size_t>(manager->GetBuilderCount()), EntityBuilderSetup::GetRows().size());
        ASSERT_NE(game.GetGunsContainer(), nullptr);
        EXPECT_STREQ(game.GetGunsContainer()->GetID()._GetPtr(), "Guns");
        EXPECT_STREQ(game.GetGunsContainer()->CreatesChildrenOfType()._GetPtr(), "GunProperties");
        ASSERT_NE(game.GetTextureAtlases(), nullptr);
        EXPECT_STREQ(game.GetTextureAtlases()->GetID()._GetPtr(), "Texture Atlases");
        EXPECT_STREQ(game.GetTextureAtlases()->CreatesChildrenOfType()._GetPtr(), "GamePropertyTextureAtlas");

        // Every pool is filled before any content loads; a city gets no more buildings than its pool.
        struct Pool
        {
            char const* type;
            int size;
        };
        Pool const pools[] = {{"AnimatedSprite", 1280}, {"Explosion", 256}, {"Trail", 128},
                              {"Projectile", 256},      {"Building", 196},  {"SnakeSegment", 96},
                              {"Snake", 1},             {"Enemy", 256},     {"Drone", 64}};
        int total = 0;
        for (Pool const& pool : pools)
        {
            IEntityBuilder* builder = manager->GetBuilder(Vantle::AsciiString(pool.type));
            ASSERT_NE(builder, nullptr) << pool.type;
            // A pool's size is the builder's count plus the length of its inactive list, so
            // entities already in use at this point would still be included.
            int entities = builder->GetCount();
            for (IEntity* entity = builder->GetFirstInactive(); entity != nullptr; entity = entity->GetNext())
                ++entities;
            EXPECT_EQ(entities, pool.size) << pool.type;
            total += entities;
        }
        // The nine sizes add up to 2533, so changing one pool means changing its row and this sum
        // together.
        EXPECT_EQ(total, 2533);
    }
    // Checked outside the block because the game's destruction is what has to clear the entity
    // manager's instance.
    EXPECT_EQ(EntityManager::GetInstance(), nullptr);
}

/// Records the main-menu event and each link callback in the order they happen.
struct OpenOrderLog
{
    void OnMainMenu(Vantle::Event const&) { m_calls.push_back("OnMainMenu"); }
    void OnDirectedOpen(Vantle::Event const& event)
    {
        m_calls.push_back(std::string("directedOpen ") + event.AsString("OPEN_METHOD")._GetPtr() + " " +
                          event.AsString("OPEN_PARAMS")._GetPtr());
    }
    void First(char const* url) { m_calls.push_back(std::string("first ") + url); }
    void Second(char const* url) { m_calls.push_back(std::string("second ") + url); }
    std::vector<std::string> m_calls;
};

TEST_F(GameStartTest, StoredLaunchLinkReachesItsCallbacksInOrderAfterTheMainMenuEvent)
{
    OpenOrderLog log;
    Vantle::EventManager::GetInstance()->AddListener(
        "OnMainMenu", Vantle::EventManager::ListenerDelegate(&log, &OpenOrderLog::OnMainMenu));
    Vantle::EventManager::GetInstance()->AddListener(
        "directedOpen", Vantle::EventManager::ListenerDelegate(&log, &OpenOrderLog::OnDirectedOpen));
    Vantle::HandleOpenURL::s_hasNotified = false;
    // Stored before the game exists, as for an application launched by a link. The flag above is
    // lowered first so that the link counts as not yet delivered.
    Vantle::HandleOpenURL::s_url = "wyrmcrusher://city/7";
    Vantle::HandleOpenURL::s_callbacks.push_back(Vantle::HandleOpenURL::Callback(&log, &OpenOrderLog::First));
    Vantle::HandleOpenURL::s_callbacks.push_back(Vantle::HandleOpenURL::Callback(&log, &OpenOrderLog::Second));
    {
        Prototype game;
        Start(game);
    }
    // The event comes first, then the callbacks in the order they were added, then the
    // directedOpen event. That one carries the method "unknown" and the whole link as its
    // parameters.
    EXPECT_EQ(log.m_calls, (std::vector<std::string>{"OnMainMenu", "first wyrmcrusher://city/7",
                                                     "second wyrmcrusher://city/7",
                                                     "directedOpen unknown wyrmcrusher://city/7"}));
    EXPECT_TRUE(Vantle::HandleOpenURL::s_hasNotified);
    EXPECT_TRUE(Vantle::HandleOpenURL::s_url.empty());
    // The callback list is static and its entries point at the local log, so it is emptied before
    // the log goes out of scope. The two event listeners also point there and go with the event
    // manager destroyed below.
    Vantle::HandleOpenURL::s_callbacks.clear();
    Vantle::HandleOpenURL::s_hasNotified = false;
    Vantle::EventManager::Destroy();
}

TEST_F(GameStartTest, AWorldStartedBeforeEntersTheMenuAsAReturningPlayers)
{
    // The same fixture folder serves both passes, so the second start finds what the first one
    // saved: the entry reason goes from 0 to 5.
    for (u32 const reason : {0u, 5u})
    {
        Prototype game;
        ASSERT_TRUE(Start(game) > 0 && game.IsLoaded());
        game.Update(GameStartSupport::kFrameTime);
        EXPECT_EQ(reason, game.GetMenuEntryReason());
        ASSERT_NE(nullptr, game.GetCurrentGameState());
        EXPECT_STREQ("main", game.GetCurrentGameState()->GetName()._GetPtr());
        EXPECT_EQ(1, game.GetWorldManager()->GetProgress().m_introSeen);
        game.End();
        // Called by hand to close each pass, and once more by the test framework at the end, so
        // the fixture's TearDown must tolerate being repeated.
        TearDown();
    }
}

TEST(GameTest, WithoutAParticleSystemNoEmitterIsMadeAndAReleaseLeavesThePointer)
{
    Prototype game;
    EXPECT_FALSE(game.CreateEmitter(Vantle::AsciiString("heal"), 8).Get());
    // The game cannot make an emitter without its particle system, so a fake one stands ready for
    // the release. It has to come back still held and still playing.
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> emitter(new VantleTestSupport::FakeParticleEmitter("heal"));
    game.ReleaseEmitter(emitter);
    ASSERT_TRUE(emitter.Get());
    EXPECT_EQ(Vantle::IVantleParticleEmitter::PARTICLESTATE_PLAYING, emitter->GetState());
}

TEST_F(GameStartTest, TheGameMakesEmittersOnTheirLayerAndAReleaseStopsAndDropsThem)
{
    Prototype game;
    ASSERT_TRUE(Start(game) > 0 && game.IsLoaded());
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> emitter = game.CreateEmitter(Vantle::AsciiString("heal"), 8);
    ASSERT_TRUE(emitter.Get());
    EXPECT_EQ(8u, emitter->GetDrawLayer());
    EXPECT_STREQ("heal", emitter->GetName());
    // A second reference keeps the emitter alive when the release empties the first pointer, so
    // that its stopped state can still be read.
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const held = emitter;
    game.ReleaseEmitter(emitter);
    EXPECT_FALSE(emitter.Get());
    EXPECT_EQ(Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED, held->GetState());
    game.End();
}

TEST_F(GameStartTest, QuitRequestEndsTheApplicationAtTheNextUpdateStep)
{
    VantleTestSupport::ManualClock clock;
    std::vector<std::string> log;
    // The display writes into the log by reference, so the log is declared before it and outlives
    // it.
    VantleTestSupport::RecordingDisplay display(log);
    Prototype game;
    Start(game);
    ASSERT_TRUE(game.IsLoaded());
    // The main loop works on the registered instance, so this stack object is put there for the
    // frames below and taken out again before it is destroyed.
    Vantle::VantleGame::SetInstancePtr(&game);
    Vantle::Main::VantleStepEnd();
    Vantle::Timing::Init();
    game.SystemInit(0, nullptr);
    // Drops what starting up recorded, so that the counts below cover frames only.
    log.clear();

    for (int frame = 0; frame < 3; ++frame)
    {
        clock.AdvanceMicroseconds(16667);
        ASSERT_TRUE(Vantle::Main::VantleFrameStepUpdate());
        Vantle::Main::VantleFrameStepRender();
    }
    // Three entries for each of the three frames. The number stays at 9 from here on, which shows
    // that nothing is drawn once the quit is taken up.
    EXPECT_EQ(log.size(), 9u);

    // The quit button's request: the game answers it at the end of its next update.
    SystemManager::GetInstance()->RequestQuit();
    clock.AdvanceMicroseconds(16667);
    // The update that takes up the quit still returns true, although the system stops running
    // within it. Only the following update returns false, which ends the loop.
    EXPECT_TRUE(Vantle::Main::VantleFrameStepUpdate());
    EXPECT_FALSE(SystemManager::GetInstance()->IsRunning());
    Vantle::Main::VantleFrameStepRender();
    EXPECT_EQ(log.size(), 9u);
    // The step must be closed even though the render after the quit drew nothing.
    EXPECT_FALSE(Vantle::Main::IsInsideStep());

    EXPECT_FALSE(Vantle::Main::VantleFrameStepUpdate());
    Vantle::Main::VantleFrameStepRender();
    EXPECT_EQ(log.size(), 9u);

    game.End();
    Vantle::VantleGame::SetInstancePtr(nullptr);
}

} // namespace GameTestLocal
