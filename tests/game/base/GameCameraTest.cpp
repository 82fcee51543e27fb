/*
 * Checks the game camera and the conversions between world, screen and UI positions. A camera
 * takes its view rectangle from the screen settings, eases its zoom in Update, and builds its
 * matrices in SetupCameraGame, which the position conversions then use. CalcBounds derives the
 * visible world rectangle from the eye and the zoom, and the margin, world edge and spawn edge
 * tests build on it. Shake and nudge are tested as separate objects without a camera. The screen
 * size is shared static state, so the fixture sets it before each test and puts it back
 * afterwards.
 */
#include "game/base/GameCamera.h"
#include "game/base/GameCoordinates.h"
#include "game/base/GameScreen.h"

#include "core/math/Random.h"
#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"
#include "renderer/MatrixManager.h"
#include "support/RecordingDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
namespace GameCameraTestLocal
{
class GameCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        MatrixManager::Init();
        // A 4:3 screen with display size 0 gives a view 640 high and 853.33 wide, the figures the
        // bounds tests below rely on.
        GameScreen::SetSize(1024.0f, 768.0f);
        GameScreen::SetDeviceDisplaySize(0);
    }
    void TearDown() override
    {
        // The matrices are initialised again so that a view set up by one test is not still
        // current in the next.
        MatrixManager::Init();
        GamePropertyManager::Destroy();
        GameScreen::SetSize(1280.0f, 720.0f);
        GameScreen::SetDeviceDisplaySize(0);
    }
};

TEST_F(GameCameraTest, GameViewIsSevenHundredTwentyHighOnlyOnLargeDisplays)
{
    struct Case
    {
        float m_width;
        float m_height;
        int m_displaySize;
        float m_viewWidth;
        float m_viewHeight;
    };
    Case const cases[] = {
        {2048.0f, 1536.0f, 4, 960.0f, 720.0f},
        {2048.0f, 1536.0f, 2, 640.0f * 4.0f / 3.0f, 640.0f},
        {1280.0f, 720.0f, 0, 640.0f * 16.0f / 9.0f, 640.0f},
    };
    for (Case const& entry : cases)
    {
        GameScreen::SetSize(entry.m_width, entry.m_height);
        GameScreen::SetDeviceDisplaySize(entry.m_displaySize);
        GameCamera camera("Camera");
        EXPECT_FLOAT_EQ(entry.m_viewWidth, camera.GetOrthoRect().Width()) << entry.m_displaySize;
        EXPECT_FLOAT_EQ(entry.m_viewHeight, camera.GetOrthoRect().Height()) << entry.m_displaySize;
        // A new screen size takes a new rectangle and keeps the zoom.
        camera.SetViewScale(2.0f);
        // A square screen makes the expected width equal to the view height. The zoom of 2 set
        // just before must neither enter the rectangle nor be reset by the change.
        GameScreen::SetSize(entry.m_height, entry.m_height);
        camera.ChangeResolution();
        EXPECT_FLOAT_EQ(entry.m_viewHeight, camera.GetOrthoRect().Width());
        EXPECT_FLOAT_EQ(2.0f, camera.GetViewScale());
    }
}

TEST_F(GameCameraTest, ZoomEasesTowardsTheTargetAtTheRateAndNeverPassesIt)
{
    struct Case
    {
        float m_rate;
        float m_target;
        std::vector<float> m_scales;
    };
    // Each update covers the rate's share of the remaining distance. With rate 0.3 from 1 to 2: 1
    // + 0.3 * 1 = 1.3, then 1.3 + 0.3 * 0.7 = 1.51, then 1.51 + 0.3 * 0.49 = 1.657. The last row
    // runs downwards: 1 - 0.3 * 0.5 = 0.85.
    Case const cases[] = {
        {0.3f, 2.0f, {1.3f, 1.51f, 1.657f, 1.7599f}},
        {0.02f, 2.0f, {1.02f, 1.0396f, 1.058808f}},
        {0.3f, 0.5f, {0.85f, 0.745f, 0.6715f}},
    };
    for (Case const& entry : cases)
    {
        GameCamera camera("Camera");
        camera.SetZoomRate(entry.m_rate);
        camera.SetTargetZoom(entry.m_target);
        for (float expected : entry.m_scales)
        {
            camera.Update(1.0f / 60.0f);
            EXPECT_NEAR(expected, camera.GetViewScale(), 1e-5f) << entry.m_rate;
        }
        // The many steps carry even the slow rate of 0.02 to its target. The comparison depends on
        // the direction: zooming in must not rise above the target, zooming out must not fall
        // below it.
        for (int step = 0; step < 2000; ++step)
        {
            camera.Update(1.0f / 60.0f);
            float const scale = camera.GetViewScale();
            EXPECT_TRUE(entry.m_target >= 1.0f ? scale <= entry.m_target : scale >= entry.m_target) << scale;
        }
        EXPECT_NEAR(entry.m_target, camera.GetViewScale(), 1e-4f);
    }
}

TEST_F(GameCameraTest, PropertiesKeepFileValuesAndTakeTheCodeDefaults)
{
    _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("root");
    _GamePropertyPtr<GamePropertyContainer> stored = root->AddContainer("CameraMenu");
    GamePropertyBaseType<float>* zoom = nullptr;
    // The null pointer is filled with the property made in the container, so the test can later
    // see what the camera did to that same property.
    GamePropertyContainer::MakeOrUpdateProperty<float>(stored.Get(), zoom, "DefaultZoom", 3.0f);
    GamePropertyBaseType<bool>* fly = nullptr;
    GamePropertyContainer::MakeOrUpdateProperty<bool>(stored.Get(), fly, "DebugFly", true);
    {
        GameCamera camera("CameraMenu", root.Get());
        EXPECT_FLOAT_EQ(3.0f, camera.m_defaultZoom);
        EXPECT_FLOAT_EQ(3.0f, camera.GetViewScale());
        EXPECT_FLOAT_EQ(3.0f, camera.GetTargetZoom());
        // The camera adopts the stored 3 as its value and writes its own 1 as the default, so the
        // two differ on one property.
        EXPECT_FLOAT_EQ(1.0f, zoom->m_defaultValue);
        // The exception to keeping file values: DebugFly was stored as true, yet the camera starts
        // with it off.
        EXPECT_FALSE(camera.m_debugFly);
        EXPECT_FLOAT_EQ(22.5f, camera.m_fovy);
        // Editing a property changes the camera.
        camera.GetProperties()->GetChild("FOVY")->SetValueFromString("30");
        EXPECT_FLOAT_EQ(30.0f, camera.m_fovy);
    }
    // The camera is gone; a later edit must not reach it.
    GameProperty* fovy = stored->GetChild("FOVY").Get();
    // The root still holds the container, so the property outlives the camera that linked to it.
    // The check has to stop the test, because the next line uses the pointer.
    ASSERT_NE(nullptr, fovy);
    fovy->SetValueFromString("40");
}

TEST_F(GameCameraTest, BoundsFollowTheEyeAndTheMarginScalesThemAboutTheirCentre)
{
    GameCamera camera("Camera");
    camera.SetPosition(_Vector3<float>(10.0f, 20.0f, 50.0f));
    camera.SetViewScale(2.0f);
    camera.CalcBounds();
    // The view width is halved once to get from the centre to an edge and once more for the zoom
    // of 2, giving 213.33. The height works the same way: 640 / 4 = 160.
    float const halfWidth = 640.0f * 4.0f / 3.0f / 4.0f;
    EXPECT_FLOAT_EQ(10.0f - halfWidth, camera.GetBounds().m_minX);
    EXPECT_FLOAT_EQ(20.0f + 160.0f, camera.GetBounds().m_maxY);
    struct Case
    {
        _Vector2<float> m_point;
        float m_margin;
        bool m_inside;
    };
    // The view is centred on y = 20 and reaches 160 up, so its edge is at 180. A margin of 2 moves
    // the edge to 20 + 320 = 340 and one of 0.5 to 20 + 80 = 100, where a point exactly on the
    // edge still counts as inside. A margin of 0 behaves like 1 and does not shrink the view to a
    // point.
    Case const cases[] = {
        {{10.0f, 20.0f}, 0.0f, true},
        {{10.0f, 179.0f}, 0.0f, true},
        {{10.0f, 179.0f}, 1.0f, true},
        {{10.0f, 181.0f}, 0.0f, false},
        {{10.0f, 181.0f}, 1.0f, false},
        {{10.0f, 181.0f}, 2.0f, true},
        {{10.0f, 339.0f}, 2.0f, true},
        {{10.0f, 341.0f}, 2.0f, false},
        {{10.0f, 100.0f}, 0.5f, true},
        {{10.0f, 101.0f}, 0.5f, false},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(entry.m_inside, camera.InBounds(entry.m_point, entry.m_margin))
            << entry.m_point.y << " margin " << entry.m_margin;
    }
}

TEST_F(GameCameraTest, ScreenAndWorldPositionsRoundTripThroughTheGameView)
{
    float const zooms[] = {1.0f, 0.5f, 2.5f};
    // The points lie on the ground, z = 0, because WorldPos3D returns a ground point. A height
    // could not be recovered from a screen position.
    _Vector3<float> const points[] = {{0.0f, 0.0f, 0.0f}, {3.0f, -2.0f, 0.0f}, {-100.0f, 250.0f, 0.0f}};
    for (float zoom : zooms)
    {
        GameCamera camera("Camera");
        camera.SetViewScale(zoom);
        // Set up after the zoom is chosen, so that the matrices used by both conversions contain
        // it.
        camera.SetupCameraGame();
        for (_Vector3<float> const& point : points)
        {
            _Vector2<float> const screen = camera.ScreenPos3D(point);
            _Vector3<float> const back = camera.WorldPos3D(screen);
            EXPECT_NEAR(point.x, back.x, 1e-2f) << zoom;
            EXPECT_NEAR(point.y, back.y, 1e-2f) << zoom;
            EXPECT_FLOAT_EQ(0.0f, back.z);
        }
        // The eye's ground point sits at the screen centre.
        _Vector2<float> const centre = camera.ScreenPos3D(_Vector3<float>(0.0f, 0.0f, 0.0f));
        EXPECT_NEAR(0.0f, centre.x, 1e-3f);
        EXPECT_NEAR(0.0f, centre.y, 1e-3f);
    }
}

TEST_F(GameCameraTest, TheGameViewMovesByWholePixelsAndNothingShiftsByHalfAPixelOrMore)
{
    // The eye as the fight sets it: a ground point looked down on, the world's diagonal up.
    _Vector3<float> const eyes[] = {{0.0f, 0.0f, 0.0f}, {0.3f, 0.7f, 0.0f}, {123.456f, -78.9f, 0.0f}, {1000.37f, 2000.11f, 0.0f}};
    float const zooms[] = {1.0f, 1.37f, 0.6f};
    _Vector3<float> const point(17.25f, -3.5f, 0.0f);
    // Looks straight down from 10 above the target. The up vector has to lie in the ground plane,
    // since one along z would be parallel to the line of sight. The setup comes last because it
    // builds the matrices from the values before it.
    auto aim = [](GameCamera& camera, float zoom, _Vector3<float> const& eye) {
        camera.SetViewScale(zoom);
        camera.SetTarget(eye);
        camera.SetPosition(eye + _Vector3<float>(0.0f, 0.0f, 10.0f));
        camera.SetUp(_Vector3<float>(1.0f, 1.0f, 0.0f));
        camera.SetupCameraGame();
    };
    for (float zoom : zooms)
    {
        for (_Vector3<float> const& eye : eyes)
        {
            std::vector<std::string> calls;
            // Without pixels to snap to the view stays where the eye puts it: where a point would
            // be drawn, in pixels of the 1024 x 768 screen.
            GameCamera loose("Loose");
            _Vector2<float> loosePixel;
            _Vector2<float> looseOrigin;
            {
                // This display lives just for the block, so it is gone before the one with a real
                // window size is created. The loose positions are copied out first as the
                // reference for the snapped view.
                VantleTestSupport::RecordingDisplay noPixels(calls);
                noPixels.SetWindowSize(0, 0, 0, 0);
                aim(loose, zoom, eye);
                loosePixel = loose.ScreenPos3D(point);
                looseOrigin = loose.ScreenPos3D(_Vector3<float>(0.0f, 0.0f, 0.0f));
            }
            VantleTestSupport::RecordingDisplay display(calls);
            display.SetWindowSize(0, 768, 0, 1024);
            GameCamera camera("Camera");
            aim(camera, zoom, eye);
            // Vectors are rows here, so view comes before projection and the translation sits in
            // elements 12 and 13. Those are the clip position of the world's origin, and
            // multiplying by half the screen, 512 and 384, turns them into pixels from the centre.
            _Matrix44<float> const toClip = *camera.GetViewMatrix() * *camera.GetProjectionMatrix();
            // The world's origin on a whole pixel.
            float const originX = toClip.m[12] * 512.0f;
            float const originY = toClip.m[13] * 384.0f;
            EXPECT_NEAR(originX, std::round(originX), 0.01f) << zoom << " " << eye.x;
            EXPECT_NEAR(originY, std::round(originY), 0.01f) << zoom << " " << eye.x;
            // The shaders are fed the snapped view.
            _Matrix44<float> const fed = MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_VIEW);
            // Compared byte by byte, not within a tolerance: the matrix on the stack must be the
            // snapped one itself, and an unsnapped view would differ by a fraction of a pixel.
            EXPECT_EQ(0, std::memcmp(fed.m, camera.GetViewMatrix()->m, sizeof(fed.m))) << zoom << " " << eye.x;
            // A point moves by half a pixel at most, and the whole view alike.
            _Vector2<float> const pixel = camera.ScreenPos3D(point);
            // Rounding to the nearest pixel moves a position by at most 0.5; the small extra
            // allows for float error.
            EXPECT_LE(std::fabs(pixel.x - loosePixel.x), 0.5f + 1e-3f) << zoom << " " << eye.x;
            EXPECT_LE(std::fabs(pixel.y - loosePixel.y), 0.5f + 1e-3f) << zoom << " " << eye.x;
            _Vector2<float> const origin = camera.ScreenPos3D(_Vector3<float>(0.0f, 0.0f, 0.0f));
            // The test point and the world's origin must shift by the same amount, which shows
            // that snapping translates the picture and does not stretch or turn it.
            EXPECT_NEAR(pixel.x - loosePixel.x, origin.x - looseOrigin.x, 1e-2f) << zoom << " " << eye.x;
            EXPECT_NEAR(pixel.y - loosePixel.y, origin.y - looseOrigin.y, 1e-2f) << zoom << " " << eye.x;
        }
    }
}

TEST_F(GameCameraTest, UIAndWorldRoundTripThroughTheCoordinateConversions)
{
    _Vector2<float> const screenSize(1024.0f, 768.0f);
    _Vector2<float> const workspace(1024.0f, 768.0f);
    GameCamera camera("Camera");
    camera.SetupCameraGame();
    _Vector3<float> const uiPoints[] = {{512.0f, 384.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {900.0f, 100.0f, 0.0f}};
    for (_Vector3<float> const& ui : uiPoints)
    {
        _Vector3<float> const world = GameCoordinates::UIToWorld(camera, ui, screenSize, workspace);
        _Vector3<float> const back = GameCoordinates::WorldToUI(camera, world, screenSize, workspace);
        EXPECT_NEAR(ui.x, back.x, 1e-2f);
        EXPECT_NEAR(ui.y, back.y, 1e-2f);
        // The absolute form is given the screen size where the other takes a workspace. Both are
        // 1024 x 768 here, so the two routes must reach the same world point.
        _Vector3<float> const absoluteWorld = GameCoordinates::UIAbsoluteToWorld(camera, ui, screenSize, screenSize);
        EXPECT_NEAR(world.x, absoluteWorld.x, 1e-3f);
        EXPECT_NEAR(world.y, absoluteWorld.y, 1e-3f);
    }
}

// Runs without the fixture because these functions receive the sizes as arguments and need no
// camera or manager.
TEST(GameCoordinatesTest, ScreenAndUIPointsConvertBothWays)
{
    struct Case
    {
        _Vector2<float> m_screen;
        _Vector2<float> m_screenSize;
        _Vector2<float> m_workspace;
        _Vector3<float> m_ui;
    };
    // Screen positions start at the centre with y up, UI positions at the top left with y down. In
    // the last row x = (256 / 1024 + 0.5) * 640 = 480 and y = 0.5 * 480 = 240.
    Case const cases[] = {
        {{0.0f, 0.0f}, {1024.0f, 768.0f}, {1024.0f, 768.0f}, {512.0f, 384.0f, 0.0f}},
        {{512.0f, 384.0f}, {1024.0f, 768.0f}, {1024.0f, 768.0f}, {1024.0f, 0.0f, 0.0f}},
        {{-512.0f, -384.0f}, {1024.0f, 768.0f}, {2048.0f, 1536.0f}, {0.0f, 1536.0f, 0.0f}},
        {{256.0f, 0.0f}, {1024.0f, 768.0f}, {640.0f, 480.0f}, {480.0f, 240.0f, 0.0f}},
    };
    for (Case const& entry : cases)
    {
        _Vector3<float> const ui = GameCoordinates::ScreenToUI(entry.m_screen, entry.m_screenSize, entry.m_workspace);
        EXPECT_FLOAT_EQ(entry.m_ui.x, ui.x);
        EXPECT_FLOAT_EQ(entry.m_ui.y, ui.y);
        EXPECT_FLOAT_EQ(0.0f, ui.z);
        _Vector2<float> const back = GameCoordinates::UIToScreen(ui, entry.m_screenSize, entry.m_workspace);
        EXPECT_FLOAT_EQ(entry.m_screen.x, back.x);
        EXPECT_FLOAT_EQ(entry.m_screen.y, back.y);
        _Vector3<float> const absolute = GameCoordinates::ScreenToUIAbsolute(entry.m_screen, entry.m_screenSize);
        _Vector2<float> const fromAbsolute =
            GameCoordinates::UIAbsoluteToScreen(absolute, entry.m_screenSize, entry.m_screenSize);
        EXPECT_FLOAT_EQ(entry.m_screen.x, fromAbsolute.x);
        EXPECT_FLOAT_EQ(entry.m_screen.y, fromAbsolute.y);
    }
    _Vector3<float> const centre = GameCoordinates::ScreenToUIAbsolute({0.0f, 0.0f}, {800.0f, 600.0f});
    EXPECT_FLOAT_EQ(400.0f, centre.x);
    EXPECT_FLOAT_EQ(300.0f, centre.y);
    // A fractional workspace is cut to whole units one way only.
    _Vector3<float> const cut = GameCoordinates::ScreenToUI({512.0f, 0.0f}, {1024.0f, 768.0f}, {1023.7f, 768.0f});
    EXPECT_FLOAT_EQ(1023.0f, cut.x);
    _Vector2<float> const uncut = GameCoordinates::UIToScreen({1023.7f, 384.0f, 0.0f}, {1024.0f, 768.0f}, {1023.7f, 768.0f});
    EXPECT_FLOAT_EQ(512.0f, uncut.x);
    // No workspace: no division by zero.
    _Vector2<float> const empty = GameCoordinates::UIToScreen({10.0f, 10.0f, 0.0f}, {1024.0f, 768.0f}, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(-512.0f, empty.x);
}

TEST_F(GameCameraTest, FadingShakeIsLargestAtTheStartAndGoneAtTheEnd)
{
    // A fixed seed makes the random offsets, and so the totals compared below, the same on each
    // run.
    Math::g_random = Math::Random(7u);
    GameCamera::CameraShakeInfo shake;
    shake.Start(GameCamera::CameraShakeInfo::MODE_FADING, 20.0f, 50.0f, 1.0f);
    // A shorter shake does not replace it.
    shake.Start(GameCamera::CameraShakeInfo::MODE_CONSTANT, 100.0f, 5.0f, 0.5f);
    EXPECT_EQ(GameCamera::CameraShakeInfo::MODE_FADING, shake.m_mode);
    float earlyTotal = 0.0f;
    float lateTotal = 0.0f;
    for (int step = 0; step < 100; ++step)
    {
        shake.Update(0.01f);
        // Each step's offset stays within the faded amplitude of its time.
        float const bound = 20.0f * (std::cos(3.14159265f * shake.m_elapsed) + 1.0f) * 0.5f + 1e-3f;
        EXPECT_LE(std::fabs(shake.m_targetOffset.x), bound + 2.0f) << step;
        EXPECT_EQ(0.0f, shake.m_targetOffset.z);
        float const size = std::fabs(shake.m_targetOffset.x) + std::fabs(shake.m_targetOffset.y);
        if (step < 30)
        {
            earlyTotal += size;
        }
        else if (step >= 70)
        {
            lateTotal += size;
        }
    }
    // The envelope averages about 18.6 over the first 30 steps and about 1.4 over the last 30, so
    // a factor of 4 leaves ample room for the randomness.
    EXPECT_GT(earlyTotal, 4.0f * lateTotal);
    // A hundred additions of 0.01 can end just short of 1 in float arithmetic. The extra steps
    // carry the shake past its end, where it resets its duration and offset.
    shake.Update(0.01f);
    shake.Update(0.01f);
    EXPECT_EQ(0.0f, shake.m_duration);
    EXPECT_EQ(0.0f, shake.m_currentOffset.x);
    EXPECT_EQ(0.0f, shake.m_currentOffset.y);
}

TEST_F(GameCameraTest, NudgeSwingsAndFadesOut)
{
    GameCamera::CameraNudgeInfo nudge;
    nudge.Start(_Vector3<float>(2.0f, 0.0f, 0.0f), 1.0f, 10.0f, 2.0f);
    struct Case
    {
        float m_elapsed;
        float m_x;
    };
    // The offset is 10 * (1 - t) * sin(4 * pi * t): two swings in one second, fading linearly. At
    // 0.125 that is 10 * 0.875 = 8.75 and at 0.375 it is -10 * 0.625 = -6.25. The direction has
    // length 2, yet the peak is not doubled, so it is normalised. After the end the offset stays
    // 0.
    Case const cases[] = {{0.0f, 0.0f}, {0.125f, 8.75f}, {0.25f, 0.0f}, {0.375f, -6.25f}, {1.0f, 0.0f}, {2.0f, 0.0f}};
    for (Case const& entry : cases)
    {
        nudge.m_elapsed = entry.m_elapsed;
        EXPECT_NEAR(entry.m_x, nudge.GetNudgeOffset().x, 1e-4f) << entry.m_elapsed;
    }
}

TEST_F(GameCameraTest, ReignInPullsAViewPastTheWorldEdgeBack)
{
    GameCamera camera("Camera");
    camera.SetWorldBounds(GameCameraBounds{-100.0f, -100.0f, 1000.0f, 1000.0f});
    camera.SetPosition(_Vector3<float>(-200.0f, 500.0f, 50.0f));
    camera.CalcBounds();
    // Negative here: the view's left edge is at -200 - 426.67 = -626.67, so the overshoot is
    // -526.67. Pulling back by half moves the eye to 63.33. The y range of 180 to 820 fits the
    // world and must not move.
    float const overshoot = camera.GetBounds().m_minX - -100.0f;
    camera.ReignInToWorldBounds(0.5f);
    EXPECT_FLOAT_EQ(-200.0f - 0.5f * overshoot, camera.GetPosition().x);
    EXPECT_FLOAT_EQ(500.0f, camera.GetPosition().y);
    // The full pull must work from the view as moved by the first call. It covers the remaining
    // 263.33; reusing the old overshoot would carry the left edge past -100.
    camera.ReignInToWorldBounds(1.0f);
    camera.CalcBounds();
    EXPECT_NEAR(-100.0f, camera.GetBounds().m_minX, 1e-3f);
}

TEST_F(GameCameraTest, EdgePositionsLieJustOutsideTheViewOnTheFirstEdgeGiven)
{
    GameCamera camera("Camera");
    // An up vector along x leaves camera points unturned.
    camera.SetUp(_Vector3<float>(1.0f, 0.0f, 0.0f));
    camera.SetPosition(_Vector3<float>(0.0f, 0.0f, 50.0f));
    camera.CalcBounds();
    GameCameraBounds const bounds = camera.GetBounds();
    for (int draw = 0; draw < 20; ++draw)
    {
        _Vector2<float> const westOrEast =
            camera.RandomEdgePosition(GameCamera::EDGE_WEST | GameCamera::EDGE_EAST);
        // The view is centred on the origin, so multiplying an edge by 1.2 moves it outwards by a
        // fifth: -426.67 becomes -512. With two edges allowed, each draw must still land on the
        // west one.
        EXPECT_FLOAT_EQ(bounds.m_minX * 1.2f, westOrEast.x);
        EXPECT_LE(bounds.m_minY * 1.2f, westOrEast.y);
        EXPECT_GE(bounds.m_maxY * 1.2f, westOrEast.y);
        _Vector2<float> const south = camera.RandomEdgePosition(GameCamera::EDGE_SOUTH);
        EXPECT_FLOAT_EQ(bounds.m_maxY * 1.2f, south.y);
        _Vector2<float> const any = camera.RandomEdgePosition(GameCamera::EDGE_ALL);
        // Which edge is used is left open here, so the test asks just that the point is outside. A
        // margin of 1.1 stays below the 1.2 at which positions are placed, which keeps rounding
        // from deciding the result.
        EXPECT_FALSE(camera.InBounds(any, 1.1f));
    }
}
} // namespace GameCameraTestLocal
} // namespace
