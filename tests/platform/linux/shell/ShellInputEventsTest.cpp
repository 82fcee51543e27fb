/*
 * Hands SDL events straight to the shell's input handling, with no window, and checks what the
 * engine's shared input objects then report. One test sends an accelerometer sample through SDL's
 * queue to the acceleration store; the other fills in key events itself and reads them back
 * through the input manager. The key test updates the keyboard device after each event, since each
 * update stands for a frame.
 */
#include "platform/linux/input/AccelerationListener.h"
#include "platform/linux/shell/ShellInputEvents.h"
#include "platform/linux/shell/VantleViewController.h"
#include "ui/input/Acceleration.h"
#include "ui/input/InputManager.h"
#include "ui/input/KeyboardInputDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

TEST(ShellInputEvents, AccelerometerUpdatesReachTheAccelerationStoreThroughTheShell)
{
    Vantle::VantleViewController::Settings settings;
    Vantle::VantleViewController controller(settings, Vantle::VantleViewController::Clock([]() { return i64(0); }));
    Vantle::ShellInputEvents input(controller);
    Vantle::AccelerationListener listener;
    // SDL's queue belongs to the whole process: an event left in it would be polled below in place
    // of the sample.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The store counts in g with the sign turned: -9.80665 m/s² here is read back as 1.
    ASSERT_TRUE(listener.PushSample(0.0f, 0.0f, -SDL_STANDARD_GRAVITY));
    SDL_Event event;
    ASSERT_EQ(1, SDL_PollEvent(&event));
    // Without a listener the shell has nowhere to send the update.
    EXPECT_FALSE(input.HandleEvent(event));
    input.SetAccelerationListener(&listener);
    EXPECT_TRUE(input.HandleEvent(event));
    EXPECT_FLOAT_EQ(1.0f, Vantle::Acceleration::GetInstance()->GetCurrent().z);
}

TEST(ShellInputEvents, KeysTheEngineNumbersReachTheInputManagersKeyQueries)
{
    struct Case
    {
        SDL_Keycode m_host;
        unsigned m_engine;
    };
    const Case cases[] = {{SDLK_RETURN, 29}, {SDLK_SPACE, 58}, {SDLK_F4, 62}, {SDLK_UP, 95},
                          {SDLK_LEFT, 97},   {SDLK_RIGHT, 98}, {SDLK_DOWN, 100}};
    Vantle::VantleViewController::Settings settings;
    Vantle::VantleViewController controller(settings, Vantle::VantleViewController::Clock([]() { return i64(0); }));
    Vantle::ShellInputEvents input(controller);
    Vantle::InputManager* manager = Vantle::InputManager::GetInstance();
    manager->Init();
    Vantle::KeyboardInputDevice* keyboard = manager->GetKeyboardDevice();
    ASSERT_NE(nullptr, keyboard);
    for (Case const& test : cases)
    {
        SDL_Event event;
        // Only the key and the type are filled in, so zeroing keeps stray modifiers or a repeat
        // flag out.
        SDL_zero(event);
        event.key.keysym.sym = test.m_host;
        event.type = SDL_KEYDOWN;
        EXPECT_TRUE(input.HandleEvent(event));
        keyboard->Update(0.0f);
        EXPECT_TRUE(manager->IsKeyPressed(test.m_engine)) << test.m_engine;
        EXPECT_TRUE(manager->IsKeyDown(test.m_engine)) << test.m_engine;
        // Down and up between two frames: released in the next, and no longer down.
        event.type = SDL_KEYUP;
        EXPECT_TRUE(input.HandleEvent(event));
        keyboard->Update(0.0f);
        EXPECT_TRUE(manager->IsKeyReleased(test.m_engine)) << test.m_engine;
        EXPECT_FALSE(manager->IsKeyDown(test.m_engine)) << test.m_engine;
        // With no new event, this update ends the release, which lasts a single frame.
        keyboard->Update(0.0f);
        EXPECT_FALSE(manager->IsKeyReleased(test.m_engine)) << test.m_engine;
    }
    manager->Destroy();
}

} // namespace
