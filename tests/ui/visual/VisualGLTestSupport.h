#pragma once

#include "core/math/Matrix44.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/MatrixManager.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/shaders/ShaderTestSupport.h"
#include "ui/UserInterfaceManager.h"
#include "ui/visual/VisualTestSupport.h"

#include <GLES2/gl2.h>

#include <memory>

namespace VisualTestSupport
{

/// The test screen on the headless context: the bundle's programs, a display and a cleared
/// surface; the widget tests draw with the UI's screen projection.
class VisualGLTest : public VantleShaderTest::ShaderGLTest, public VisualScene
{
protected:
    /// Mounts the bundle, makes the display and clears the surface to opaque black.
    void StartDisplay()
    {
        MountBundle();
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        m_display = std::make_unique<Vantle::DisplayManagerIphone>();
        m_display->Init(nullptr, nullptr, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    /// The scene over the whole surface, drawn through the UI's screen projection with identity
    /// view and world.
    void StartScreen()
    {
        CreateScene();
        m_screen->SetViewport(kSurfaceWidth, kSurfaceHeight, 1, 1);
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink(&Vantle::GLES2ShaderManager::FeedMatrix));
        MatrixManager::ResetAllStacks();
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION,
                                        Vantle::UserInterfaceManager::MakeScreenProjection(kSurfaceWidth, kSurfaceHeight));
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_VIEW, _Matrix44<float>::Identity);
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, _Matrix44<float>::Identity);
        MatrixManager::_UploadCurrentMatrices(false);
    }

    void SetUp() override
    {
        ShaderGLTest::SetUp();
        if (IsSkipped())
            return;
        StartDisplay();
        StartScreen();
    }

    void TearDown() override
    {
        if (m_screen != nullptr)
        {
            DestroyScene();
            MatrixManager::ResetAllStacks();
            MatrixManager::_UploadCurrentMatrices(false);
            MatrixManager::SetMatrixSink(MatrixManager::MatrixSink());
        }
        m_display.reset();
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        ShaderGLTest::TearDown();
    }

    std::unique_ptr<Vantle::DisplayManagerIphone> m_display;
};

} // namespace VisualTestSupport
