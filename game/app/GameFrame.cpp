#include "game/app/Game.h"
#include "game/ui/NewsControl.h"

#include "core/net/HttpClient.h"
#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundProperties.h"
#include "core/device/Web.h"
#include "core/io/SaveFolderGuard.h"
#include "core/runtime/SystemManager.h"
#include "core/text/StringHash.h"
#include "game/base/DeveloperHooks.h"
#include "game/base/GameScreen.h"
#include "game/entities/EntityManager.h"
#include "game/ui/PopupManager.h"
#include "properties/GamePropertyManager.h"
#include "renderer/DisplayManager.h"
#include "scene/particles/MagicParticleSystem.h"
#include "services/ServiceManager.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/input/InputEvent.h"
#include "ui/input/InputManager.h"
#include "ui/widgets/propertyeditor/PropertyEditorScreen.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
namespace GameFrameLocal
{
const char* const kInputMappingFile = "input/Input.txt";
// Key ids of the touch device: per slot a button, an x axis and a y axis.
const unsigned kTouchButtonFirst = 137;
const unsigned kTouchAxisXFirst = 153;
const unsigned kTouchAxisYFirst = 169;
/// Squared screen pixels a touch may move from its start and still tap.
const float kTapRadiusSquared = 30.0f;
/// A press shorter than this, in seconds, may tap.
const float kTapTime = 0.2f;
const float kUnpressedTime = 100.0f;
const char* const kFrameTimeRecord = "frameTime";
/// The keyboard key that opens the sprite editor, in a developer build.
const unsigned kSpriteEditKey = 62;
const char* const kTopBarScreen = "topBar";
const char* const kSaveWarning = "@saveWarning";
const char* const kLinkNoticeScreen = "linkNotice";
const char* const kLinkNoticeAnimation = "shown";
/// The sound category a return to the main menu lets play on.
const char* const kMusicCategory = "Music";
/// The frame the recorded frame times count in: one sixtieth of a second.
const float kReferenceFrameTime = 1.0f / 60.0f;

float DistanceSquared(_Vector2<float> const& a, _Vector2<float> const& b)
{
    float const dx = b.x - a.x;
    float const dy = b.y - a.y;
    return dx * dx + dy * dy;
}

unsigned ActionId(char const* name)
{
    return StringHash(name, static_cast<int>(std::strlen(name)));
}
} // namespace GameFrameLocal
} // namespace

float Game::ClampFrameTime(float frameTime)
{
    if (!(frameTime > 0.0f))
    {
        return 0.0f;
    }
    return frameTime < kMaxFrameTime ? frameTime : kMaxFrameTime;
}

void Game::UpdateSaveWarning()
{
    bool const failing = Vantle::SaveFolderGuard::GetInstance().IsWriteFailing();
    if (failing == m_saveWarningShown || !Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return;
    }
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* bar = ui->LoadScreen(Vantle::AsciiString(GameFrameLocal::kTopBarScreen));
    Vantle::Component* warning = bar != nullptr ? ui->FindComponent(bar, Vantle::AsciiString(GameFrameLocal::kSaveWarning)) : nullptr;
    // Before the top bar exists the warning waits for it.
    if (warning == nullptr)
    {
        return;
    }
    warning->SetEnabled(failing);
    m_saveWarningShown = failing;
}

void Game::UpdateLinkNotice()
{
    bool failed = false;
    std::string url;
    while (Vantle::Web::TakeFailedUrl(url))
    {
        failed = true;
    }
    if (!failed || !Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return;
    }
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    // A damaged notice screen is named by the UI in its own line; the terminal's line stays.
    Vantle::ComponentScreen* notice = ui->LoadScreen(Vantle::AsciiString(GameFrameLocal::kLinkNoticeScreen));
    if (notice == nullptr)
    {
        return;
    }
    // Its text and frame load with the first showing.
    notice->FinalLoad();
    notice->SetEnabled(true);
    // Played again from its start when another link fails while it shows.
    notice->PlayAnimation(Vantle::AsciiString(GameFrameLocal::kLinkNoticeAnimation));
}

void Game::UpdateFrame(float frameTime)
{
    DeveloperHooks::OnFrame(frameTime);
    // The raw time, in 60 Hz frames: a slow frame shows here as it was, before the clamp.
    m_profileHelper.RecordFrameTime(Vantle::AsciiString(GameFrameLocal::kFrameTimeRecord),
                                    frameTime / GameFrameLocal::kReferenceFrameTime);
    float const dt = ClampFrameTime(frameTime);
    m_previousTime = m_totalTime;
    m_totalTime += dt;
    m_frameTime = dt;
    UpdateScreenRes();
    UpdateInput(dt);
    // A paused fight holds its camera too: the zoom, shake and nudge would go on moving the
    // frozen city under the pause panel.
    StateMachine::State const* state = GetCurrentGameState();
    if (m_gameCamera && (state == nullptr || !state->IsPaused()))
    {
        m_gameCamera->Update(dt);
    }
    if (m_worldManager)
    {
        m_worldManager->Update(dt);
    }
    if (DeveloperHooks::IsDeveloperBuild() &&
        Vantle::InputManager::GetInstance()->IsKeyReleased(GameFrameLocal::kSpriteEditKey))
    {
        m_stateMachine.ChangeState(GAME_STATE_SPRITE_EDIT);
    }
    if (m_resetToMainMenuPending)
    {
        PerformResetToMainMenu();
    }
    m_stateMachine.Update(m_frameTime);
    TopBarUpdatePremiumTravellers(m_frameTime);
    UpdateSaveWarning();
    UpdateLinkNotice();
    PopupManager::GetInstance().Update(m_frameTime);
    // The UI manager's update also runs the calls deferred to the main thread, among them the
    // completions of bundle assets loaded on the workers.
    Vantle::UserInterfaceManager::GetInstance()->Update(dt);
    if (m_soundProperties)
    {
        m_soundProperties->Update(dt);
    }
    // The properties that asked for an update get it every frame; the editor's launch gesture
    // runs in the same update, and only where the editor is built in.
    if (GamePropertyManager* properties = GamePropertyManager::GetInstance())
    {
        properties->Update();
    }
    if (m_propertyEditor)
    {
        m_propertyEditor->Update(dt);
    }
    Vantle::ServiceManager::GetInstance()->Update(dt);
    if (m_newsControl)
    {
        m_newsControl->Update();
    }
    if (m_httpClient)
    {
        m_httpClient->Update();
    }
    SystemManager* systemManager = SystemManager::GetInstance();
    if (systemManager->GetQuitState() == SystemManager::QUITSTATE_REQUESTED)
    {
        systemManager->QuitGame();
    }
}

void Game::PerformResetToMainMenu()
{
    if (m_soundProperties)
    {
        m_soundProperties->ForEachCategoryExcept({GameFrameLocal::kMusicCategory},
                                                 SoundProperties::CategoryAction([](SoundCategory& category) { category.Stop(); }));
    }
    m_menuEntryReason = 0;
    if (m_entityManager)
    {
        m_entityManager->DestroyAllEntities();
    }
    if (m_particleSystem)
    {
        m_particleSystem->StopAllEmitters();
    }
    m_scoring.Init();
    m_stateMachine.SetStateInstant(GAME_STATE_MAIN, true);
    m_stateMachine.StopAllBackgroundStates();
    m_resetToMainMenuPending = false;
}

void Game::InitInput()
{
    Vantle::InputManager* input = Vantle::InputManager::GetInstance();
    input->LoadConfigFile(GameFrameLocal::kInputMappingFile);
    for (int slot = 0; slot < kTouchCount; ++slot)
    {
        Touch& touch = *m_touches.Get(slot + 1);
        touch = Touch();
        touch.m_id = slot + 1;
        char name[32];
        std::snprintf(name, sizeof(name), "TouchMove_X%d", slot);
        Vantle::InputManager::Callback const move(this, &Game::PointerMoveCallback);
        input->RegisterInputCallback(GameFrameLocal::ActionId(name), move);
        name[10] = 'Y';
        input->RegisterInputCallback(GameFrameLocal::ActionId(name), move);
        std::snprintf(name, sizeof(name), "TouchDown_%d", slot);
        input->RegisterInputCallback(GameFrameLocal::ActionId(name),
                                     Vantle::InputManager::Callback(this, &Game::PointerDownCallback));
    }
    m_touchDownEvents = 0;
}

bool Game::PointerMoveCallback(Vantle::InputEvent* event)
{
    if (event == nullptr || !event->IsAxis())
    {
        return true;
    }
    unsigned const key = event->m_axis.m_key;
    float const value = event->m_axis.m_value;
    if (key >= GameFrameLocal::kTouchAxisXFirst && key < GameFrameLocal::kTouchAxisXFirst + kTouchCount)
    {
        m_touches.Get(key - GameFrameLocal::kTouchAxisXFirst + 1)->m_currentPos.x = m_screenSize.x * (value - 0.5f);
    }
    else if (key >= GameFrameLocal::kTouchAxisYFirst && key < GameFrameLocal::kTouchAxisYFirst + kTouchCount)
    {
        m_touches.Get(key - GameFrameLocal::kTouchAxisYFirst + 1)->m_currentPos.y = m_screenSize.y * (0.5f - value);
    }
    return true;
}

bool Game::PointerDownCallback(Vantle::InputEvent* event)
{
    if (event == nullptr || !event->IsButton())
    {
        return true;
    }
    unsigned const key = event->m_button.m_key;
    if (key < GameFrameLocal::kTouchButtonFirst || key >= GameFrameLocal::kTouchButtonFirst + kTouchCount)
    {
        return true;
    }
    Touch& touch = *m_touches.Get(key - GameFrameLocal::kTouchButtonFirst + 1);
    ++m_touchDownEvents;
    // The touch device reports a new touch both pressed and down in its first frame: the second
    // report leaves it pressed. Only this frame's press can have left the state at pressed.
    if (touch.m_state == Touch::STATE_PRESSED)
    {
        return true;
    }
    if (touch.m_state != Touch::STATE_UP)
    {
        touch.m_state = Touch::STATE_HELD;
        return true;
    }
    touch.m_state = Touch::STATE_PRESSED;
    touch.m_pressTime = 0.0f;
    touch.m_userValue0 = 0;
    touch.m_userValue1 = 0;
    touch.m_heldObject = nullptr;
    return true;
}

void Game::UpdateInput(float frameTime)
{
    for (Touch& touch : m_touches)
    {
        if (touch.m_pressTime >= 0.0f)
        {
            touch.m_pressTime += frameTime;
            touch.m_lastHoldTime = touch.m_pressTime;
        }
        if (touch.m_dragTime >= 0.0f)
        {
            touch.m_dragTime += frameTime;
        }
        // A touch the devices report down again this frame goes back to held.
        if (touch.IsDown())
        {
            touch.m_state = Touch::STATE_RELEASED;
        }
        else if (touch.m_state == Touch::STATE_RELEASED)
        {
            touch.m_state = Touch::STATE_UP;
            touch.m_dragTime = -1.0f;
            touch.m_pressTime = -1.0f;
        }
    }
    for (Touch& touch : m_touches)
    {
        touch.m_previousPos = touch.m_currentPos;
    }
    m_touchDownEvents = 0;
    Vantle::InputManager::GetInstance()->Update(frameTime);
    for (Touch& touch : m_touches)
    {
        float const moved = GameFrameLocal::DistanceSquared(touch.m_startPos, touch.m_currentPos);
        switch (touch.m_state)
        {
        case Touch::STATE_PRESSED:
            touch.m_previousPos = touch.m_currentPos;
            touch.m_startPos = touch.m_currentPos;
            m_onTouchPressed.Dispatch(&touch);
            break;
        case Touch::STATE_HELD:
            if (touch.m_dragTime < 0.0f && moved > GameFrameLocal::kTapRadiusSquared)
            {
                touch.m_dragTime = 0.0f;
            }
            break;
        case Touch::STATE_RELEASED:
            if (touch.m_pressTime < GameFrameLocal::kTapTime && moved < GameFrameLocal::kTapRadiusSquared)
            {
                m_onTouchTapped.Dispatch(&touch);
                m_onWorldMapTapped.Dispatch(ToWorldMapTouch(touch, GetMenuCamera()));
            }
            m_onTouchReleased.Dispatch(&touch);
            break;
        default:
            break;
        }
    }
}

WorldMapTouch Game::ToWorldMapTouch(Touch const& touch, GameCamera const* menuCamera)
{
    WorldMapTouch mapped;
    mapped.m_id = touch.m_id;
    mapped.m_position = touch.m_currentPos;
    mapped.m_moved = touch.m_currentPos.x != touch.m_startPos.x || touch.m_currentPos.y != touch.m_startPos.y;
    mapped.m_worldPosMenu = touch.WorldPos(menuCamera);
    return mapped;
}

Touch* Game::GetTouch(int number)
{
    return m_touches.Get(number);
}

bool Game::IsTouchDown(int number) const
{
    Touch const* touch = m_touches.Get(number);
    return touch != nullptr && touch->IsDown();
}

Touch* Game::GetDownTouch()
{
    for (Touch& touch : m_touches)
    {
        if (touch.IsDown())
        {
            return &touch;
        }
    }
    return nullptr;
}
