/*
 * Takes the window from the splash screen to the running game. Draw creates the splash and paints
 * it, while Update follows its fades by the clock, initialises the game once the fade-out is over
 * and from then on steps it; Draw then renders the step under way. Touch events are only recorded
 * as they arrive, and Update passes them on just before the game's step. ViewDidLoad and
 * ViewDidAppear must come before the first Draw, and DestroyGame takes everything down in a fixed
 * order.
 */
#include "platform/linux/shell/VantleViewController.h"

#include "application/VantleGame.h"
#include "bundles/BundleManager.h"
#include "core/device/DeviceProperties.h"
#include "core/device/UserDeviceSettings.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/runtime/AppEvents.h"
#include "core/runtime/Main.h"
#include "core/runtime/SystemManager.h"
#include "core/runtime/Timing.h"
#include "core/threads/AbstractGenericThread.h"
#include "platform/linux/device/UIDeviceHardware.h"
#include "platform/linux/location/SimulatedLocation.h"
#include "platform/linux/shell/OrientationSupport.h"
#include "platform/linux/shell/VantleSplashScreenView.h"
#include "platform/linux/store/SimulatedStoreKit.h"
#include "platform/linux/system/SimulatedSystemPlatform.h"
#include "platform/linux/webview/SimulatedWebViewHost.h"
#include "properties/GamePropertyPipe.h"
#include "renderer/DisplayManager.h"
#include "renderer/Texture.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "scene/skinned/SkinModelFile.h"
#include "services/apple/AppleLocationPlatform.h"
#include "services/apple/AppleStoreKit.h"
#include "services/apple/AppleSystemPlatform.h"
#include "services/apple/AppleWebViewHost.h"
#include "ui/input/InputDeviceControllerAppleIcade.h"
#include "ui/input/TouchInputDevice.h"
#include "ui/UserInterfaceManager.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

namespace
{
namespace ViewControllerLocal
{
// The fades are given in seconds, while the clock and the hold between the fades count
// microseconds.
const double kFadeInSeconds = 0.35;
const double kFadeOutSeconds = 0.25;
// Both cache folders are appended directly to the caches path, so they bring their own slashes:
// "/tmp/c" becomes "/tmp/c/engine/".
const char* const kEngineCacheFolder = "/engine/";
const char* const kGameCacheFolder = "/game/";
const i32 kLowMemoryLevel = 1;
} // namespace ViewControllerLocal
} // namespace

namespace Vantle
{

// Claimed by the first controller to load and given up only by that controller's destructor. The
// free functions at the end of the file read it.
VantleViewController* VantleViewController::s_mainInstance = nullptr;

VantleViewController::VantleViewController(const Settings& settings, const Clock& clock)
    : m_settings(settings), m_clock(clock), m_game(nullptr), m_isGameInitialised(false), m_initialiseRan(false),
      m_passedPressDownToOS(false), m_splashScreen(), m_activeTouches(), m_viewDidAppear(false),
      m_splashScreenFadeOutStarted(false), m_splashScreenFadedOut(false), m_splashScreenFadedIn(false),
      m_splashScreenFadeInTime(0), m_splashFrameDrawn(false), m_splashFrameOpacity(0.0f), m_splashFrameWidth(0),
      m_splashFrameHeight(0),
      m_fadeIn(0.0f, 1.0f, ViewControllerLocal::kFadeInSeconds, 0.0f, 0.0f, 0.6f, 1.0f),
      m_fadeOut(1.0f, 0.0f, ViewControllerLocal::kFadeOutSeconds, 0.0f, 0.0f, 1.0f, 1.0f), m_paused(false),
      m_finished(false), m_viewWidth(0), m_viewHeight(0), m_arcadeState(0), m_touchSink(), m_present()
{
    // Saves allocations while touches arrive. It is no limit, as AddTouch can grow the list beyond
    // it.
    m_activeTouches.reserve(kTouchCapacity);
}

// Does not end the game; that is DestroyGame's work. The comparison keeps a second controller from
// clearing the first one's claim.
VantleViewController::~VantleViewController()
{
    if (s_mainInstance == this)
    {
        s_mainInstance = nullptr;
    }
}

VantleViewController* VantleViewController::MainInstance()
{
    return s_mainInstance;
}

// Keeps the pointer after the first lookup. Once m_finished is set it stays null, so a late call
// cannot bring a game back after DestroyGame.
VantleGame* VantleViewController::GetGame()
{
    if (m_game == nullptr && !m_finished)
    {
        m_game = VantleGame::GetInstancePtr();
    }
    return m_game;
}

void VantleViewController::ViewDidLoad()
{
    if (s_mainInstance == nullptr)
    {
        s_mainInstance = this;
    }
    m_isGameInitialised = false;
    m_viewDidAppear = false;
    m_splashScreenFadedIn = false;
    m_splashScreenFadedOut = false;
    m_splashScreenFadeOutStarted = false;
    // The main thread is the render thread from the first frame on: the splash's texture is an
    // engine texture and uploads on the render context.
    DisplayManager::SetRenderThreadID(AbstractGenericThread::GetCurrentThreadID());
    // A desktop window has no insets; reporting them creates the game object.
    SetGameSafeArea(0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    m_activeTouches.clear();
}

// Only sets a flag. AttachHoldingView reads it once, when the first Draw makes the splash, so the
// fade-in starts only if this call came earlier.
void VantleViewController::ViewDidAppear()
{
    m_viewDidAppear = true;
}

void VantleViewController::DidReceiveMemoryWarning()
{
    AppEvents::GetInstance()->GetLowMemoryList().Dispatch(ViewControllerLocal::kLowMemoryLevel);
}

// Turns finished fades into flags, which Update then acts on. The hold is counted from the time
// this check noticed the end of the fade-in, not from the exact end of the curve.
void VantleViewController::FinishSplashAnimations(i64 now)
{
    if (m_splashScreen == nullptr)
    {
        return;
    }
    if (!m_splashScreenFadedIn && m_fadeIn.IsFinished(now))
    {
        m_splashScreenFadedIn = true;
        m_splashScreenFadeInTime = now;
    }
    if (m_splashScreenFadeOutStarted && !m_splashScreenFadedOut && m_fadeOut.IsFinished(now))
    {
        m_splashScreenFadedOut = true;
    }
}

void VantleViewController::Update()
{
    const i64 now = m_clock();
    FinishSplashAnimations(now);
    // The fade-out starts here after this Update's check for finished fades, so its end can be
    // noticed in a later Update at the earliest.
    if (m_splashScreen != nullptr && m_splashScreenFadedIn && !m_splashScreenFadeOutStarted &&
        now - m_splashScreenFadeInTime > static_cast<i64>(kHoldMicroseconds))
    {
        m_splashScreenFadeOutStarted = true;
        m_fadeOut.Start(now);
    }
    // InitialiseGame blocks this call while it works. Waiting for the end of the fade-out means
    // that no animation stalls meanwhile.
    if (!m_isGameInitialised && m_splashScreenFadedOut)
    {
        InitialiseGame();
        DettachHoldingView();
    }
    if (GetGame() == nullptr || !m_isGameInitialised)
    {
        return;
    }
    // Touches and the arcade state go in ahead of the frame step, so the step works with this
    // frame's input.
    UpdateActiveTouches();
    if (InputDeviceControllerAppleIcade* arcade = InputDeviceControllerAppleIcade::GetInstance())
    {
        arcade->SetRawState(m_arcadeState);
    }
    // A false answer means the game is over. m_isGameInitialised stays true after that, and it is
    // the null from GetGame that stops later Updates above.
    if (!Main::VantleFrameStepUpdate())
    {
        DestroyGame();
        m_finished = true;
    }
}

void VantleViewController::Draw()
{
    if (!m_isGameInitialised)
    {
        // Has an effect only while there is no splash, and guarantees that m_splashScreen is set
        // before it is used without a check below.
        AttachHoldingView();
        const float opacity = GetSplashOpacity();
        // While the splash is held every frame is the same picture: a surface that keeps it
        // shows it already, and drawing it again costs a whole screen of software rendering.
        const bool shown = m_settings.m_surfaceKeepsFrames && m_splashFrameDrawn && m_splashFrameOpacity == opacity &&
                           m_splashFrameWidth == m_viewWidth && m_splashFrameHeight == m_viewHeight;
        // The opacities are compared exactly, so the smallest step of a fade counts as a new
        // picture, and so does a change of the view's size.
        if (!shown)
        {
            // The GL view shows nothing of its own until the engine runs; the splash lies over it.
            // The engine's clear colour is the display manager's state; keep it for its frames.
            GLfloat engineClearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            glGetFloatv(GL_COLOR_CLEAR_VALUE, engineClearColour);
            glViewport(0, 0, m_viewWidth, m_viewHeight);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glClearColor(engineClearColour[0], engineClearColour[1], engineClearColour[2], engineClearColour[3]);
            m_splashScreen->Draw(m_viewWidth, m_viewHeight, opacity);
            // These four fields describe the picture the surface now holds and must change
            // together, or the test above would skip a frame that is needed.
            m_splashFrameDrawn = true;
            m_splashFrameOpacity = opacity;
            m_splashFrameWidth = m_viewWidth;
            m_splashFrameHeight = m_viewHeight;
        }
        // Presents even when nothing was redrawn. The engine's branch below does not call
        // m_present.
        if (m_present)
        {
            m_present();
        }
        return;
    }
    if (Main::IsInsideStep())
    {
        Main::VantleFrameStepRender();
    }
}

// The start of the fade-out decides which curve is read. Until then the fade-in curve serves for
// the hold as well, since it ends at 1.
float VantleViewController::GetSplashOpacity() const
{
    if (m_splashScreen == nullptr)
    {
        return 0.0f;
    }
    const i64 now = m_clock();
    if (m_splashScreenFadeOutStarted)
    {
        return m_fadeOut.GetValue(now);
    }
    return m_fadeIn.GetValue(now);
}

// Called for each splash frame but works only on the first. GetTexture uploads to the GL, so the
// context must be current, as it has to be for Draw anyway.
void VantleViewController::AttachHoldingView()
{
    if (m_splashScreen != nullptr)
    {
        return;
    }
    m_splashScreen = std::make_unique<VantleSplashScreenView>(m_settings.m_bundlePath, m_settings.m_launchImageFile);
    if (!m_splashScreen->GetImageError().empty() && m_warning)
    {
        m_warning(m_splashScreen->GetImageError());
    }
    // The game shows the same picture on its own loading screen.
    if (VantleGame* game = GetGame())
    {
        // Without a launch image this passes a null texture.
        game->SetSplashTexture(m_splashScreen->GetTexture());
    }
    // The clock is read only after the image has been loaded and uploaded, so that time is not
    // taken out of the fade.
    if (m_viewDidAppear)
    {
        m_fadeIn.Start(m_clock());
    }
}

// Destroying the view frees its GL objects, so the context must be current. Clearing the flag
// makes a splash created later draw its first frame.
void VantleViewController::DettachHoldingView()
{
    m_splashScreen.reset();
    m_splashFrameDrawn = false;
}

// Brings the engine up in dependency order, at most once. m_initialiseRan is set before the work
// and m_isGameInitialised only at its end, so a call to ResignActive or BecameActive in between
// does not reach a half-built game. If there is no game, no second try is made.
void VantleViewController::InitialiseGame()
{
    m_passedPressDownToOS = false;
    if (m_initialiseRan)
    {
        return;
    }
    m_initialiseRan = true;
    VantleGame* game = GetGame();
    if (game == nullptr)
    {
        return;
    }
    ResetNativeResolution(m_viewWidth, m_viewHeight);
    Timing::Init();
    game->SetVersion(m_settings.m_version.c_str());
    game->SetHardware(GetPlatformString().c_str(), FastHardware());
    // The property editor's gesture counts fingers by what the platform says it is.
    GamePropertyPipe::SetSimulatorQuery(GamePropertyPipe::SimulatorQuery(&IsSimulator));
    game->SetLanguage(GetPlatformLanguage().c_str());
    // The main thread is the render thread.
    DisplayManager::SetRenderThreadID(AbstractGenericThread::GetCurrentThreadID());

    // Handed to the file manager and not freed in this class.
    FileSystem_Direct* engineCache = new FileSystem_Direct();
    FileManager::GetInstance()->SetEngineCache(engineCache);
    engineCache->Initialise((m_settings.m_cachesPath + ViewControllerLocal::kEngineCacheFolder).c_str(), false);

    game->CreateFileSystems(m_settings.m_bundlePath.c_str(), m_settings.m_documentsPath.c_str(),
                            (m_settings.m_cachesPath + ViewControllerLocal::kGameCacheFolder).c_str());
    // The display started before the bundle was mounted: its built-in programs find their sources now.
    DisplayManager::LoadBuiltInShaderPrograms();
    // Skinned models are batched on asset workers, which must not ask the GL for its uniform budget.
    SkinModelFile::SetMaximumPaletteSize(GLES2ShaderManager::GetInstance()->GetMaximumBoneCount());
    UserDeviceSettings::GetInstance()->LoadSettings();
    // Must run before m_instance is used on the next line.
    DeviceProperties::Init();
    DeviceProperties::m_instance->LoadUserSettings();
    game->SystemInit(0, nullptr);
    // Placed before GameInit, because the game's services look for these platforms when they
    // start.
    InstallServicePlatforms();
    // Asset loads finish on the main thread through the UI manager's deferred calls.
    Bundle::BundleManager* bundles = Bundle::BundleManager::GetInstance();
    // Set before the bundle manager loads, so that its first loads already have the way back to
    // the main thread.
    bundles->SetInvokeLater(MakeDelegate(UserInterfaceManager::GetInstance(), &UserInterfaceManager::InvokeLater));
    bundles->LoadBundleManager();
    game->GameInit(0, nullptr);
    // The game started the input devices: touches go to the touch device from now on.
    if (m_touchSink.IsEmpty())
    {
        // Reached only while the sink is empty; one that is already set is kept.
        if (TouchInputDevice* touch = TouchInputDevice::GetInstance())
        {
            m_touchSink = TouchSink(touch, &TouchInputDevice::TouchEventRecieved);
        }
    }
    m_isGameInitialised = true;
}

void VantleViewController::InstallServicePlatforms()
{
    // The platform provider's services reach the store, the application frameworks, web views and
    // location through these; the game registers the provider when it starts its services.
    m_storeKit = std::make_unique<SimulatedStoreKit>(m_settings.m_bundlePath, m_settings.m_documentsPath);
    m_systemPlatform = std::make_unique<SimulatedSystemPlatform>();
    m_webViewHost = std::make_unique<SimulatedWebViewHost>();
    m_location = std::make_unique<SimulatedLocation>();
    // Only bare pointers are registered and the controller keeps the ownership, so they must be
    // cleared before the objects go, as RemoveServicePlatforms does.
    AppleStoreKit::SetInstance(m_storeKit.get());
    AppleSystemPlatform::SetInstance(m_systemPlatform.get());
    AppleWebViewHost::SetInstance(m_webViewHost.get());
    AppleLocationPlatform::SetInstance(m_location.get());
}

// Clears the registered pointers first and then destroys the objects in the reverse order of their
// creation, so no pointer to a dead object stays registered.
void VantleViewController::RemoveServicePlatforms()
{
    AppleStoreKit::SetInstance(nullptr);
    AppleSystemPlatform::SetInstance(nullptr);
    AppleWebViewHost::SetInstance(nullptr);
    AppleLocationPlatform::SetInstance(nullptr);
    m_location.reset();
    m_webViewHost.reset();
    m_systemPlatform.reset();
    m_storeKit.reset();
}

// The order matters: the touch sink is dropped before the game that owns its target ends, and the
// service platforms go last, so they are still in place while the game shuts down.
void VantleViewController::DestroyGame()
{
    SystemManager::GetInstance()->QuitGame();
    // The game's end takes the touch device with it.
    m_touchSink = TouchSink();
    Bundle::BundleManager::GetInstance()->Destroy();
    // Tests the member instead of calling GetGame, which could create a game just to end it.
    if (m_game != nullptr)
    {
        m_game->End();
        delete m_game;
        // Keeps later lookups from returning the deleted game.
        VantleGame::SetInstancePtr(nullptr);
    }
    RemoveServicePlatforms();
    m_game = nullptr;
    m_finished = true;
}

// A repeated call has no effect, so the game is not paused twice in a row. The state is recorded
// even when no game is running yet.
void VantleViewController::ResignActive()
{
    if (m_paused)
    {
        return;
    }
    if (m_isGameInitialised && GetGame() != nullptr)
    {
        // m_game can be used directly, because the GetGame call in the condition has just filled
        // it.
        m_game->Paused();
        AppEvents::GetInstance()->GetResignActiveList().Dispatch();
    }
    m_paused = true;
}

// Does nothing unless ResignActive came before, so the activation that belongs to the launch
// raises no event.
void VantleViewController::BecameActive()
{
    if (!m_paused)
    {
        return;
    }
    m_paused = false;
    if (m_isGameInitialised && GetGame() != nullptr)
    {
        m_game->UnPaused();
        AppEvents::GetInstance()->GetBecameActiveList().Dispatch();
    }
}

// Scales the insets to whole pixels and rounds up, so the game never gets less room than the inset
// needs: 44.3 at scale 2 is 88.6 and becomes 89. Without a game the values are dropped, not kept
// for later.
void VantleViewController::SetGameSafeArea(float left, float right, float top, float bottom, float scale)
{
    VantleGame* game = GetGame();
    if (game == nullptr)
    {
        return;
    }
    game->OnViewInsetsUpdated(static_cast<int>(std::ceil(left * scale)), static_cast<int>(std::ceil(right * scale)),
                              static_cast<int>(std::ceil(top * scale)), static_cast<int>(std::ceil(bottom * scale)));
}

// The size comes from the screen mode and only the orientation from the view. With a 1920 x 1080
// mode, an 800 x 600 view sets 1920 x 1080 and a 600 x 800 view sets 1080 x 1920. A square view
// counts as upright.
void VantleViewController::ResetNativeResolution(int viewWidth, int viewHeight)
{
    const int larger = std::max(m_settings.m_screenModeWidth, m_settings.m_screenModeHeight);
    const int smaller = std::min(m_settings.m_screenModeWidth, m_settings.m_screenModeHeight);
    if (viewWidth > viewHeight)
    {
        DisplayManager::GetInstance()->SetNativeResolution(larger, smaller);
    }
    else
    {
        DisplayManager::GetInstance()->SetNativeResolution(smaller, larger);
    }
}

// Only stores the size. InitialiseGame picks the orientation from it and UpdateTouches divides by
// it, so neither side may be 0 once touches are being sent.
void VantleViewController::SetViewSize(int width, int height)
{
    m_viewWidth = width;
    m_viewHeight = height;
}

// Keeps one entry per id, so several events between two Updates merge into the latest. A touch
// that begins and moves in that time is stored as moved, which loses nothing, because the sink is
// told only whether it is active.
void VantleViewController::AddTouch(u64 id, float x, float y, TouchPhase phase)
{
    for (Touch& touch : m_activeTouches)
    {
        if (touch.m_id == id)
        {
            touch.m_x = x;
            touch.m_y = y;
            touch.m_phase = phase;
            return;
        }
    }
    m_activeTouches.push_back(Touch{id, x, y, phase});
}

// An unknown id is ignored, so an end without a beginning adds no touch.
void VantleViewController::SetTouchPhase(u64 id, float x, float y, TouchPhase phase)
{
    for (Touch& touch : m_activeTouches)
    {
        if (touch.m_id == id)
        {
            touch.m_x = x;
            touch.m_y = y;
            touch.m_phase = phase;
        }
    }
}

void VantleViewController::TouchesBegan(u64 id, float x, float y)
{
    AddTouch(id, x, y, TOUCHPHASE_BEGAN);
}

// Goes through AddTouch, so a move with an unknown id starts a touch.
void VantleViewController::TouchesMoved(u64 id, float x, float y)
{
    AddTouch(id, x, y, TOUCHPHASE_MOVED);
}

// The entry is only marked here. It has to stay until the next Update, so that the sink hears once
// that the touch is over.
void VantleViewController::TouchesEnded(u64 id, float x, float y)
{
    SetTouchPhase(id, x, y, TOUCHPHASE_ENDED);
}

void VantleViewController::TouchesCancelled(u64 id, float x, float y)
{
    SetTouchPhase(id, x, y, TOUCHPHASE_CANCELLED);
}

// Reports first and removes afterwards. With touch 7 moving and touch 9 ended, the sink gets both,
// 9 as inactive, and only 7 remains in the list.
void VantleViewController::UpdateActiveTouches()
{
    const std::vector<u64> ended = UpdateTouches(m_activeTouches);
    for (u64 id : ended)
    {
        m_activeTouches.erase(std::remove_if(m_activeTouches.begin(), m_activeTouches.end(),
                                             [id](const Touch& touch) { return touch.m_id == id; }),
                              m_activeTouches.end());
    }
}

// Returns the ids that are over. Without a sink it returns none, so ended touches stay listed
// until they can be reported.
std::vector<u64> VantleViewController::UpdateTouches(const std::vector<Touch>& touches)
{
    std::vector<u64> ended;
    if (!m_touchSink)
    {
        return ended;
    }
    const float width = static_cast<float>(m_viewWidth);
    const float height = static_cast<float>(m_viewHeight);
    for (const Touch& touch : touches)
    {
        const bool active = touch.m_phase != TOUCHPHASE_ENDED && touch.m_phase != TOUCHPHASE_CANCELLED;
        if (!active)
        {
            ended.push_back(touch.m_id);
        }
        // Positions go out as fractions of the view: x = 200 in a view 800 wide is 0.25. A finger
        // that rests is sent again on each call.
        m_touchSink(touch.m_id, active, touch.m_x / width, touch.m_y / height, 0.0f);
    }
    return ended;
}

void VantleViewController::WillRotateToInterfaceOrientation(int newOrientation, int currentOrientation,
                                                            double duration)
{
    SendOrientationWillChange(newOrientation, currentOrientation, duration);
}

void VantleViewController::DidRotateFromInterfaceOrientation(int currentOrientation, int previousOrientation)
{
    SendOrientationDidChange(currentOrientation, previousOrientation);
    // A desktop window has no insets.
    SetGameSafeArea(0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Answers with the view's current size, not the screen mode's, and with 0 while no controller is
// loaded.
int GetRenderResolutionWidth()
{
    const VantleViewController* controller = VantleViewController::MainInstance();
    return controller != nullptr ? controller->GetViewWidth() : 0;
}

int GetRenderResolutionHeight()
{
    const VantleViewController* controller = VantleViewController::MainInstance();
    return controller != nullptr ? controller->GetViewHeight() : 0;
}

// Framebuffer 0 is GL's name for the window's own framebuffer.
unsigned int GetEAGLViewFrameBuffer()
{
    return 0;
}

// Ignores the size: the two resolution functions above answer from the main controller instead.
void SetFrameBufferSize(int, int)
{
}

} // namespace Vantle
