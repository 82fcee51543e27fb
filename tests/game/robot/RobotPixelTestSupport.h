#pragma once

#include "RobotTestSupport.h"

#include "game/entities/EntityGameLinks.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayGLTestSupport.h"
#include "renderer/MatrixManager.h"

#include <GLES2/gl2.h>

#include <array>
#include <memory>

namespace RobotTestSupport
{

/// The robot on the headless GL context: the environment, a vertex batch with the game's layers
/// that the entities draw into, and pixels read back at world positions. A test is skipped
/// without a GL context.
class RobotPixelTest : public VantleRendererTest::BundleDisplayGLTest, public RobotEnvironment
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
        SetUpBeforeRobot();
        StartRobot(BuilderBeforeRobot());
        SetUpAfterRobot();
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
            TearDownAfterRobot();
            StopFeedingMatrices();
        }
        BundleDisplayGLTest::TearDown();
    }

    /// Hooks for what a test adds around the robot's environment.
    virtual void SetUpBeforeRobot() {}
    virtual IEntityBuilder* BuilderBeforeRobot() { return nullptr; }
    virtual void SetUpAfterRobot() {}
    virtual void TearDownAfterRobot() {}

    /// Clears to the colour, shows the world rectangle around `centre` on the surface, lets the
    /// entities draw and draws the batch's layers in order.
    void Render(_Vector2<float> const& centre, float red = 0.0f, float green = 0.0f, float blue = 0.0f)
    {
        glClearColor(red, green, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_left = centre.x - kHalfWidth;
        m_bottom = centre.y - kHalfHeight;
        MatrixManager::SetupOrtho(centre.y + kHalfHeight, m_bottom, m_left, centre.x + kHalfWidth, -1.0f, 1.0f, nullptr);
        m_manager->Draw();
        for (int layer = 0; layer <= DRAWLAYER_UI_POPUPS; ++layer)
        {
            m_batch->GetLayer(layer)->Draw(true);
        }
    }

    std::array<u8, 4> PixelAt(_Vector2<float> const& world)
    {
        int const x = static_cast<int>((world.x - m_left) / (2.0f * kHalfWidth) * kSurfaceWidth);
        int const y = static_cast<int>((world.y - m_bottom) / (2.0f * kHalfHeight) * kSurfaceHeight);
        return GetContext().ReadPixel(x, y);
    }

    static constexpr float kHalfWidth = 320.0f;
    static constexpr float kHalfHeight = 240.0f;
    std::unique_ptr<Vantle::VertBatch_GLES2> m_batch;
    float m_left = 0.0f;
    float m_bottom = 0.0f;
};

} // namespace RobotTestSupport
