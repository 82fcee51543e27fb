#include "RobotTestSupport.h"

#include "game/entities/EntityGameLinks.h"
#include "game/robot/DrawTrail.h"
#include "game/robot/ShieldDraw.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayGLTestSupport.h"
#include "renderer/MatrixManager.h"

#include <GLES2/gl2.h>

#include <cmath>

namespace
{
namespace ShieldDrawTestLocal
{
using namespace RobotTestSupport;

class ShieldDrawTest : public RobotFixture
{
protected:
    SegmentPowerupProperties::ShieldProps& Block() { return m_powerups->m_shieldPowerup; }
};

TEST_F(ShieldDrawTest, AFullCircleEndsOnItsFirstStepAndTheTextureRunsAlongIt)
{
    DrawTrail ring(36);
    ring.CreateArc(1.0f, 0.8f, 360.0f);
    ASSERT_TRUE(ring.HasArc());
    Vantle::VertBatchVertex const* v = ring.GetVertices();
    EXPECT_NEAR(v[0].x, v[70].x, 1e-3f);
    EXPECT_NEAR(v[0].y, v[70].y, 1e-3f);
    EXPECT_NEAR(v[1].x, v[71].x, 1e-3f);
    // Inner vertices lie on the inner radius with u 0, outer ones on the outer with u 1.
    EXPECT_NEAR(0.8f, std::hypot(v[10].x, v[10].y), 1e-3f);
    EXPECT_NEAR(1.0f, std::hypot(v[11].x, v[11].y), 1e-3f);
    EXPECT_EQ(0.0f, v[10].u);
    EXPECT_EQ(1.0f, v[11].u);
    EXPECT_FLOAT_EQ(5.0f / 35.0f, v[10].v);
    EXPECT_EQ(1.0f, v[71].v);
    // An arc is centred on angle 0: a 45-degree arc of 4 steps starts at -22.5 degrees (to the
    // precision of the angle tables).
    DrawTrail arc(4);
    arc.CreateArc(1.0f, 0.6f, 45.0f);
    EXPECT_NEAR(std::cos(-22.5f * 3.14159265f / 180.0f), arc.GetVertices()[1].x, 3e-3f);
    EXPECT_NEAR(-std::sin(22.5f * 3.14159265f / 180.0f), arc.GetVertices()[1].y, 3e-3f);
}

TEST_F(ShieldDrawTest, DegenerateMeshesMakeNoArc)
{
    for (unsigned int steps : {0u, 1u})
    {
        DrawTrail mesh(steps);
        mesh.CreateArc(1.0f, 0.8f, 360.0f);
        EXPECT_FALSE(mesh.HasArc()) << steps;
        // Drawing without a batch or an arc does nothing and touches no vertex.
        mesh.Draw();
        mesh.UpdateVertColours();
    }
}

TEST_F(ShieldDrawTest, AHitFlashFadesLinearlyOverItsLifeByElapsedTime)
{
    ShieldDraw ring(Block());
    ring.AddHit(WrappingElement<float, 360>(90.0f));
    EXPECT_EQ(50.0f, ring.GetHitArc(0).GetVertices()[0].a);
    EXPECT_EQ(90.0f, ring.GetHitArc(0).GetAngle().Get());
    float const dt = 1.0f / 60.0f;
    ring.Update(dt);
    EXPECT_EQ(std::trunc((0.3f - dt) / 0.3f * 255.0f), ring.GetHitArc(0).GetVertices()[0].a);
    ring.Update(0.1f);
    ring.Update(0.2f);
    EXPECT_LE(ring.GetHitLife(0), 0.0f);
}

TEST_F(ShieldDrawTest, AnEleventhHitRestartsTheOldestFlash)
{
    ShieldDraw ring(Block());
    for (int hit = 0; hit < ShieldDraw::kHitArcCount; ++hit)
    {
        ring.AddHit(WrappingElement<float, 360>(static_cast<float>(hit)));
    }
    ring.Update(0.1f);
    ring.AddHit(WrappingElement<float, 360>(200.0f));
    EXPECT_FLOAT_EQ(0.3f, ring.GetHitLife(0));
    EXPECT_EQ(200.0f, ring.GetHitArc(0).GetAngle().Get());
    EXPECT_NEAR(0.2f, ring.GetHitLife(1), 1e-5f);
}

TEST_F(ShieldDrawTest, TheRingPulsesOnceASecondAndGlowsWhenItsSizeChanges)
{
    ShieldDraw ring(Block());
    ring.SetRadius(100.0f);
    ring.SetRadius(100.0f);
    float lowest = 255.0f;
    float highest = 0.0f;
    for (int frame = 0; frame <= 60; ++frame)
    {
        m_world.m_gameTime = static_cast<float>(frame) / 60.0f;
        ring.Update(1.0f / 60.0f);
        float const alpha = ring.GetRing().GetVertices()[0].a;
        lowest = std::min(lowest, alpha);
        highest = std::max(highest, alpha);
    }
    EXPECT_EQ(89.0f, lowest);
    EXPECT_EQ(114.0f, highest);
    // A change of 10 units with a glow amount of 0.1 makes the ring opaque for that frame.
    ring.SetRadius(110.0f);
    ring.Update(1.0f / 60.0f);
    EXPECT_EQ(255.0f, ring.GetRing().GetVertices()[0].a);
    EXPECT_EQ(110.0f, ring.GetRing().m_scale);
}

/// The shield drawn on the headless GL context, read back pixel by pixel.
class ShieldPixelTest : public VantleRendererTest::BundleDisplayGLTest, public RobotEnvironment
{
protected:
    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        SizeDisplayToSurface();
        FeedIdentityMatrices();
        StartRobot();
        m_batch = std::make_unique<Vantle::VertBatch_GLES2>(64, 64, 4000, 1, 0);
        m_batch->SetNumLayers(DRAWLAYER_UI_POPUPS + 1);
        EntityGameLinks::SetVertBatch(m_batch.get());
    }

    void TearDown() override
    {
        if (m_manager != nullptr)
        {
            EntityGameLinks::SetVertBatch(nullptr);
            m_batch.reset();
            StopRobot();
            StopFeedingMatrices();
        }
        BundleDisplayGLTest::TearDown();
    }

    /// Clears to black, shows 640 x 480 world units around the origin and draws the effects.
    void Render()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        MatrixManager::SetupOrtho(kHalfHeight, -kHalfHeight, -kHalfWidth, kHalfWidth, -1.0f, 1.0f, nullptr);
        m_batch->GetLayer(DRAWLAYER_EFFECTS)->Draw(true);
    }

    int Brightness(_Vector2<float> const& world)
    {
        int const x = static_cast<int>((world.x + kHalfWidth) / (2.0f * kHalfWidth) * kSurfaceWidth);
        int const y = static_cast<int>((world.y + kHalfHeight) / (2.0f * kHalfHeight) * kSurfaceHeight);
        return GetContext().ReadPixel(x, y)[0];
    }

    static constexpr float kHalfWidth = 320.0f;
    static constexpr float kHalfHeight = 240.0f;
    std::unique_ptr<Vantle::VertBatch_GLES2> m_batch;
};

TEST_F(ShieldPixelTest, TheRingCoversItsBandAndAHitFlashLightsOnlyItsSide)
{
    if (IsSkipped())
    {
        return;
    }
    // Keys that name no texture: the meshes draw in their colour alone.
    ShieldDraw ring(m_powerups->m_shieldPowerup);
    ring.SetPos(_Vector2<float>());
    ring.SetRadius(100.0f);
    ring.SetRadius(100.0f);
    ring.AddHit(WrappingElement<float, 360>(90.0f));
    ring.Update(0.0f);
    ring.Draw();
    Render();
    // The ring's band runs from 80 to 100 units at 40 % brightness.
    EXPECT_NEAR(102, Brightness(_Vector2<float>(-90.0f, 0.0f)), 3);
    EXPECT_NEAR(102, Brightness(_Vector2<float>(0.0f, -90.0f)), 3);
    EXPECT_EQ(0, Brightness(_Vector2<float>(-120.0f, 0.0f)));
    EXPECT_EQ(0, Brightness(_Vector2<float>()));
    // The flash (from 60 units out) shows toward 90 degrees only.
    EXPECT_GT(Brightness(_Vector2<float>(0.0f, 70.0f)), 30);
    EXPECT_EQ(0, Brightness(_Vector2<float>(0.0f, -70.0f)));
    EXPECT_EQ(0, Brightness(_Vector2<float>(70.0f, 0.0f)));
}

TEST_F(ShieldPixelTest, DegenerateMeshesAndOtherStatesDrawNothing)
{
    if (IsSkipped())
    {
        return;
    }
    DrawTrail single(1);
    single.CreateArc(1.0f, 0.5f, 360.0f);
    single.m_scale = 100.0f;
    single.m_drawLayer = DRAWLAYER_EFFECTS;
    single.UpdateVertColours();
    single.Draw();
    DrawTrail flat(36);
    flat.CreateArc(1.0f, 0.5f, 360.0f);
    flat.m_scale = 0.0f;
    flat.m_drawLayer = DRAWLAYER_EFFECTS;
    flat.Draw();
    // Outside the game state "game" (the weapons screen) a shield is not drawn.
    m_world.m_gameState = GAME_STATE_WEAPONS;
    ShieldDraw ring(m_powerups->m_shieldPowerup);
    ring.SetRadius(100.0f);
    ring.Update(0.0f);
    ring.Draw();
    Render();
    for (float x : {-90.0f, -40.0f, 0.0f, 40.0f, 90.0f})
    {
        EXPECT_EQ(0, Brightness(_Vector2<float>(x, 0.0f))) << x;
    }
}
} // namespace ShieldDrawTestLocal
} // namespace
