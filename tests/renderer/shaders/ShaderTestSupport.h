#pragma once

#include "renderer/HeadlessGLContext.h"

#include "core/io/FileSystem_BasicMemFS.h"
#include "core/io/FileSystem_Direct.h"
#include "core/io/FileManager.h"
#include "renderer/DisplayManager.h"
#include "renderer/shaders/EffectManager.h"
#include "renderer/shaders/GLES2ShaderManager.h"

#include <cstring>
#include <string>
#include <vector>

namespace VantleShaderTest
{

/// A vertex shader that feeds the fixed names the manager uploads.
const char* const kPlainVertexSource = "attribute vec3 IN_position;\n"
                                       "uniform mat4 worldmatrix;\n"
                                       "uniform mat4 projectionmatrix;\n"
                                       "void main()\n"
                                       "{\n"
                                       "    gl_Position = projectionmatrix * worldmatrix * vec4(IN_position, 1.0);\n"
                                       "}\n";
const char* const kPlainFragmentSource = "precision mediump float;\n"
                                         "uniform vec4 displaycolour;\n"
                                         "void main()\n"
                                         "{\n"
                                         "    gl_FragColor = displaycolour;\n"
                                         "}\n";

/// Failure reports captured instead of going to standard error.
inline std::vector<std::string>& CapturedReports()
{
    static std::vector<std::string> s_reports;
    return s_reports;
}

/// The first captured report, or nothing: for failure messages.
inline std::string FirstReport()
{
    return CapturedReports().empty() ? std::string() : CapturedReports().front();
}

inline void CaptureReport(const char* report)
{
    CapturedReports().push_back(report);
}

/// A headless GL test with an empty program table, shader sources in a memory file system and
/// failure reports captured. The bundle's own sources are mounted on request.
class ShaderGLTest : public VantleRendererTest::HeadlessGLTest
{
protected:
    static constexpr unsigned int kMemorySystemId = 0x5AD0;
    static constexpr unsigned int kBundleSystemId = 0x5AD1;

    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        Vantle::DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
        CapturedReports().clear();
        Vantle::GLES2ShaderManager::SetFailureOutput(&CaptureReport);
        Manager()->ClearPrograms();
        m_sources = new Vantle::FileSystem_BasicMemFS;
        FileManager::GetInstance()->AddSystem(m_sources, kMemorySystemId, 0);
    }

    void TearDown() override
    {
        if (m_sources != nullptr)
        {
            Vantle::EffectManager::m_instance.ReleaseAll();
            Manager()->ClearPrograms();
            FileManager::GetInstance()->RemoveSystem(m_sources);
            if (m_bundle != nullptr)
            {
                FileManager::GetInstance()->RemoveSystem(m_bundle);
            }
            Vantle::GLES2ShaderManager::SetFailureOutput(nullptr);
        }
        HeadlessGLTest::TearDown();
    }

    static Vantle::GLES2ShaderManager* Manager() { return Vantle::GLES2ShaderManager::GetInstance(); }

    /// Adds a file to the memory file system.
    void AddSource(const std::string& path, const std::string& text)
    {
        u8* target = m_sources->CreateFile(path.c_str(), static_cast<int>(text.size()));
        if (!text.empty())
        {
            std::memcpy(target, text.data(), text.size());
        }
    }

    /// Removes a file from the memory file system.
    void RemoveSource(const std::string& path) { m_sources->DeleteFile(path.c_str()); }

    /// Gives a file of the memory file system new contents.
    void ReplaceSource(const std::string& path, const std::string& text)
    {
        RemoveSource(path);
        AddSource(path, text);
    }

    /// Adds name.vs and name.fs under "shaders/gles2/".
    void AddProgram(const std::string& name, const std::string& vertex, const std::string& fragment)
    {
        AddSource("shaders/gles2/" + name + ".vs", vertex);
        AddSource("shaders/gles2/" + name + ".fs", fragment);
    }

    /// Mounts the bundle's sources (the data folder of the source tree).
    void MountBundle()
    {
        m_bundle = new Vantle::FileSystem_Direct;
        m_bundle->Initialise(VANTLE_BUNDLE_SOURCE_DIR, true);
        FileManager::GetInstance()->AddSystem(m_bundle, kBundleSystemId, 0);
    }

private:
    Vantle::FileSystem_BasicMemFS* m_sources = nullptr;
    Vantle::FileSystem_Direct* m_bundle = nullptr;
};

} // namespace VantleShaderTest
