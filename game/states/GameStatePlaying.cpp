#include "GameStatePlaying.h"

#include "GameSession.h"

#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundProperties.h"
#include "audio/sound/SoundManager.h"
#include "core/base/MissingNames.h"
#include "core/math/Vector3.h"
#include "game/base/GamePropertyEnums.h"
#include "game/store/GameAnalytics.h"
#include "game/world/GameSave.h"
#include "game/world/Leaderboard.h"
#include "game/world/PlayerSaveData.h"
#include "game/base/GameCamera.h"
#include "game/base/GamePropertyTextureAtlas.h"
#include "game/base/GameStateMachine.h"
#include "game/base/InterleavedLayers.h"
#include "game/entities/EntityManager.h"
#include "game/ui/ScreenFlash.h"
#include "game/ui/TopBarMenu.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/Scoring.h"
#include "game/world/ContinentProperties.h"
#include "game/world/WorldManager.h"
#include "renderer/DisplayManager.h"
#include "renderer/Texture2DRenderTarget.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "services/ServiceManager.h"
#include "text/fonts/FontInterface.h"
#include "services/interfaces/IPushService.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/widgets/ComponentScreen.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
namespace GameStatePlayingLocal
{
/// The sound categories of the city and its enemies, the player's robot and the boss.
char const* const kFightSoundCategories[] = {"World", "PC", "Boss"};
const char* const kGameHud = "gameHUD";
const char* const kLanding = "landing";
const char* const kLeftTicker = "@leftTicker";
const char* const kIdle = "idle";
const char* const kUnhideHud = "unhideGameHUD";
/// The play camera looks down from this height.
const float kCameraHeight = 1000.0f;
/// The up vector turns by these steps of the 65536-step circle: the city is seen turned by
/// about 45 degrees.
const int kCameraUpSteps = 8190;
/// The world layers and then the layers drawn over the world.
const int kTopLayerCount = 12;
const u32 kPausedUpdateMask = 1u;
const u32 kFullUpdateMask = 0xFFFFFFFFu;
/// Under the pause screen the music plays on quietly and only the menu's sounds keep playing.
const float kPausedMusicVolume = 0.3f;
const float kFullMusicVolume = 1.0f;
const char* const kMenuCategory = "Menu";
const char* const kMusicCategory = "Music";
/// Losing focus mid-fight: the play screen, its pause button and the screen shown over the fight.
const char* const kPlayScreen = "game";
const char* const kPauseButton = "@pauseButton";
const char* const kPauseScreen = "pause";
/// With the rebuild offer up: the panels that already hold the player (the store's conversion
/// panel, its only purchase panel, and the hint panel), and the trigger that tells the offer a
/// purchase was cut short.
const char* const kPurchasePanels[] = {"purchases", "hints.bubble"};
const char* const kPayFailTrigger = "@payFailTrigger";
/// The push service's marker of a player who has played, set on every entry into a fight.
const char* const kPlayedGameMarker = "played_game";
/// A fight for a leaderboard tells the game, which tags the first one for the push service.
const char* const kSurvivalPlayedEvent = "survival_played";

/// The atlases of a fight, loaded on entering and unloaded on leaving, with the current
/// continent's building atlas after them.
const char* const kPlayAtlases[] = {"groundEnemies", "explosionEffects", "powerupBuilding", "missionBuilding",
                                    "buildingDamage"};

GamePropertyTextureAtlas* Atlas(Vantle::AsciiString const& name,
                                Vantle::SourceLocation const& location = Vantle::SourceLocation::Current())
{
    return GamePropertyTextureAtlas::FindNamed(name, location);
}

/// The play atlases and the current continent's building atlas, those the list carries.
std::vector<GamePropertyTextureAtlas*> PlayAtlases(IGameHost& host)
{
    std::vector<GamePropertyTextureAtlas*> atlases;
    for (char const* name : kPlayAtlases)
    {
        if (GamePropertyTextureAtlas* atlas = Atlas(Vantle::AsciiString(name)))
        {
            atlases.push_back(atlas);
        }
    }
    WorldManager* world = host.GetWorldManager();
    ContinentProperties* continent = world != nullptr ? world->GetCurrentContinent() : nullptr;
    if (continent != nullptr)
    {
        if (GamePropertyTextureAtlas* atlas = Atlas(continent->m_buildingAtlas))
        {
            atlases.push_back(atlas);
        }
    }
    return atlases;
}

} // namespace GameStatePlayingLocal
/// The HUD's animation-finished event (the component and the animation's name).
typedef Vantle::UIEvent<Vantle::AsciiString const&, bool&> HudFinishedEvent;
} // namespace

GameStatePlaying::GameStatePlaying(IGameHost& host, GameParts const& parts, GameSession* session, ScreenFlash& flash,
                                   FightEvents const& events)
    : State(GAME_STATE_GAME), m_host(host), m_parts(parts), m_gameSession(session), m_flash(flash), m_events(events),
      m_session(nullptr), m_paused(false), m_captureFrame(false) {}

void GameStatePlaying::Enter()
{
    using namespace GameStatePlayingLocal;
    // The menu's glyphs go: the fight's texts cache their own.
    if (Vantle::FontInterface* fonts = Vantle::FontInterface::GetInstance())
    {
        fonts->Release();
        fonts->Refresh(Vantle::FontInterface::kKeepAtlasSize, -1.0f);
    }
    LoadScreen();
    if (m_screen != nullptr)
    {
        m_screen->SetIsEnabled(true);
        m_screen->PlayAnimation(Vantle::AsciiString(kLanding), true);
        if (Vantle::Component* hud = m_screen->FindChildComponent(Vantle::AsciiString(kGameHud)))
        {
            hud->SetIsEnabled(true);
        }
    }
    TopBarMenu::Hide();
    TopBarMenu::ShowPrismCounter(false);
    for (GamePropertyTextureAtlas* atlas : PlayAtlases(m_host))
    {
        atlas->LoadTextureData();
        atlas->InstantiateDeferredTextures();
    }
    m_flash.Init(m_screen);
    m_events.m_sessionStarted();
    m_paused = false;
    m_captureFrame = false;

    if (GameCamera* camera = m_host.GetGameCamera())
    {
        float const angle = static_cast<float>(kCameraUpSteps) * (6.2831853f / 65536.0f);
        camera->SetPosition(_Vector3<float>(0.0f, 0.0f, kCameraHeight));
        camera->SetUp(_Vector3<float>(std::cos(angle), std::sin(angle), 0.0f));
        camera->SetTarget(_Vector3<float>(0.0f, 0.0f, 0.0f));
        camera->SetupCameraGame();
    }
    bool leaderboardPlay = false;
    Scoring& scoring = m_parts.GetScoring();
    WorldManager* world = m_host.GetWorldManager();
    scoring.Init();
    // The score to beat is the player's row on the capital's board, raised to the saved best: a
    // score set on another device counts as much as one saved here.
    LeaderboardRecord best;
    if (world != nullptr && world->LeaderboardGetCurrentHighScore(best))
    {
        leaderboardPlay = true;
        scoring.m_survivalBestScore = best.m_score;
    }
    else if (world != nullptr && world->GetSessionCity() != nullptr && world->GetSessionCity()->IsCapital())
    {
        auto* capital = static_cast<WorldManager::CityCapital*>(world->GetSessionCity());
        scoring.m_capitalTargetScore = static_cast<u32>(capital->GetRequiredDamageMoney());
    }
    m_session = m_gameSession;
    if (m_session != nullptr)
    {
        Vantle::Component* hud = m_screen != nullptr ? m_screen->FindChildComponent(Vantle::AsciiString(kGameHud)) : nullptr;
        m_session->InitHUD(m_screen, hud);
        m_session->Create();
        ActOnSessionNotices();
    }
    if (m_screen != nullptr)
    {
        if (Vantle::Component* ticker = m_screen->GetComponent(Vantle::AsciiString(kLeftTicker)))
        {
            ticker->PlayAnimation(Vantle::AsciiString(kIdle), true);
        }
    }
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    if (Vantle::IPushService* push = services != nullptr ? services->GetService<Vantle::IPushService>(nullptr) : nullptr)
    {
        push->SetMarker(Vantle::AsciiString(kPlayedGameMarker), Vantle::AsciiString(kPlayedGameMarker));
    }
    if (leaderboardPlay)
    {
        GameAnalytics::TriggerEvent(Vantle::AsciiString(kSurvivalPlayedEvent));
    }
}

void GameStatePlaying::Exit()
{
    m_events.m_sessionLeft();
    // The flash quad belongs to the screen that is going: no flash may reach it afterwards.
    m_flash.Init(nullptr);
    // The fight's sounds end with it: a loop of the city or the robot must not play on in the menu.
    if (SoundProperties* sounds = SoundProperties::GetGameSoundProperties())
    {
        for (char const* id : GameStatePlayingLocal::kFightSoundCategories)
        {
            if (SoundCategory* category = sounds->GetCategory(Vantle::AsciiString(id)))
            {
                category->Stop();
            }
            else
            {
                Vantle::MissingNames::Report("sound category", id, Vantle::MissingNames::Where());
            }
        }
    }
    if (m_session != nullptr)
    {
        m_session->GetHud().ClearReports();
        m_session->Destroy();
    }
    m_session = nullptr;
    m_paused = false;
    m_groundCopy.Release();
    for (GamePropertyTextureAtlas* atlas : GameStatePlayingLocal::PlayAtlases(m_host))
    {
        atlas->UnloadTextureData();
    }
}

void GameStatePlaying::Update(float dt)
{
    if (m_paused || m_session == nullptr)
    {
        return;
    }
    m_session->Update(dt);
    ActOnSessionNotices();
    if (Vantle::IVantleParticleSystem* particles = m_host.GetParticles())
    {
        particles->Update(m_session != nullptr ? m_session->GetSlowMotionFactor() * dt : dt);
    }
}

void GameStatePlaying::Draw()
{
    using namespace GameStatePlayingLocal;
    // The player's buttons act on the session between its updates (a rebuild paid, a decline):
    // what they made it post shows in this frame.
    ActOnSessionNotices();
    Vantle::VertBatchBase* batch = m_host.GetVertBatch();
    if (batch != nullptr)
    {
        batch->Clear();
    }
    if (m_session != nullptr)
    {
        m_session->Draw();
        m_session->GetHud().Draw();
    }
    if (EntityManager* manager = EntityManager::GetInstance())
    {
        manager->Draw();
    }
    GameCamera* camera = m_host.GetGameCamera();
    if (camera != nullptr)
    {
        camera->SetupCameraGame();
    }
    if (batch == nullptr)
    {
        // No world to draw, but the UI layers the state draws still show.
        InterleavedLayers const layers(m_screen, nullptr, camera, nullptr);
        layers.DrawUserInterfaceUnder(InterleavedLayers::kUnderWorld);
        layers.DrawUserInterfaceUnder(InterleavedLayers::kUnderTopLayers);
        m_captureFrame = false;
        return;
    }
    if (m_captureFrame)
    {
        // Taken before the screen's pass: that pass adds the particles to the batch layers, moves
        // the ground into its copy and empties the top layers as it draws them.
        CaptureFrame(camera);
        m_captureFrame = false;
        if (camera != nullptr)
        {
            camera->SetupCameraGame();
        }
    }
    InterleavedLayers const layers(m_screen, batch, camera, m_host.GetParticles());
    for (int layer = 0; layer < kTopLayerCount && layer < batch->GetNumLayers(); ++layer)
    {
        layers.DrawUserInterfaceUnder(layer);
        Vantle::VertBatchLayer* batchLayer = layers.FillBatchLayer(layer);
        if (layer == 0)
        {
            // The ground lies first in the bottom layer, over the cleared screen.
            m_groundCopy.DrawLeadingOpaqueCalls(*batchLayer);
        }
        // The world layers keep their vertices until the batch is cleared; the top layers are
        // emptied as they are drawn.
        batchLayer->Draw(layer >= kWorldLayerCount + 1);
    }
}

void GameStatePlaying::CaptureFrame(GameCamera* camera)
{
    using namespace GameStatePlayingLocal;
    Vantle::VertBatchBase* batch = m_host.GetVertBatch();
    Vantle::Texture2DRenderTarget* target = m_host.GetWorldRenderTarget();
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    Vantle::UserInterfaceManager* ui =
        Vantle::UserInterfaceManager::IsInstanceValid() ? Vantle::UserInterfaceManager::GetInstance() : nullptr;
    if (batch == nullptr || target == nullptr || display == nullptr || ui == nullptr ||
        !target->BeginRender(_Vector3<float>(1.0f, 1.0f, 1.0f)))
    {
        return;
    }
    target->Clear(Colour::Black);
    display->SetCullMode(Vantle::VANTLECULL_NONE);
    display->SetDepthBuffer(true);
    display->SetDepthBufferWrite(false);
    display->SetAlphaTest(false);
    InterleavedLayers const layers(m_screen, batch, camera, nullptr);
    for (int layer = 0; layer < kTopLayerCount && layer < batch->GetNumLayers(); ++layer)
    {
        layers.DrawUserInterfaceUnder(layer);
        if (layer == InterleavedLayers::kUnderTopLayers)
        {
            display->SetDepthBuffer(false);
            display->SetDepthBufferWrite(false);
        }
        // Kept: the screen's pass draws the same calls afterwards.
        batch->GetLayer(layer)->Draw(false);
    }
    target->EndRender();
    target->SaveCurrentFrameForRecreate();
}

bool GameStatePlaying::DrawsUserInterfaceLayer(i32 layer) const
{
    return InterleavedLayers::DrawsUserInterfaceLayer(layer, m_screen);
}

void GameStatePlaying::ToPaused()
{
    if (Vantle::UserInterfaceManager::IsInstanceValid())
    {
        Vantle::UserInterfaceManager::GetInstance()->SetUpdateMask(GameStatePlayingLocal::kPausedUpdateMask);
    }
    if (Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance())
    {
        sound->SetMusicVolume(GameStatePlayingLocal::kPausedMusicVolume);
    }
    if (SoundProperties* sounds = SoundProperties::GetGameSoundProperties())
    {
        sounds->ForEachCategoryExcept({GameStatePlayingLocal::kMenuCategory},
                                      SoundProperties::CategoryAction([](SoundCategory& category) { category.Pause(); }));
    }
    m_paused = true;
    m_parts.GetGameSave().GetPlayerSaveData().SendFirstEvent(PlayerSaveData::FIRST_PAUSE_SCREEN);
}

void GameStatePlaying::ToUnPaused()
{
    if (Vantle::UserInterfaceManager::IsInstanceValid())
    {
        Vantle::UserInterfaceManager::GetInstance()->SetUpdateMask(GameStatePlayingLocal::kFullUpdateMask);
    }
    m_paused = false;
    if (Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance())
    {
        sound->SetMusicVolume(GameStatePlayingLocal::kFullMusicVolume);
    }
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    if (sounds == nullptr)
    {
        return;
    }
    SoundCategory* music = sounds->GetCategory(Vantle::AsciiString(GameStatePlayingLocal::kMusicCategory));
    if (music != nullptr && m_host.IsMusicEnabled())
    {
        music->SetCodeVolume(GameStatePlayingLocal::kFullMusicVolume);
    }
    sounds->ForEachCategoryExcept({}, SoundProperties::CategoryAction([](SoundCategory& category) { category.UnPause(); }));
}

void GameStatePlaying::UnHide()
{
    if (m_screen == nullptr)
    {
        return;
    }
    Vantle::Component* hud = m_screen->FindChildComponent(Vantle::AsciiString(GameStatePlayingLocal::kGameHud));
    if (hud == nullptr)
    {
        // Without the HUD there is no return to wait for, and no respawn dialogue.
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, GameStatePlayingLocal::kGameHud,
                                     Vantle::MissingNames::Where());
        return;
    }
    // Heard once: a second respawn before the first return ends must not play two dialogues.
    HudFinishedEvent::Listener const listener(this, &GameStatePlaying::PlayRespawnCameo);
    hud->GetOnAnimationFinishedEvent().RemoveListener(listener);
    hud->GetOnAnimationFinishedEvent().AddListener(listener);
    hud->PlayAnimation(Vantle::AsciiString(GameStatePlayingLocal::kUnhideHud), true);
}

void GameStatePlaying::PlayRespawnCameo(Vantle::Component* hud, Vantle::AsciiString const& animation, bool&)
{
    if (animation != Vantle::AsciiString(GameStatePlayingLocal::kUnhideHud))
    {
        return;
    }
    if (IScenario* scenario = m_session != nullptr ? m_session->GetCurrentScenario() : nullptr)
    {
        scenario->PlayRespawnCameo();
    }
    // Removed during its own dispatch: the list marks the entry and drops it when the dispatch ends.
    hud->GetOnAnimationFinishedEvent().RemoveListener(HudFinishedEvent::Listener(this, &GameStatePlaying::PlayRespawnCameo));
}

void GameStatePlaying::ActOnSessionNotices()
{
    if (m_session == nullptr)
    {
        return;
    }
    for (SessionNotice const& notice : m_session->TakeNotices())
    {
        switch (notice.m_kind)
        {
        case SessionNotice::NOTICE_SCREEN_FLASH:
            m_flash.Play(notice.m_flash);
            break;
        case SessionNotice::NOTICE_CAPTURE_FRAME:
            m_captureFrame = true;
            break;
        case SessionNotice::NOTICE_UNHIDE_HUD:
            UnHide();
            break;
        case SessionNotice::NOTICE_FIGHT_OVER:
            m_events.m_fightOver(notice.m_result);
            // Every entity went with the fight: the session must not touch them again.
            m_session->ForgetEntities();
            break;
        }
    }
}

void GameStatePlaying::OnFocusLost()
{
    using namespace GameStatePlayingLocal;
    if (m_paused || !Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return;
    }
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    if (m_session == nullptr || m_session->GetState() != SESSIONSTATE_RECONSTRUCTION_OFFERED)
    {
        // A fight whose pause button is off (a cameo, the landing) has nothing to pause into.
        Vantle::Component* screen = ui->FindComponent(Vantle::AsciiString(kPlayScreen));
        Vantle::Component* button = screen != nullptr ? ui->FindComponent(screen, Vantle::AsciiString(kPauseButton)) : nullptr;
        if (button != nullptr && (!button->IsEnabled() || !button->IsInputEnabled()))
        {
            return;
        }
        ui->DisplayScreen(Vantle::AsciiString(kPauseScreen));
        ToPaused();
        return;
    }
    for (char const* path : kPurchasePanels)
    {
        Vantle::Component* panel = ui->FindComponent(Vantle::AsciiString(path));
        if (panel != nullptr && panel->IsEnabled())
        {
            return;
        }
    }
    if (m_screen != nullptr)
    {
        m_screen->InvokeTrigger(Vantle::AsciiString(kPayFailTrigger));
    }
}

void GameStatePlaying::OnGameEnd()
{
    // The one session goes whether or not a fight runs: one never started holds its map and HUD
    // all the same.
    if (m_gameSession != nullptr)
    {
        m_gameSession->Destroy();
    }
    m_session = nullptr;
}
