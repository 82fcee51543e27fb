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

/// A headless GL test that reads the bundle's sources. Textures upload through a GL format table
/// built from the context current at its first use, so the table an earlier test's context built
/// is dropped first, and this test's own when it ends.
class BundleGLTest : public VantleShaderTest::ShaderGLTest
{
protected:
    void SetUp() override
    {
        ShaderGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        StartBundle();
    }

    void TearDown() override
    {
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        ShaderGLTest::TearDown();
    }

    /// Mounts the bundle and drops the format table of an earlier context.
    void StartBundle()
    {
        MountBundle();
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
    }
};

/// A bundle test that draws through the bundle's built-in programs: the display manager made and
/// initialised, and the surface cleared to opaque black.
class BundleDisplayGLTest : public BundleGLTest
{
protected:
    void SetUp() override
    {
        BundleGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        MakeDisplay();
    }

    void TearDown() override
    {
        m_display.reset();
        BundleGLTest::TearDown();
    }

    /// Makes and initialises the display manager and clears the surface to opaque black.
    void MakeDisplay()
    {
        m_display = std::make_unique<Vantle::DisplayManagerIphone>();
        m_display->Init(nullptr, nullptr, false);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    /// Gives the display the surface's size as its render resolution and window.
    void SizeDisplayToSurface()
    {
        m_display->SetRenderResolution(kSurfaceWidth, kSurfaceHeight);
        m_display->SetWindowSize(0, kSurfaceHeight, 0, kSurfaceWidth);
    }

    /// The matrix manager feeds the shaders, every stack back at the identity and fed.
    static void FeedIdentityMatrices()
    {
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink(&Vantle::GLES2ShaderManager::FeedMatrix));
        MatrixManager::ResetAllStacks();
        MatrixManager::_UploadCurrentMatrices(false);
    }

    /// The shaders keep the matrices fed last and later tests expect identities, so the
    /// identities are fed once more before the matrix manager lets go of the shaders.
    static void StopFeedingMatrices()
    {
        MatrixManager::ResetAllStacks();
        MatrixManager::_UploadCurrentMatrices(false);
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink());
    }

    std::unique_ptr<Vantle::DisplayManagerIphone> m_display;
};

/// A display test with the display at the surface's size, the matrices fed to the shaders and
/// every matrix the identity, so positions are clip coordinates. The surface starts cleared to
/// opaque black and far depth.
class DisplayGLTest : public BundleDisplayGLTest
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
        glViewport(0, 0, kSurfaceWidth, kSurfaceHeight);
        glClearDepthf(1.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    void TearDown() override
    {
        if (m_display)
        {
            StopFeedingMatrices();
        }
        BundleDisplayGLTest::TearDown();
    }
};

} // namespace VantleRendererTest
