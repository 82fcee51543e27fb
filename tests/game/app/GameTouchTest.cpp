#include "core/io/FileManager.h"
#include "game/app/Prototype.h"
#include "ui/input/InputManager.h"
#include "ui/input/TouchInputDevice.h"
#include "support/RecordingDisplay.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace GameTouchTestLocal
{
const float kWidth = 1280.0f;
const float kHeight = 720.0f;

/// Counts what the three touch listener lists hear.
struct TouchLog
{
    void Pressed(Touch*) { ++m_pressed; }
    void Released(Touch*) { ++m_released; }
    void Tapped(Touch*) { ++m_tapped; }
    int m_pressed = 0;
    int m_released = 0;
    int m_tapped = 0;
};

/// A game with its input started over the built bundle's mapping file, on a 1280 by 720 screen;
/// touches go in through the touch device as the shell delivers them.
class GameTouchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display.SetWindowSize(0, static_cast<int>(kHeight), 0, static_cast<int>(kWidth));
        m_game.CreateFileSystems(VANTLE_GAME_BUNDLE_DIR, (m_folder / "documents").c_str(),
                                 (m_folder / "caches").c_str());
        m_game.GameInit(0, nullptr);
        m_game.UpdateScreenRes();
        m_game.GetOnTouchPressed().Add(Game::TouchListeners::DelegateType(&m_log, &TouchLog::Pressed));
        m_game.GetOnTouchReleased().Add(Game::TouchListeners::DelegateType(&m_log, &TouchLog::Released));
        m_game.GetOnTouchTapped().Add(Game::TouchListeners::DelegateType(&m_log, &TouchLog::Tapped));
    }

    void TearDown() override
    {
        Vantle::InputManager::GetInstance()->Destroy();
        FileManager::GetInstance()->ClearSystems();
    }

    /// Puts the first finger down, or moves it, at pixels from the screen centre.
    static void Finger(bool down, float x, float y)
    {
        Vantle::TouchInputDevice::GetInstance()->TouchEventRecieved(1, down, 0.5f + x / kWidth, 0.5f - y / kHeight,
                                                                    1.0f);
    }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-game-touch"};
    std::vector<std::string> m_calls;
    VantleTestSupport::RecordingDisplay m_display{m_calls};
    Prototype m_game;
    TouchLog m_log;
};

TEST_F(GameTouchTest, TouchesStartUpAndUntouched)
{
    EXPECT_EQ(nullptr, m_game.GetTouch(0));
    EXPECT_EQ(nullptr, m_game.GetTouch(17));
    for (int number = 1; number <= Game::kTouchCount; ++number)
    {
        Touch const* touch = m_game.GetTouch(number);
        ASSERT_NE(nullptr, touch);
        EXPECT_EQ(number, touch->m_id);
        EXPECT_EQ(100.0f, touch->m_pressTime);
        EXPECT_EQ(100.0f, touch->m_lastHoldTime);
        EXPECT_EQ(-1.0f, touch->m_dragTime);
        EXPECT_FALSE(m_game.IsTouchDown(number));
    }
    EXPECT_EQ(nullptr, m_game.GetDownTouch());
}

struct TapCase
{
    const char* m_name;
    /// How far the finger moves right between press and release, in pixels.
    float m_moved;
    float m_frameTime;
    /// Frames the finger stays down between the frame of the press and the frame of the lift.
    int m_heldFrames;
    bool m_taps;
};

const TapCase kTapCases[] = {
    // Lifted 0.1 s after the press.
    {"FivePixelsQuicklyTaps", 5.0f, 0.05f, 1, true},
    {"SixPixelsDoesNotTap", 6.0f, 0.05f, 1, false},
    // Lifted 0.15 s after the press.
    {"FivePixelsWithinFifteenHundredthsTaps", 5.0f, 0.05f, 2, true},
    {"SixPixelsWithinFifteenHundredthsDoesNotTap", 6.0f, 0.05f, 2, false},
    // Either side of the tap radius, 30 squared pixels.
    {"JustInsideTheRadiusTaps", 5.4f, 0.05f, 1, true},
    {"JustOutsideTheRadiusDoesNotTap", 5.5f, 0.05f, 1, false},
    {"StillFingerTaps", 0.0f, 1.0f / 60.0f, 0, true},
    // Lifted 0.2 s after the press.
    {"HeldTwoTenthsDoesNotTap", 0.0f, 0.05f, 3, false},
};

class GameTapTest : public GameTouchTest, public ::testing::WithParamInterface<TapCase>
{
};

TEST_P(GameTapTest, ReleaseTapsOnlyWhenShortAndStill)
{
    TapCase const& tap = GetParam();
    Finger(true, 100.0f, -50.0f);
    m_game.UpdateInput(tap.m_frameTime);
    // The touch device hands new touches the slots in turn, so the finger's slot is found.
    Touch const* touch = m_game.GetDownTouch();
    ASSERT_NE(nullptr, touch);
    EXPECT_EQ(Touch::STATE_PRESSED, touch->m_state);
    EXPECT_EQ(1, m_log.m_pressed);
    EXPECT_NEAR(100.0f, touch->m_startPos.x, 0.001f);
    EXPECT_NEAR(-50.0f, touch->m_startPos.y, 0.001f);
    EXPECT_TRUE(m_game.IsTouchDown(touch->m_id));

    Finger(true, 100.0f + tap.m_moved, -50.0f);
    for (int frame = 0; frame < tap.m_heldFrames; ++frame)
    {
        m_game.UpdateInput(tap.m_frameTime);
        EXPECT_EQ(Touch::STATE_HELD, touch->m_state);
    }
    Finger(false, 100.0f + tap.m_moved, -50.0f);
    m_game.UpdateInput(tap.m_frameTime);
    EXPECT_EQ(Touch::STATE_RELEASED, touch->m_state);
    EXPECT_FALSE(m_game.IsTouchDown(touch->m_id));
    EXPECT_EQ(1, m_log.m_released);
    EXPECT_EQ(tap.m_taps ? 1 : 0, m_log.m_tapped);

    m_game.UpdateInput(tap.m_frameTime);
    EXPECT_EQ(Touch::STATE_UP, touch->m_state);
    EXPECT_EQ(-1.0f, touch->m_pressTime);
    EXPECT_EQ(-1.0f, touch->m_dragTime);
    EXPECT_EQ(1, m_log.m_released);
}

INSTANTIATE_TEST_SUITE_P(Touch, GameTapTest, ::testing::ValuesIn(kTapCases),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.m_name); });

TEST_F(GameTouchTest, DragTimeStartsOnceTheFingerLeavesTheTapRadius)
{
    Finger(true, 0.0f, 0.0f);
    m_game.UpdateInput(0.05f);
    Touch const* touch = m_game.GetDownTouch();
    ASSERT_NE(nullptr, touch);
    Finger(true, 0.0f, 5.0f);
    m_game.UpdateInput(0.05f);
    EXPECT_EQ(-1.0f, touch->m_dragTime);
    Finger(true, 0.0f, 6.0f);
    m_game.UpdateInput(0.05f);
    EXPECT_EQ(0.0f, touch->m_dragTime);
    m_game.UpdateInput(0.05f);
    EXPECT_FLOAT_EQ(0.05f, touch->m_dragTime);
    EXPECT_FLOAT_EQ(0.15f, touch->m_pressTime);
}
} // namespace GameTouchTestLocal
} // namespace
