/*
 * Builds one GLES2 program, from source through LoadProgram or from a cached binary through
 * BinaryLoadFromDisk, and feeds it its standard inputs. Both ways end in FindAttribs, which looks
 * up the locations in the linked program. After that Bind makes the program current and
 * RefreshConstants sends the colour and matrices held by the display and shader managers. The last
 * values sent are static and shared by all programs, while GL keeps uniforms per program, so a
 * newly bound program needs a forced refresh.
 */
#include "renderer/shaders/GLES2Program.h"

#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileOpenMode.h"
#include "core/io/IFile.h"
#include "core/io/PathFunctions.h"
#include "core/security/SHA256.h"
#include "core/text/StringHash.h"
#include "renderer/DisplayManager.h"
#include "renderer/shaders/GLES2ProgramBinaryFile.h"
#include "renderer/shaders/GLES2ProgramBinarySupport.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/shaders/ShaderSourceText.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
namespace GLES2ProgramLocal
{
const char* const kShaderFolder = "shaders/gles2/";
const char* const kCommonShaderFolder = "shaders/gles2/common/";
const char* const kVertexExtension = ".vs";
const char* const kFragmentExtension = ".fs";
const char* const kDefinePrefix = "#define ";
// Some drivers report a log length of a few bytes for an empty log; such a log is read with
// room to spare.
const GLint kShortLogLength = 3;
const GLint kShortLogBufferSize = 65536;
const float kChannelScale = 1.0f / 255.0f;
const int kMatrixElementCount = 16;
// A qualifier, a type and a name.
const size_t kMinimumDeclarationTokens = 3;
const char* const kBinaryCacheFolder = "shaders/";
const char* const kBinaryCacheExtension = ".cachedShader";

// A source that is gone, or differs in any of the 32 bytes of its digest, rejects a cache entry.
bool HashMatches(const Vantle::GLES2Program::ShaderHash& hash, const u8* stored)
{
    return !hash.m_missing && std::equal(std::begin(hash.m_digest), std::end(hash.m_digest), stored);
}

// Indexed by the FIXED_ values, so both must keep the same order. The strings go to GL as they are
// and must match the spelling in the shader sources.
const char* const kFixedNames[Vantle::GLES2Program::FIXED_COUNT] = {
    "IN_position",      "IN_normal",     "IN_tangent",   "IN_bitangent",     "IN_vertexcolour", "IN_uv",
    "displaycolour",    "diffusetexture", "viewmatrix",  "projectionmatrix", "texturematrix",   "worldmatrix",
    "worldmatrixrot",   "IN_boneWeights", "IN_boneIndexs", "znear",          "zfar",
};

// Decides whether a name is looked up as an attribute or as a uniform, and which locations Bind
// enables as vertex arrays. A new attribute has to be listed here, or it is queried as a uniform
// and gets -1.
bool IsFixedAttribute(int which)
{
    switch (which)
    {
    case Vantle::GLES2Program::FIXED_POSITION:
    case Vantle::GLES2Program::FIXED_NORMAL:
    case Vantle::GLES2Program::FIXED_TANGENT:
    case Vantle::GLES2Program::FIXED_BITANGENT:
    case Vantle::GLES2Program::FIXED_VERTEXCOLOUR:
    case Vantle::GLES2Program::FIXED_UV:
    case Vantle::GLES2Program::FIXED_BONEWEIGHTS:
    case Vantle::GLES2Program::FIXED_BONEINDEXS:
        return true;
    default:
        return false;
    }
}

std::string ReadInfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
    {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    else
    {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // A reported length of 120 gives a buffer of 121 bytes, while 0 to 3 gives 65536.
    const GLint bufferSize = length <= kShortLogLength ? kShortLogBufferSize : length + 1;
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(bufferSize)]());
    GLsizei written = 0;
    if (isProgram)
    {
        glGetProgramInfoLog(object, bufferSize, &written, buffer.get());
    }
    else
    {
        glGetShaderInfoLog(object, bufferSize, &written, buffer.get());
    }
    // GL's written count leaves out the terminator. The clamp keeps a negative count from turning
    // into a huge size_t.
    return std::string(buffer.get(), static_cast<size_t>(std::max<GLsizei>(written, 0)));
}

// The whole file through the file manager, on any file system; false when it cannot be read.
bool ReadSourceFile(const char* path, std::string& text)
{
    std::unique_ptr<Vantle::IFile> file(
        FileManager::GetInstance()->OpenFile(path, Vantle::FileOpenMode::FILEOPENMODE_READ, 0));
    if (!file)
    {
        return false;
    }
    const u32 size = file->Size();
    std::string bytes(size, '\0');
    // An empty file counts as read, without a Read call.
    const bool read = size == 0 || file->Read(bytes.data(), size);
    file->Close();
    if (!read)
    {
        return false;
    }
    // Appended, not assigned: CompileShader has already put its define lines into the text.
    text += bytes;
    return true;
}

bool IsPrecisionWord(const std::string& token)
{
    return token == "mediump" || token == "lowp" || token == "highp";
}

// Adds the uniform and attribute declarations of a rebuilt source text; a later declaration of
// a name replaces an earlier one.
void ScanDeclarations(const std::string& text, Vantle::GLES2UniformMap& uniforms)
{
    // GetNextLine walks a non-const pointer, so the scan runs over a copy.
    std::string source = text;
    char* cursor = source.data();
    std::string line;
    bool more = true;
    while (more)
    {
        // The result is tested only after the line has been handled, so a last line that comes
        // with false is still scanned.
        more = Vantle::GetNextLine(&cursor, line);
        // Frees the name from its semicolon, so that "tint;" gives the token "tint".
        std::replace(line.begin(), line.end(), ';', ' ');
        const std::vector<std::string> tokens = Vantle::Tokenize(line, false);
        if (tokens.size() < kMinimumDeclarationTokens)
        {
            continue;
        }
        const bool isAttribute = tokens[0] == "attribute";
        if (!isAttribute && tokens[0] != "uniform")
        {
            continue;
        }
        size_t typeToken = 1;
        // In "uniform mediump vec4 tint;" the type is token 2 and the name token 3; without the
        // precision word they are tokens 1 and 2. The size check makes sure a name follows the
        // type.
        if (IsPrecisionWord(tokens[1]) && tokens.size() > kMinimumDeclarationTokens)
        {
            typeToken = 2;
        }
        const Vantle::AsciiString name(tokens[typeToken + 1].c_str());
        // The location stays -1 until FindAttribs asks the linked program.
        uniforms[name] = Vantle::GLES2Uniform(Vantle::AsciiString(tokens[typeToken].c_str()), name, -1, isAttribute);
    }
}

// Names from data must stay inside the shader folders.
bool IsSafeProgramName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
    {
        return false;
    }
    size_t start = 0;
    // Checks the name one path component at a time, splitting at both kinds of slash. "fx/../glow"
    // is refused at its second component, while "fx..glow" is a single component and passes. After
    // the last component start becomes size + 1, which ends the loop.
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
        {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Exact comparison without a tolerance, so the smallest change is sent to GL. A matrix holding a
// NaN never equals itself and is therefore sent on each refresh.
bool MatricesEqual(const _Matrix44<float>& left, const _Matrix44<float>& right)
{
    for (int element = 0; element < kMatrixElementCount; ++element)
    {
        if (!(left[element] == right[element]))
        {
            return false;
        }
    }
    return true;
}

// Resets the handle as well, which makes a second call on the same variable do nothing.
void DeleteShader(unsigned int& shader)
{
    if (shader != Vantle::GLES2Program::kNoGLObject)
    {
        glDeleteShader(shader);
        shader = Vantle::GLES2Program::kNoGLObject;
    }
}
} // namespace GLES2ProgramLocal
} // namespace

namespace Vantle
{

// What was last sent by whichever program sent it, not what a particular program holds.
Colour GLES2Program::s_cachedDrawColor = Colour::White;
_Matrix44<float> GLES2Program::s_cachedViewMatrix = _Matrix44<float>::Identity;
_Matrix44<float> GLES2Program::s_cachedWorldMatrix = _Matrix44<float>::Identity;
_Matrix44<float> GLES2Program::s_cachedProjectionMatrix = _Matrix44<float>::Identity;
_Matrix44<float> GLES2Program::s_cachedTextureMatrix = _Matrix44<float>::Identity;

// Makes no GL call; the program exists only after LoadProgram or BinaryLoadFromDisk succeeds.
GLES2Program::GLES2Program(i32 index, const AsciiString& name, const DefineList& defines)
    : m_index(index), m_name(name), m_vertexShader(kNoGLObject), m_fragmentShader(kNoGLObject),
      m_program(kNoGLObject), m_bound(false), m_defines(defines)
{
    ResetFixedLocations();
}

GLES2Program::~GLES2Program()
{
    UnloadProgram();
}

// -1 is GL's own answer for a name that is not active, so the code that sends constants and
// enables arrays skips such entries.
void GLES2Program::ResetFixedLocations()
{
    std::fill(std::begin(m_fixedLocations), std::end(m_fixedLocations), -1);
}

// Lists the paths, without extension, from most to least specific. For "glow" and sub-folder "hd"
// they are shaders/gles2/hd/glow, shaders/gles2/glow, shaders/gles2/common/glow and glow.
void GLES2Program::GenerateFileNames(std::vector<std::string>& names, const std::string& name)
{
    const std::string subFolder = GLES2ShaderManager::GetInstance()->GetShaderSubFolder();
    names.push_back(GLES2ProgramLocal::kShaderFolder + subFolder + "/" + name);
    names.push_back(GLES2ProgramLocal::kShaderFolder + name);
    names.push_back(GLES2ProgramLocal::kCommonShaderFolder + name);
    names.push_back(name);
}

void GLES2Program::AppendFailure(const std::string& what, const std::string& infoLog)
{
    if (!m_failureLog.empty())
    {
        m_failureLog += "\n";
    }
    m_failureLog += what;
    if (!infoLog.empty())
    {
        m_failureLog += ":\n";
        m_failureLog += infoLog;
    }
}

// Takes the first candidate that compiles and links. A missing file or a compile error moves on to
// the next candidate, while a link error ends the search. When no candidate has both files, the
// result is false with an empty failure log.
bool GLES2Program::LoadProgram()
{
    m_failureLog.clear();
    const std::string name(m_name._GetPtr(), m_name.GetLength());
    if (!GLES2ProgramLocal::IsSafeProgramName(name))
    {
        AppendFailure("the name is empty or leaves the shader folders", std::string());
        return false;
    }
    std::vector<std::string> candidates;
    GenerateFileNames(candidates, name);
    // The empty sub-folder makes the first candidate the second one with a doubled slash; a file
    // compiled once is not compiled (and reported) again.
    std::vector<std::string> compiled;
    for (const std::string& candidate : candidates)
    {
        const std::string normalised(PathNormalize(AsciiString(candidate.c_str()))._GetPtr());
        if (std::find(compiled.begin(), compiled.end(), normalised) != compiled.end())
        {
            continue;
        }
        bool linkFailed = false;
        bool sourcesFound = false;
        if (LoadCandidate(candidate, sourcesFound, linkFailed))
        {
            // Compile errors of earlier candidates no longer matter once a later one works.
            m_failureLog.clear();
            return true;
        }
        if (linkFailed)
        {
            return false;
        }
        if (sourcesFound)
        {
            compiled.push_back(normalised);
        }
    }
    return false;
}

// Sets sourcesFound and linkFailed to true but never back to false, so the caller passes them in
// as false. The handles and the uniform map of the object change only after a successful link.
bool GLES2Program::LoadCandidate(const std::string& candidate, bool& sourcesFound, bool& linkFailed)
{
    const std::string vertexPath = candidate + GLES2ProgramLocal::kVertexExtension;
    const std::string fragmentPath = candidate + GLES2ProgramLocal::kFragmentExtension;
    FileManager* files = FileManager::GetInstance();
    // Both stages must come from the same candidate; a vertex shader is not paired with a fragment
    // shader from another folder.
    if (!files->FileExists(vertexPath.c_str(), 0) || !files->FileExists(fragmentPath.c_str(), 0))
    {
        return false;
    }
    sourcesFound = true;
    // Filled by both stages. The fragment shader is compiled second, so its declaration wins when
    // both declare the same name.
    GLES2UniformMap uniforms;
    unsigned vertexShader = kNoGLObject;
    unsigned fragmentShader = kNoGLObject;
    std::string vertexLog;
    std::string fragmentLog;
    // Both files are compiled even when the first fails, so one report names every broken file.
    const bool vertexCompiled =
        CompileShader(&vertexShader, vertexPath.c_str(), GL_VERTEX_SHADER, uniforms, &m_defines, &vertexLog);
    const bool fragmentCompiled =
        CompileShader(&fragmentShader, fragmentPath.c_str(), GL_FRAGMENT_SHADER, uniforms, &m_defines, &fragmentLog);
    if (!vertexCompiled)
    {
        AppendFailure("compiling \"" + vertexPath + "\" failed", vertexLog);
    }
    if (!fragmentCompiled)
    {
        AppendFailure("compiling \"" + fragmentPath + "\" failed", fragmentLog);
    }
    if (!vertexCompiled || !fragmentCompiled)
    {
        // One stage may have compiled and must be released. CompileShader has already reset the
        // handle of a failed one, which DeleteShader then ignores.
        GLES2ProgramLocal::DeleteShader(vertexShader);
        GLES2ProgramLocal::DeleteShader(fragmentShader);
        return false;
    }
    // BinarySaveToDisk later hashes the files at these paths.
    m_vertexSourcePath = vertexPath;
    m_fragmentSourcePath = fragmentPath;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        // The log is read before the program is deleted, since it belongs to the program.
        AppendFailure("linking \"" + vertexPath + "\" with \"" + fragmentPath + "\" failed",
                      GLES2ProgramLocal::ReadInfoLog(program, true));
        glDeleteProgram(program);
        GLES2ProgramLocal::DeleteShader(vertexShader);
        GLES2ProgramLocal::DeleteShader(fragmentShader);
        linkFailed = true;
        return false;
    }
    // Overwrites the handles without deleting them, so the object must hold none at this point, as
    // after construction, UnloadProgram or ForgetGLObjects.
    m_vertexShader = vertexShader;
    m_fragmentShader = fragmentShader;
    m_program = program;
    m_uniforms.swap(uniforms);
    m_bound = false;
    // Comes last because it needs both m_program and the new uniform map.
    FindAttribs();
    return true;
}

// Rebuilds the text token by token and lets the shader manager replace single tokens. Each token
// is followed by a space and each line keeps its own line break, which preprocessor lines such as
// "#define" depend on.
std::string GLES2Program::UpdatePrecision(const std::string& text)
{
    GLES2ShaderManager* manager = GLES2ShaderManager::GetInstance();
    std::string source = text;
    std::string rebuilt;
    // Leaves a quarter more room for the added spaces and longer replacements; the string still
    // grows if that is not enough.
    rebuilt.reserve(text.size() + text.size() / 4);
    char* cursor = source.data();
    std::string line;
    while (*cursor != '\0')
    {
        const bool ended = GetNextLine(&cursor, line);
        // An empty line together with a false result is just the end of the text, so no blank line
        // is added for it.
        if (!ended && line.empty())
        {
            break;
        }
        for (const std::string& token : Tokenize(line, true))
        {
            rebuilt += manager->ReplaceTokenIfNeeded(token);
            rebuilt += ' ';
        }
        rebuilt += '\n';
    }
    return rebuilt;
}

// The same rewrite for a caller's buffer, which must end in a NUL. The old buffer is freed and
// replaced by a new one; a null argument or an empty pointer is left alone.
void GLES2Program::UpdatePrecision(std::unique_ptr<char[]>* text)
{
    if (text == nullptr || *text == nullptr)
    {
        return;
    }
    const std::string rebuilt = UpdatePrecision(std::string(text->get()));
    // One char more than the text, for the terminator that is copied along with it.
    std::unique_ptr<char[]> replaced(new char[rebuilt.size() + 1]);
    std::copy(rebuilt.c_str(), rebuilt.c_str() + rebuilt.size() + 1, replaced.get());
    *text = std::move(replaced);
}

// Compiles one stage from the defines followed by the file. On failure *shader is reset to
// kNoGLObject, so the caller has nothing to delete, and the reason goes to infoLog if there is
// one. The uniform map is extended only on success.
bool GLES2Program::CompileShader(unsigned* shader, const char* path, int shaderType, GLES2UniformMap& uniforms,
                                 const DefineList* defines, std::string* infoLog)
{
    *shader = glCreateShader(static_cast<GLenum>(shaderType));
    std::string text;
    if (defines != nullptr)
    {
        // The defines go in front so that they hold for the whole file. An entry "GLOW 1" becomes
        // the line "#define GLOW 1".
        for (const AsciiString& define : *defines)
        {
            text += GLES2ProgramLocal::kDefinePrefix;
            text.append(define._GetPtr(), define.GetLength());
            text += '\n';
        }
    }
    if (!GLES2ProgramLocal::ReadSourceFile(path, text))
    {
        if (infoLog != nullptr)
        {
            *infoLog = "the file cannot be read";
        }
        GLES2ProgramLocal::DeleteShader(*shader);
        return false;
    }
    // A NUL inside the file would end the text early; the compiler sees what comes before it.
    text.resize(std::min(text.size(), std::char_traits<char>::length(text.c_str())));
    // Keeps the carriage returns of CR LF line ends from sticking to the last token of a line.
    std::replace(text.begin(), text.end(), '\r', ' ');
    const std::string rebuilt = UpdatePrecision(text);
    const char* sources[] = {rebuilt.c_str()};
    // Without a length array GL reads the source up to its NUL.
    glShaderSource(*shader, 1, sources, nullptr);
    glCompileShader(*shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE)
    {
        // Has to be read before DeleteShader, which gives up the object that holds the log.
        const std::string log = GLES2ProgramLocal::ReadInfoLog(*shader, false);
        if (infoLog != nullptr)
        {
            *infoLog = log;
        }
        GLES2ProgramLocal::DeleteShader(*shader);
        return false;
    }
    // Scans the rebuilt text, not the file, so the recorded types are the ones the compiler saw
    // after token replacement.
    GLES2ProgramLocal::ScanDeclarations(rebuilt, uniforms);
    return true;
}

// Deletes the GL objects, so the context that made them must still be current. After that context
// is lost, ForgetGLObjects is the one to call.
void GLES2Program::UnloadProgram()
{
    if (m_program != kNoGLObject)
    {
        glDeleteProgram(m_program);
        m_program = kNoGLObject;
    }
    GLES2ProgramLocal::DeleteShader(m_vertexShader);
    GLES2ProgramLocal::DeleteShader(m_fragmentShader);
    m_uniforms.clear();
    // The defines are part of the cache name and of each compile, so after this the object
    // describes the program without them.
    m_defines = DefineList();
    m_bound = false;
}

// Drops the handles without any glDelete call, for objects that vanished with their context: a new
// context may hand out the same numbers for other objects. The name, defines and source paths
// stay, so the program can be loaded again.
void GLES2Program::ForgetGLObjects()
{
    m_program = kNoGLObject;
    m_vertexShader = kNoGLObject;
    m_fragmentShader = kNoGLObject;
    m_bound = false;
}

// Gives each combination of name and defines its own cache file. For "glow" with defines A and B
// the hash is taken over "glow_A_B", and the path is "shaders/glow_", the hash and
// ".cachedShader". The order of the defines matters.
AsciiString GLES2Program::GenerateCacheName() const
{
    std::string joined(m_name._GetPtr(), m_name.GetLength());
    for (const AsciiString& define : m_defines)
    {
        joined += '_';
        joined.append(define._GetPtr(), define.GetLength());
    }
    const u32 hash = joined.empty() ? 0u : StringHash(joined.c_str(), static_cast<int>(joined.size()));
    AsciiString path(GLES2ProgramLocal::kBinaryCacheFolder);
    path.Append(m_name);
    path.Append('_');
    path.Append(static_cast<unsigned int>(hash));
    path.Append(GLES2ProgramLocal::kBinaryCacheExtension);
    return path;
}

// Starts from a zeroed digest marked as missing and clears the mark only after the whole file has
// been read and hashed. Each early return thus leaves a hash that HashMatches rejects.
void GLES2Program::GenerateFileHash(const char* path, ShaderHash* hash)
{
    if (hash == nullptr)
    {
        return;
    }
    std::fill(std::begin(hash->m_digest), std::end(hash->m_digest), u8(0));
    hash->m_missing = true;
    File file(path, FileOpenMode::FILEOPENMODE_READ, 0);
    if (path == nullptr || !file.Open())
    {
        return;
    }
    std::vector<u8> bytes(file.Size());
    // An empty file skips the read and gets the digest of zero bytes; it is not treated as
    // missing.
    if (!bytes.empty() && !file.Read(bytes.data(), static_cast<unsigned>(bytes.size())))
    {
        return;
    }
    Security::SHA256 sha;
    sha.Begin();
    sha.HashData(bytes.data(), static_cast<unsigned>(bytes.size()));
    sha.End(hash->m_digest);
    hash->m_missing = false;
}

// Restores a linked program without compiling. The source files must still be readable, because
// their current digests decide whether the entry is up to date. A false result leaves the caller
// to build from source.
bool GLES2Program::BinaryLoadFromDisk(unsigned fileSystemId)
{
    const AsciiString cacheName = GenerateCacheName();
    GLES2ProgramBinaryFile file;
    if (!file.Load(fileSystemId, cacheName))
    {
        return false;
    }
    // The entry names the sources it was built from, so the candidate search is not repeated here.
    m_vertexSourcePath = file.vertexSourcePath;
    m_fragmentSourcePath = file.fragmentSourcePath;
    GenerateFileHash(m_vertexSourcePath.c_str(), &m_vertexSourceHash);
    if (!GLES2ProgramLocal::HashMatches(m_vertexSourceHash, file.vertexSourceDigest))
    {
        return false;
    }
    GenerateFileHash(m_fragmentSourcePath.c_str(), &m_fragmentSourceHash);
    if (!GLES2ProgramLocal::HashMatches(m_fragmentSourceHash, file.fragmentSourceDigest))
    {
        return false;
    }
    const GLuint program = glCreateProgram();
    m_program = program;
    GLES2ProgramBinarySupport::GetInstance().Upload(program, file.binaryFormat, file.binary);
    // Brings in the saved declarations, as there is no source scan on this path. FindAttribs then
    // looks up their locations afresh, since the saved ones belong to another program object.
    m_uniforms.swap(file.uniforms);
    GLint linked = GL_FALSE;
    // For an uploaded binary the link status tells whether the driver accepted it.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        glDeleteProgram(program);
        m_program = kNoGLObject;
        // A driver update invalidates its old binaries: without the file, the compile that
        // follows writes a fresh one instead of meeting this one on every start.
        GLES2ProgramBinaryFile::Remove(fileSystemId, cacheName);
        return false;
    }
    // A program made from a binary has no shader objects of its own.
    m_vertexShader = kNoGLObject;
    m_fragmentShader = kNoGLObject;
    m_bound = false;
    FindAttribs();
    // Reached only when the binary was accepted and the locations were found; the earlier returns
    // skip this call.
    GLES2ShaderManager::DeleteCanaryFile(fileSystemId);
    return true;
}

void GLES2Program::BinarySaveToDisk(unsigned fileSystemId)
{
    const AsciiString cacheName = GenerateCacheName();
    // The digests are taken from the files as they are now, and BinaryLoadFromDisk compares
    // against them on a later run. If either file cannot be read, nothing is saved.
    GenerateFileHash(m_vertexSourcePath.c_str(), &m_vertexSourceHash);
    GenerateFileHash(m_fragmentSourcePath.c_str(), &m_fragmentSourceHash);
    if (m_vertexSourceHash.m_missing || m_fragmentSourceHash.m_missing || m_program == kNoGLObject)
    {
        return;
    }
    GLES2ProgramBinaryFile file;
    // The driver may not hand out a binary; then no cache file is written.
    if (!GLES2ProgramBinarySupport::GetInstance().Download(m_program, file.binaryFormat, file.binary))
    {
        return;
    }
    file.vertexSourcePath = m_vertexSourcePath;
    file.fragmentSourcePath = m_fragmentSourcePath;
    std::copy(std::begin(m_vertexSourceHash.m_digest), std::end(m_vertexSourceHash.m_digest), file.vertexSourceDigest);
    std::copy(std::begin(m_fragmentSourceHash.m_digest), std::end(m_fragmentSourceHash.m_digest),
              file.fragmentSourceDigest);
    // Saved because a program loaded from the binary has no source text from which to learn its
    // uniforms and attributes.
    file.uniforms = m_uniforms;
    file.Save(fileSystemId, cacheName);
}

// Must run after each successful link, since locations belong to one linked program. A name that
// the program does not use gets -1.
void GLES2Program::FindAttribs()
{
    for (int which = 0; which < FIXED_COUNT; ++which)
    {
        const char* name = GLES2ProgramLocal::kFixedNames[which];
        m_fixedLocations[which] = GLES2ProgramLocal::IsFixedAttribute(which) ? glGetAttribLocation(m_program, name)
                                                                               : glGetUniformLocation(m_program, name);
    }
    // Covers the names found in the sources, among them those that the fixed table does not know.
    for (auto& entry : m_uniforms)
    {
        GLES2Uniform& uniform = entry.second;
        uniform.m_location = uniform.m_isAttribute ? glGetAttribLocation(m_program, uniform.m_name._GetPtr())
                                                   : glGetUniformLocation(m_program, uniform.m_name._GetPtr());
    }
}

// Makes the program current and enables the vertex arrays of the fixed attributes it uses. Enabled
// arrays are state of the context, not of the program, so Unbind has to follow before another
// program is bound or the locations change.
void GLES2Program::Bind()
{
    m_bound = true;
    // A program whose reload failed after a device loss draws nothing.
    glUseProgram(m_program != kNoGLObject ? m_program : 0);
    for (int which = 0; which < FIXED_COUNT; ++which)
    {
        if (GLES2ProgramLocal::IsFixedAttribute(which) && m_fixedLocations[which] >= 0)
        {
            glEnableVertexAttribArray(static_cast<GLuint>(m_fixedLocations[which]));
        }
    }
}

// Disables the same arrays that Bind enabled, which works as long as m_fixedLocations has not
// changed in between.
void GLES2Program::Unbind()
{
    glUseProgram(0);
    for (int which = 0; which < FIXED_COUNT; ++which)
    {
        if (GLES2ProgramLocal::IsFixedAttribute(which) && m_fixedLocations[which] >= 0)
        {
            glDisableVertexAttribArray(static_cast<GLuint>(m_fixedLocations[which]));
        }
    }
    m_bound = false;
}

// glUniform calls act on the program in use, so Bind must come first. Pass force after a program
// switch or a fresh load; otherwise matrices equal to the shared cached ones are skipped.
void GLES2Program::RefreshConstants(bool force)
{
    if (m_program == kNoGLObject)
    {
        return;
    }
    if (force && m_fixedLocations[FIXED_DIFFUSETEXTURE] >= 0)
    {
        // The diffuse sampler reads texture unit 0. The program remembers this, so sending it on
        // forced refreshes is enough.
        glUniform1i(m_fixedLocations[FIXED_DIFFUSETEXTURE], 0);
    }
    EatDisplayColour(force);
    EatWorldMatrixAndRot(force);
    EatViewMatrix(force);
    EatTextureMatrix(force);
    EatProjectionMatrix(force);
}

// Ignores the flag and sends the colour on each refresh.
void GLES2Program::EatDisplayColour(bool)
{
    const int location = m_fixedLocations[FIXED_DISPLAYCOLOUR];
    if (location < 0)
    {
        return;
    }
    const Colour colour = DisplayManager::GetInstance()->GetDrawColour();
    // Maps channels from 0..255 to 0..1, so 255 becomes 1.0 and 51 becomes 0.2.
    glUniform4f(location, colour.GetRed() * GLES2ProgramLocal::kChannelScale,
                colour.GetGreen() * GLES2ProgramLocal::kChannelScale,
                colour.GetBlue() * GLES2ProgramLocal::kChannelScale,
                colour.GetAlpha() * GLES2ProgramLocal::kChannelScale);
    s_cachedDrawColor = colour;
}

void GLES2Program::EatWorldMatrixAndRot(bool force)
{
    const int location = m_fixedLocations[FIXED_WORLDMATRIX];
    if (location < 0)
    {
        return;
    }
    const GLES2ShaderManager* manager = GLES2ShaderManager::GetInstance();
    const _Matrix44<float>& world = manager->GetWorldMatrix();
    // If one program has just sent this matrix, an unforced refresh of another program stops here
    // as well, although its own uniform still holds an older value. This is why a switch needs
    // force.
    if (!force && GLES2ProgramLocal::MatricesEqual(world, s_cachedWorldMatrix))
    {
        return;
    }
    // GLES2 accepts only GL_FALSE for the transpose argument, so the 16 floats go out in the order
    // in which they are stored.
    glUniformMatrix4fv(location, 1, GL_FALSE, &world[0]);
    if (m_fixedLocations[FIXED_WORLDMATRIXROT] >= 0)
    {
        // The rotation follows the world matrix: it is sent only when that matrix is, and only to
        // a program that uses both uniforms.
        glUniformMatrix3fv(m_fixedLocations[FIXED_WORLDMATRIXROT], 1, GL_FALSE, manager->GetWorldRotation());
    }
    s_cachedWorldMatrix = world;
}

void GLES2Program::EatViewMatrix(bool force)
{
    const int location = m_fixedLocations[FIXED_VIEWMATRIX];
    if (location < 0)
    {
        return;
    }
    const _Matrix44<float>& view = GLES2ShaderManager::GetInstance()->GetViewMatrix();
    if (!force && GLES2ProgramLocal::MatricesEqual(view, s_cachedViewMatrix))
    {
        return;
    }
    glUniformMatrix4fv(location, 1, GL_FALSE, &view[0]);
    // Stored after sending, so a program without a view matrix, which returned above, does not
    // mark the value as sent.
    s_cachedViewMatrix = view;
}

void GLES2Program::EatTextureMatrix(bool force)
{
    const int location = m_fixedLocations[FIXED_TEXTUREMATRIX];
    if (location < 0)
    {
        return;
    }
    const _Matrix44<float>& texture = GLES2ShaderManager::GetInstance()->GetTextureMatrix();
    // Texture matrix changes between draws are picked up here without force, as long as the same
    // program stays bound.
    if (!force && GLES2ProgramLocal::MatricesEqual(texture, s_cachedTextureMatrix))
    {
        return;
    }
    glUniformMatrix4fv(location, 1, GL_FALSE, &texture[0]);
    s_cachedTextureMatrix = texture;
}

void GLES2Program::EatProjectionMatrix(bool force)
{
    const int location = m_fixedLocations[FIXED_PROJECTIONMATRIX];
    if (location < 0)
    {
        return;
    }
    const GLES2ShaderManager* manager = GLES2ShaderManager::GetInstance();
    const _Matrix44<float>& projection = manager->GetProjectionMatrix();
    if (!force && GLES2ProgramLocal::MatricesEqual(projection, s_cachedProjectionMatrix))
    {
        return;
    }
    glUniformMatrix4fv(location, 1, GL_FALSE, &projection[0]);
    // The near and far distances go out together with the projection matrix. When the matrix
    // equals the cached one and force is off, neither is sent.
    if (m_fixedLocations[FIXED_ZNEAR] >= 0)
    {
        glUniform1f(m_fixedLocations[FIXED_ZNEAR], manager->GetZNear());
    }
    if (m_fixedLocations[FIXED_ZFAR] >= 0)
    {
        glUniform1f(m_fixedLocations[FIXED_ZFAR], manager->GetZFar());
    }
    s_cachedProjectionMatrix = projection;
}

// Asks GL on each call and also works for names that the source scan did not record. The result is
// -1 without a program, for a null name or for a uniform that is not active.
int GLES2Program::GetUniform(const char* name) const
{
    if (m_program == kNoGLObject || name == nullptr)
    {
        return -1;
    }
    return glGetUniformLocation(m_program, name);
}

// Looks in the recorded declarations without a GL call. It finds attributes too, and an entry may
// have location -1 if the linked program does not use the name. The pointer leads into m_uniforms,
// so do not keep it across an unload or a reload.
const GLES2Uniform* GLES2Program::FindUniform(const char* name) const
{
    const auto found = m_uniforms.find(AsciiString(name));
    return found != m_uniforms.end() ? &found->second : nullptr;
}

} // namespace Vantle
