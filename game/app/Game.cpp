/*
 * Carries the game from construction to shutdown on the engine base: it hooks into application
 * events, sets up and loads the campaign, draws frames and releases what it owns. Draw lets the
 * current state and the popups go first and then fills in the UI layers the state did not claim,
 * while DoDrawCalls places world batches between UI passes. Entities, debug switches and the
 * property editor hold delegates and raw pointers into this object, so those links are cleared
 * before their targets go. End does this in order of dependence; the destructor covers a game that
 * did not reach it.
 */
#include "game/app/Game.h"
#include "game/base/GamePropertyEnums.h"
#include "game/store/GameAnalytics.h"
#include "game/ui/NewsControl.h"
#include "game/ui/ParticleUICallbacks.h"

#include "core/net/HttpClient.h"
#include "audio/cues/SoundProperties.h"
#include "audio/sound/SoundManager.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/MagicParticleSystem.h"
#include "text/StringTable.h"
#include "text/layout/BakedStringBox.h"
#include "core/base/ConsoleLog.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Child.h"
#include "core/io/FileSystem_Direct.h"
#include "core/io/FileSystem_Zip.h"
#include "core/io/SaveFolderGuard.h"
#include "core/runtime/AppEvents.h"
#include "core/runtime/SystemManager.h"
#include "core/text/StringHash.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture.h"
#include "renderer/TextureManager.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/FontInterface.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IPushService.h"
#include "services/ServiceProviders.h"
#include "services/online/Provider_FirebaseCPP.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/IUISoundPlayer.h"
#include "ui/input/HandleOpenURL.h"
#include "ui/input/InputManager.h"
#include "ui/project/QuoinUIProjectConfiguration.h"
#include "game/base/DeveloperHooks.h"
#include "game/base/GameCoordinates.h"
#include "game/base/GameScreen.h"
#include "game/base/GameStateMachine.h"
#include "game/base/GameTextUtilities.h"
#include "game/base/GameTextureLoading.h"
#include "game/base/InterleavedLayers.h"
#include "game/entities/CollisionDebugDraw.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/Gun.h"
#include "game/entities/GunProperties.h"
#include "game/ui/PopupManager.h"
#include "game/robot/Snake.h"
#include "game/states/GameSession.h"
#include "game/store/GadgetControl.h"
#include "game/world/CameoSequenceProperties.h"
#include "game/world/WorldManager.h"
#include "properties/GamePropertyManager.h"
#include "properties/GamePropertyPipe.h"
#include "properties/editor/GamePropertyEditorRootController.h"
#include "ui/input/PointerInputDevice.h"
#include "ui/widgets/propertyeditor/PropertyEditorScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
namespace GameLocal
{
const float kFloatParameter = 2.0f;
const char* const kGameName = "Wyrmcrusher";
/// The kind under which the push service keeps the game's tags.
const char* const kPushTagType = "string";
/// The depth range of the UI's particle effects, which all lie at depth 0.
const float kUIParticleNear = -1.0f;
const float kUIParticleFar = 1.0f;
const i32 kDefaultOrientation = Vantle::ORIENTATION_LANDSCAPE_RIGHT;
/// How the menu is entered after start-up: a new world, or one started before.
const u32 kMenuEntryFirstStart = 0;
const u32 kMenuEntryStartedBefore = 5;
} // namespace GameLocal
} // namespace

const float Game::kMaxFrameTime = 0.05f;

// Registers static callbacks and makes this object the game host. Each registration here has its
// counterpart in the destructor.
Game::Game()
    : m_splashTexture(), m_loaded(false), m_loadStep(0), m_failedLoadStep(nullptr), m_mainFont(nullptr),
      m_gameVersion(0), m_buildNumber(0), m_previousTime(-1.0f), m_totalTime(0.0f), m_frameTime(0.0f),
      m_touchDownEvents(0), m_segmentGrabRadius(0.0f), m_segmentGrabRadiusAttached(0.0f), m_tutorialTime(0.0f),
      m_collisionRadiusSquared(0.0f), m_respawnDifficulty(0.0f), m_respawnDifficultyTime(0.0f),
      m_drawBoundingBoxes(false), m_drawDebugColours(false), m_drawBinModels(false), m_drawSkinModels(false),
      m_drawQuoinUI(false), m_drawParticles(false), m_drawQuoinUIDebugColours(false), m_drawVertBatches(false)
{
    Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Add(&Game::AllowOrientation);
    Vantle::HandleOpenURL::s_callbacks.push_back(Vantle::HandleOpenURL::Callback(&Game::AppLaunchedFromUrl));
    ListenToAppEvents();
    IGameHost::Set(this);
}

Game::~Game()
{
    // Another game may have become the host since; its registration is left alone.
    if (IGameHost::Get() == this)
    {
        IGameHost::Set(nullptr);
    }
    auto& callbacks = Vantle::HandleOpenURL::s_callbacks;
    Vantle::HandleOpenURL::Callback const own(&Game::AppLaunchedFromUrl);
    for (auto entry = callbacks.begin(); entry != callbacks.end(); ++entry)
    {
        if (*entry == own)
        {
            // Erasing invalidates the iterator, so the loop must stop at once. One entry goes,
            // matching the one the constructor added.
            callbacks.erase(entry);
            break;
        }
    }
    // Does little after End, which has already released the foundation; the function is built to
    // be run twice.
    ReleaseGameFoundation();
    // A game that never reached End leaves no link to what it owned.
    if (SoundProperties::GetGameSoundProperties() == m_soundProperties.Get())
    {
        SoundProperties::SetGameSoundProperties(nullptr);
    }
    if (m_stringTable)
    {
        SetPickerStringTable(nullptr);
    }
    // The UI manager is asked whether it exists, and the table is taken away just when it is this
    // game's, so one set by somebody else stays.
    if (m_stringTable && Vantle::UserInterfaceManager::IsInstanceValid() &&
        Vantle::UserInterfaceManager::GetInstance()->GetDefaultStringTable() == m_stringTable.get())
    {
        Vantle::UserInterfaceManager::GetInstance()->SetDefaultStringTable(nullptr);
    }
    if (m_stringTable && CameoSequenceProperties::GetStringTable() == m_stringTable.get())
    {
        CameoSequenceProperties::SetStringTable(nullptr);
    }
    Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Remove(&Game::AllowOrientation);
    StopListeningToAppEvents();
}

const char* Game::SelfVersion()
{
    return GAME_VERSION;
}

// Static, so the registered callback needs no game object. A null link reaches the developer hooks
// as it is and is recorded as "none".
void Game::AppLaunchedFromUrl(char const* url)
{
    DeveloperHooks::OnLaunchUrl(url);
    // The link's opener is not handed on with it.
    GameAnalytics::EventRecord("directedOpen")
        .Set("OPEN_METHOD", "unknown")
        .Set("OPEN_PARAMS", url != nullptr ? url : "none")
        .Send();
}

float Game::GetFloatParameter()
{
    return GameLocal::kFloatParameter;
}

const char* Game::GetGameName()
{
    return GameLocal::kGameName;
}

// Shuts the game down with users released before what they use: first the links to the string
// table, then the game's objects, then the services, the sound, the system manager and last the
// UI. Moving a step can leave a pointer to something already destroyed.
void Game::End()
{
    // The UI's texts look words up in the game's table until the UI goes.
    Vantle::UserInterfaceManager::GetInstance()->SetDefaultStringTable(nullptr);
    SetPickerStringTable(nullptr);
    CameoSequenceProperties::SetStringTable(nullptr);
    m_stringTable.reset();
    // The editor goes before the foundation, while the property containers released below still
    // exist.
    ReleasePropertyEditor();
    ReleaseGameFoundation();
    // The cues' voices and the particles' textures go while their engines are still there.
    SoundProperties::SetGameSoundProperties(nullptr);
    m_soundProperties = _GamePropertyPtr<SoundProperties>();
    m_musicList = _GamePropertyPtr<GamePropertyContainer>();
    m_tipsList = _GamePropertyPtr<GamePropertyContainer>();
    // Effects a screen started and still holds must go before the system that made them.
    ParticleUICallbacks::ReleaseTrackedUIParticles(true);
    m_particleSystem.reset();
    Vantle::InputManager::GetInstance()->Destroy();
    Vantle::ServiceManager::Destroy();
    // The UI's voices go back to the sound manager while it is still there.
    Vantle::UserInterfaceManager::GetInstance()->ReleaseSounds();
    Vantle::QuoinUI::SetUISoundPlayer(nullptr);
    m_uiSoundPlayer.reset();
    // Stops the output and joins the audio thread before the engine goes.
    Vantle::SoundManager::DestroyInstance();
    SystemManager::GetInstance()->Destroy();
    // The callbacks are withdrawn while the UI manager they serve is still there.
    m_uiCallbacks.Withdraw();
    // The game's states held handles on the UI's screens; with them gone the UI shuts down, while
    // the GL context its batches and textures live in is still current.
    Vantle::UserInterfaceManager::GetInstance()->Destroy();
}

i32 Game::DefaultOrientation()
{
    return GameLocal::kDefaultOrientation;
}

void Game::SystemInit(int, const char**)
{
    SystemManager::GetInstance()->Init();
}

// Makes the editor in developer builds. A second call finds the screen already made and does
// nothing, so the editor is set up once until it is released.
void Game::InitialisePropertyEditor()
{
    if (!DeveloperHooks::IsDeveloperBuild() || m_propertyEditor)
    {
        return;
    }
    m_propertyEditor.reset(new Vantle::QuoinUI::PropertyEditorScreen());
    // The controller gets its view before SetupEditor runs, so the screen is there for whatever
    // the set-up shows.
    GamePropertyEditorRootController::SetView(m_propertyEditor.get());
    GamePropertyManager* properties = GamePropertyManager::GetInstance();
    properties->SetupEditor(GetEditorContainer());
    properties->SetEditorGestureEnabled(true);
    GamePropertyPipe::SetTouchCounter(GamePropertyPipe::TouchCounter(&Game::CountTouchesDown));
}

// The touch counter is taken back first, and the controller is destroyed and its view pointer
// cleared before the screen is deleted, so no pointer to the screen outlives it.
void Game::ReleasePropertyEditor()
{
    if (!m_propertyEditor)
    {
        return;
    }
    GamePropertyPipe::SetTouchCounter(GamePropertyPipe::TouchCounter());
    GamePropertyEditorRootController::DestroySharedInstance();
    GamePropertyEditorRootController::SetView(nullptr);
    m_propertyEditor.reset();
}

// Adds up the pointers held down over all pointer devices. Two down on one device and one on
// another give 3.
int Game::CountTouchesDown()
{
    int down = 0;
    for (Vantle::PointerInputDevice* device : Vantle::InputManager::GetInstance()->GetPointerDevices())
    {
        Vantle::PointerStateEnumerator states = device->GetEnumerator();
        while (states.MoveNext())
        {
            // Bit 0 alone decides: a value of 3 counts, a value of 2 does not.
            if ((states.Current().m_down & 1u) != 0)
            {
                ++down;
            }
        }
    }
    return down;
}

// A state that draws the whole UI itself ends the frame here, and the UI particles below are then
// not drawn by this function either.
void Game::Draw(float)
{
    m_stateMachine.Draw();
    PopupManager::GetInstance().Draw();
    StateMachine::State const* current = m_stateMachine.GetCurrentState();
    if (current != nullptr && current->DrawsUserInterface())
    {
        return;
    }
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    for (u32 i = 0; i < ui->GetDrawLayerCount(); ++i)
    {
        i32 const layer = ui->GetDrawLayerNumberAt(i);
        // The UI layers a state claims were its own to draw. With layers 0, 1 and 2 and a state
        // claiming 1, this draws 0 and 2; without a current state it draws all three.
        if (current == nullptr || !current->DrawsUserInterfaceLayer(layer))
        {
            ui->Draw(layer);
        }
    }
    DrawUIParticles();
}

// Draws the effects that lie on the UI layers, over the UI just drawn, using a projection as large
// as the UI's screen. It changes the shared matrices and resets them before returning.
void Game::DrawUIParticles()
{
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    if (!m_particleSystem || !m_vertBatch || display == nullptr || ui == nullptr)
    {
        return;
    }
    _Vector2<float> const size = ui->GetScreenSize();
    Vantle::IVantleParticleSystem::EmitterList const& emitters = m_particleSystem->GetEmitters();
    bool const any = std::any_of(emitters.begin(), emitters.end(), [](Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const& emitter) {
        // The list can hold empty handles, so each is tested before its layer is read. One emitter
        // at the UI layer or above is enough to go on.
        return emitter.Get() != nullptr && emitter->GetDrawLayer() >= static_cast<unsigned int>(DRAWLAYER_UI);
    });
    // Most frames of the menus have no effect on the UI: the matrices are left alone then.
    if (!any || size.x <= 0.0f || size.y <= 0.0f)
    {
        return;
    }
    _Matrix44<float> projection;
    MatrixManager::SetupOrtho(0.0f, size.y, 0.0f, size.x, GameLocal::kUIParticleNear, GameLocal::kUIParticleFar, &projection);
    // With an identity view the projection alone places the particles, so the game camera's last
    // view cannot shift them.
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_VIEW, _Matrix44<float>::Identity);
    MatrixManager::_UploadCurrentMatrices(false);
    display->SetDepthBuffer(false);
    display->SetCullMode(Vantle::VANTLECULL_NONE);
    // Bounded by the batch's own layer count as well, so that GetLayer is not asked for a layer
    // the batch lacks.
    for (int layer = DRAWLAYER_UI; layer <= DRAWLAYER_UI_POPUPS && layer < m_vertBatch->GetNumLayers(); ++layer)
    {
        Vantle::VertBatchLayer* batchLayer = m_vertBatch->GetLayer(layer);
        // The layer may still hold what the state drew into it.
        batchLayer->Clear();
        m_particleSystem->Render(static_cast<unsigned int>(layer), projection, batchLayer, nullptr);
        batchLayer->Draw(true);
    }
    // The UI draws from the identity matrices.
    MatrixManager::ResetAllStacks();
    MatrixManager::_UploadCurrentMatrices(false);
}

// Draws a frame of the world with the screen's UI between its layers: UI under the world, world
// layers, UI under the top layers, the UI batch layer, then the layers over all UI. Each draw
// covers the earlier ones, so the order of the calls decides what is seen on top.
void Game::DoDrawCalls()
{
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    if (display == nullptr)
    {
        return;
    }
    display->SetCullMode(Vantle::VANTLECULL_NONE);
    if (m_vertBatch)
    {
        // Cleared before the entities draw, so that nothing they put into the batch for this frame
        // is lost.
        m_vertBatch->Clear();
    }
    if (m_entityManager)
    {
        m_entityManager->Draw();
    }
    StateMachine::State const* current = m_stateMachine.GetCurrentState();
    // The state, the batch and the camera can each be missing, and null is then passed on.
    InterleavedLayers const layers(current != nullptr ? current->GetScreen() : nullptr, m_vertBatch.get(),
                                   m_gameCamera.get(), GetParticles());
    display->SetDepthBufferWrite(false);
    display->SetDepthBuffer(false);
    layers.DrawUserInterfaceUnder(InterleavedLayers::kUnderWorld);
    // The UI pass before this draws from its own matrices, so the camera's must be set again
    // before world batches follow. The same holds after the second UI pass.
    SetUpGameCamera();
    for (int layer = 0; layer < kWorldLayerCount; ++layer)
    {
        DrawBatchLayer(layers.FillBatchLayer(layer));
    }
    // The depth state is set anew here instead of relying on what the world's layers left behind.
    display->SetDepthBuffer(false);
    display->SetDepthBufferWrite(false);
    // The screen's layer is drawn once, under the layers drawn over the world: drawn again over
    // them, its translucent parts would blend twice.
    layers.DrawUserInterfaceUnder(InterleavedLayers::kUnderTopLayers);
    SetUpGameCamera();
    // Depth writing is on for this one batch layer and turned off again right after it.
    display->SetDepthBufferWrite(true);
    DrawBatchLayer(layers.FillBatchLayer(DRAWLAYER_UI));
    display->SetDepthBuffer(false);
    display->SetAlphaTest(false);
    display->SetDepthBufferWrite(false);
    for (int layer = DRAWLAYER_OVER_ALL_UI; layer <= DRAWLAYER_UI_POPUPS; ++layer)
    {
        DrawBatchLayer(layers.FillBatchLayer(layer));
    }
    if (Vantle::UserInterfaceManager::IsInstanceValid())
    {
        Vantle::UserInterfaceManager::GetInstance()->DrawComponentBounds();
    }
}

// Without a camera the current matrices stay as they are.
void Game::SetUpGameCamera()
{
    if (m_gameCamera)
    {
        m_gameCamera->SetupCameraGame();
    }
}

// Accepts null, so the result of FillBatchLayer can be passed straight in.
void Game::DrawBatchLayer(Vantle::VertBatchLayer* layer)
{
    if (layer != nullptr)
    {
        layer->Draw(true);
    }
}

// Takes the window's size over into the shared screen size that the coordinate functions below
// read. A missing display or an empty viewport leaves the last good size in place, which also
// keeps a zero out of those conversions.
void Game::UpdateScreenRes()
{
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    if (display == nullptr || display->GetViewportWidth() <= 0 || display->GetViewportHeight() <= 0)
    {
        return;
    }
    Vantle::VantleRectangleT<int> const& window = display->GetWindowRect();
    m_screenSize = _Vector2<float>(static_cast<float>(window.Width()), static_cast<float>(window.Height()));
    GameScreen::SetDeviceDisplaySize(display->GetDeviceDisplaySize());
    GameScreen::SetSize(m_screenSize.x, m_screenSize.y);
    // Both sizes come from whole pixel counts, so the exact comparison of floats is sound. Going
    // from 1920 by 1080 to 1280 by 720 passes this test once; the next call finds equal sizes and
    // returns.
    if (m_screenSize.x == m_windowSize.x && m_screenSize.y == m_windowSize.y)
    {
        return;
    }
    // Recorded whether or not a camera exists, so a camera made after the change is not told of it
    // here.
    m_windowSize = m_screenSize;
    if (m_gameCamera)
    {
        m_gameCamera->ChangeResolution();
    }
}

// Without a push service the tag is dropped, not kept for later.
void Game::SetPushTag(char const* key, char const* value)
{
    if (Vantle::IPushService* push = Vantle::ServiceManager::GetInstance()->GetService<Vantle::IPushService>(nullptr))
    {
        push->SetTag(key, value, GameLocal::kPushTagType);
    }
}

void Game::AllowOrientation(Vantle::Orientation orientation, bool& allowed)
{
    // The flag is cleared but never set, so a refusal by another listener of the same query
    // stands.
    if (orientation != Vantle::ORIENTATION_LANDSCAPE_LEFT && orientation != Vantle::ORIENTATION_LANDSCAPE_RIGHT)
    {
        allowed = false;
    }
}

// Makes the world manager, ties it to the save and gives the debug switches their actions. The
// root and debug properties must be loaded before this runs, as both are used here.
void Game::InitialiseCampaign()
{
    m_worldManager.reset(new WorldManager());
    m_worldManager->SetDebugProperties(m_debugProperties.Get());
    // The debug switches, the save and the loadout are linked before StaticInit, so that they are
    // there when it runs.
    m_worldManager->SetGameSave(&m_gameSave);
    m_worldManager->SetLoadout(GetGadgetControl());
    m_worldManager->StaticInit(m_rootProperties.Get());
    m_gameSave.SetWorldManager(m_worldManager.get());
    m_gameSave.Init();
    DebugProperties::Actions actions;
    actions.m_jumpToCapital = Vantle::Delegate<void(int)>(this, &Game::DebugJumpToCapital);
    // Bound to the world manager itself, not to the game. ReleaseGameFoundation therefore empties
    // the actions before it destroys the manager.
    actions.m_doPrestige = Vantle::Delegate<void()>(m_worldManager.get(), &WorldManager::DoPrestige);
    actions.m_setWaypointSpritesEnabled = Vantle::Delegate<void(bool)>(this, &Game::SetWaypointSpritesEnabled);
    actions.m_equipGadget = Vantle::Delegate<void(int, Vantle::AsciiString const&)>(this, &Game::DebugEquipGadget);
    actions.m_equipWeapon =
        Vantle::Delegate<void(SegmentColour::Colour, Vantle::AsciiString const&)>(this, &Game::DebugEquipWeapon);
    actions.m_recordSegments = Vantle::Delegate<void()>(this, &Game::DebugRecordSegments);
    actions.m_releaseTestEmitter = Vantle::Delegate<void()>(this, &Game::DebugReleaseTestEmitter);
    m_debugProperties->SetActions(actions);
    m_scoring.Init();
}

void Game::StartHttpClient()
{
    m_httpClient.reset(Vantle::HttpClient::CreateInstance());
    // The factory may give no client; the game then goes on without one.
    if (m_httpClient)
    {
        m_httpClient->Initialize();
    }
}

void Game::DebugEquipGadget(int slot, Vantle::AsciiString const& name)
{
    // Negative slots are refused before the cast, which would turn -1 into the largest unsigned
    // number.
    if (GadgetControl* loadout = GetGadgetControl(); loadout != nullptr && slot >= 0)
    {
        loadout->SetGadgetEquipped(static_cast<unsigned int>(slot), name);
    }
}

void Game::DebugEquipWeapon(SegmentColour::Colour colour, Vantle::AsciiString const& name)
{
    if (GadgetControl* loadout = GetGadgetControl())
    {
        loadout->SetWeaponEquipped(colour, name, true);
    }
}

// Hands the running session's snake to the world manager to keep. Without a session, a snake or a
// manager it does nothing.
void Game::DebugRecordSegments()
{
    GameSession* session = GetCurrentSession();
    Snake* snake = session != nullptr ? session->GetSnake() : nullptr;
    if (snake == nullptr || !m_worldManager)
    {
        return;
    }
    m_worldManager->KeepRobot(*snake);
}

void Game::DebugReleaseTestEmitter()
{
    if (m_testEmitter)
    {
        ReleaseEmitter(m_testEmitter);
    }
}

// Moves the campaign first and tells the states afterwards, so that they read the new place.
void Game::DebugJumpToCapital(int index)
{
    if (!m_worldManager)
    {
        return;
    }
    m_worldManager->DebugJumpToCapital(index);
    // The menu on show and the gadget screen's pages follow the campaign's new place.
    StateMachine::State* current = m_stateMachine.GetCurrentState();
    if (current != nullptr)
    {
        current->OnCampaignJumped();
    }
    StateMachine::State* gadgets = m_stateMachine.GetState(GAME_STATE_GADGETS);
    // When the gadget screen is itself the current state it has just been told, and this test
    // spares it a second call.
    if (gadgets != nullptr && gadgets != current)
    {
        gadgets->OnCampaignJumped();
    }
}

// Loads the save, or sets up a starting world when that fails, and then chooses how the menu is
// entered. InitialiseCampaign must have run; without a world manager nothing happens.
void Game::LoadCampaign()
{
    if (!m_worldManager)
    {
        return;
    }
    if (!m_gameSave.Load(GameSave::SAVE_TYPE_SYNC))
    {
        m_worldManager->SetUpStartingWorld();
    }
    // The state machine's start-up has asked for "main" already, in this same loading step.
    // A world started before enters the menu as a returning player's; a new one is marked
    // started and enters it as a first start.
    if (m_worldManager->GetProgress().m_introSeen == 1)
    {
        m_menuEntryReason = GameLocal::kMenuEntryStartedBefore;
    }
    else
    {
        m_worldManager->GetProgress().m_introSeen = 1;
        m_menuEntryReason = GameLocal::kMenuEntryFirstStart;
    }
}

// Writes the started mark that LoadCampaign sets along with the rest of the save, so that a later
// run enters as a returning player.
void Game::SaveStartedCampaign()
{
    if (!m_worldManager)
    {
        return;
    }
    m_gameSave.Save(GameSave::SAVE_TYPE_SYNC);
}

Vantle::IVantleParticleSystem* Game::GetParticles() const
{
    return m_particleSystem.get();
}

// Gives an empty handle when there is no particle system, so callers must test it before use.
Vantle::SmartPtr<Vantle::IVantleParticleEmitter> Game::CreateEmitter(Vantle::AsciiString const& name, unsigned int layer,
                                                                   Vantle::SourceLocation const& where)
{
    if (!m_particleSystem)
    {
        return Vantle::SmartPtr<Vantle::IVantleParticleEmitter>();
    }
    return m_particleSystem->CreateEmitter(name, layer, where);
}

// Stops the emitter and empties the caller's handle. Without a particle system the handle is left
// as it was.
void Game::ReleaseEmitter(Vantle::SmartPtr<Vantle::IVantleParticleEmitter>& emitter)
{
    if (!m_particleSystem)
    {
        return;
    }
    if (emitter.Get() != nullptr)
    {
        // The particle system's list holds handles too, so dropping this one alone would not stop
        // the effect.
        emitter->SetState(Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    }
    emitter = Vantle::SmartPtr<Vantle::IVantleParticleEmitter>();
}

// Gives the entities their way to the game through delegates, queries and addresses. They all
// refer to this object, so UnlinkEntitiesFromGame must run before it goes.
void Game::LinkEntitiesToGame()
{
    EntityGameLinks::SetEmitterFactory(EntityGameLinks::EmitterFactory(this, &Game::CreateEmitter));
    EntityGameLinks::SetEmitterReleaser(EntityGameLinks::EmitterReleaser(this, &Game::ReleaseEmitter));
    if (DeveloperHooks::IsDeveloperBuild())
    {
        m_collisionDebugDraw.reset(new CollisionDebugDraw());
        Vantle::ICollisionDebugDraw::SetInstance(m_collisionDebugDraw.get());
    }
    EntityGameLinks::SetCurrentStateNameQuery(EntityGameLinks::StateNameQuery([this]() {
        StateMachine::State* state = GetCurrentGameState();
        // An empty name stands for no current state.
        return state != nullptr ? state->GetName() : Vantle::AsciiString();
    }));
    EntityGameLinks::SetRunningClockQuery(EntityGameLinks::GameClockQuery([this]() { return m_totalTime; }));
    // Passes addresses rather than values, so both fields must stay where they are while the link
    // lasts.
    EntityGameLinks::SetTuning(&m_lightingDirection, &m_collisionRadiusSquared);
}

// Can run without a LinkEntitiesToGame before it, and more than once: each step writes an empty
// link or tests what it releases.
void Game::UnlinkEntitiesFromGame()
{
    EntityGameLinks::SetEmitterFactory(EntityGameLinks::EmitterFactory());
    EntityGameLinks::SetEmitterReleaser(EntityGameLinks::EmitterReleaser());
    if (m_collisionDebugDraw)
    {
        // The shared pointer is cleared before the object behind it is deleted; the vertex batch
        // below follows the same order.
        Vantle::ICollisionDebugDraw::SetInstance(nullptr);
        m_collisionDebugDraw.reset();
    }
    EntityGameLinks::SetCurrentStateNameQuery(EntityGameLinks::StateNameQuery());
    EntityGameLinks::SetRunningClockQuery(EntityGameLinks::GameClockQuery());
    EntityGameLinks::SetTuning(nullptr, nullptr);
    GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader());
    EntityGameLinks::SetVertBatch(nullptr);
    m_vertBatch.reset();
}

// Releases the links, entities, guns, campaign, cameras and properties, users first. Both End and
// the destructor call it, so every step must bear a second run on members that are already empty.
void Game::ReleaseGameFoundation()
{
    UnlinkEntitiesFromGame();
    if (m_entityManager)
    {
        // The manager is still the shared instance while it destroys its entities; the pointer is
        // cleared next and the object deleted last.
        m_entityManager->Destroy();
        EntityManager::SetInstance(nullptr);
        m_entityManager.reset();
    }
    GunProperties::SetGuns(_GamePropertyPtr<GamePropertyContainer>());
    // Forgets the weapon types of the released list.
    Gun::SetupGunsWithLoopingSounds();
    Gun::SetBuilders(nullptr, nullptr);
    EntityGameLinks::SetGameCamera(nullptr);
    m_gunsContainer = _GamePropertyPtr<GamePropertyContainer>();
    GameTextureLoading::SetAtlasContainer(nullptr);
    m_textureAtlases = _GamePropertyPtr<GamePropertyContainer>();
    // The camera and the actions are taken out first because somebody else may still hold the
    // debug properties after this object lets go of them.
    if (m_debugProperties)
    {
        m_debugProperties->SetGameCamera(nullptr);
        m_debugProperties->SetActions(DebugProperties::Actions());
    }
    m_worldManager.reset();
    m_debugProperties = _GamePropertyPtr<DebugProperties>();
    // The touches hold a plain pointer to the camera, so it is cleared before the camera is
    // deleted.
    m_touches.SetWorldCamera(nullptr);
    m_gameCamera.reset();
    m_menuCamera.reset();
    // Goes after the cameras, which keep their tunables in this tree.
    m_rootProperties = _GamePropertyPtr<GamePropertyContainer>();
}

// The relative conversions scale by the UI's workspace size and therefore need the UI manager; the
// arithmetic itself lies in GameCoordinates.
_Vector3<float> Game::ScreenToUI(_Vector2<float> const& screen) const
{
    return GameCoordinates::ScreenToUI(screen, GameScreen::GetSize(),
                                       Vantle::UserInterfaceManager::GetInstance()->GetWorkspaceSize());
}

// Needs just the screen size, so unlike its relative counterpart it does not ask the UI manager.
_Vector3<float> Game::ScreenToUIAbsolute(_Vector2<float> const& screen) const
{
    return GameCoordinates::ScreenToUIAbsolute(screen, GameScreen::GetSize());
}

_Vector2<float> Game::UIToScreen(_Vector3<float> const& ui) const
{
    return GameCoordinates::UIToScreen(ui, GameScreen::GetSize(),
                                       Vantle::UserInterfaceManager::GetInstance()->GetWorkspaceSize());
}

// The absolute form measures against the UI's screen size where UIToScreen uses the workspace
// size. Mixing the two shifts a point whenever those sizes differ.
_Vector2<float> Game::UIAbsoluteToScreen(_Vector3<float> const& ui) const
{
    return GameCoordinates::UIAbsoluteToScreen(ui, GameScreen::GetSize(),
                                               Vantle::UserInterfaceManager::GetInstance()->GetScreenSize());
}

// Projects through the game camera. Before that camera is made, or after its release, the result
// is a default vector and the UI manager is not asked.
_Vector3<float> Game::WorldToUI(_Vector3<float> const& world) const
{
    if (!m_gameCamera)
    {
        return _Vector3<float>();
    }
    return GameCoordinates::WorldToUI(*m_gameCamera, world, GameScreen::GetSize(),
                                      Vantle::UserInterfaceManager::GetInstance()->GetWorkspaceSize());
}

// The same conversion as WorldToUI but through the menu camera, so a point in the game's world
// must not be passed here.
_Vector3<float> Game::WorldMenuToUI(_Vector3<float> const& globe) const
{
    if (!m_menuCamera)
    {
        return _Vector3<float>();
    }
    return GameCoordinates::WorldToUI(*m_menuCamera, globe, GameScreen::GetSize(),
                                      Vantle::UserInterfaceManager::GetInstance()->GetWorkspaceSize());
}

// Takes workspace coordinates back into the world through the game camera, the opposite direction
// of WorldToUI with the same two sizes.
_Vector3<float> Game::UIToWorld(_Vector3<float> const& ui) const
{
    if (!m_gameCamera)
    {
        return _Vector3<float>();
    }
    return GameCoordinates::UIToWorld(*m_gameCamera, ui, GameScreen::GetSize(),
                                      Vantle::UserInterfaceManager::GetInstance()->GetWorkspaceSize());
}

// For positions in the UI's screen coordinates; those relative to the workspace belong in
// UIToWorld.
_Vector3<float> Game::UIAbsoluteToWorld(_Vector3<float> const& ui) const
{
    if (!m_gameCamera)
    {
        return _Vector3<float>();
    }
    return GameCoordinates::UIAbsoluteToWorld(*m_gameCamera, ui, GameScreen::GetSize(),
                                              Vantle::UserInterfaceManager::GetInstance()->GetScreenSize());
}

// Depends on the menu camera alone, so it can answer while there is no game camera, and gives a
// default vector in the opposite case.
_Vector3<float> Game::UIAbsoluteToWorldMenu(_Vector3<float> const& ui) const
{
    if (!m_menuCamera)
    {
        return _Vector3<float>();
    }
    return GameCoordinates::UIAbsoluteToWorld(*m_menuCamera, ui, GameScreen::GetSize(),
                                              Vantle::UserInterfaceManager::GetInstance()->GetScreenSize());
}
