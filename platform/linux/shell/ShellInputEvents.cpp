#include "platform/linux/shell/ShellInputEvents.h"

#include "application/ProfilingReportingScreen.h"
#include "platform/linux/input/AccelerationListener.h"
#include "platform/linux/input/SdlGameControllers.h"
#include "platform/linux/shell/VantleViewController.h"
#include "properties/GamePropertyPipe.h"
#include "ui/UserInterfaceManager.h"
#include "ui/input/InputDeviceControllerApple.h"
#include "ui/input/InputManager.h"
#include "ui/input/KeyboardInputDevice.h"

#include <algorithm>

namespace Vantle
{

namespace
{
namespace ShellInputEventsLocal
{
const SDL_Keycode kPropertyEditorKey = SDLK_F2;
const SDL_Keycode kProfilingReportsKey = SDLK_F3;
/// The keyboard's pause button: it pauses as a game controller's Start does.
const SDL_Keycode kPauseKey = SDLK_ESCAPE;

/// The host keys the engine numbers, with their engine key codes. The codes the engine reads
/// are fixed (Enter submits a typed line, Space selects the focused control, the arrows move the
/// focus and the debug camera); which host key gives the sprite editor's 62 is ours: F4, as F2
/// and F3 are the shell's editor and profiling keys.
struct EngineKey
{
    SDL_Keycode m_host;
    unsigned m_engine;
};
const EngineKey kEngineKeys[] = {
    {SDLK_RETURN, 29}, {SDLK_KP_ENTER, 29}, {SDLK_SPACE, 58}, {SDLK_F4, 62},
    {SDLK_UP, 95},     {SDLK_LEFT, 97},     {SDLK_RIGHT, 98}, {SDLK_DOWN, 100},
};

/// Tells the input manager's keyboard of a key the engine numbers; other keys are not its.
void ReportEngineKey(SDL_Keycode host, bool down)
{
    Vantle::KeyboardInputDevice* keyboard = Vantle::InputManager::GetInstance()->GetKeyboardDevice();
    if (keyboard == nullptr)
    {
        return;
    }
    for (EngineKey const& key : kEngineKeys)
    {
        if (key.m_host == host)
        {
            keyboard->KeyChanged(key.m_engine, down);
            return;
        }
    }
}

/// Asks the game controllers' device for the pause a controller's Start asks for.
void RequestPause()
{
    Vantle::InputManager* input = Vantle::InputManager::GetInstance();
    if (auto* controllers = dynamic_cast<Vantle::InputDeviceControllerApple*>(input->GetControllerDevice()))
    {
        controllers->RequestPause();
    }
}

/// Shows the profiling reports over everything, or takes them away when they show: the UI builds
/// the screen in code as soon as a screen of its name exists.
void ToggleProfilingReports()
{
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return;
    }
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    const Vantle::AsciiString name(Vantle::UserInterfaceManager::kProfilingReportsScreenName);
    if (ui->GetLoadedScreen(name) != nullptr)
    {
        ui->RemoveProfilingReportsScreen();
        return;
    }
    Vantle::Profiling::Internal::ProfilingReportingScreen::ListenForItsScreen();
    ui->DisplayInternalScreen(name);
}
} // namespace ShellInputEventsLocal
} // namespace

ShellInputEvents::ShellInputEvents(VantleViewController& controller)
    : m_controller(controller), m_arcadeReader(), m_gameControllers(nullptr), m_lastHandle(0), m_mouseHandle(0),
      m_fingerHandles()
{
}

u64 ShellInputEvents::NextHandle()
{
    return ++m_lastHandle;
}

void ShellInputEvents::FrameUpdated()
{
    m_begunThisFrame.clear();
    m_movedThisFrame.clear();
    for (DeferredEnd const& end : m_deferredEnds)
    {
        m_controller.TouchesEnded(end.m_handle, end.m_x, end.m_y);
    }
    m_deferredEnds.clear();
}

void ShellInputEvents::Began(u64 handle, float x, float y)
{
    m_begunThisFrame.push_back(handle);
    m_controller.TouchesBegan(handle, x, y);
}

void ShellInputEvents::Moved(u64 handle, float x, float y)
{
    if (std::find(m_movedThisFrame.begin(), m_movedThisFrame.end(), handle) == m_movedThisFrame.end())
    {
        m_movedThisFrame.push_back(handle);
    }
    m_controller.TouchesMoved(handle, x, y);
}

void ShellInputEvents::Ended(u64 handle, float x, float y)
{
    // The view reports a touch once a frame, as it stands then: one that went down and up
    // between two frames would only ever be seen lifted, and a quick click would be lost. A
    // finger on a touch screen is never that quick; a mouse button is. Likewise a touch that
    // moved in this frame would be seen lifted where it was last reported, and the game would
    // never see its last stretch: a quick swipe whose last motion comes with the release would
    // lose its speed and not turn a page.
    if (std::find(m_begunThisFrame.begin(), m_begunThisFrame.end(), handle) != m_begunThisFrame.end() ||
        std::find(m_movedThisFrame.begin(), m_movedThisFrame.end(), handle) != m_movedThisFrame.end())
    {
        m_deferredEnds.push_back(DeferredEnd{handle, x, y});
        return;
    }
    m_controller.TouchesEnded(handle, x, y);
}

bool ShellInputEvents::HandleEvent(SDL_Event const& event)
{
    switch (event.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        // Touch screens also send mouse events for their fingers; those arrive as fingers.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
        {
            return true;
        }
        const float x = static_cast<float>(event.button.x);
        const float y = static_cast<float>(event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
        {
            if (m_mouseHandle != 0)
            {
                Ended(m_mouseHandle, x, y);
            }
            m_mouseHandle = NextHandle();
            Began(m_mouseHandle, x, y);
        }
        else if (m_mouseHandle != 0)
        {
            Ended(m_mouseHandle, x, y);
            m_mouseHandle = 0;
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        if (m_mouseHandle != 0 && event.motion.which != SDL_TOUCH_MOUSEID)
        {
            Moved(m_mouseHandle, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        }
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        const float x = event.tfinger.x * static_cast<float>(m_controller.GetViewWidth());
        const float y = event.tfinger.y * static_cast<float>(m_controller.GetViewHeight());
        if (event.type == SDL_FINGERDOWN)
        {
            const u64 handle = NextHandle();
            m_fingerHandles[event.tfinger.fingerId] = handle;
            Began(handle, x, y);
            return true;
        }
        auto finger = m_fingerHandles.find(event.tfinger.fingerId);
        if (finger == m_fingerHandles.end())
        {
            return true;
        }
        if (event.type == SDL_FINGERMOTION)
        {
            Moved(finger->second, x, y);
            return true;
        }
        Ended(finger->second, x, y);
        m_fingerHandles.erase(finger);
        return true;
    }
    case SDL_KEYUP:
        ShellInputEventsLocal::ReportEngineKey(event.key.keysym.sym, false);
        return true;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0)
        {
            ShellInputEventsLocal::ReportEngineKey(event.key.keysym.sym, true);
        }
        // The property editor's key: it opens only where a view for the editor is installed
        // (developer builds).
        if (event.key.repeat == 0 && event.key.keysym.sym == ShellInputEventsLocal::kPropertyEditorKey)
        {
            GamePropertyPipe::LaunchEditor();
            return true;
        }
        if (event.key.repeat == 0 && event.key.keysym.sym == ShellInputEventsLocal::kProfilingReportsKey)
        {
            ShellInputEventsLocal::ToggleProfilingReports();
            return true;
        }
        if (event.key.repeat == 0 && event.key.keysym.sym == ShellInputEventsLocal::kPauseKey)
        {
            ShellInputEventsLocal::RequestPause();
            return true;
        }
        if (event.key.repeat == 0 && event.key.keysym.sym >= SDLK_a && event.key.keysym.sym <= SDLK_z)
        {
            m_arcadeReader.HandleKey(static_cast<char>(event.key.keysym.sym));
            m_controller.SetArcadeState(m_arcadeReader.GetState());
        }
        return true;
    case SDL_SENSORUPDATE:
        return m_accelerometer != nullptr && m_accelerometer->HandleEvent(event);
    default:
        return m_gameControllers != nullptr && m_gameControllers->HandleEvent(event);
    }
}

} // namespace Vantle
