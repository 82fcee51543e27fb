/*
 * Tests the run state, quit handling, frame timing, device id and sleep flag of the system
 * manager. The fixture drives the engine clock by hand, so each frame has an exact length: the
 * clock is advanced, Timing::Update measures the step, and SystemManager::Update then hands out
 * that delta and adds it to the total. Quit requests and the actual stop are separate states, and
 * Init resets the run and the times but not the request. The timing and device properties are
 * process-wide, while each case has its own manager.
 */
#include "core/device/DeviceProperties.h"
#include "core/runtime/SystemManager.h"
#include "core/runtime/Timing.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace SystemManagerTestLocal
{

class SystemManagerTest : public ::testing::Test
{
protected:
    // GoogleTest builds the fixture's members before calling SetUp, so the manual clock already
    // exists when the timing starts from it.
    void SetUp() override { Vantle::Timing::Init(); }

    /// Advances the engine clock by one frame of the given length.
    void AdvanceFrame(u64 microseconds)
    {
        m_clock.AdvanceMicroseconds(microseconds);
        Vantle::Timing::Update();
    }

    VantleTestSupport::ManualClock m_clock;
    SystemManager m_systemManager;
};

TEST_F(SystemManagerTest, StartsRunningWithoutQuitRequestOrDeviceId)
{
    EXPECT_TRUE(m_systemManager.IsRunning());
    EXPECT_EQ(m_systemManager.GetQuitState(), SystemManager::QUITSTATE_NONE);
    // Pins the numeric value of QUITSTATE_NONE: it is 3, so zero does not mean that no quit was
    // requested.
    EXPECT_EQ(m_systemManager.GetQuitState(), 3);
    EXPECT_EQ(m_systemManager.GetTotalTime(), 0.0f);
    EXPECT_STREQ(m_systemManager.GetDeviceId(), "");
}

TEST_F(SystemManagerTest, UpdateHandsOutTheEngineClocksLastDeltaAndSumsIt)
{
    m_systemManager.Init();
    // The first timing update only starts the clock, which is why the delta read below is zero.
    Vantle::Timing::Update();

    // A value no frame can have, so the zero below must have been written by Update.
    float frameTime = -1.0f;
    EXPECT_TRUE(m_systemManager.Update(&frameTime));
    EXPECT_EQ(frameTime, 0.0f);

    AdvanceFrame(20000);
    EXPECT_TRUE(m_systemManager.Update(&frameTime));
    // 20000 microseconds are 0.02 seconds; the manager passes on the clock's last delta and does
    // not measure time itself.
    EXPECT_EQ(frameTime, 0.02f);
    EXPECT_EQ(m_systemManager.GetFrameTime(), 0.02f);

    AdvanceFrame(30000);
    EXPECT_TRUE(m_systemManager.Update(&frameTime));
    EXPECT_EQ(frameTime, 0.03f);
    // Summing floats may round, so the total is compared with a tolerance, unlike the single
    // deltas.
    EXPECT_FLOAT_EQ(m_systemManager.GetTotalTime(), 0.05f);

    m_systemManager.Init();
    EXPECT_EQ(m_systemManager.GetTotalTime(), 0.0f);
    EXPECT_EQ(m_systemManager.GetFrameTime(), 0.0f);
}

TEST_F(SystemManagerTest, RequestQuitAloneDoesNotStopTheLoop)
{
    float frameTime = 0.0f;
    m_systemManager.RequestQuit();
    EXPECT_EQ(m_systemManager.GetQuitState(), SystemManager::QUITSTATE_REQUESTED);
    // A request is only recorded; Update keeps returning true until QuitGame is called.
    EXPECT_TRUE(m_systemManager.Update(&frameTime));

    m_systemManager.QuitGame();
    EXPECT_FALSE(m_systemManager.Update(&frameTime));
    // A second QuitGame during shutdown is harmless.
    m_systemManager.QuitGame();
    EXPECT_FALSE(m_systemManager.IsRunning());
}

TEST_F(SystemManagerTest, InitRestartsTheRunButNeverClearsAQuitRequest)
{
    m_systemManager.RequestQuit();
    m_systemManager.QuitGame();
    m_systemManager.Init();
    EXPECT_TRUE(m_systemManager.IsRunning());
    // Code that restarts the run must expect an earlier request to still be there after Init.
    EXPECT_EQ(m_systemManager.GetQuitState(), SystemManager::QUITSTATE_REQUESTED);
}

TEST_F(SystemManagerTest, NoDeviceIdSourceLeavesTheIdEmpty)
{
    EXPECT_FALSE(m_systemManager._RetrieveDeviceID());
    EXPECT_STREQ(m_systemManager.GetDeviceId(), "");
}

/// Device properties that tests install as the process-wide instance for one case.
class InstalledDeviceProperties : public Vantle::DeviceProperties
{
public:
    // Replaces the process-wide instance by assigning it in the constructor, so a test only has to
    // declare one of these.
    InstalledDeviceProperties() { m_instance = this; }
};

TEST_F(SystemManagerTest, DeviceIdComesFromTheDeviceIdPropertyCutTo127Characters)
{
    InstalledDeviceProperties properties;
    // An installed source without the property counts as failure, just like no source at all.
    EXPECT_FALSE(m_systemManager._RetrieveDeviceID());

    properties.SetProperty(Vantle::DeviceProperties::DEVICE_ID, "hdid-0123");
    EXPECT_TRUE(m_systemManager._RetrieveDeviceID());
    EXPECT_STREQ(m_systemManager.GetDeviceId(), "hdid-0123");

    const std::string longId(300, 'x');
    properties.SetProperty(Vantle::DeviceProperties::DEVICE_ID, longId);
    // Init fetches the device id again by itself, so no direct call to _RetrieveDeviceID is needed
    // here.
    m_systemManager.Init();
    // The 300 characters are cut to kMaxDeviceIdLength, and the stored id must remain a valid
    // string of exactly that length.
    EXPECT_EQ(std::string(m_systemManager.GetDeviceId()), longId.substr(0, SystemManager::kMaxDeviceIdLength));
}

TEST_F(SystemManagerTest, AllowingSleepClearsTheIdleTimerFlag)
{
    const struct
    {
        bool m_allow;
        // The flag is the inverse of m_allow. The third row repeats the first, to show that
        // sleeping can be disallowed again after it was allowed.
        bool m_idleTimerDisabled;
    } cases[] = {{false, true}, {true, false}, {false, true}};
    for (const auto& c : cases)
    {
        m_systemManager.SetAllowDeviceToSleep(c.m_allow);
        EXPECT_EQ(m_systemManager.IsIdleTimerDisabled(), c.m_idleTimerDisabled) << c.m_allow;
    }
}

TEST_F(SystemManagerTest, SecondsSinceEpochIsTheWallClock)
{
    // Reading the wall clock on both sides brackets the result, so the test holds even if a second
    // passes in between.
    const u64 before = static_cast<u64>(std::time(nullptr));
    const u64 seconds = SystemManager::GetSecondsSinceEpoch();
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, static_cast<u64>(std::time(nullptr)));
}

TEST(SystemManagerSingletonTest, GetInstanceAnswersTheSameObject)
{
    EXPECT_NE(SystemManager::GetInstance(), nullptr);
    EXPECT_EQ(SystemManager::GetInstance(), SystemManager::GetInstance());
}

} // namespace SystemManagerTestLocal
