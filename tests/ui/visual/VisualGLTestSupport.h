#pragma once

#include "core/math/Matrix44.h"
#include "renderer/DisplayGLTestSupport.h"
#include "renderer/MatrixManager.h"
#include "ui/UserInterfaceManager.h"
#include "ui/visual/VisualTestSupport.h"

namespace VisualTestSupport
{

/// The test screen on the headless context: the bundle's programs, a display and a cleared
/// surface; the widget tests draw with the UI's screen projection.
class VisualGLTest : public VantleRendererTest::BundleDisplayGLTest, public VisualScene
{
protected:
    /// Mounts the bundle, makes the display and clears the surface to opaque black, for a
    /// fixture whose set-up runs the shader test's and then its own steps around this.
    void StartDisplay()
    {
        StartBundle();
        MakeDisplay();
    }

    /// The scene over the whole surface, drawn through the UI's screen projection with identity
    /// view and world.
    void StartScreen()
    {
        CreateScene();
        m_screen->SetViewport(kSurfaceWidth, kSurfaceHeight, 1, 1);
        FeedIdentityMatrices();
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION,
                                        Vantle::UserInterfaceManager::MakeScreenProjection(kSurfaceWidth, kSurfaceHeight));
        MatrixManager::_UploadCurrentMatrices(false);
    }

    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        if (IsSkipped())
            return;
        StartScreen();
    }

    void TearDown() override
    {
        if (m_screen != nullptr)
        {
            DestroyScene();
            StopFeedingMatrices();
        }
        BundleDisplayGLTest::TearDown();
    }
};

} // namespace VisualTestSupport
