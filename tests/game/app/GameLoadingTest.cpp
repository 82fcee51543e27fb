/*
 * Follows the game's start from its table of loading steps to the first frames after loading. The
 * plain tests call the table, the screen suffix choice, the launch arguments and the frame clamp
 * without loading a game. The others build a Prototype over the fixture's folders, let its Update
 * calls carry it through loading, check what loading left behind and shut it down with End.
 * Several reach singletons that outlive the game, such as the event, dialog and settings managers,
 * so what they put there is taken out again before the next game starts.
 */
#include "audio/sound/SoundManager.h"
#include "core/io/FileManager.h"
#include "game/app/Prototype.h"
#include "game/states/PlaySessionUICallbacks.h"
#include "game/world/ScenarioManager.h"
#include "game/world/WorldManager.h"
#include "services/ServiceManager.h"
#include "text/StringTable.h"
#include "text/TranslatedString.h"
#include "ui/UserInterfaceManager.h"
#include "support/BoundedWait.h"
#include "support/FileFixture.h"
#include "support/HttpLoopbackServer.h"
#include "support/TemporaryFolder.h"
#include "GameStartSupport.h"

#include "game/base/GameTextureLoading.h"
#include "game/world/GameSave.h"
#include "renderer/Texture2D.h"
#include "renderer/texturedata/TextureLoader.h"

#include "core/base/MissingNames.h"
#include "core/device/Dialog.h"
#include "core/device/DialogManager.h"
#include "core/device/UserDeviceSettings.h"
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "core/net/HttpClient.h"
#include "core/net/HttpRequest.h"
#include "core/net/HttpResponse.h"
#include "audio/cues/SoundProperties.h"
#include "scene/world/GameScene_Hazeland.h"
#include "services/ServiceConfiguration.h"
#include "ui/UserInterfaceManager.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace GameLoadingTestLocal
{
// The whole list is compared at once, so a step that is added, dropped, renamed or moved fails the
// test. The order matters to anyone adding a step, since a step can count only on those above it.
TEST(GameLoadingTest, TheTableRunsItsTwentyOneStepsInOrder)
{
    std::vector<std::string> names;
    for (int step = 0; step < Game::kLoadStepCount; ++step)
    {
        names.push_back(Game::GetLoadSteps()[step].m_name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "LoadStringTable", "LoadFonts", "LoadVertBatch", "LoadSoundManager", "LoadEntityManager",
                         "LoadQuoinUI", "LoadNews", "LoadQuoinNet", "LoadParticles", "LoadGameProps",
                         "LoadSoundProps", "LoadSoundFiles", "LoadBuilders", "LoadCamera", "LoadEntityContent",
                         "LoadStaticInit", "LoadTextureAtlases", "LoadRenderTarget", "LoadStateMachine",
                         "LoadMainMenu", "LoadFinished"}));
}

TEST(GameLoadingTest, AStepPastTheTableRunsNothing)
{
    Prototype game;
    // Steps are numbered from zero, so the step count itself is the first index past the end; -1
    // covers the other side. Both report true, as if the step were done, yet neither marks the
    // game as loaded.
    EXPECT_TRUE(game.LoadGameContent(Game::kLoadStepCount));
    EXPECT_TRUE(game.LoadGameContent(-1));
    EXPECT_FALSE(game.IsLoaded());
}

struct SkuCase
{
    float m_aspect;
    bool m_fastHardware;
    const char* m_suffix;
};

TEST(GameLoadingTest, TheSkuIsTheNearestScreenShapeAndTheLargerOnATie)
{
    // The nearest shape wins: 1.54 is 0.04 from 1.5 but 0.06 from 16:10, so it gets the suffix of
    // 1.5, while 1.5625 is nearer to 1.6. Ratios beyond either end, 1.0 and 2.5, take the end
    // shape. At 1.5 the hardware flag decides between two suffixes.
    const SkuCase cases[] = {
        {1.5625f, false, "~16_10"}, {1.4f, false, "~4_3"},    {2.5f, false, "~20_9"},
        {1.0f, false, "~4_3"},      {1.5f, true, "~base"},    {1.5f, false, "~3gs"},
        {16.0f / 9.0f, false, "~16_9"}, {2.0f, false, "~18_9"}, {1.54f, true, "~base"},
    };
    for (SkuCase const& sku : cases)
    {
        EXPECT_STREQ(sku.m_suffix, Game::ChooseSkuSuffix(sku.m_aspect, sku.m_fastHardware)) << sku.m_aspect;
    }
}

TEST(GameLoadingTest, LaunchArgumentsOfTheGamesSchemeAreKeptTheLastOneWinning)
{
    struct LaunchCase
    {
        std::vector<const char*> m_arguments;
        // What is left once the scheme and a closing slash are cut off; empty when no argument has
        // the game's scheme.
        const char* m_kept;
    };
    // The link is the very first argument here, so index 0 is read like the rest and not skipped
    // as a program name. In the last case a foreign link between two matching ones does not clear
    // the first; the later match replaces it.
    const LaunchCase cases[] = {
        {{"wyrmcrusher://abc/"}, "abc"},
        {{"wyrmcrusher://abc"}, "abc"},
        {{"other://abc/"}, ""},
        {{"wyrmcrusher://first", "other://x", "wyrmcrusher://last/"}, "last"},
    };
    for (LaunchCase const& launch : cases)
    {
        Prototype game;
        // A copy, because data() of the const case would give a pointer to const elements.
        std::vector<const char*> arguments(launch.m_arguments);
        game.GameInit(static_cast<int>(arguments.size()), arguments.data());
        EXPECT_STREQ(launch.m_kept, game.GetLaunchArgument()._GetPtr()) << launch.m_arguments.front();
    }
}

using GameLoadingRunTest = GameStartSupport::GameStartTest;

TEST_F(GameLoadingRunTest, TheBuildNumberIsTheDigitsOfItsFile)
{
    // Digits are gathered from the whole text and everything between them is dropped: 1, 2 and 345
    // join to 12345. The file has to exist before the game starts, which is when it is read.
    VantleTestSupport::WriteFile(m_folder / "documents/BuildNumber.txt", "build 1.2 (345)\n");
    Prototype game;
    Start(game);
    ASSERT_TRUE(game.IsLoaded());
    EXPECT_EQ(12345, game.GetBuildNumber());
    game.End();
}

TEST_F(GameLoadingRunTest, WithoutABuildNumberFileTheNumberIsZero)
{
    Prototype game;
    Start(game);
    ASSERT_TRUE(game.IsLoaded());
    EXPECT_EQ(0, game.GetBuildNumber());
    game.End();
}

TEST_F(GameLoadingRunTest, TheProgressBarFillsToOneAtTheNextToLastStep)
{
    Prototype game;
    GameStartSupport::InitialiseGame(game, m_folder / "documents", m_folder / "caches");
    // Progress is (step + 1) / 21, so the bar already shows one part before the first step has
    // run.
    EXPECT_FLOAT_EQ(1.0f / 21.0f, game.GetLoadingProgress());
    // Each update runs one step, so twenty of them finish steps 0 to 19 and leave only the last.
    // Progress is then 21 / 21.
    for (int frame = 0; frame < 20; ++frame)
    {
        game.Update(GameStartSupport::kFrameTime);
        ASSERT_FALSE(game.IsLoaded()) << frame;
    }
    EXPECT_EQ(20, game.GetLoadStep());
    EXPECT_EQ(1.0f, game.GetLoadingProgress());
    game.Update(GameStartSupport::kFrameTime);
    EXPECT_TRUE(game.IsLoaded());
    // Finishing the last step must not push the bar past full, to 22 / 21.
    EXPECT_EQ(1.0f, game.GetLoadingProgress());
    game.End();
}

namespace
{
/// The nodes under `node`, itself included, that only mirror a variable linked to code.
int CountRedundant(GameProperty* node)
{
    // Ends the recursion for an empty tree or an empty child slot, which count as nothing.
    if (node == nullptr)
    {
        return 0;
    }
    int count = node->IsReduntant() ? 1 : 0;
    // The container check is part of the loop condition, so a plain value is never asked for its
    // size or children.
    for (int child = 0; node->IsContainer() && child < node->GetSize(); ++child)
    {
        count += CountRedundant(node->GetChild(child).Get());
    }
    return count;
}
} // namespace

// Values linked to code are read from their variables once the game has loaded: the last loading
// step leaves the property editor none of their nodes.
TEST_F(GameLoadingRunTest, TheLastLoadingStepDropsTheEditorsNodesOfValuesLinkedToCode)
{
    Prototype game;
    StartAllButTheLastStep(game);
    ASSERT_FALSE(game.IsLoaded());
    // The large count beforehand gives the zero below its meaning: an editor tree that was empty
    // all along would pass that check too.
    EXPECT_GT(CountRedundant(game.GetEditorContainer().Get()), 1000);
    game.Update(GameStartSupport::kFrameTime);
    ASSERT_TRUE(game.IsLoaded());
    EXPECT_EQ(0, CountRedundant(game.GetEditorContainer().Get()));
    game.End();
}

// A tuning the base file gives the reconstruction's difficulty is what REBUILD starts the fight's
// difficulty from, once loading has left the tuning only in the game's members.
TEST_F(GameLoadingRunTest, ARebuildStartsTheDifficultyFromTheBaseTuning)
{
    Prototype game;
    StartAllButTheLastStep(game);
    GameProperty* difficulty = game.GetRootProperties()->GetChild("RespawnDifficulty").Get();
    ASSERT_NE(nullptr, difficulty);
    // Set through the property's node while it still exists. The update below runs the last
    // loading step, after which the value has to come from the linked member.
    difficulty->SetValueFromString(Vantle::AsciiString("0.8"));
    game.Update(GameStartSupport::kFrameTime);
    ASSERT_TRUE(game.IsLoaded());
    UICallback_RetryActivate rebuild(game, nullptr);
    // The callback is invoked directly, so no screen or button has to be up for the rebuild to
    // happen.
    rebuild.Call(nullptr, {});
    EXPECT_FLOAT_EQ(0.8f, game.GetWorldManager()->GetScenarioManager()->GetDifficultyScale());
    game.End();
}

// Screens translate their texts through the interface's own tables, which load by the project's
// language suffixes: a suffix that names no file of the bundle leaves every text showing its
// missing-string form.
TEST_F(GameLoadingRunTest, TheInterfacesStringTablesTranslateInTheDeviceLanguage)
{
    Prototype game;
    Start(game);
    ASSERT_TRUE(game.IsLoaded());
    using namespace Vantle;
    UserInterfaceManager* ui = UserInterfaceManager::GetInstance();
    ASSERT_NE(nullptr, ui);
    struct TableKey
    {
        const char* m_table;
        const char* m_key;
        const char* m_text;
    };
    const TableKey keys[] = {{"Wyrmcrusher", "MENU_LOADING", "Loading..."}, {"QuillmarkPlus", "QMP_SIGN_IN", "SIGN IN"}};
    for (TableKey const& entry : keys)
    {
        // Start-up may already have loaded a table, so only an absent one is loaded here; the
        // translation check is the same either way.
        if (ui->GetStringTable(entry.m_table) == nullptr)
        {
            ui->LoadStringTable(AsciiString(entry.m_table));
        }
        StringTable* table = ui->GetStringTable(entry.m_table);
        ASSERT_NE(nullptr, table) << entry.m_table;
        TranslatedString text = table->GetString(entry.m_key);
        ASSERT_NE(nullptr, text.GetValue()) << entry.m_table << " " << entry.m_key;
        // The string is built from the stored byte length, so the comparison also catches a wrong
        // length and does not lean on a terminator.
        EXPECT_EQ(entry.m_text, std::string(text.GetValue()->m_text, text.GetValue()->m_byteLength));
    }
    game.End();
}

struct FrameTimeCase
{
    float m_raw;
    float m_used;
};

TEST(GameFrameTest, FrameTimesAreClampedToTheLongestFrame)
{
    // The longest frame is 0.05 s, a twentieth of a second. Values within the range come back
    // unchanged and negative ones become zero, which is why exact comparison works here.
    const FrameTimeCase cases[] = {
        {0.2f, 0.05f}, {0.05f, 0.05f}, {0.051f, 0.05f}, {1.0f / 60.0f, 1.0f / 60.0f}, {0.0f, 0.0f}, {-0.01f, 0.0f},
    };
    for (FrameTimeCase const& frame : cases)
    {
        EXPECT_EQ(frame.m_used, Game::ClampFrameTime(frame.m_raw)) << frame.m_raw;
    }
}

TEST_F(GameLoadingRunTest, ALongFrameCountsAsTheLongestFrameAndANegativeOneAsNone)
{
    Prototype game;
    Start(game);
    ASSERT_TRUE(game.IsLoaded());
    // Recording is off in a started game, so without this no frame time record would be found
    // below.
    game.GetProfileHelper().SetEnabled(true);
    // Loading and starting may have advanced the clock already, so the checks below measure from
    // this value instead of from zero.
    float const before = game.GetTotalTime();
    game.Update(0.2f);
    EXPECT_EQ(0.05f, game.GetFrameTime());
    EXPECT_FLOAT_EQ(before + 0.05f, game.GetTotalTime());
    // The record keeps the frame as it came, in sixtieths of a second.
    auto const& records = game.GetProfileHelper().GetRecords();
    auto const frameTime = records.find(Vantle::AsciiString("frameTime").Hash());
    ASSERT_NE(records.end(), frameTime);
    // The raw 0.2 s is 0.2 * 60 = 12 sixtieths; the clamped 0.05 s would have given 3.
    EXPECT_NEAR(12.0f, frameTime->second.m_total, 1e-4f);
    game.Update(-0.01f);
    EXPECT_EQ(0.0f, game.GetFrameTime());
    EXPECT_FLOAT_EQ(before + 0.05f, game.GetTotalTime());
    EXPECT_EQ(2, frameTime->second.m_count);
    // The negative frame is recorded as it came too: -0.01 * 60 = -0.6, so the total falls to 11.4
    // although the game's clock stood still.
    EXPECT_NEAR(12.0f - 0.6f, frameTime->second.m_total, 1e-4f);
    game.End();
}

/// A state with a 3D scene of its own.
class SceneState : public StateMachine::State
{
public:
    explicit SceneState(Vantle::GameScene_Hazeland* scene) : State(Vantle::AsciiString("scene3d")), m_scene(scene) {}
    Vantle::GameScene_Hazeland* Get3DWorld() const override { return m_scene; }

private:
    // Borrowed, not owned: the scene has to outlive the time this state is current.
    Vantle::GameScene_Hazeland* m_scene;
};

/// Sets a debug draw switch under "Engine" as the property editor does.
void SetEngineSwitch(Prototype& game, char const* name, bool on)
{
    // The path is dotted, so a switch such as m_drawBinModels is looked up as
    // "Engine.m_drawBinModels" from the root.
    std::string const path = std::string("Engine.") + name;
    GameProperty* property = game.GetRootProperties()->GetChild(path.c_str()).Get();
    // A failed assertion leaves only this helper, not the calling test, which then goes on with
    // the switch unchanged.
    ASSERT_NE(nullptr, property) << name;
    property->SetValueFromString(Vantle::AsciiString(on ? "true" : "false"));
}

// The switches are the property editor's while the game loads: the last loading step drops their
// nodes, leaving the members they are linked to.
TEST_F(GameLoadingRunTest, DebugDrawSwitchesReachTheCurrentStatesSceneWhenAListenedOneChanges)
{
    Prototype game;
    StartAllButTheLastStep(game);
    ASSERT_FALSE(game.IsLoaded());
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    // The main menu's globe scene takes the switch.
    ASSERT_NE(nullptr, game.Get3DWorld());
    SetEngineSwitch(game, "m_drawQuoinUIDebugColours", true);
    EXPECT_TRUE(ui->GetDebugLayerMode());

    Vantle::GameScene_Hazeland scene(Vantle::AsciiString(), Vantle::AsciiString(), 0.4f);
    game.GetStateMachine()->AddState(new SceneState(&scene));
    game.GetStateMachine()->SetStateInstant(Vantle::AsciiString("scene3d"), true);
    ASSERT_EQ(&scene, game.Get3DWorld());
    // This switch changes its member but triggers no push to the scene, so the scene keeps drawing
    // skinned models for now.
    SetEngineSwitch(game, "m_drawSkinModels", false);
    EXPECT_TRUE(scene.GetDrawFlags().m_skinModels) << "the skinned models' switch is not listened to";
    // A listened switch hands over the full set of draw flags, so the skinned models' earlier
    // change arrives along with this one.
    SetEngineSwitch(game, "m_drawBinModels", false);
    EXPECT_FALSE(scene.GetDrawFlags().m_binModels);
    EXPECT_FALSE(scene.GetDrawFlags().m_skinModels) << "it goes with the next listened change";
    EXPECT_FALSE(scene.GetDrawFlags().m_boundingBoxes);
    EXPECT_TRUE(ui->GetDebugLayerMode());
    SetEngineSwitch(game, "m_drawBoundingBoxes", true);
    EXPECT_TRUE(scene.GetDrawFlags().m_boundingBoxes);
    // The scene is declared after the game and so is destroyed before it. Going back to the menu
    // first means the game does not end with a state whose scene is about to vanish.
    game.GetStateMachine()->SetStateInstant(Vantle::AsciiString("main"), true);
    game.End();
}

// A started game shows its sound properties in the property editor beside the rest, and its
// HTTP client delivers a reply in the game's own frames.
TEST_F(GameLoadingRunTest, AStartedGameEditsItsSoundsAndDeliversHttpRepliesInItsFrames)
{
    using HttpLoopbackServerLocal::Connection;
    using HttpLoopbackServerLocal::LoopbackServer;
    using HttpLoopbackServerLocal::ReceivedRequest;
    // The reply comes from this machine, never through a proxy the environment names.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    // Programs differ in which spelling they read, so both are set. The last argument replaces an
    // existing value, and the setting stays for the rest of the test process.
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    Prototype game;
    Start(game);
    ASSERT_TRUE(game.IsLoaded());
    _GamePropertyPtr<GamePropertyContainer> const editor = game.GetEditorContainer();
    bool soundsInEditor = false;
    for (int child = 0; child < editor->GetSize(); ++child)
    {
        // Compared by address: the editor has to hold the game's own sound properties object, not
        // merely one that looks the same.
        soundsInEditor = soundsInEditor || editor->GetChild(child).Get() == game.GetSoundProperties();
    }
    EXPECT_TRUE(soundsInEditor);

    LoopbackServer server([](Connection& connection) {
        ReceivedRequest request;
        if (connection.ReadRequest(request))
        {
            // The length matches the two bytes of "ok", and the connection closes after them, so
            // the client can tell that the reply is complete.
            connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        }
    });
    ASSERT_TRUE(server.IsListening());
    ASSERT_NE(nullptr, game.GetHttpClient());
    // Zero means that no reply has arrived yet, as no HTTP status is zero.
    int status = 0;
    Vantle::HttpRequest request(server.Url("/").c_str(), Vantle::Network::HttpRequestType::HTTPREQUESTTYPE_GET);
    request.SetResponseCallback([&status](Vantle::HttpRequest*, Vantle::HttpResponse* response) { status = response->GetStatus(); });
    game.GetHttpClient()->BeginRequest(request);
    // Each poll runs a frame of the game, since the reply is handed to the callback from within
    // those frames. Waiting without updating would run into the time limit.
    EXPECT_TRUE(VantleTestSupport::WaitUntil([&] {
        game.Update(GameStartSupport::kFrameTime);
        return status != 0;
    }));
    EXPECT_EQ(200, status);
    game.End();
}

TEST_F(GameLoadingRunTest, FrameTimesAreRecordedOnlyOnceRecordingIsOn)
{
    Prototype game;
    Start(game);
    ASSERT_TRUE(game.IsLoaded());
    game.Update(GameStartSupport::kFrameTime);
    // The records are still empty after all the loading frames and one more, as recording was not
    // switched on.
    EXPECT_TRUE(game.GetProfileHelper().GetRecords().empty());
    game.End();
}

TEST_F(GameLoadingRunTest, OnlyAFinishedFrameTellsTheWebViewsToDraw)
{
    struct Counter
    {
        void Heard(Vantle::Event const&) { ++m_count; }
        int m_count = 0;
    } renders;
    // Kept in a variable so that the same delegate can be given to RemoveListener at the end.
    Vantle::EventManager::ListenerDelegate const count(&renders, &Counter::Heard);
    Vantle::EventManager::GetInstance()->AddListener("renderWebViews", count);
    Prototype game;
    GameStartSupport::InitialiseGame(game, m_folder / "documents", m_folder / "caches");
    game.Update(GameStartSupport::kFrameTime);
    // Drawn after a single update, while loading is still under way.
    game.Draw(0.0f);
    EXPECT_EQ(0, renders.m_count) << "the loading screen has no web views over it";
    // The frame limit turns a load that never finishes into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < GameStartSupport::kMostLoadingFrames && !game.IsLoaded(); ++frame)
    {
        game.Update(GameStartSupport::kFrameTime);
    }
    ASSERT_TRUE(game.IsLoaded());
    game.Draw(0.0f);
    EXPECT_EQ(1, renders.m_count);
    // The event manager outlives this test, while the delegate points at a local counter; left
    // registered, a later event would call into a dead object.
    Vantle::EventManager::GetInstance()->RemoveListener("renderWebViews", count);
    game.End();
}

// A first start writes its new world once the menu's notification badges have been set: the
// badges' update never finds the started world already on disk.
TEST_F(GameLoadingRunTest, AFirstStartSavesTheNewWorldAfterTheNotificationsAreSet)
{
    struct Notifications
    {
        void Heard(Vantle::Event const&)
        {
            // Only the first event looks at the disk. Later ones may rightly come after the save
            // and must not overwrite the answer.
            if (m_heard++ == 0)
            {
                m_savedBefore = std::filesystem::exists(m_save);
            }
        }
        std::filesystem::path m_save;
        int m_heard = 0;
        bool m_savedBefore = false;
    } notifications;
    notifications.m_save = std::filesystem::path(m_folder / "documents") / GameSave::kFileName;
    Vantle::EventManager::ListenerDelegate const hear(&notifications, &Notifications::Heard);
    // Registered before the game starts, because the event of interest is sent during the start
    // itself.
    Vantle::EventManager::GetInstance()->AddListener("UpdateUINotifications", hear);
    Prototype game;
    Start(game);
    Vantle::EventManager::GetInstance()->RemoveListener("UpdateUINotifications", hear);
    ASSERT_TRUE(game.IsLoaded());
    EXPECT_GE(notifications.m_heard, 1);
    EXPECT_FALSE(notifications.m_savedBefore) << "the world was saved before the notifications were set";
    EXPECT_TRUE(std::filesystem::exists(notifications.m_save)) << "start-up saves the new world";
    EXPECT_EQ(1, game.GetWorldManager()->GetProgress().m_introSeen);
    game.End();
}

// A low-memory tablet loads the game's own textures and the screens' pictures at half their size,
// a newer one at full size.
TEST_F(GameLoadingRunTest, ALowMemoryDeviceLoadsTheGamesAndTheScreensTexturesAtHalfSize)
{
    const char* const kGround = "maps/groundMeridia.tex";
    struct Device
    {
        const char* m_model;
        // The divisor for width and height alike: 2 halves each side, so a quarter of the pixels
        // remain.
        unsigned m_shrink;
    };
    const Device kDevices[] = {{"iPad6,3", 2}, {"iPad7,1", 1}};
    for (Device const& device : kDevices)
    {
        Prototype game;
        // The model has to be known before loading begins, as it decides the size at which
        // textures are loaded.
        game.SetHardware(device.m_model, true);
        Start(game);
        ASSERT_TRUE(game.IsLoaded()) << device.m_model;
        Vantle::SmartPtr<Vantle::Texture2D> const loaded = GameTextureLoading::LoadTexture(Vantle::AsciiString(kGround));
        ASSERT_TRUE(loaded) << device.m_model;
        // The picture at its full size, read apart from the game's own loading.
        Vantle::SmartPtr<Vantle::TextureSource> const file(Vantle::TextureLoader::CreateLoader(kGround, nullptr).Get());
        ASSERT_TRUE(file);
        Vantle::TextureSource::Data const* full = file->LockLayers();
        ASSERT_NE(nullptr, full);
        EXPECT_EQ(full->info.width / device.m_shrink, loaded->GetInfo().width) << device.m_model;
        EXPECT_EQ(full->info.height / device.m_shrink, loaded->GetInfo().height) << device.m_model;
        // The screens' pictures shrink alike.
        Vantle::SmartPtr<Vantle::Texture2D> const onScreen = Vantle::UserInterfaceManager::GetInstance()->LoadTexture(
            Vantle::AsciiString(kGround), Vantle::Texture::POW2_SCALE, false, false);
        ASSERT_TRUE(onScreen) << device.m_model;
        EXPECT_EQ(full->info.width / device.m_shrink, onScreen->GetInfo().width) << device.m_model;
        // Unlocked only after the last comparison, because the full size is read through the
        // locked layers up to there.
        file->UnlockLayers(full);
        game.End();
        // The fixture is reset by hand so that the second device starts from a fresh set-up like
        // the first. After the last device the closing SetUp leaves a state that the framework's
        // own TearDown can take down.
        GameStartTest::TearDown();
        GameStartTest::SetUp();
    }
}

// The version check runs as the game starts; its dialogs take their texts from the services'
// own string table, which must be there by then.
TEST_F(GameLoadingRunTest, AnUpdateDialogAtStartShowsItsTextsInTheDeviceLanguage)
{
    struct UpdateCase
    {
        int m_update;
        const char* m_message;
        std::vector<std::string> m_buttons;
    };
    const UpdateCase cases[] = {
        {1, "A new version is available.", {"Download", "Ask later"}},
        {2, "A new version is available. Connect to the internet to download it.", {"Download", "Ask later"}},
        {3, "A new version is required to keep playing.", {"Download"}},
    };
    Vantle::DialogManager& dialogs = Vantle::DialogManager::GetInstance();
    // Takes the front dialog until none is left. Each is removed from the manager before it is
    // released, so the manager does not list a dialog whose reference has been given up.
    auto const clearDialogs = [&dialogs]() {
        while (Vantle::Dialog* dialog = dialogs.GetFrontDialog())
        {
            dialogs.RemoveDialog(dialog);
            dialog->Release();
        }
    };
    for (UpdateCase const& update : cases)
    {
        clearDialogs();
        // Missing names gather across games in one shared list; without clearing it, a case could
        // fail over a name reported in an earlier one.
        Vantle::MissingNames::Clear();
        Json::Value group(Json::objectValue);
        group["update"] = update.m_update;
        // Stored before the game starts, since the version check reads it during the start and
        // would otherwise open no dialog for this case.
        Vantle::UserDeviceSettings::GetInstance()->SetSettings(Vantle::ServiceConfiguration::kVersionSettingsGroup, group);
        Prototype game;
        Start(game);
        ASSERT_TRUE(game.IsLoaded());
        Vantle::Dialog* dialog = dialogs.GetFrontDialog();
        ASSERT_NE(nullptr, dialog) << update.m_update;
        EXPECT_EQ("Update", dialog->GetTitle()) << update.m_update;
        EXPECT_EQ(update.m_message, dialog->GetMessage()) << update.m_update;
        std::vector<std::string> buttons;
        for (int index = 0; index < dialog->GetButtonCount(); ++index)
        {
            buttons.push_back(dialog->GetButtonTitle(index));
        }
        EXPECT_EQ(update.m_buttons, buttons) << update.m_update;
        for (Vantle::MissingNames::Record const& missing : Vantle::MissingNames::Reported())
        {
            // Searching backwards from position 0 gives 0 only when the name begins with
            // "quoinnet:". So a missing text of that table fails the case, while other missing
            // names are let through.
            EXPECT_NE(0u, missing.m_name.rfind("quoinnet:", 0)) << missing.Describe();
        }
        clearDialogs();
        game.End();
        // Settings and services outlive the game object, so they are dropped once it has ended,
        // and the next case starts with its own update value and newly made services.
        Vantle::UserDeviceSettings::GetInstance()->Unload();
        Vantle::ServiceManager::Destroy();
    }
}
} // namespace GameLoadingTestLocal
} // namespace
