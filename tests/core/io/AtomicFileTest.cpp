#include "core/io/AtomicFile.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

using namespace Vantle;

namespace
{
namespace AtomicFileTestLocal
{
bool Write(std::string const& target, std::string const& contents, mode_t mode, std::string* error = nullptr)
{
    return AtomicFile::Write(target, contents.data(), contents.size(), mode, error);
}

mode_t PermissionsOf(std::string const& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : static_cast<mode_t>(-1);
}

std::string FolderOf(std::string const& path)
{
    return path.substr(0, path.rfind('/'));
}

bool LinkExists(std::string const& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}
}  // namespace AtomicFileTestLocal
}  // namespace

class AtomicFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }

    std::string Path(std::string const& name) const { return m_folder / name; }

    VantleTestSupport::TemporaryFolder m_folder;
};

TEST_F(AtomicFileTest, WriteReplacesTheTargetAndKeepsNoTemporary)
{
    std::string const target = Path("save.dat");
    VantleTestSupport::WriteFile(target, "old contents that are longer");

    std::string error;
    ASSERT_TRUE(AtomicFileTestLocal::Write(target, "new", 0644, &error)) << error;

    EXPECT_EQ(VantleTestSupport::ReadFile(target), "new");
    EXPECT_FALSE(AtomicFileTestLocal::LinkExists(AtomicFile::TemporaryPath(target)));
}

// The mode is set on the open file, so neither the umask nor a temporary file left with other
// permissions by an interrupted write decides what the target ends up with.
TEST_F(AtomicFileTest, WriteAppliesTheModeWhateverTheTemporaryHadBefore)
{
    struct Case
    {
        char const* name;
        bool staleTemporary;
        mode_t staleMode;
        mode_t mode;
    };
    Case const cases[] = {
        {"private-over-open", true, 0666, 0600},
        {"shared-over-private", true, 0600, 0644},
        {"owner-only-over-executable", true, 0755, 0600},
        {"wider-than-umask", false, 0, 0666},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string const target = Path(c.name);
        if (c.staleTemporary)
        {
            std::string const temporary = AtomicFile::TemporaryPath(target);
            VantleTestSupport::WriteFile(temporary, "stale contents from an interrupted write");
            ASSERT_EQ(::chmod(temporary.c_str(), c.staleMode), 0);
        }

        std::string error;
        ASSERT_TRUE(AtomicFileTestLocal::Write(target, "fresh", c.mode, &error)) << error;

        EXPECT_EQ(AtomicFileTestLocal::PermissionsOf(target), c.mode);
        EXPECT_EQ(VantleTestSupport::ReadFile(target), "fresh");
        EXPECT_FALSE(AtomicFileTestLocal::LinkExists(AtomicFile::TemporaryPath(target)));
    }
}

TEST_F(AtomicFileTest, WriteRefusesASymbolicLinkAtTheTemporaryName)
{
    std::string const target = Path("keys.dat");
    std::string const victim = Path("elsewhere.dat");
    VantleTestSupport::WriteFile(target, "old");
    VantleTestSupport::WriteFile(victim, "not yours");
    ASSERT_EQ(::symlink(victim.c_str(), AtomicFile::TemporaryPath(target).c_str()), 0);

    std::string error;
    EXPECT_FALSE(AtomicFileTestLocal::Write(target, "secret", 0600, &error));

    EXPECT_EQ(VantleTestSupport::ReadFile(target), "old");
    EXPECT_EQ(VantleTestSupport::ReadFile(victim), "not yours");
    EXPECT_NE(error.find(target), std::string::npos) << error;
}

// Whatever step fails, the reader still finds what was there before, nothing is left behind
// under the temporary name, and the error says which file could not be written by the name the
// caller gave, never the temporary one.
TEST_F(AtomicFileTest, FailedWriteKeepsTheTargetLeavesNoTemporaryAndNamesTheFile)
{
    struct Case
    {
        char const* name;
        char const* target;
        // Lays out what is there before the write; null when there is nothing.
        void (*prepare)(std::string const& target);
        // Whether what was there before is still there after the failed write.
        bool (*unchanged)(std::string const& target);
    };
    Case const cases[] = {
        {"folder missing", "absent/save.dat", nullptr,
         [](std::string const& target) { return !AtomicFileTestLocal::LinkExists(target); }},
        // A folder below a regular file can never be written, whoever runs the test.
        {"folder is a file", "plain/save.dat",
         [](std::string const& target) {
             VantleTestSupport::WriteFile(AtomicFileTestLocal::FolderOf(target), "plain");
         },
         [](std::string const& target) {
             return VantleTestSupport::ReadFile(AtomicFileTestLocal::FolderOf(target)) == "plain";
         }},
        // The temporary file is written, but renaming a file over a folder fails.
        {"target is a folder", "save.dat",
         [](std::string const& target) { VantleTestSupport::WriteFile(target + "/inside.txt", "inside"); },
         [](std::string const& target) { return VantleTestSupport::ReadFile(target + "/inside.txt") == "inside"; }},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string const target = Path(c.target);
        if (c.prepare)
            c.prepare(target);

        std::string error;
        EXPECT_FALSE(AtomicFileTestLocal::Write(target, "new", 0644, &error));

        EXPECT_TRUE(c.unchanged(target));
        EXPECT_FALSE(AtomicFileTestLocal::LinkExists(AtomicFile::TemporaryPath(target)));
        EXPECT_NE(error.find(target), std::string::npos) << error;
        EXPECT_EQ(error.find(AtomicFile::TemporaryPath(target)), std::string::npos) << error;
    }
}

TEST_F(AtomicFileTest, ReplaceWithoutATemporaryFailsAndKeepsTheTarget)
{
    std::string const target = Path("save.dat");
    VantleTestSupport::WriteFile(target, "old");

    EXPECT_FALSE(AtomicFile::Replace(AtomicFile::TemporaryPath(target), target));

    EXPECT_EQ(VantleTestSupport::ReadFile(target), "old");
}
