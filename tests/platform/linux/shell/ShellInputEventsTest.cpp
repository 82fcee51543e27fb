#include "platform/linux/input/AccelerationListener.h"
#include "platform/linux/shell/ShellInputEvents.h"
#include "platform/linux/shell/VantleViewController.h"
#include "ui/input/Acceleration.h"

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
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_TRUE(listener.PushSample(0.0f, 0.0f, -SDL_STANDARD_GRAVITY));
    SDL_Event event;
    ASSERT_EQ(1, SDL_PollEvent(&event));
    // Without a listener the shell has nowhere to send the update.
    EXPECT_FALSE(input.HandleEvent(event));
    input.SetAccelerationListener(&listener);
    EXPECT_TRUE(input.HandleEvent(event));
    EXPECT_FLOAT_EQ(1.0f, Vantle::Acceleration::GetInstance()->GetCurrent().z);
}

} // namespace
