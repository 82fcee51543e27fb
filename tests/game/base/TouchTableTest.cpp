// The game's touches as the states and the play session read them: a finger placed on the play
// camera's ground, and numbers outside the table that read as a finger never put down.
#include "game/base/TouchTable.h"

#include "game/base/GameCamera.h"
#include "game/base/GameScreen.h"

#include <gtest/gtest.h>

namespace
{

class TouchTableTest : public ::testing::Test
{
protected:
    void SetUp() override { GameScreen::SetSize(1280.0f, 720.0f); }

    TouchTable m_touches;
};

TEST_F(TouchTableTest, AFingerIsPlacedWhereTheWorldCameraSeesItOnTheGround)
{
    GameCamera camera("Camera");
    camera.SetViewScale(2.0f);
    camera.SetupCameraGame();
    _Vector3<float> const ground(-100.0f, 250.0f, 0.0f);
    Touch& finger = *m_touches.Get(3);
    finger.m_state = Touch::STATE_HELD;
    finger.m_previousPos = camera.ScreenPos3D(_Vector3<float>(0.0f, 0.0f, 0.0f));
    finger.m_currentPos = camera.ScreenPos3D(ground);

    m_touches.SetWorldCamera(&camera);
    _Vector2<float> const placed = m_touches.GetWorldPos(3);
    EXPECT_NEAR(ground.x, placed.x, 1e-2f);
    EXPECT_NEAR(ground.y, placed.y, 1e-2f);
    EXPECT_EQ(finger.m_currentPos - finger.m_previousPos, m_touches.GetMovement(3));
    EXPECT_EQ(Touch::STATE_HELD, m_touches.GetState(3));

    // Once the camera is gone, the finger's own position stands for the world's.
    m_touches.SetWorldCamera(nullptr);
    EXPECT_EQ(finger.m_currentPos, m_touches.GetWorldPos(3));
}

TEST_F(TouchTableTest, ANumberOutsideTheTableReadsAsAFingerNeverPutDown)
{
    for (Touch& touch : m_touches)
    {
        touch.m_state = Touch::STATE_PRESSED;
        touch.m_currentPos = _Vector2<float>(10.0f, 20.0f);
    }
    int marker = 0;
    for (int number : {0, -1, TouchTable::kTouchCount + 1})
    {
        SCOPED_TRACE(number);
        m_touches.SetHeldObject(number, &marker);
        EXPECT_EQ(nullptr, m_touches.Get(number));
        EXPECT_EQ(Touch::STATE_UP, m_touches.GetState(number));
        EXPECT_EQ(_Vector2<float>(), m_touches.GetWorldPos(number));
        EXPECT_EQ(_Vector2<float>(), m_touches.GetMovement(number));
        EXPECT_EQ(nullptr, m_touches.GetHeldObject(number));
    }
    // The neighbours of the edge numbers are untouched by the writes beside them.
    EXPECT_EQ(nullptr, m_touches.GetHeldObject(1));
    EXPECT_EQ(nullptr, m_touches.GetHeldObject(TouchTable::kTouchCount));
    EXPECT_EQ(TouchTable::kTouchCount, m_touches.Get(TouchTable::kTouchCount)->m_id);
}

} // namespace
