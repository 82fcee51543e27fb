#include "platform/linux/input/AccelerationListener.h"
#include "ui/input/Acceleration.h"

#include <gtest/gtest.h>

namespace
{
/// The listener with SDL's queue emptied before and after, so each test sees only its own events.
class AccelerationListenerTest : public ::testing::Test
{
protected:
    void SetUp() override { Drain(); }
    void TearDown() override { Drain(); }

    /// Hands every queued event to the listener; answers how many it took.
    int Pump()
    {
        int taken = 0;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
        {
            taken += m_listener.HandleEvent(event) ? 1 : 0;
        }
        return taken;
    }

    static void Drain()
    {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    Vantle::AccelerationListener m_listener;
};

TEST_F(AccelerationListenerTest, PushedSensorUpdatesReachTheStoreInUnitsOfGravityOnTheEnginesAxes)
{
    ASSERT_TRUE(m_listener.PushSample(0.0f, SDL_STANDARD_GRAVITY, 0.0f));
    ASSERT_TRUE(m_listener.PushSample(SDL_STANDARD_GRAVITY * 0.5f, 0.0f, -SDL_STANDARD_GRAVITY * 2.0f));
    EXPECT_EQ(2, Pump());
    Vantle::Acceleration const* store = Vantle::Acceleration::GetInstance();
    // Upright in SDL's axes is -1 g on the engine's y; the sample before becomes the previous one.
    EXPECT_FLOAT_EQ(0.0f, store->GetPrevious().x);
    EXPECT_FLOAT_EQ(-1.0f, store->GetPrevious().y);
    EXPECT_FLOAT_EQ(0.0f, store->GetPrevious().z);
    EXPECT_FLOAT_EQ(-0.5f, store->GetCurrent().x);
    EXPECT_FLOAT_EQ(0.0f, store->GetCurrent().y);
    EXPECT_FLOAT_EQ(2.0f, store->GetCurrent().z);
}

TEST_F(AccelerationListenerTest, UpdatesOfOtherSensorsAndOtherEventsAreLeftAlone)
{
    m_listener.DidAccelerate(0.25, 0.5, 0.75);
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_SENSORUPDATE;
    // A gyroscope or a second sensor speaks with its own id.
    event.sensor.which = 4242;
    event.sensor.data[0] = 9.0f;
    EXPECT_FALSE(m_listener.HandleEvent(event));
    event.type = SDL_KEYDOWN;
    EXPECT_FALSE(m_listener.HandleEvent(event));
    Vantle::Acceleration const* store = Vantle::Acceleration::GetInstance();
    EXPECT_FLOAT_EQ(0.25f, store->GetCurrent().x);
    EXPECT_FLOAT_EQ(0.5f, store->GetCurrent().y);
    EXPECT_FLOAT_EQ(0.75f, store->GetCurrent().z);
}

} // namespace
