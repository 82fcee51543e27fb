#pragma once

#include "core/math/Matrix44.h"
#include "renderer/DeviceResource.h"
#include "renderer/MatrixManager.h"
#include "renderer/shaders/DefineList.h"
#include "renderer/shaders/GLES2Program.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Vantle
{

class DisplayManager;

/// The single owner of the GLES2 programs, kept by program index: the fixed built-in 2D programs
/// and the dynamic indices handed out to effects and materials that load a program by name with
/// defines. It feeds the bound program the matrices, display colour and diffuse texture unit. A
/// program that cannot be built is reported once, with its name, defines and the GL info log, and
/// stays unusable; the process goes on.
class GLES2ShaderManager : public DeviceResource<DisplayManager>
{
public:
    /// Receives one failure report (several lines); the default writes it to standard error.
    typedef void (*FailureOutput)(const char* report);

    /// Made on first use, which must come with a current GL context; lives until exit.
    static GLES2ShaderManager* GetInstance();

    ~GLES2ShaderManager() override;

    /// Finds or loads a program (PROGRAM_INDEX_DYNAMIC asks for a new index); null when it cannot
    /// be built. The defines may be null, which counts as none.
    GLES2Program* LoadProgram(const char* name, PROGRAM_INDEX index, const DefineList* defines);
    /// Makes the program of the index current and feeds its constants. False when the index was
    /// already current; true when the binding changed, also to an index without a program.
    bool BindProgram(PROGRAM_INDEX index);

    /// Stored, and uploaded at the next constant refresh.
    void SetWorldMatrix(const _Matrix44<float>* matrix);
    void SetViewMatrix(const _Matrix44<float>* matrix);
    void SetTextureMatrix(const _Matrix44<float>* matrix);
    /// Also derives the near and far planes from the inverse.
    void SetProjectionMatrix(const _Matrix44<float>* matrix);
    /// Hands one of the matrix manager's current matrices to the instance's programs; the matrix
    /// manager's sink signature, so whoever links both can connect them.
    static void FeedMatrix(MatrixManager::Stack stack, const _Matrix44<float>& matrix);

    /// How many bones a skinning shader may use, from the vertex uniform space.
    int GetMaximumBoneCount() const;
    /// Reads the hardware figures and the device's token replacements; the constructor runs it.
    void GetHardwareMetrics();
    /// The replacement of a source token, or the token itself.
    std::string ReplaceTokenIfNeeded(const std::string& token) const;
    /// Destroys every program and starts dynamic indices again; forgets reported failures.
    void ClearPrograms();

    void DeviceLost(DisplayManager* device) override;
    void DeviceReset(DisplayManager* device) override;
    float DeviceResetGetTimeEstimate() override;

    /// The program last bound; null when none or the index has no program.
    GLES2Program* GetCurrentProgram() const { return m_currentProgram; }
    i32 GetCurrentIndex() const { return m_currentIndex; }
    /// The program stored under an index, or null.
    GLES2Program* GetProgram(i32 index) const;

    const _Matrix44<float>& GetWorldMatrix() const { return m_worldMatrix; }
    /// Three rows of three: the world matrix's rows, normalised.
    const float* GetWorldRotation() const { return m_worldRotation; }
    const _Matrix44<float>& GetViewMatrix() const { return m_viewMatrix; }
    const _Matrix44<float>& GetTextureMatrix() const { return m_textureMatrix; }
    const _Matrix44<float>& GetProjectionMatrix() const { return m_projectionMatrix; }
    float GetZNear() const { return m_zNear; }
    float GetZFar() const { return m_zFar; }
    int GetMaxVertexUniformComponents() const { return m_maxVertexUniformComponents; }
    /// Always false here: program binaries are not kept on this platform.
    bool IsProgramBinarySupported() const { return m_programBinarySupported; }
    /// The file system of the program-binary cache; 0 is the engine cache.
    unsigned GetCacheFileSystem() const { return m_cacheFileSystem; }

    /// False only when the program-binary canary exists and its first byte is not "!".
    static bool ValidateCanaryFile(unsigned fileSystemId);
    /// Writes the canary as the single byte "!" (it marks that program binaries worked).
    static void DeleteCanaryFile(unsigned fileSystemId);
    /// The first source-folder candidate; empty unless set.
    const std::string& GetShaderSubFolder() const { return m_shaderSubFolder; }

    /// Four times the vertex uniform vector count, clamped to 128..304 vectors.
    static int VertexUniformComponentsFor(int vectors);
    /// The bone count a vertex uniform component count allows.
    static int BoneCountFor(int components);

    /// Replaces where failure reports go; null restores standard error.
    static void SetFailureOutput(FailureOutput output);

private:
    GLES2ShaderManager();

    /// Reports a program's build failure unless this name and define list were reported before,
    /// and marks them so they are not built again. Missing sources are neither.
    void ReportFailure(const GLES2Program& program);
    static std::string FailureKey(const AsciiString& name, const DefineList& defines);
    void ResetCurrent();
    // Reloads a program whose GL objects died: from its binary when it can, else from source.
    bool Reload(GLES2Program& program);

    std::map<i32, std::unique_ptr<GLES2Program>> m_programs;
    i32 m_nextDynamicIndex;
    i32 m_currentIndex;
    // Owned by m_programs.
    GLES2Program* m_currentProgram;
    _Matrix44<float> m_worldMatrix;
    float m_worldRotation[9];
    _Matrix44<float> m_viewMatrix;
    _Matrix44<float> m_textureMatrix;
    _Matrix44<float> m_projectionMatrix;
    float m_zNear;
    float m_zFar;
    std::string m_shaderSubFolder;
    int m_maxVertexUniformComponents;
    bool m_deviceLost;
    bool m_programBinarySupported;
    unsigned m_cacheFileSystem = 0;
    std::map<std::string, std::string> m_tokenReplacements;
    /// Names and define lists that failed to build: not built again, reported once.
    std::set<std::string> m_failedPrograms;

    static FailureOutput s_failureOutput;
};

} // namespace Vantle
