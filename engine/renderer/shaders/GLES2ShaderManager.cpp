/*
 * Keeps the loaded shader programs by index and decides for each request whether to reuse one,
 * take it from the binary cache or compile it. LoadProgram fills the table, BindProgram makes one
 * entry current and has it refresh its constants, and the matrix setters store values without
 * uploading them. After a device loss the programs stay in the table without GL objects;
 * DeviceReset rebuilds them, or BindProgram does when one is bound before that. The constructor
 * queries GL, so the first GetInstance call needs a current context.
 */
#include "renderer/shaders/GLES2ShaderManager.h"

#include "core/base/ConsoleLog.h"
#include "core/device/DeviceProperties.h"
#include "core/io/FileOpenMode.h"
#include "core/io/IFile.h"
#include "core/io/IFileSystem.h"
#include "renderer/DisplayManager.h"
#include "renderer/shaders/GLES2ProgramBinaryFile.h"
#include "renderer/shaders/GLES2ProgramBinarySupport.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
namespace GLES2ShaderManagerLocal
{
const int kMinVertexUniformVectors = 128;
const int kMaxVertexUniformVectors = 304;
const int kComponentsPerVector = 4;
// Uniform components that the skinning shaders need besides the bone matrices.
const int kNonBoneComponents = 128;
const int kMinBoneCount = 9;
const int kMinExtraComponentsForBones = 35;
const int kComponentsPerBone = 4;
const int kLastFixedIndex = 5;
const float kResetTimeEstimateSeconds = 0.02f;
const int kRowLength = 4;
const int kRotationRows = 3;

const char* const kCanaryPath = "shaders/supportsGetProgramBinary.canary";
// The first byte of a canary that lets program binaries be used.
const char kCanaryAllows = '!';
// Drivers whose program binaries are known to be unusable.
const char* const kBrokenBinaryRenderer = "GC1000 core";
const char* const kBrokenBinaryVersion = "1.7.17.4403";

// glGetString returns null on an error, so a null text counts as no match.
bool Contains(const GLubyte* text, const char* part)
{
    return text != nullptr && std::strstr(reinterpret_cast<const char*>(text), part) != nullptr;
}

const char* const kUnlitProgram = "gles1_vertex_unlit";
const char* const kUnlitNoTextureProgram = "gles1_vertex_unlit_notexture";
const char* const kSimple2DProgram = "gles1_vertex_simple2d";

const char* const kMediump = "mediump";
const char* const kHighp = "highp";
const char* const kPrecisionBugManufacturer = "samsung";
const char* const kPrecisionBugModels[] = {"SM-G920", "SM-N910"};

void WriteToStandardError(const char* report)
{
    Vantle::ConsoleLog::WriteLine(report);
}

bool Contains(const char* text, const char* part)
{
    return text != nullptr && std::strstr(text, part) != nullptr;
}

// True only when manufacturer and model both match. The test looks for a part of the text and
// minds case, so a model "SM-G920F" matches "SM-G920".
bool NeedsHighPrecision()
{
    const Vantle::DeviceProperties* properties = Vantle::DeviceProperties::m_instance;
    if (properties == nullptr ||
        !Contains(properties->GetProperty(Vantle::DeviceProperties::DEVICE_MANUFACTURER), kPrecisionBugManufacturer))
    {
        return false;
    }
    const char* model = properties->GetProperty(Vantle::DeviceProperties::DEVICE_MODEL);
    for (const char* buggy : kPrecisionBugModels)
    {
        if (Contains(model, buggy))
        {
            return true;
        }
    }
    return false;
}

// The three programs go to fixed slots without defines; a repeated call finds them there and loads
// nothing.
void LoadBuiltInPrograms()
{
    Vantle::GLES2ShaderManager* manager = Vantle::GLES2ShaderManager::GetInstance();
    manager->LoadProgram(kUnlitProgram, Vantle::PROGRAM_INDEX_UNLIT, nullptr);
    manager->LoadProgram(kUnlitNoTextureProgram, Vantle::PROGRAM_INDEX_UNLIT_NOTEXTURE, nullptr);
    manager->LoadProgram(kSimple2DProgram, Vantle::PROGRAM_INDEX_SIMPLE2D, nullptr);
}

// Gives the location stored with the declaration, without asking GL. The -1 for no bound program
// or an undeclared name is harmless to glUniform calls, which ignore that location.
int FindBoundUniform(const char* name)
{
    const Vantle::GLES2Program* program = Vantle::GLES2ShaderManager::GetInstance()->GetCurrentProgram();
    const Vantle::GLES2Uniform* uniform = program != nullptr ? program->FindUniform(name) : nullptr;
    return uniform != nullptr ? uniform->m_location : -1;
}

// The display manager sits below the shader programs: it reaches them through these hooks.
struct HookRegistration
{
    HookRegistration() { Vantle::DisplayManager::SetShaderProgramHooks({&LoadBuiltInPrograms, &FindBoundUniform}); }
};
// This object exists for its constructor, which installs the hooks during static initialisation.
const HookRegistration s_hookRegistration;
} // namespace GLES2ShaderManagerLocal
} // namespace

namespace Vantle
{

// Null selects WriteToStandardError when a failure is reported.
GLES2ShaderManager::FailureOutput GLES2ShaderManager::s_failureOutput = nullptr;

GLES2ShaderManager* GLES2ShaderManager::GetInstance()
{
    static GLES2ShaderManager s_instance;
    return &s_instance;
}

// An index of -1 equals no program index, so the first BindProgram is not mistaken for a repeated
// one.
GLES2ShaderManager::GLES2ShaderManager()
    : m_nextDynamicIndex(PROGRAM_INDEX_DYNAMIC), m_currentIndex(-1), m_currentProgram(nullptr),
      m_worldMatrix(_Matrix44<float>::Identity), m_worldRotation{1, 0, 0, 0, 1, 0, 0, 0, 1},
      m_viewMatrix(_Matrix44<float>::Identity), m_textureMatrix(_Matrix44<float>::Identity),
      m_projectionMatrix(_Matrix44<float>::Identity), m_zNear(0.0f), m_zFar(0.0f), m_maxVertexUniformComponents(0),
      m_deviceLost(false), m_programBinarySupported(false)
{
    GetHardwareMetrics();
    Register();
}

GLES2ShaderManager::~GLES2ShaderManager()
{
    ClearPrograms();
}

// Clamps the driver's figure to 128 to 304 vectors of four components: 256 vectors give 1024
// components, 1024 vectors give 1216, and 0 gives 512.
int GLES2ShaderManager::VertexUniformComponentsFor(int vectors)
{
    const int clamped = std::min(std::max(vectors, GLES2ShaderManagerLocal::kMinVertexUniformVectors),
                                 GLES2ShaderManagerLocal::kMaxVertexUniformVectors);
    return GLES2ShaderManagerLocal::kComponentsPerVector * clamped;
}

// Divides what is left beyond the 128 reserved components by four: 1024 components leave 896,
// which gives 224. Up to 163 components the answer is the minimum of 9; at 164 the excess of 36
// also gives 9, so the result does not jump where the division takes over.
int GLES2ShaderManager::BoneCountFor(int components)
{
    if (components <= GLES2ShaderManagerLocal::kNonBoneComponents)
    {
        return GLES2ShaderManagerLocal::kMinBoneCount;
    }
    const int extra = components - GLES2ShaderManagerLocal::kNonBoneComponents;
    if (extra <= GLES2ShaderManagerLocal::kMinExtraComponentsForBones)
    {
        return GLES2ShaderManagerLocal::kMinBoneCount;
    }
    return extra / GLES2ShaderManagerLocal::kComponentsPerBone;
}

// Support for binaries starts from the driver's answer, and the later checks can only take it
// away: first the renderer and version match, then the canary file. The probe must therefore come
// before them.
void GLES2ShaderManager::GetHardwareMetrics()
{
    // If the query fails this stays 0, which the clamp raises to the minimum.
    GLint vectors = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vectors);
    m_maxVertexUniformComponents = VertexUniformComponentsFor(vectors);
    // Programs are kept as binaries only where the driver offers them.
    m_programBinarySupported = GLES2ProgramBinarySupport::GetInstance().Probe();
    const GLubyte* vendor = glGetString(GL_VENDOR);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    if (vendor != nullptr && renderer != nullptr && version != nullptr &&
        (GLES2ShaderManagerLocal::Contains(renderer, GLES2ShaderManagerLocal::kBrokenBinaryRenderer) ||
         GLES2ShaderManagerLocal::Contains(version, GLES2ShaderManagerLocal::kBrokenBinaryVersion)))
    {
        m_programBinarySupported = false;
    }
    // Rebuilt from empty, so a repeated call keeps no replacement that no longer applies.
    m_tokenReplacements.clear();
    if (GLES2ShaderManagerLocal::NeedsHighPrecision())
    {
        m_tokenReplacements[GLES2ShaderManagerLocal::kMediump] = GLES2ShaderManagerLocal::kHighp;
    }
    if (!ValidateCanaryFile(m_cacheFileSystem))
    {
        m_programBinarySupported = false;
    }
}

int GLES2ShaderManager::GetMaximumBoneCount() const
{
    return BoneCountFor(m_maxVertexUniformComponents);
}

// Matches whole tokens only: "mediump" is replaced where the table has it, a longer identifier
// that contains it is not. The replacement is not looked up again.
std::string GLES2ShaderManager::ReplaceTokenIfNeeded(const std::string& token) const
{
    const auto found = m_tokenReplacements.find(token);
    return found != m_tokenReplacements.end() ? found->second : token;
}

// Builds the identity under which a failure is remembered: name "a" with defines "b" and "c" gives
// three lines, a, b and c. The same name with other defines is a separate entry.
std::string GLES2ShaderManager::FailureKey(const AsciiString& name, const DefineList& defines)
{
    std::string key(name._GetPtr(), name.GetLength());
    for (const AsciiString& define : defines)
    {
        // A line break cannot occur in a name or a define: it keeps the parts apart.
        key += '\n';
        key.append(define._GetPtr(), define.GetLength());
    }
    return key;
}

void GLES2ShaderManager::ReportFailure(const GLES2Program& program)
{
    // Missing sources are not a broken program: the bundle's file systems may not be mounted yet,
    // and a later load finds them.
    if (program.GetFailureLog().empty())
    {
        return;
    }
    // The insertion fails when the key is already known, so a name with its defines is reported
    // once until ClearPrograms empties the set.
    if (!m_failedPrograms.insert(FailureKey(program.GetName(), program.GetDefines())).second)
    {
        return;
    }
    std::string report = "Shader program \"";
    report.append(program.GetName()._GetPtr(), program.GetName().GetLength());
    report += "\" (defines: " + program.GetDefines().Describe() + ") is unusable: " + program.GetFailureLog();
    (s_failureOutput != nullptr ? s_failureOutput : &GLES2ShaderManagerLocal::WriteToStandardError)(report.c_str());
}

void GLES2ShaderManager::SetFailureOutput(FailureOutput output)
{
    s_failureOutput = output;
}

// Looks up without creating a slot, unlike the subscript in BindProgram.
GLES2Program* GLES2ShaderManager::GetProgram(i32 index) const
{
    const auto found = m_programs.find(index);
    return found != m_programs.end() ? found->second.get() : nullptr;
}

GLES2Program* GLES2ShaderManager::LoadProgram(const char* name, PROGRAM_INDEX index, const DefineList* defines)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    const DefineList noDefines;
    const DefineList& wanted = defines != nullptr ? *defines : noDefines;
    if (index <= GLES2ShaderManagerLocal::kLastFixedIndex)
    {
        // A fixed slot goes to whoever loads it first: a later request for the index gets the
        // stored program, whatever name and defines it passes.
        if (GLES2Program* stored = GetProgram(index))
        {
            return stored;
        }
    }
    else
    {
        const AsciiString wantedName(name);
        // The search covers the whole table, fixed slots included, so a dynamic request can return
        // a program whose index is below 6. Callers should take the index from the program itself.
        for (const auto& entry : m_programs)
        {
            GLES2Program* program = entry.second.get();
            if (program != nullptr && program->GetName() == wantedName && program->GetDefines() == wanted)
            {
                return program;
            }
        }
    }
    // Sources that failed once are not compiled again: they would fail and report every time.
    if (m_failedPrograms.count(FailureKey(AsciiString(name), wanted)) != 0)
    {
        return nullptr;
    }
    i32 assigned = index;
    if (index == PROGRAM_INDEX_DYNAMIC)
    {
        // Counting starts at 6 and increments first, so the first dynamic program gets 7. The
        // number is used up even if the load below fails, which can leave gaps.
        assigned = ++m_nextDynamicIndex;
    }
    std::unique_ptr<GLES2Program> program(new GLES2Program(assigned, AsciiString(name), wanted));
    // When the cache cannot supply the program, the same object goes on to be compiled from its
    // sources.
    if (m_programBinarySupported && program->BinaryLoadFromDisk(m_cacheFileSystem))
    {
        // The raw pointer is taken before the move, which leaves the unique_ptr empty.
        GLES2Program* cached = program.get();
        m_programs[assigned] = std::move(program);
        return cached;
    }
    if (!program->LoadProgram())
    {
        // The report needs the program's failure log, so it must come before the return destroys
        // the program.
        ReportFailure(*program);
        return nullptr;
    }
    GLES2Program* loaded = program.get();
    m_programs[assigned] = std::move(program);
    if (m_programBinarySupported)
    {
        loaded->BinarySaveToDisk(m_cacheFileSystem);
    }
    return loaded;
}

void GLES2ShaderManager::ResetCurrent()
{
    m_currentProgram = nullptr;
    m_currentIndex = -1;
}

// Returns true when the current index changed, even to an empty slot, and false when it was
// already current.
bool GLES2ShaderManager::BindProgram(PROGRAM_INDEX index)
{
    if (index == m_currentIndex)
    {
        if (m_currentProgram != nullptr)
        {
            // The program is already current, so an unforced refresh is enough to pick up values
            // changed since.
            m_currentProgram->RefreshConstants(false);
        }
        return false;
    }
    if (m_currentProgram != nullptr)
    {
        m_currentProgram->Unbind();
    }
    ResetCurrent();
    // The subscript creates an empty slot for an unknown index, so loops over the table must
    // expect null programs.
    m_currentProgram = m_programs[index].get();
    m_currentIndex = index;
    if (m_currentProgram == nullptr)
    {
        return true;
    }
    // Covers a bind between DeviceLost and DeviceReset, when the program has no GL object yet.
    if (m_deviceLost && m_currentProgram->GetGLProgram() == GLES2Program::kNoGLObject && !Reload(*m_currentProgram))
    {
        ReportFailure(*m_currentProgram);
    }
    m_currentProgram->Bind();
    // Forced because GL keeps uniform values per program, while the record of the last uploaded
    // values is shared by all programs: an unchanged value may still be missing from this one.
    m_currentProgram->RefreshConstants(true);
    return true;
}

void GLES2ShaderManager::FeedMatrix(MatrixManager::Stack stack, const _Matrix44<float>& matrix)
{
    GLES2ShaderManager* shaders = GetInstance();
    switch (stack)
    {
    case MatrixManager::MATRIXSTACK_PROJECTION:
        shaders->SetProjectionMatrix(&matrix);
        break;
    case MatrixManager::MATRIXSTACK_VIEW:
        shaders->SetViewMatrix(&matrix);
        break;
    case MatrixManager::MATRIXSTACK_WORLD:
        shaders->SetWorldMatrix(&matrix);
        break;
    case MatrixManager::MATRIXSTACK_TEXTURE:
        shaders->SetTextureMatrix(&matrix);
        break;
    case MatrixManager::MATRIXSTACK_COUNT:
        break;
    }
}

// Also derives the 3x3 rotation: the first three values of each of the first three rows, scaled to
// length one, which removes scaling along a row. A row starting 0, 3, 4 has length 5 and becomes
// 0, 0.6, 0.8; a zero row stays zero instead of dividing by zero.
void GLES2ShaderManager::SetWorldMatrix(const _Matrix44<float>* matrix)
{
    m_worldMatrix = *matrix;
    for (int row = 0; row < GLES2ShaderManagerLocal::kRotationRows; ++row)
    {
        const float* source = &m_worldMatrix[row * GLES2ShaderManagerLocal::kRowLength];
        const float length = std::sqrt(source[0] * source[0] + source[1] * source[1] + source[2] * source[2]);
        const float scale = length > 0.0f ? 1.0f / length : 0.0f;
        for (int column = 0; column < GLES2ShaderManagerLocal::kRotationRows; ++column)
        {
            m_worldRotation[row * GLES2ShaderManagerLocal::kRotationRows + column] = source[column] * scale;
        }
    }
}

void GLES2ShaderManager::SetViewMatrix(const _Matrix44<float>* matrix)
{
    m_viewMatrix = *matrix;
}

void GLES2ShaderManager::SetTextureMatrix(const _Matrix44<float>* matrix)
{
    m_textureMatrix = *matrix;
}

// Finds the near and far planes by sending the points at depth 0 and 1 back through the inverse
// projection. An identity projection gives 0 and 1.
void GLES2ShaderManager::SetProjectionMatrix(const _Matrix44<float>* matrix)
{
    m_projectionMatrix = *matrix;
    _Matrix44<float> inverse;
    if (!_Matrix44<float>::Invert(m_projectionMatrix, inverse))
    {
        // A projection without an inverse has no planes to give.
        m_zNear = 0.0f;
        m_zFar = 0.0f;
        return;
    }
    const _Vector4<float> nearPoint = inverse.Transform(_Vector4<float>(0.0f, 0.0f, 0.0f, 1.0f));
    const _Vector4<float> farPoint = inverse.Transform(_Vector4<float>(0.0f, 0.0f, 1.0f, 1.0f));
    // The inverse of a perspective projection yields a w other than 1, so z has to be divided by
    // it.
    m_zNear = nearPoint.z / nearPoint.w;
    m_zFar = farPoint.z / farPoint.w;
}

void GLES2ShaderManager::ClearPrograms()
{
    // The current pointer refers to a program the table owns, so it is dropped before the table is
    // emptied.
    ResetCurrent();
    m_programs.clear();
    // Dynamic indices start again at 7, so an index kept from before may now name another program.
    m_nextDynamicIndex = PROGRAM_INDEX_DYNAMIC;
    // Sources that failed earlier get another try after this.
    m_failedPrograms.clear();
}

void GLES2ShaderManager::DeviceLost(DisplayManager*)
{
    m_deviceLost = true;
    // Clears the current program without calling Unbind, as its GL object went with the context.
    ResetCurrent();
    for (auto& entry : m_programs)
    {
        if (entry.second)
        {
            entry.second->ForgetGLObjects();
        }
    }
}

void GLES2ShaderManager::DeviceReset(DisplayManager*)
{
    ResetCurrent();
    for (auto& entry : m_programs)
    {
        GLES2Program* program = entry.second.get();
        // Programs that BindProgram has already reloaded own a GL object and are skipped. One that
        // fails keeps its slot, so its index and pointers to it stay valid.
        if (program != nullptr && program->GetGLProgram() == GLES2Program::kNoGLObject && !Reload(*program))
        {
            ReportFailure(*program);
        }
    }
    m_deviceLost = false;
}

// The sources are compiled only when binaries are off or the cache does not supply the program.
bool GLES2ShaderManager::Reload(GLES2Program& program)
{
    return (m_programBinarySupported && program.BinaryLoadFromDisk(m_cacheFileSystem)) || program.LoadProgram();
}

// A missing canary, or no file system, allows binaries. One that is there but cannot be read, is
// empty or starts with another byte forbids them.
bool GLES2ShaderManager::ValidateCanaryFile(unsigned fileSystemId)
{
    IFileSystem* const system = GLES2ProgramBinaryFile::SelectFileSystem(fileSystemId);
    if (system == nullptr || !system->FileExists(GLES2ShaderManagerLocal::kCanaryPath))
    {
        return true;
    }
    const char* const path = GLES2ShaderManagerLocal::kCanaryPath;
    std::unique_ptr<IFile> file(system->OpenFile(path, FileOpenMode::FILEOPENMODE_READ));
    char first = 0;
    if (!file || file->Size() == 0 || !file->Read(&first, 1))
    {
        return false;
    }
    return first == GLES2ShaderManagerLocal::kCanaryAllows;
}

// Does not remove the file: it replaces the content with the single byte that ValidateCanaryFile
// accepts. The support flag is left as it is, so the change counts from the next check.
void GLES2ShaderManager::DeleteCanaryFile(unsigned fileSystemId)
{
    IFileSystem* const system = GLES2ProgramBinaryFile::SelectFileSystem(fileSystemId);
    if (system == nullptr)
    {
        return;
    }
    const char* const path = GLES2ShaderManagerLocal::kCanaryPath;
    std::unique_ptr<IFile> file(system->OpenFile(path, FileOpenMode::FILEOPENMODE_CREATE));
    if (file && file->Write(&GLES2ShaderManagerLocal::kCanaryAllows, 1))
    {
        file->Close();
    }
}

// A fixed estimate of 20 milliseconds, whatever the number of loaded programs.
float GLES2ShaderManager::DeviceResetGetTimeEstimate()
{
    return GLES2ShaderManagerLocal::kResetTimeEstimateSeconds;
}

} // namespace Vantle
