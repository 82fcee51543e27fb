#include "VirtualDisplay.h"

#include "core/base/SmartPtr.h"
#include "platform/linux/keyboard/SDLKeyboard.h"
#include "platform/linux/shell/ShellInputEvents.h"
#include "platform/linux/shell/VantleViewController.h"
#include "ui/input/InputActionMapper.h"
#include "ui/input/InputDeviceControllerAppleIcade.h"
#include "ui/input/InputEvent.h"
#include "ui/input/InputManager.h"
#include "ui/input/ThreadedTouchInputDevice.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/textinput/ComponentTextInput.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace XvfbTestLocal
{
const int kWindowWidth = 320;
const int kWindowHeight = 240;
const int kClickX = 80;
const int kClickY = 60;
/// How long an event may take to arrive, at most.
const u32 kEventTimeoutMilliseconds = 5000;
const u32 kTouchPressAction = 0x7001;
const u32 kJoystickUpAction = 0x7002;
const unsigned kTouch1 = 137;
const unsigned kTouchKeyCount = 16;
const unsigned kDPadUp = 219;
} // namespace XvfbTestLocal

/// A real window on a virtual X server: the X server's own input events, made with the XTest
/// extension, travel through SDL and the shell into the input manager's devices and actions.
class ShellInputEventsXvfbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_server.Start())
        {
            GTEST_SKIP() << "no virtual X server: " << m_server.GetError();
        }
        setenv("DISPLAY", m_server.GetDisplay().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // The window takes the focus as it appears; SDL would drop a click that follows within
        // a few milliseconds as the click that focused it.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        m_window = SDL_CreateWindow("input", 0, 0, XvfbTestLocal::kWindowWidth, XvfbTestLocal::kWindowHeight,
                                    SDL_WINDOW_SHOWN);
        ASSERT_NE(nullptr, m_window) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(m_window, &info)) << SDL_GetError();
        m_x = info.info.x11.display;
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        ASSERT_TRUE(XTestQueryExtension(m_x, &event, &error, &major, &minor)) << "the X server lacks XTest";
        // The window is mapped once SDL reports it shown.
        WaitFor(SDL_WINDOWEVENT);
    }

    void TearDown() override
    {
        if (m_window != nullptr)
        {
            SDL_DestroyWindow(m_window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// Hands SDL's events to the shell until one of the type arrived; false after the timeout.
    bool WaitFor(u32 type, Vantle::ShellInputEvents* input = nullptr)
    {
        const u32 deadline = SDL_GetTicks() + XvfbTestLocal::kEventTimeoutMilliseconds;
        SDL_Event event;
        while (!SDL_TICKS_PASSED(SDL_GetTicks(), deadline))
        {
            if (SDL_WaitEventTimeout(&event, 100) == 0)
            {
                continue;
            }
            if (input != nullptr)
            {
                input->HandleEvent(event);
            }
            if (event.type == type)
            {
                return true;
            }
        }
        return false;
    }

    ShellTestSupport::VirtualDisplay m_server;
    SDL_Window* m_window = nullptr;
    Display* m_x = nullptr;
};

TEST_F(ShellInputEventsXvfbTest, RealClickAndCabinetKeyReachTheGameActions)
{
    using namespace XvfbTestLocal;
    Vantle::VantleViewController::Settings settings;
    Vantle::VantleViewController controller(settings, Vantle::VantleViewController::Clock([]() { return i64(0); }));
    controller.SetViewSize(kWindowWidth, kWindowHeight);
    Vantle::ShellInputEvents input(controller);

    Vantle::InputManager manager;
    Vantle::ThreadedTouchInputDevice* touch = new Vantle::ThreadedTouchInputDevice();
    Vantle::InputDeviceControllerAppleIcade* cabinet = new Vantle::InputDeviceControllerAppleIcade();
    manager.AddInputDevice(static_cast<Vantle::PointerInputDevice*>(touch));
    manager.AddInputDevice(cabinet);
    controller.SetTouchSink(Vantle::VantleViewController::TouchSink(touch, &Vantle::TouchInputDevice::TouchEventRecieved));
    // One action for every touch slot: the device keeps the first mapper of an action and only
    // takes the sources of a later one, so the one mapper is shared and held here while it is added.
    Vantle::SmartPtr<Vantle::InputActionMapper> press(
        new Vantle::InputActionMapper(Vantle::InputActionMapper::Callback(), kTouchPressAction, 1));
    for (unsigned i = 0; i < kTouchKeyCount; ++i)
    {
        touch->AddAction(kTouch1 + i, Vantle::InputEvent::kStatePressed, press.Get());
    }
    cabinet->AddAction(kDPadUp, Vantle::InputEvent::kStatePressed,
                       new Vantle::InputActionMapper(Vantle::InputActionMapper::Callback(), kJoystickUpAction, 1));
    int presses = 0;
    unsigned pressedKey = 0;
    int joystickUps = 0;
    manager.RegisterInputCallback(kTouchPressAction, [&](Vantle::InputEvent* event) {
        ++presses;
        pressedKey = event->GetKeyType();
        return true;
    });
    manager.RegisterInputCallback(kJoystickUpAction, [&](Vantle::InputEvent*) {
        ++joystickUps;
        return true;
    });

    XTestFakeMotionEvent(m_x, -1, kClickX, kClickY, CurrentTime);
    XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
    XFlush(m_x);
    ASSERT_TRUE(WaitFor(SDL_MOUSEBUTTONDOWN, &input)) << "the click never arrived";
    controller.UpdateActiveTouches();
    manager.Update(1.0f / 60.0f);
    EXPECT_EQ(1, presses);
    ASSERT_GE(pressedKey, kTouch1);
    Vantle::PointerState const& slot = touch->GetCurrentSlot(pressedKey - kTouch1);
    EXPECT_NEAR(static_cast<float>(kClickX) / kWindowWidth, slot.m_position.x, 0.01f);
    EXPECT_NEAR(static_cast<float>(kClickY) / kWindowHeight, slot.m_position.y, 0.01f);
    // The frame that took the press is over, as the shell tells its input after each update.
    input.FrameUpdated();

    XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
    XFlush(m_x);
    ASSERT_TRUE(WaitFor(SDL_MOUSEBUTTONUP, &input)) << "the release never arrived";
    controller.UpdateActiveTouches();
    manager.Update(1.0f / 60.0f);
    EXPECT_TRUE(controller.GetActiveTouches().empty());
    EXPECT_EQ(0, touch->GetCurrentSlot(pressedKey - kTouch1).m_down);

    // The cabinet types "w" while its joystick is pushed up.
    XTestFakeKeyEvent(m_x, XKeysymToKeycode(m_x, XK_w), True, CurrentTime);
    XTestFakeKeyEvent(m_x, XKeysymToKeycode(m_x, XK_w), False, CurrentTime);
    XFlush(m_x);
    ASSERT_TRUE(WaitFor(SDL_KEYDOWN, &input)) << "the key never arrived";
    cabinet->SetRawState(controller.GetArcadeState());
    manager.Update(1.0f / 60.0f);
    EXPECT_EQ(1, joystickUps);
    EXPECT_EQ(1, presses);
}

TEST_F(ShellInputEventsXvfbTest, RealKeysTypeIntoAFocusedTextInput)
{
    Vantle::VantleViewController::Settings settings;
    Vantle::VantleViewController controller(settings, Vantle::VantleViewController::Clock([]() { return i64(0); }));
    controller.SetViewSize(XvfbTestLocal::kWindowWidth, XvfbTestLocal::kWindowHeight);
    Vantle::ShellInputEvents input(controller);
    // The on-screen keyboard's stand-in takes the window's text input, as the shell sets it up.
    Vantle::SDLKeyboard keyboard(m_window);

    Vantle::UserInterfaceManager::GetInstance()->GetRootComponent();
    Vantle::ComponentTextInput* field =
        static_cast<Vantle::ComponentTextInput*>(Vantle::ComponentTextInput::GetTypeInfoStatic().CreateNew());
    field->FinishLoading(true);
    field->TextboxSelected();
    ASSERT_TRUE(field->HasFocus());
    ASSERT_TRUE(field->GetField().IsActive());
    int edits = 0;
    field->GetTextInputEditedEvent().AddListener([&edits](Vantle::Component*) { ++edits; });

    for (KeySym key : {XK_h, XK_i})
    {
        XTestFakeKeyEvent(m_x, XKeysymToKeycode(m_x, key), True, CurrentTime);
        XTestFakeKeyEvent(m_x, XKeysymToKeycode(m_x, key), False, CurrentTime);
        XFlush(m_x);
        // The shell hands every event to the keyboard before its own input handling.
        const u32 deadline = SDL_GetTicks() + XvfbTestLocal::kEventTimeoutMilliseconds;
        SDL_Event event;
        bool typed = false;
        while (!typed && !SDL_TICKS_PASSED(SDL_GetTicks(), deadline))
        {
            if (SDL_WaitEventTimeout(&event, 100) == 0)
            {
                continue;
            }
            if (!keyboard.HandleEvent(event))
            {
                input.HandleEvent(event);
            }
            typed = event.type == SDL_TEXTINPUT;
        }
        ASSERT_TRUE(typed) << "no text arrived for the key";
    }
    EXPECT_EQ("hi", field->GetString());
    EXPECT_EQ("hi", field->GetDisplayedString());
    EXPECT_EQ(2, edits);
    field->DropFocus();
    EXPECT_FALSE(field->GetField().IsActive());
    Vantle::GameCore::DestroyEntity(field);
}

} // namespace
