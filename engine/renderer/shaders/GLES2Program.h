#pragma once

#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/Matrix44.h"
#include "core/text/AsciiString.h"
#include "renderer/shaders/DefineList.h"
#include "renderer/shaders/GLES2Uniform.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

/// The slots of the shader manager's program table. 0 to 5 are fixed; 6 asks for a new dynamic
/// index; dynamic indices start at 7, in load order.
enum PROGRAM_INDEX : i32
{
    PROGRAM_INDEX_UNLIT = 0,
    PROGRAM_INDEX_UNLIT_NOTEXTURE = 2,
    PROGRAM_INDEX_SIMPLE2D = 3,
    PROGRAM_INDEX_DYNAMIC = 6,
};

/// Every uniform and attribute a program's sources declare, by name (names with equal hashes are
/// one key).
typedef std::map<AsciiString, GLES2Uniform, AsciiString::HashCompare> GLES2UniformMap;

/// One linked OpenGL ES 2 program built from a ".vs" and a ".fs" source file, with the locations
/// of the names the shader manager feeds on every bind.
class GLES2Program
{
public:
    /// The names with fixed meaning, resolved after every successful link.
    enum FixedLocation : int
    {
        FIXED_POSITION = 0,
        FIXED_NORMAL,
        FIXED_TANGENT,
        FIXED_BITANGENT,
        FIXED_VERTEXCOLOUR,
        FIXED_UV,
        FIXED_DISPLAYCOLOUR,
        FIXED_DIFFUSETEXTURE,
        FIXED_VIEWMATRIX,
        FIXED_PROJECTIONMATRIX,
        FIXED_TEXTUREMATRIX,
        FIXED_WORLDMATRIX,
        FIXED_WORLDMATRIXROT,
        FIXED_BONEWEIGHTS,
        FIXED_BONEINDEXS,
        FIXED_ZNEAR,
        FIXED_ZFAR,
        FIXED_COUNT,
    };

    /// Marks a GL shader or program object that is not there.
    static constexpr unsigned int kNoGLObject = 0xFFFFFFFFu;

    /// The SHA-256 of one source file, or the mark that it could not be opened.
    struct ShaderHash
    {
        u8 m_digest[32] = {};
        bool m_missing = true;
    };

    GLES2Program(i32 index, const AsciiString& name, const DefineList& defines);
    /// Deletes the GL objects (UnloadProgram).
    ~GLES2Program();

    GLES2Program(const GLES2Program&) = delete;
    GLES2Program& operator=(const GLES2Program&) = delete;

    /// Finds the sources, compiles, links and resolves locations. When sources were found but do
    /// not build, GetFailureLog holds why, with the GL info logs; it stays empty when no candidate
    /// had both files.
    bool LoadProgram();
    /// Deletes the GL program and shader objects, forgets the uniforms and defines.
    void UnloadProgram();

    /// One shader object from one file: the defines go in front, carriage returns become spaces,
    /// the text is rebuilt token by token, and after a successful compile its declarations are
    /// added to uniforms. The GL info log of a failed compile goes to infoLog when given.
    static bool CompileShader(unsigned* shader, const char* path, int shaderType, GLES2UniformMap& uniforms,
                              const DefineList* defines, std::string* infoLog = nullptr);
    /// Rebuilds a source text line by line: each token, passed through the manager's token
    /// replacements, is followed by one space, and each line ends with "\n".
    static std::string UpdatePrecision(const std::string& text);
    /// The same rebuild of a NUL-terminated text held by the caller, replaced by the rebuilt text;
    /// a null pointer or a null text is left alone.
    static void UpdatePrecision(std::unique_ptr<char[]>* text);
    /// Appends the four places a program's sources may be, most specific first.
    static void GenerateFileNames(std::vector<std::string>& names, const std::string& name);

    /// The program-binary cache file of this program and its defines:
    /// "shaders/{name}_{StringHash of the name and "_define" for each define}.cachedShader".
    AsciiString GenerateCacheName() const;
    /// The digest of a file found through the file manager on any file system; 32 zero bytes
    /// and the missing mark when it does not open.
    static void GenerateFileHash(const char* path, ShaderHash* hash);
    /// Loads the program from its cache file on the file system (0: the engine cache) when both
    /// sources are still byte for byte those it was built from and the driver takes the binary.
    /// A binary the driver refuses is deleted, so the compile that follows replaces it.
    bool BinaryLoadFromDisk(unsigned fileSystemId);
    /// Stores the digests of the two sources and, where the driver offers program binaries,
    /// writes the cache file of the linked program.
    void BinarySaveToDisk(unsigned fileSystemId);
    const ShaderHash& GetVertexSourceHash() const { return m_vertexSourceHash; }
    const ShaderHash& GetFragmentSourceHash() const { return m_fragmentSourceHash; }

    /// Resolves the fixed locations and the location of every entry of uniforms.
    void FindAttribs();
    /// Makes the program current and enables its fixed attribute arrays.
    void Bind();
    void Unbind();

    /// Feeds the fixed uniforms; with force everything is uploaded, without it only what changed
    /// since the last upload to whichever program was bound (and always the display colour).
    void RefreshConstants(bool force);
    void EatDisplayColour(bool force);
    void EatWorldMatrixAndRot(bool force);
    void EatViewMatrix(bool force);
    void EatTextureMatrix(bool force);
    void EatProjectionMatrix(bool force);

    /// Asks GL anew on every call; -1 for a name the program lacks or the linker dropped.
    int GetUniform(const char* name) const;
    /// The declaration of a name in the sources, or null.
    const GLES2Uniform* FindUniform(const char* name) const;

    i32 GetIndex() const { return m_index; }
    const AsciiString& GetName() const { return m_name; }
    const DefineList& GetDefines() const { return m_defines; }
    /// kNoGLObject while the program is not loaded (also after a device loss).
    unsigned int GetGLProgram() const { return m_program; }
    bool IsBound() const { return m_bound; }
    int GetFixedLocation(FixedLocation which) const { return m_fixedLocations[which]; }
    const GLES2UniformMap& GetUniforms() const { return m_uniforms; }
    const std::string& GetVertexSourcePath() const { return m_vertexSourcePath; }
    const std::string& GetFragmentSourcePath() const { return m_fragmentSourcePath; }
    /// Why the last LoadProgram failed: one paragraph per failed file or link, GL logs included;
    /// empty when the sources were simply not there.
    const std::string& GetFailureLog() const { return m_failureLog; }

    /// Forgets the GL objects without deleting them: they died with the lost context.
    void ForgetGLObjects();

    /// The values last uploaded, shared by every program.
    static Colour s_cachedDrawColor;
    static _Matrix44<float> s_cachedViewMatrix;
    static _Matrix44<float> s_cachedWorldMatrix;
    static _Matrix44<float> s_cachedProjectionMatrix;
    static _Matrix44<float> s_cachedTextureMatrix;

private:
    /// Compiles and links one candidate; false when it cannot. sourcesFound tells whether both
    /// files were there; linkFailed tells a failed link (which ends the search) from missing or
    /// broken sources (which try the next candidate).
    bool LoadCandidate(const std::string& candidate, bool& sourcesFound, bool& linkFailed);
    void AppendFailure(const std::string& what, const std::string& infoLog);
    void ResetFixedLocations();

    i32 m_index;
    AsciiString m_name;
    unsigned int m_vertexShader;
    unsigned int m_fragmentShader;
    unsigned int m_program;
    bool m_bound;
    std::string m_vertexSourcePath;
    std::string m_fragmentSourcePath;
    ShaderHash m_vertexSourceHash;
    ShaderHash m_fragmentSourceHash;
    GLES2UniformMap m_uniforms;
    int m_fixedLocations[FIXED_COUNT];
    DefineList m_defines;
    std::string m_failureLog;
};

} // namespace Vantle
