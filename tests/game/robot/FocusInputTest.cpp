#include "RobotTestSupport.h"

#include "game/robot/FocusInput.h"

namespace
{
namespace FocusInputTestLocal
{
using namespace RobotTestSupport;

/// Records what the input posts for its reticle, and stands where the last picture put it.
class RecordingReticle
{
public:
    void Take(FocusInput& input)
    {
        for (FocusReticleStep const& step : input.TakeReticleSteps())
        {
            // Like the HUD's reticle, it follows only a held point.
            if (step.m_pressed)
            {
                m_point = step.m_point;
            }
            m_state = step.m_state;
            m_pressed = step.m_pressed;
            m_newPress = step.m_newPress;
            ++m_updates;
        }
        input.SetReticlePoint(m_point);
    }

    _Vector2<float> m_point;
    FocusFireState m_state = FOCUSFIRESTATE_IDLE;
    bool m_pressed = false;
    bool m_newPress = false;
    int m_updates = 0;
};

class FocusInputTest : public RobotFixture
{
protected:
    void SetUp() override
    {
        RobotFixture::SetUp();
        m_input.SetFocusFunction(FocusInput::FOCUSFUNCTION_FIRE);
        m_input.SetReticleShown(true);
    }

    void Press(_Vector2<float> const& point)
    {
        m_input.SetPressed(point);
        m_reticle.Take(m_input);
    }

    void Update(float dt)
    {
        m_input.Update(dt);
        m_reticle.Take(m_input);
    }

    /// Frames of dt with the finger down for `seconds`; the time at which firing began, or -1.
    float HoldUntilFiring(float seconds, float dt)
    {
        int const frames = static_cast<int>(seconds / dt + 0.5f);
        for (int frame = 1; frame <= frames; ++frame)
        {
            Press(_Vector2<float>(10.0f, 20.0f));
            Update(dt);
            if (m_input.GetState() == FOCUSFIRESTATE_FIRING)
            {
                return static_cast<float>(frame) * dt;
            }
        }
        return -1.0f;
    }

    FocusInput m_input;
    RecordingReticle m_reticle;
};

TEST_F(FocusInputTest, TheFunctionChoosesTheTiming)
{
    EXPECT_EQ(1.0f, m_input.GetChargeTimeTotal());
    EXPECT_EQ(3.0f, m_input.GetFireTimeTotal());
    EXPECT_EQ(3.0f, m_input.GetCooldownTimeTotal());
    m_powerups->m_focusMove.m_focusChargeTime = 0.5f;
    m_input.SetFocusFunction(FocusInput::FOCUSFUNCTION_MOVE);
    EXPECT_EQ(0.5f, m_input.GetChargeTimeTotal());
    m_input.SetFocusFunction(FocusInput::FOCUSFUNCTION_NONE);
    EXPECT_EQ(0.0f, m_input.GetFireTimeTotal());
}

TEST_F(FocusInputTest, ACommandFiresAfterAFullChargeAtAnyFrameRate)
{
    // Frame times that add up exactly, near 60 and 30 frames per second.
    for (float dt : {1.0f / 64.0f, 1.0f / 32.0f})
    {
        m_input = FocusInput();
        m_input.SetFocusFunction(FocusInput::FOCUSFUNCTION_FIRE);
        m_input.SetReticleShown(true);
        float const fired = HoldUntilFiring(2.0f, dt);
        // The idle-to-charging frame does not count: firing comes one second after it.
        EXPECT_FLOAT_EQ(1.0f + dt, fired) << dt;
    }
}

TEST_F(FocusInputTest, ReleasingDuringTheChargeLosesIt)
{
    EXPECT_LT(HoldUntilFiring(0.9f, 1.0f / 60.0f), 0.0f);
    EXPECT_EQ(FOCUSFIRESTATE_CHARGING, m_input.GetState());
    m_input.Update(1.0f / 60.0f);
    EXPECT_EQ(FOCUSFIRESTATE_IDLE, m_input.GetState());
    float fraction = 0.0f;
    EXPECT_FALSE(m_input.IsCharging(fraction));
}

TEST_F(FocusInputTest, FiringRunsItsTimeAfterTheFingerLeavesAndTheReticleKeepsThePoint)
{
    ASSERT_GT(HoldUntilFiring(2.0f, 1.0f / 60.0f), 0.0f);
    int const updates = m_reticle.m_updates;
    // The reticle has drifted with the camera since the press: the command aims where it stands.
    m_reticle.m_point = _Vector2<float>(12.0f, 20.0f);
    Update(1.0f);
    EXPECT_EQ(FOCUSFIRESTATE_FIRING, m_input.GetState());
    EXPECT_EQ(updates + 1, m_reticle.m_updates);
    EXPECT_FALSE(m_reticle.m_pressed);
    _Vector2<float> point;
    float fraction = 0.0f;
    EXPECT_TRUE(m_input.IsFocusFiring(point, fraction));
    EXPECT_EQ(12.0f, point.x);
    EXPECT_NEAR(1.0f / 3.0f, fraction, 1e-5f);
    Update(2.0f);
    EXPECT_EQ(FOCUSFIRESTATE_COOLDOWN, m_input.GetState());
    // The cooldown runs out without a press; a new charge needs a new press.
    Update(3.0f);
    EXPECT_EQ(FOCUSFIRESTATE_IDLE, m_input.GetState());
}

TEST_F(FocusInputTest, WithNoFunctionEveryTimeIsZeroAndNothingFires)
{
    m_input.SetFocusFunction(FocusInput::FOCUSFUNCTION_NONE);
    FocusFireState const expected[] = {FOCUSFIRESTATE_CHARGING, FOCUSFIRESTATE_FIRING, FOCUSFIRESTATE_COOLDOWN,
                                       FOCUSFIRESTATE_IDLE};
    for (FocusFireState state : expected)
    {
        m_input.SetPressed(_Vector2<float>());
        m_input.Update(1.0f / 60.0f);
        EXPECT_EQ(state, m_input.GetState());
        _Vector2<float> point(5.0f, 5.0f);
        float fraction = -1.0f;
        EXPECT_FALSE(m_input.IsFocusFiring(point, fraction));
        EXPECT_EQ(-1.0f, fraction);
    }
}

TEST_F(FocusInputTest, SkippingAStateEndsItAtTheNextUpdate)
{
    ASSERT_GT(HoldUntilFiring(2.0f, 1.0f / 60.0f), 0.0f);
    m_input.SkipCurrentState();
    m_input.Update(0.0f);
    EXPECT_EQ(FOCUSFIRESTATE_COOLDOWN, m_input.GetState());
    m_input.SkipCurrentState();
    m_input.Update(0.0f);
    EXPECT_EQ(FOCUSFIRESTATE_IDLE, m_input.GetState());
    m_input.SkipCurrentState();
    EXPECT_EQ(0.0f, m_input.GetStateTime());
}
} // namespace FocusInputTestLocal
} // namespace
