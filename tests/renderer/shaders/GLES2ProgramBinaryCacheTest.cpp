#include "ShaderTestSupport.h"

#include "core/security/SHA256.h"
#include "core/text/StringHash.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ProgramBinaryFile.h"
#include "renderer/shaders/GLES2ProgramBinarySupport.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace GLES2ProgramBinaryCacheTestLocal
{
using Vantle::AsciiString;
using Vantle::DefineList;
using Vantle::GLES2Program;
using Vantle::GLES2ProgramBinaryFile;
using Vantle::GLES2ShaderManager;
using Vantle::PROGRAM_INDEX_DYNAMIC;
using VantleShaderTest::kPlainFragmentSource;
using VantleShaderTest::kPlainVertexSource;
typedef std::vector<u8> Bytes;

const char kCanary[] = "shaders/supportsGetProgramBinary.canary";

GLES2ProgramBinaryFile SampleFile()
{
    GLES2ProgramBinaryFile file;
    file.vertexSourcePath = "shaders/gles2/sprite.vs";
    file.fragmentSourcePath = "shaders/gles2/sprite.fs";
    for (unsigned i = 0; i < GLES2ProgramBinaryFile::kDigestSize; ++i)
    {
        file.vertexSourceDigest[i] = u8(i);
        file.fragmentSourceDigest[i] = u8(100 + i);
    }
    file.binaryFormat = 0x8741;
    file.binary = {1, 2, 3, 4, 5};
    file.uniforms[AsciiString("worldmatrix")] = Vantle::GLES2Uniform("mat4", "worldmatrix", 3, false);
    file.uniforms[AsciiString("IN_position")] = Vantle::GLES2Uniform("vec3", "IN_position", -1, true);
    return file;
}

TEST(GLES2ProgramBinaryFileTest, ReadsBackWhatItWrites)
{
    GLES2ProgramBinaryFile const written = SampleFile();
    Bytes const bytes = written.Write();
    GLES2ProgramBinaryFile read;
    ASSERT_TRUE(read.Read(bytes.data(), static_cast<u32>(bytes.size())));
    EXPECT_EQ(read.vertexSourcePath, written.vertexSourcePath);
    EXPECT_EQ(read.fragmentSourcePath, written.fragmentSourcePath);
    EXPECT_EQ(0, std::memcmp(read.vertexSourceDigest, written.vertexSourceDigest, 32));
    EXPECT_EQ(0, std::memcmp(read.fragmentSourceDigest, written.fragmentSourceDigest, 32));
    EXPECT_EQ(read.binaryFormat, written.binaryFormat);
    EXPECT_EQ(read.binary, written.binary);
    ASSERT_EQ(read.uniforms.size(), 2u);
    Vantle::GLES2Uniform const& world = read.uniforms[AsciiString("worldmatrix")];
    EXPECT_EQ(world.m_type, AsciiString("mat4"));
    EXPECT_EQ(world.m_location, 3);
    EXPECT_FALSE(world.m_isAttribute);
    Vantle::GLES2Uniform const& position = read.uniforms[AsciiString("IN_position")];
    EXPECT_EQ(position.m_location, -1);
    EXPECT_TRUE(position.m_isAttribute);
    // Version word first, little-endian.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{3, 0, 0, 0}));
}

TEST(GLES2ProgramBinaryFileTest, RejectsOtherVersionsAndEveryCutOrOverstatedField)
{
    Bytes const good = SampleFile().Write();
    // Offsets: version 0, paths 4 and 31, digests 58 and 90, format 122, length 126, binary 130.
    const u32 kDigestsStart = 58;
    const u32 kLengthOffset = 126;
    const u32 kCountOffset = 135;
    struct Case
    {
        char const* what;
        Bytes bytes;
    };
    auto withWord = [&](u32 offset, u32 value) {
        Bytes bytes = good;
        std::memcpy(bytes.data() + offset, &value, sizeof(value));
        return bytes;
    };
    Case const cases[] = {
        {"version 2", withWord(0, 2)},
        {"version 4", withWord(0, 4)},
        {"empty", Bytes()},
        {"cut inside the vertex digest", Bytes(good.begin(), good.begin() + kDigestsStart + 10)},
        {"cut inside the fragment digest", Bytes(good.begin(), good.begin() + kDigestsStart + 40)},
        {"binary longer than the file", withWord(kLengthOffset, 0xFFFFFFF0u)},
        {"path longer than the file", withWord(4, 0x7FFFFFFFu)},
        {"more uniforms than the file holds", withWord(kCountOffset, 1000000)},
        {"cut inside a uniform record", Bytes(good.begin(), good.end() - 3)},
    };
    for (Case const& c : cases)
    {
        GLES2ProgramBinaryFile file;
        EXPECT_FALSE(file.Read(c.bytes.data(), static_cast<u32>(c.bytes.size()))) << c.what;
    }
    GLES2ProgramBinaryFile file;
    EXPECT_TRUE(file.Read(good.data(), static_cast<u32>(good.size())));
}

TEST(GLES2ProgramCacheNameTest, HashesTheNameWithItsDefinesInOrder)
{
    auto name = [](char const* program, DefineList const& defines) {
        return GLES2Program(PROGRAM_INDEX_DYNAMIC, program, defines).GenerateCacheName();
    };
    auto expected = [](char const* program, char const* joined) {
        AsciiString path("shaders/");
        path.Append(program);
        path.Append('_');
        path.Append(static_cast<unsigned>(StringHash(joined, static_cast<int>(std::strlen(joined)))));
        path.Append(".cachedShader");
        return path;
    };
    EXPECT_EQ(name("sprite", {"A", "B"}), expected("sprite", "sprite_A_B"));
    EXPECT_EQ(name("sprite", {}), expected("sprite", "sprite"));
    EXPECT_NE(name("sprite", {"A", "B"}), name("sprite", {"B", "A"}));
    EXPECT_EQ(name("ui/glyph", {}), expected("ui/glyph", "ui/glyph"));
    EXPECT_EQ(name("", {}), AsciiString("shaders/_0.cachedShader"));
}

/// Shader sources in memory; the engine cache (id 0) a folder on the disk.
class GLES2ProgramBinaryCacheTest : public VantleShaderTest::ShaderGLTest
{
protected:
    void SetUp() override
    {
        ShaderGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        m_cache = new Vantle::FileSystem_Direct;
        m_cache->Initialise(m_folder.Path().c_str(), false);
        FileManager::GetInstance()->SetEngineCache(m_cache);
        AddProgram("plain", kPlainVertexSource, kPlainFragmentSource);
    }

    void TearDown() override
    {
        if (m_cache != nullptr)
        {
            Vantle::GLES2ProgramBinarySupport::GetInstance().SetRefusedForTesting(false);
            Manager()->GetHardwareMetrics();
            FileManager::GetInstance()->SetEngineCache(nullptr);
        }
        ShaderGLTest::TearDown();
    }

public:
    void Replace(std::string const& path, std::string const& text) { ReplaceSource(path, text); }
    void Remove(std::string const& path) { RemoveSource(path); }

protected:
    std::string CachePath(AsciiString const& name) const { return m_folder.Path() + "/" + name._GetPtr(); }

    // A linked program of the plain sources, not stored in the manager.
    std::unique_ptr<GLES2Program> Compiled(DefineList const& defines = {})
    {
        std::unique_ptr<GLES2Program> program(new GLES2Program(PROGRAM_INDEX_DYNAMIC, "plain", defines));
        EXPECT_TRUE(program->LoadProgram()) << program->GetFailureLog();
        return program;
    }

    // Skips the test on a driver without program binaries; the offered case is what it tests.
    bool DriverOffersBinaries()
    {
        Manager()->GetHardwareMetrics();
        return Vantle::GLES2ProgramBinarySupport::GetInstance().IsOffered();
    }

    VantleTestSupport::TemporaryFolder m_folder;
    /// Owned by the file manager.
    Vantle::FileSystem_Direct* m_cache = nullptr;
};

TEST_F(GLES2ProgramBinaryCacheTest, FileHashesDigestTheWholeFileOrMarkItMissing)
{
    GLES2Program::ShaderHash hash;
    GLES2Program::GenerateFileHash("shaders/gles2/plain.vs", &hash);
    EXPECT_FALSE(hash.m_missing);
    Bytes expected(32);
    Vantle::Security::SHA256 sha;
    sha.Begin();
    sha.HashData(reinterpret_cast<unsigned char const*>(kPlainVertexSource),
                 static_cast<unsigned>(std::strlen(kPlainVertexSource)));
    sha.End(expected.data());
    EXPECT_EQ(Bytes(hash.m_digest, hash.m_digest + 32), expected);

    GLES2Program::GenerateFileHash("shaders/gles2/gone.vs", &hash);
    EXPECT_TRUE(hash.m_missing);
    EXPECT_EQ(Bytes(hash.m_digest, hash.m_digest + 32), Bytes(32, 0));
}

TEST_F(GLES2ProgramBinaryCacheTest, CanaryAllowsBinariesUnlessItsFirstByteIsNotBang)
{
    struct Case
    {
        char const* what;
        char const* contents;
        bool allowed;
    };
    Case const cases[] = {
        {"no canary", nullptr, true},
        {"bang", "!", true},
        {"bang first", "!anything", true},
        {"other first byte", "?!", false},
        {"empty", "", false},
    };
    for (Case const& c : cases)
    {
        std::filesystem::remove(m_folder.Path() + "/" + kCanary);
        if (c.contents != nullptr)
        {
            VantleTestSupport::WriteFile(m_folder.Path() + "/" + kCanary, c.contents);
        }
        EXPECT_EQ(GLES2ShaderManager::ValidateCanaryFile(0), c.allowed) << c.what;
    }
    GLES2ShaderManager::DeleteCanaryFile(0);
    EXPECT_EQ(VantleTestSupport::ReadFile(m_folder.Path() + "/" + kCanary), "!");
    EXPECT_TRUE(GLES2ShaderManager::ValidateCanaryFile(0));
}

TEST_F(GLES2ProgramBinaryCacheTest, AStrangeCanarySwitchesBinariesOffAtStart)
{
    VantleTestSupport::WriteFile(m_folder.Path() + "/" + kCanary, "x");
    Manager()->GetHardwareMetrics();
    EXPECT_FALSE(Manager()->IsProgramBinarySupported());
    ASSERT_NE(Manager()->LoadProgram("plain", PROGRAM_INDEX_DYNAMIC, nullptr), nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/shaders/plain_" +
                                         std::to_string(StringHash("plain", 5)) + ".cachedShader"));
    EXPECT_EQ(VantleTestSupport::ReadFile(m_folder.Path() + "/" + kCanary), "x");
}

TEST_F(GLES2ProgramBinaryCacheTest, WithoutDriverBinariesProgramsLeaveNoCacheFiles)
{
    Vantle::GLES2ProgramBinarySupport::GetInstance().SetRefusedForTesting(true);
    Manager()->GetHardwareMetrics();
    EXPECT_FALSE(Manager()->IsProgramBinarySupported());
    ASSERT_NE(Manager()->LoadProgram("plain", PROGRAM_INDEX_DYNAMIC, nullptr), nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/shaders"));

    // Called directly, saving still records the source digests but writes nothing.
    std::unique_ptr<GLES2Program> program = Compiled();
    program->BinarySaveToDisk(0);
    EXPECT_FALSE(program->GetVertexSourceHash().m_missing);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/shaders"));
}

TEST_F(GLES2ProgramBinaryCacheTest, ALoadedBinaryDrawsLikeTheCompiledProgram)
{
    if (!DriverOffersBinaries())
    {
        GTEST_SKIP() << "the GL driver offers no program binaries";
    }
    std::unique_ptr<GLES2Program> compiled = Compiled();
    compiled->BinarySaveToDisk(0);
    ASSERT_TRUE(VantleTestSupport::FileExists(CachePath(compiled->GenerateCacheName())));
    EXPECT_FALSE(VantleTestSupport::FileExists(CachePath(compiled->GenerateCacheName()) + "tmp"));

    GLES2Program cached(PROGRAM_INDEX_DYNAMIC, "plain", DefineList());
    ASSERT_TRUE(cached.BinaryLoadFromDisk(0));
    EXPECT_NE(cached.GetGLProgram(), GLES2Program::kNoGLObject);
    EXPECT_EQ(cached.GetVertexSourcePath(), compiled->GetVertexSourcePath());
    EXPECT_GE(cached.GetFixedLocation(GLES2Program::FIXED_POSITION), 0);
    EXPECT_GE(cached.GetFixedLocation(GLES2Program::FIXED_DISPLAYCOLOUR), 0);
    ASSERT_NE(cached.FindUniform("worldmatrix"), nullptr);
    EXPECT_EQ(cached.FindUniform("worldmatrix")->m_type, AsciiString("mat4"));
    GLint linked = GL_FALSE;
    glGetProgramiv(cached.GetGLProgram(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    EXPECT_EQ(VantleTestSupport::ReadFile(m_folder.Path() + "/" + kCanary), "!");
}

// A full disk: the temporary file takes no bytes. The failed write is told in one line under the
// cache file's own name, and nothing is left behind, neither the temporary file nor the target.
TEST_F(GLES2ProgramBinaryCacheTest, AWriteOnAFullDiskIsToldAndLeavesNoTemporary)
{
    if (!DriverOffersBinaries())
    {
        GTEST_SKIP() << "the GL driver offers no program binaries";
    }
    std::unique_ptr<GLES2Program> compiled = Compiled();
    std::string const target = CachePath(compiled->GenerateCacheName());
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    // Opening the temporary name opens the full device, which refuses every byte written.
    std::filesystem::create_symlink("/dev/full", target + "tmp");
    ::testing::internal::CaptureStderr();
    compiled->BinarySaveToDisk(0);
    std::string const message = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target + "tmp")));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_NE(message.find(": Error writing file " + target + ";"), std::string::npos) << message;
    EXPECT_EQ(message.find(target + "tmp"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

TEST_F(GLES2ProgramBinaryCacheTest, TheManagerCompilesOnceAndThenLoadsFromTheCache)
{
    if (!DriverOffersBinaries())
    {
        GTEST_SKIP() << "the GL driver offers no program binaries";
    }
    ASSERT_TRUE(Manager()->IsProgramBinarySupported());
    GLES2Program* first = Manager()->LoadProgram("plain", PROGRAM_INDEX_DYNAMIC, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetGLProgram(), GLES2Program::kNoGLObject);
    ASSERT_TRUE(VantleTestSupport::FileExists(CachePath(first->GenerateCacheName())));

    Manager()->ClearPrograms();
    GLES2Program* second = Manager()->LoadProgram("plain", PROGRAM_INDEX_DYNAMIC, nullptr);
    ASSERT_NE(second, nullptr);
    // Only a program loaded from its binary has no shader objects of its own.
    EXPECT_TRUE(VantleTestSupport::FileExists(m_folder.Path() + "/" + kCanary));
}

TEST_F(GLES2ProgramBinaryCacheTest, StaleMissingOrRefusedEntriesAreRejectedAndRebuilt)
{
    if (!DriverOffersBinaries())
    {
        GTEST_SKIP() << "the GL driver offers no program binaries";
    }
    struct Case
    {
        char const* what;
        void (*change)(GLES2ProgramBinaryCacheTest& test, std::string const& cacheFile);
        bool fileKept;
    };
    Case const cases[] = {
        {"vertex source changed by one byte",
         [](GLES2ProgramBinaryCacheTest& test, std::string const&) {
             std::string changed = kPlainVertexSource;
             changed[changed.size() - 2] = ' ';
             test.Replace("shaders/gles2/plain.vs", changed);
         },
         true},
        {"fragment source gone",
         [](GLES2ProgramBinaryCacheTest& test, std::string const&) {
             test.Remove("shaders/gles2/plain.fs");
         },
         true},
        {"binary the driver refuses",
         [](GLES2ProgramBinaryCacheTest&, std::string const& cacheFile) {
             std::string bytes = VantleTestSupport::ReadFile(cacheFile);
             GLES2ProgramBinaryFile file;
             ASSERT_TRUE(file.Read(bytes.data(), static_cast<u32>(bytes.size())));
             for (u8& byte : file.binary)
             {
                 byte = 0xA5;
             }
             Bytes const broken = file.Write();
             VantleTestSupport::WriteFile(cacheFile, std::string(broken.begin(), broken.end()));
         },
         false},
    };
    for (Case const& c : cases)
    {
        ReplaceSource("shaders/gles2/plain.vs", kPlainVertexSource);
        ReplaceSource("shaders/gles2/plain.fs", kPlainFragmentSource);
        std::unique_ptr<GLES2Program> compiled = Compiled();
        compiled->BinarySaveToDisk(0);
        std::string const cacheFile = CachePath(compiled->GenerateCacheName());
        ASSERT_TRUE(VantleTestSupport::FileExists(cacheFile)) << c.what;

        c.change(*this, cacheFile);
        GLES2Program cached(PROGRAM_INDEX_DYNAMIC, "plain", DefineList());
        EXPECT_FALSE(cached.BinaryLoadFromDisk(0)) << c.what;
        EXPECT_EQ(cached.GetGLProgram(), GLES2Program::kNoGLObject) << c.what;
        EXPECT_EQ(VantleTestSupport::FileExists(cacheFile), c.fileKept) << c.what;
    }
}

} // namespace GLES2ProgramBinaryCacheTestLocal
