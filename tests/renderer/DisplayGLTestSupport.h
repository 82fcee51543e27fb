#pragma once

#include "renderer/DisplayManagerIphone.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/MatrixManager.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/shaders/ShaderTestSupport.h"

#include <GLES2/gl2.h>

#include <memory>

namespace VantleRendererTest
{

/// A headless GL test that draws through the bundle's built-in programs: the display manager
/// made at the surface's size, the matrices fed to the shaders and every matrix the identity,
/// so positions are clip coordinates. The surface starts cleared to opaque black.
class DisplayGLTest : public VantleShaderTest::ShaderGLTest
{
protected:
    void SetUp() override
    {
        ShaderGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        MountBundle();
        m_display = std::make_unique<Vantle::DisplayManagerIphone>();
        m_display->SetRenderResolution(kSurfaceWidth, kSurfaceHeight);
        m_display->SetWindowSize(0, kSurfaceHeight, 0, kSurfaceWidth);
        m_display->Init(nullptr, nullptr, false);
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink(&Vantle::GLES2ShaderManager::FeedMatrix));
        MatrixManager::ResetAllStacks();
        MatrixManager::_UploadCurrentMatrices(false);
        glViewport(0, 0, kSurfaceWidth, kSurfaceHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void TearDown() override
    {
        if (m_display)
        {
            MatrixManager::SetMatrixSink(MatrixManager::MatrixSink());
            MatrixManager::ResetAllStacks();
            m_display.reset();
            Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        }
        ShaderGLTest::TearDown();
    }

    std::unique_ptr<Vantle::DisplayManagerIphone> m_display;
};

} // namespace VantleRendererTest
