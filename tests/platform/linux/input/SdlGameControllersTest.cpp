/*
 * Attaches virtual joysticks to SDL and checks what the controller device reports and sends from
 * one frame to the next. Plugging, unplugging and pushed events take effect for the device at the
 * following Frame, which pumps SDL's queue and then polls. Input events from that poll reach a
 * recorder installed as the global input handler, while names, counts and held keys are read from
 * the device itself. Controllers are addressed by player index when pushing events, but by SDL
 * instance id when detaching.
 */
#include "platform/linux/input/SdlGameControllers.h"
#include "ui/input/IInputEventHandler.h"
#include "ui/input/InputDeviceControllerApple.h"
#include "ui/input/InputEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
namespace SdlControllersTestLocal
{
// Key numbers the device is expected to send. They are written out here, so a change to the
// device's numbering fails these tests.
const u32 kGamepadA = 223;
const u32 kGamepadPause = 229;
const u32 kLeftStickY = 235;
} // namespace SdlControllersTestLocal

/// Records the button presses and axis values the device sends; consumes nothing.
class PressRecorder : public Vantle::IInputEventHandler
{
public:
    struct Press
    {
        u32 m_key;
        int m_controller;
    };

    // Takes the place of the global handler and remembers the one it displaced. The destructor
    // puts that one back, so recorders have to be destroyed in the reverse order of their
    // creation.
    PressRecorder() : m_previous(GetInstance()) { SetInstance(this); }
    ~PressRecorder() override { SetInstance(m_previous); }

    void BeginHandleInput(bool) override {}
    bool EndHandleInput() override { return false; }
    bool HandleInput(Vantle::InputEvent* event) override
    {
        // Releases are not stored, which is why letting go of a button leaves the number of
        // presses unchanged.
        if (event->IsButton() && event->m_state == Vantle::InputEvent::kStatePressed)
        {
            m_presses.push_back(Press{event->m_button.m_key, event->m_button.m_controller});
        }
        if (event->IsAxis() && event->m_axis.m_key == SdlControllersTestLocal::kLeftStickY)
        {
            // Keeps the latest value only; earlier positions are overwritten.
            m_leftStickY = event->m_axis.m_value;
        }
        return false;
    }

    std::vector<Press> m_presses;
    float m_leftStickY = 0.0f;

private:
    Vantle::IInputEventHandler* m_previous;
};

/// Controllers plugged into SDL's virtual joystick driver while the device polls, driven by
/// events pushed into SDL's queue: the frames a running game would see.
class SdlGameControllersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The framework comes first because it starts SDL's controller subsystem and tells whether
        // the rest can run at all.
        m_framework = std::make_unique<Vantle::SdlGameControllers>();
        if (!m_framework->IsAvailable())
        {
            // Skipping returns from SetUp with m_device still null. TearDown runs even so and
            // copes, since resetting a null pointer does nothing and no controller has been
            // plugged in.
            GTEST_SKIP() << "SDL's game controller subsystem does not start here: " << SDL_GetError();
        }
        m_device = std::make_unique<Vantle::InputDeviceControllerApple>();
        m_device->Init();
    }

    void TearDown() override
    {
        // Undoes SetUp backwards: the device goes first, then the virtual controllers are detached
        // while the framework is still alive, and the framework goes last.
        m_device.reset();
        for (int instance : m_plugged)
        {
            Vantle::SdlGameControllers::DetachVirtualController(instance);
        }
        m_framework.reset();
    }

    /// Pumps SDL's queue into the framework and polls the device once, as a frame does.
    void Frame()
    {
        // Pumping has to come before polling, otherwise the device would see this frame's events
        // one frame late.
        m_framework->PumpEvents();
        m_device->Update(1.0f / 60.0f);
    }

    // Remembers the instance id for TearDown. A negative id means the attach failed; it is
    // returned but not stored, so nothing tries to detach it.
    int Plug(char const* name)
    {
        const int instance = Vantle::SdlGameControllers::AttachVirtualController(name);
        if (instance >= 0)
        {
            m_plugged.push_back(instance);
        }
        return instance;
    }

    PressRecorder m_recorder;
    std::unique_ptr<Vantle::SdlGameControllers> m_framework;
    std::unique_ptr<Vantle::InputDeviceControllerApple> m_device;
    // SDL instance ids in the order of plugging. A test that detaches a controller itself must
    // also erase its id, or TearDown would detach it a second time.
    std::vector<int> m_plugged;
};

TEST_F(SdlGameControllersTest, ControllersPluggedAndRemovedWhileRunningArePickedUpAndDropped)
{
    using namespace SdlControllersTestLocal;
    Frame();
    EXPECT_EQ(0u, m_device->AttachedControllerCount());
    ASSERT_GE(Plug("Wyrmcrusher Test Pad One"), 0) << SDL_GetError();
    Frame();
    ASSERT_EQ(1u, m_device->AttachedControllerCount());
    EXPECT_EQ("Wyrmcrusher Test Pad One", m_device->GetControllerName(0));
    EXPECT_EQ(1u, m_device->GetAppleControllerProfileType(0));

    ASSERT_GE(Plug("Wyrmcrusher Test Pad Two"), 0) << SDL_GetError();
    Frame();
    ASSERT_EQ(2u, m_device->AttachedControllerCount());
    // Index 1 is the second pad, so the press must arrive marked with controller 1.
    ASSERT_TRUE(m_framework->PushButtonEvent(1, SDL_CONTROLLER_BUTTON_A, true));
    // The full deflection of -32767 has to come out as exactly -1.0 after scaling.
    ASSERT_TRUE(m_framework->PushAxisEvent(1, SDL_CONTROLLER_AXIS_LEFTY, -32767));
    // Drops whatever was recorded earlier, so that the count of one below covers a single frame.
    m_recorder.m_presses.clear();
    Frame();
    ASSERT_EQ(1u, m_recorder.m_presses.size());
    EXPECT_EQ(kGamepadA, m_recorder.m_presses[0].m_key);
    EXPECT_EQ(1, m_recorder.m_presses[0].m_controller);
    EXPECT_TRUE(m_device->IsDown(kGamepadA, 1));
    // Stick pushed up reads negative, like screen coordinates.
    EXPECT_FLOAT_EQ(-1.0f, m_recorder.m_leftStickY);

    // The first pad goes: the second moves up to player 0 and its held button presses again.
    ASSERT_TRUE(Vantle::SdlGameControllers::DetachVirtualController(m_plugged.front()));
    m_plugged.erase(m_plugged.begin());
    m_recorder.m_presses.clear();
    Frame();
    ASSERT_EQ(1u, m_device->AttachedControllerCount());
    EXPECT_EQ("Wyrmcrusher Test Pad Two", m_device->GetControllerName(0));
    ASSERT_EQ(1u, m_recorder.m_presses.size());
    EXPECT_EQ(0, m_recorder.m_presses[0].m_controller);

    ASSERT_TRUE(Vantle::SdlGameControllers::DetachVirtualController(m_plugged.front()));
    m_plugged.clear();
    Frame();
    EXPECT_EQ(0u, m_device->AttachedControllerCount());
    EXPECT_FALSE(m_device->IsDown(kGamepadA));
    // A press pushed for a controller that is gone changes nothing.
    EXPECT_FALSE(m_framework->PushButtonEvent(0, SDL_CONTROLLER_BUTTON_A, true));
    Frame();
}

TEST_F(SdlGameControllersTest, StartButtonIsThePauseKey)
{
    using namespace SdlControllersTestLocal;
    ASSERT_GE(Plug("Wyrmcrusher Test Pad"), 0) << SDL_GetError();
    Frame();
    ASSERT_EQ(1u, m_device->AttachedControllerCount());
    m_recorder.m_presses.clear();
    ASSERT_TRUE(m_framework->PushButtonEvent(0, SDL_CONTROLLER_BUTTON_START, true));
    Frame();
    ASSERT_EQ(1u, m_recorder.m_presses.size());
    EXPECT_EQ(kGamepadPause, m_recorder.m_presses[0].m_key);
    ASSERT_TRUE(m_framework->PushButtonEvent(0, SDL_CONTROLLER_BUTTON_START, false));
    Frame();
    // The release went through a frame of its own and added no second pause press.
    EXPECT_EQ(1u, m_recorder.m_presses.size());
}

} // namespace
