/*
 * Routes each frame step either to the game or to an overlay drawn over a still picture of it.
 * Update settles the mode and Draw follows it, so both halves of a frame agree, and each sets the
 * matching UI mask before it runs the game or the overlay. The picture lives in m_screenshot:
 * GetGameScreenShot fills it on demand and a normal update drops it. Calls meant for the game or
 * the display manager are skipped while that object is absent.
 */
#include "application/ApplicationLayer.h"

#include "application/VantleGame.h"
#include "core/runtime/Main.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2DRenderTarget.h"
#include "renderer/mesh/Mesh.h"
#include "services/ServiceManager.h"
#include "ui/input/InputManager.h"
#include "ui/UserInterfaceManager.h"

namespace
{
namespace ApplicationLayerLocal
{
const float kMaxOverlayFrameTime = 1.0f;
const float kOverlayFallbackFrameTime = 1.0f / 60.0f;
const float kMinOverlayFrameTime = 0.0001f;
const float kOverlayFrameTimeCap = 0.1f;
const float kScreenShotFrameTime = 0.0001f;
const _Vector3<float> kFullScreenQuadSize(2.0f, 2.0f, 1.0f);

void SetUIMask(Vantle::UIUpdateMask::Type mask)
{
    Vantle::UserInterfaceManager::GetInstance()->SetApplicationUpdateMask(mask);
}

// Registers the layer with the frame step when the program starts, so the first update step
// reaches it.
struct FrameStepRegistration
{
    // GetInstance constructs the layer here if nothing has asked for it yet. Its constructor sets
    // only its own fields, so it can run this early.
    FrameStepRegistration() { Vantle::Main::SetFrameStepClient(Vantle::ApplicationLayer::GetInstance()); }
};
const FrameStepRegistration s_frameStepRegistration;
} // namespace ApplicationLayerLocal
} // namespace

namespace Vantle
{

ApplicationLayer::ApplicationLayer()
    : m_mode(APPLICATIONMODE_NORMAL), m_requestedMode(APPLICATIONMODE_NORMAL), m_screenshotWidth(0),
      m_screenshotHeight(0), m_screenshot()
{
}

ApplicationLayer::~ApplicationLayer()
{
    // Another client may have been set since, so the layer takes back only its own registration.
    if (Main::GetFrameStepClient() == this)
    {
        Main::SetFrameStepClient(nullptr);
    }
}

ApplicationLayer* ApplicationLayer::GetInstance()
{
    static ApplicationLayer s_instance;
    return &s_instance;
}

void ApplicationLayer::Update(float frameTime)
{
    // The request is taken once, here: a mode asked for later in the frame waits for the next
    // update and cannot split the frame between two modes.
    m_mode = m_requestedMode;
    if (m_mode == APPLICATIONMODE_QUOINID_OVERLAY)
    {
        ApplicationLayerLocal::SetUIMask(UIUpdateMask::UIUPDATEMASK_OVERLAY);
        UpdateQuoinIDOverlay(frameTime);
        return;
    }
    // Lets go of the old picture, so the next overlay starts with a new target. The stored size
    // stays, so that target is rendered for being dirty, not for a changed size.
    m_screenshot.Reset();
    ApplicationLayerLocal::SetUIMask(UIUpdateMask::UIUPDATEMASK_GAME);
    VantleGame* game = VantleGame::GetInstancePtr();
    if (game == nullptr)
    {
        return;
    }
    game->UpdateBundleManager(frameTime);
    game->Update(frameTime);
}

void ApplicationLayer::Draw(float frameTime)
{
    if (m_mode == APPLICATIONMODE_QUOINID_OVERLAY)
    {
        ApplicationLayerLocal::SetUIMask(UIUpdateMask::UIUPDATEMASK_OVERLAY);
        DrawQuoinIDOverlay(frameTime);
        return;
    }
    ApplicationLayerLocal::SetUIMask(UIUpdateMask::UIUPDATEMASK_GAME);
    VantleGame* game = VantleGame::GetInstancePtr();
    if (game != nullptr)
    {
        game->Draw(frameTime);
    }
}

float ApplicationLayer::ClampQuoinIDOverlayFrameTime(float frameTime)
{
    // The order of the tests matters: 2.0 becomes 1/60 and passes the later limits, while 0.5 is
    // not above 1 and ends at 0.1. Zero and negative times give 0.0001, and a NaN fails every
    // comparison and comes out as 0.1.
    if (frameTime > ApplicationLayerLocal::kMaxOverlayFrameTime)
    {
        frameTime = ApplicationLayerLocal::kOverlayFallbackFrameTime;
    }
    if (frameTime <= ApplicationLayerLocal::kMinOverlayFrameTime)
    {
        return ApplicationLayerLocal::kMinOverlayFrameTime;
    }
    return frameTime < ApplicationLayerLocal::kOverlayFrameTimeCap ? frameTime
                                                                   : ApplicationLayerLocal::kOverlayFrameTimeCap;
}

void ApplicationLayer::UpdateQuoinIDOverlay(float frameTime)
{
    const float clamped = ClampQuoinIDOverlayFrameTime(frameTime);
    InputManager::GetInstance()->Update(clamped);
    ServiceManager::GetInstance()->Update(clamped);
    UserInterfaceManager::GetInstance()->Update(clamped);
}

void ApplicationLayer::DrawQuoinIDOverlay(float)
{
    // May render the game under the game's mask, but puts the overlay mask back before it returns,
    // so the UI calls below run under that one.
    DrawGameScreenShot();
    UserInterfaceManager* ui = UserInterfaceManager::GetInstance();
    ui->DrawSocialOverlay();
    ui->DrawComponentBounds();
}

void ApplicationLayer::DrawGameScreenShot()
{
    // The quad is 2 by 2 because normalised device coordinates run from -1 to 1 on both axes. A
    // transform left on the stacks would move or scale it off the full screen.
    MatrixManager::ResetAllStacks();
    MatrixManager::_UploadCurrentMatrices(false);
    const SmartPtr<Texture> picture(GetGameScreenShot());
    // Rotation 0, texture rectangle (0, 0)-(1, 1).
    Mesh::DrawQuad(Colour::White, picture, _Vector3<float>::Zero, ApplicationLayerLocal::kFullScreenQuadSize, 0.0f,
                   0.0f, 1.0f, 0.0f, 1.0f, nullptr);
}

SmartPtr<Texture2DRenderTarget>& ApplicationLayer::GetGameScreenShot()
{
    const DisplayManager* display = DisplayManager::GetInstance();
    const i32 width = display != nullptr ? display->GetWindowWidth() : 0;
    const i32 height = display != nullptr ? display->GetWindowHeight() : 0;
    if (!m_screenshot)
    {
        m_screenshot = Texture2DRenderTarget::CreateRenderTarget();
    }
    // With no display the size counts as 0 by 0, the same as the initial stored size, so only a
    // dirty target is then rendered.
    if (m_screenshot->IsDirty() || width != m_screenshotWidth || height != m_screenshotHeight)
    {
        m_screenshotWidth = width;
        m_screenshotHeight = height;
        UserInterfaceManager* ui = UserInterfaceManager::GetInstance();
        const UIUpdateMask::Type savedMask = ui->GetApplicationUpdateMask();
        ui->SetApplicationUpdateMask(UIUpdateMask::UIUPDATEMASK_GAME);
        VantleGame* game = VantleGame::GetInstancePtr();
        if (game != nullptr)
        {
            game->GetScreenshot(ApplicationLayerLocal::kScreenShotFrameTime, m_screenshot);
        }
        m_screenshot->SetDirtyState(0);
        ui->SetApplicationUpdateMask(savedMask);
    }
    return m_screenshot;
}

void ApplicationLayer::UpdateApplication(float frameTime)
{
    Update(frameTime);
}

void ApplicationLayer::BeginFrame()
{
    DisplayManager* display = DisplayManager::GetInstance();
    if (display != nullptr)
    {
        display->BeginFrame();
    }
}

void ApplicationLayer::DrawApplication(float frameTime)
{
    Draw(frameTime);
}

void ApplicationLayer::EndFrame()
{
    DisplayManager* display = DisplayManager::GetInstance();
    if (display != nullptr)
    {
        display->EndFrame();
    }
}

void ApplicationLayer::SwapBuffers()
{
    DisplayManager* display = DisplayManager::GetInstance();
    if (display != nullptr)
    {
        display->SwapBuffers();
    }
}

void ApplicationLayer::OnFramePresented(float frameTime)
{
    // The mode is not consulted here, so the game hears of presented frames during the overlay
    // too.
    VantleGame* game = VantleGame::GetInstancePtr();
    if (game != nullptr)
    {
        game->OnFramePresented(frameTime);
    }
}

} // namespace Vantle
