/*
 * Checks the disk-backed file system inside a temporary folder, above all that a save replaces its
 * target whole or not at all. Opening for writing sends the bytes to the target's name plus tmp;
 * Close renames that file over the target, while destroying an unclosed handle discards it.
 * Results are mostly read straight from disk and not through the system being checked. Two tests
 * fork, so that a kill or a file-size limit strikes a child process while the parent inspects what
 * remains. Others cover mode bits, matching of names, the root boundary, scrambled XML and a child
 * system over a sub-folder.
 */
#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileOpenMode.h"
#include "core/io/FileSystem_Child.h"
#include "core/io/FileSystem_Direct.h"
#include "core/io/IFile.h"

#include "support/FileFixture.h"
#include "support/FileSystemTestSupport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace FileSystemDirectTestLocal
{
class FileSystemDirectTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so nothing runs against a system
    // without a root folder.
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        m_system.Initialise(m_folder.Path().c_str(), false);
    }

    // The returned pointer destroys the file without closing it, which abandons a write. A test
    // that wants the contents kept has to call Close itself.
    std::unique_ptr<Vantle::IFile> Open(char const* name, unsigned int mode)
    {
        return std::unique_ptr<Vantle::IFile>(m_system.OpenFile(name, mode));
    }

    // Opens, writes and closes; false when any step fails.
    bool Save(char const* name, std::string const& contents, unsigned int mode = 7)
    {
        auto file = Open(name, mode);
        if (!file)
            return false;
        bool const written = file->Write(contents.data(), static_cast<unsigned int>(contents.size()));
        file->Close();
        return written;
    }

    std::string Path(std::string const& name) const { return m_folder / name; }

    // Declared before m_system, so the system is destroyed while its folder still exists.
    VantleTestSupport::TemporaryFolder m_folder;
    Vantle::FileSystem_Direct m_system;
};
}  // namespace FileSystemDirectTestLocal

using FileSystemDirectTestLocal::FileSystemDirectTest;

// The suffix follows the whole name, extension included, so save.json is collected in
// save.jsontmp.
TEST_F(FileSystemDirectTest, WriteGoesToTemporaryFileUntilClose)
{
    VantleTestSupport::WriteFile(Path("data/save.json"), "old");
    auto file = Open("data/save.json", 7);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Write("new contents", 12));
    // Checked between Write and Close, when the old and the new contents exist side by side and a
    // reader must still get the old.
    EXPECT_TRUE(VantleTestSupport::FileExists(Path("data/save.jsontmp")));
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("data/save.json")), "old");
    file->Close();
    EXPECT_FALSE(VantleTestSupport::FileExists(Path("data/save.jsontmp")));
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("data/save.json")), "new contents");
}

TEST_F(FileSystemDirectTest, WritingCreatesMissingParentFoldersForTheUserAlone)
{
    ASSERT_TRUE(Save("a/b/c/save.json", "{}"));
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("a/b/c/save.json")), "{}");
    EXPECT_TRUE(m_system.FileExists("a/b/c/save.json"));
    // The folders on the way are checked as well as the last one, since a wider parent would
    // expose the names below it.
    for (char const* folder : {"a", "a/b", "a/b/c"})
    {
        struct stat status;
        ASSERT_EQ(stat(Path(folder).c_str(), &status), 0) << folder;
        // The mask keeps the permission bits: 0700 lets the owner read, write and enter, and gives
        // group and others nothing.
        EXPECT_EQ(status.st_mode & 0777u, 0700u) << folder;
    }
}

TEST_F(FileSystemDirectTest, ReadOnlySystemAndEmptyNamesRefuseWriting)
{
    Vantle::FileSystem_Direct readOnly;
    readOnly.Initialise(m_folder.Path().c_str(), true);
    VantleTestSupport::WriteFile(Path("keep.txt"), "keep");
    // Each of these modes has at least one of the writing bits 1, 2 and 8; for instance 5 is 4 + 1
    // and 10 is 8 + 2. Bit 4 alone does not count as writing, so it is not in the list.
    for (unsigned int mode : {1u, 2u, 3u, 5u, 7u, 8u, 10u})
        EXPECT_EQ(readOnly.OpenFile("keep.txt", mode), nullptr) << mode;
    // RemoveDirectory also deletes plain files, so a read-only system has to refuse it as well.
    EXPECT_FALSE(readOnly.RemoveDirectory("keep.txt"));
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("keep.txt")), "keep");
    std::unique_ptr<Vantle::IFile> reading(readOnly.OpenFile("keep.txt", 0));
    EXPECT_NE(reading, nullptr);

    // These two go to the writable system of the fixture, so the refusal comes from the name and
    // not from a read-only setting.
    EXPECT_EQ(Open("", 7), nullptr);
    EXPECT_EQ(Open(nullptr, 7), nullptr);
}

// Bit 2 decides whether old bytes survive. Modes 10 (8 + 2) and 7 (4 + 2 + 1) start empty and
// leave just XY, while mode 8 overwrites the first two bytes of "old contents" and keeps the other
// ten.
TEST_F(FileSystemDirectTest, ModeBitsChooseHowTheTemporaryFileStarts)
{
    struct ModeCase
    {
        unsigned int mode;
        char const* written;
        char const* expected;
    };
    // Mode 10 truncates (bit 2 wins over bit 8); mode 8 starts from a copy and updates in place.
    ModeCase const cases[] = {
        {10, "XY", "XY"},
        {8, "XY", "XYd contents"},
        {7, "XY", "XY"},
    };
    for (auto const& testCase : cases)
    {
        // Laid out again for each case, because the save before it replaced the target.
        VantleTestSupport::WriteFile(Path("f.bin"), "old contents");
        auto file = Open("f.bin", testCase.mode);
        ASSERT_NE(file, nullptr) << testCase.mode;
        EXPECT_TRUE(file->Write(testCase.written, 2));
        file->Close();
        EXPECT_EQ(VantleTestSupport::ReadFile(Path("f.bin")), testCase.expected) << testCase.mode;
    }
}

TEST_F(FileSystemDirectTest, ContinuingModesNeedTheirStartingFile)
{
    // Mode 1 takes up a temporary file left behind, and fails without one.
    EXPECT_EQ(Open("c.bin", 1), nullptr);
    VantleTestSupport::WriteFile(Path("c.bintmp"), "left");
    auto continued = Open("c.bin", 1);
    ASSERT_NE(continued, nullptr);
    // Size 4 shows that opening kept the bytes of "left". Close then moves them to the final name
    // although nothing was written in this session.
    EXPECT_EQ(continued->Size(), 4u);
    continued->Close();
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("c.bin")), "left");

    // Mode 8 without a target reads a leftover temporary file, else fails.
    EXPECT_EQ(Open("d.bin", 8), nullptr);
    VantleTestSupport::WriteFile(Path("d.bintmp"), "leftover");
    auto leftover = Open("d.bin", 8);
    ASSERT_NE(leftover, nullptr);
    char bytes[8];
    // The leftover can be read but not written, and since this handle is not a writing one, Close
    // does not turn the temporary file into d.bin.
    EXPECT_TRUE(leftover->Read(bytes, 8));
    EXPECT_FALSE(leftover->Write("x", 1));
    leftover->Close();
    EXPECT_FALSE(VantleTestSupport::FileExists(Path("d.bin")));
}

// Mode 4 is not zero, yet it has none of the writing bits 1, 2 and 8. It opens the target itself
// for reading, and Close has nothing to rename.
TEST_F(FileSystemDirectTest, NonWritingModeBitsNeverTouchTheTarget)
{
    VantleTestSupport::WriteFile(Path("t.bin"), "target");
    auto file = Open("t.bin", 4);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 6u);
    file->Close();
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("t.bin")), "target");
}

// Pins down the edge cases that differ from one another. An empty file exists with size 0, yet
// loading it whole fails and leaves the pointer null. A folder does not count as a file. A missing
// name has the all-ones size, while an empty name has size 0.
TEST_F(FileSystemDirectTest, WholeLoadsSizesAndExistence)
{
    VantleTestSupport::WriteFile(Path("empty.bin"), "");
    VantleTestSupport::WriteFile(Path("ten.bin"), "0123456789");
    std::filesystem::create_directories(Path("folder"));

    void* data = nullptr;
    unsigned int size = 0;
    bool allocated = true;
    EXPECT_FALSE(m_system.GetFileData("empty.bin", &data, &size, allocated));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(m_system.FileSize("empty.bin"), 0u);
    EXPECT_TRUE(m_system.FileExists("empty.bin"));
    EXPECT_FALSE(m_system.FileExists("folder"));
    EXPECT_EQ(m_system.FileSize("missing.bin"), 0xFFFFFFFFu);
    EXPECT_EQ(m_system.FileSize(""), 0u);

    // The pointer is still null after the failed load above, so this call has to allocate, and the
    // test must free the block.
    ASSERT_TRUE(m_system.GetFileData("ten.bin", &data, &size, allocated));
    EXPECT_TRUE(allocated);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::string(static_cast<char*>(data), size), "0123456789");
    std::free(data);

    FileSystemTestSupport::ExpectLoadIntoSmallBlock(m_system, "ten.bin", "012");
}

TEST_F(FileSystemDirectTest, SeeksFollowTheStream)
{
    VantleTestSupport::WriteFile(Path("h.bin"), std::string(100, 'a'));
    auto file = Open("h.bin", 0);
    ASSERT_NE(file, nullptr);
    // Each case starts where the last one ended: 100 - 4 = 96, 96 - 6 = 90, then 10, then 10 + 5 =
    // 15. The refused seek to -1 keeps 15, the unknown origin 7 succeeds but goes to 0 whatever
    // the offset, and the last case stops at the end, 100.
    FileSystemTestSupport::ExpectSeeks(*file, {
        {2, -4, true, 96}, {1, -6, true, 90}, {0, 10, true, 10}, {1, 5, true, 15},
        {0, -1, false, 15}, {7, 33, true, 0}, {2, 0, true, 100},
    });
    char byte;
    // The position is already at the end, so the read must fail and leave it there.
    EXPECT_FALSE(file->Read(&byte, 1));
    EXPECT_EQ(file->Tell(), 100u);
}

// Needs a disk that tells case apart, because Properties and properties are laid out as two
// folders. The name properties/player.xml matches one folder exactly, but its file lies in the
// other, so the lookup may not stop at the first folder that fits.
TEST_F(FileSystemDirectTest, MissingNamesMatchIgnoringAsciiCase)
{
    VantleTestSupport::WriteFile(Path("Properties/Player.XML"), "mixed");
    VantleTestSupport::WriteFile(Path("properties/exact.xml"), "exact");

    EXPECT_TRUE(m_system.FileExists("properties/player.xml"));
    EXPECT_TRUE(m_system.FileExists("PROPERTIES\\PLAYER.xml"));
    EXPECT_TRUE(m_system.FileExists("properties/exact.xml"));
    EXPECT_EQ(m_system.FileSize("properties/PLAYER.xml"), 5u);
    // Ignoring case does not loosen the length: a name that lacks the last letter is a different
    // name.
    EXPECT_FALSE(m_system.FileExists("properties/player.xm"));

    // A save through another spelling replaces the existing file, not a twin.
    ASSERT_TRUE(Save("PROPERTIES/player.xml", "saved"));
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("Properties/Player.XML")), "saved");
    // Elements that do not exist yet keep the given spelling.
    ASSERT_TRUE(Save("properties/New/Thing.txt", "n"));
    EXPECT_TRUE(VantleTestSupport::FileExists(Path("properties/New/Thing.txt")));
}

// The names leave the root in three ways: by climbing one level, by an absolute path, and by
// stepping in once and out twice. The outside file really exists, so the first two refusals cannot
// be put down to a missing file.
TEST_F(FileSystemDirectTest, NamesMayNotLeaveTheRoot)
{
    VantleTestSupport::TemporaryFolder outside;
    VantleTestSupport::WriteFile(outside / "secret.txt", "secret");
    std::string const parentName = "../" + std::filesystem::path(outside.Path()).filename().string() + "/secret.txt";
    std::string const absoluteName = outside / "secret.txt";

    for (std::string const& name : {parentName, absoluteName, std::string("a/../../x")})
    {
        EXPECT_FALSE(m_system.FileExists(name.c_str())) << name;
        // A refused name has size 0, unlike a missing one inside the root, which has the all-ones
        // size.
        EXPECT_EQ(m_system.FileSize(name.c_str()), 0u) << name;
        EXPECT_EQ(Open(name.c_str(), 0), nullptr) << name;
        EXPECT_EQ(Open(name.c_str(), 7), nullptr) << name;
        EXPECT_FALSE(m_system.RemoveDirectory(name.c_str())) << name;
    }
    // Opening for writing and removal were both tried on this file, so its contents show that
    // neither reached it.
    EXPECT_EQ(VantleTestSupport::ReadFile(outside / "secret.txt"), "secret");
}

// One call handles a single file or a whole tree with its contents, and returns false when nothing
// has that name.
TEST_F(FileSystemDirectTest, RemoveDirectoryTakesFilesAndFolders)
{
    VantleTestSupport::WriteFile(Path("gone.txt"), "x");
    VantleTestSupport::WriteFile(Path("tree/a/b.txt"), "x");
    EXPECT_TRUE(m_system.RemoveDirectory("gone.txt"));
    EXPECT_TRUE(m_system.RemoveDirectory("tree"));
    EXPECT_FALSE(VantleTestSupport::FileExists(Path("gone.txt")));
    EXPECT_FALSE(VantleTestSupport::FileExists(Path("tree")));
    EXPECT_FALSE(m_system.RemoveDirectory("never"));
    EXPECT_STREQ(m_system.GetRootDirectory(), m_folder.Path().c_str());
}

TEST_F(FileSystemDirectTest, ProcessKilledBeforeCloseLeavesTargetIntact)
{
    std::string const previous(5000, 'p');
    VantleTestSupport::WriteFile(Path("save.dat"), previous);
    // With 0 the child leaves through _exit, which runs no destructors, so the open file is
    // neither closed nor discarded. SIGKILL cannot be caught, so it leaves no chance to clean up
    // either.
    for (int signal : {0, SIGKILL})
    {
        pid_t const child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            Vantle::FileSystem_Direct system;
            system.Initialise(m_folder.Path().c_str(), false);
            Vantle::IFile* file = system.OpenFile("save.dat", 7);
            std::string const partial(3000, 'n');
            if (!file || !file->Write(partial.data(), static_cast<unsigned int>(partial.size())))
                _exit(2);
            // Flushes the open output streams, so buffered bytes have left the process before it
            // ends and the save is interrupted with data already written.
            std::fflush(nullptr);
            if (signal != 0)
                raise(signal);
            // Ends the child at once, so it does not go on into the parent's remaining checks or
            // run the cleanup of the fixture.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Confirms that the child ended in the intended way; exit code 2 would mean that it could
        // not open or write the file, and the check on the target would then prove nothing.
        if (signal == 0)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        EXPECT_EQ(VantleTestSupport::ReadFile(Path("save.dat")), previous);
    }
    // The next save truncates the leftover and completes normally.
    ASSERT_TRUE(Save("save.dat", "complete"));
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("save.dat")), "complete");
    EXPECT_FALSE(VantleTestSupport::FileExists(Path("save.dattmp")));
}

TEST_F(FileSystemDirectTest, FailedWriteKeepsThePreviousFile)
{
    VantleTestSupport::WriteFile(Path("big.dat"), "previous");
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // A file-size limit makes the device refuse the write part-way, as a full disk would.
        int const errors = open(Path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Redirected to a file so that the parent can read the message after the child has gone.
        if (errors < 0 || dup2(errors, STDERR_FILENO) < 0)
            _exit(4);
        // Crossing the size limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write returns an error that the file system can handle and report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        Vantle::FileSystem_Direct system;
        system.Initialise(m_folder.Path().c_str(), false);
        Vantle::IFile* file = system.OpenFile("big.dat", 7);
        if (!file)
            _exit(2);
        // At 64 KiB the data is far over the limit of 1024 bytes, so it cannot all reach the disk.
        std::string const data(64 * 1024, 'n');
        // The result is not used, because a buffered write may report its failure as late as
        // Close. CloseFailed gives the verdict for the whole save.
        file->Write(data.data(), static_cast<unsigned int>(data.size()));
        file->Close();
        bool const reported = file->CloseFailed();
        delete file;
        // The exit code tells the parent which step went wrong: 4 for redirecting stderr, 2 for
        // opening, 3 for a failure that was not reported, and 0 when CloseFailed said so.
        _exit(reported ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("big.dat")), "previous");
    EXPECT_FALSE(VantleTestSupport::FileExists(Path("big.dattmp")));
    // One line that names the file the caller wrote, never its temporary.
    std::string const message = VantleTestSupport::ReadFile(Path("stderr.txt"));
    EXPECT_NE(message.find(": Error writing file " + Path("big.dat") + ";"), std::string::npos) << message;
    EXPECT_EQ(message.find("big.dattmp"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

TEST_F(FileSystemDirectTest, FailedRenameKeepsThePreviousTarget)
{
    // A non-empty folder in the target's place cannot be replaced by a file.
    VantleTestSupport::WriteFile(Path("blocked/inside.txt"), "inside");
    auto file = Open("blocked", 7);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Write("x", 1));
    // The bytes go to the temporary name, so writing succeeds and there is no failure to report
    // yet. The rename inside Close is the step that fails, which is why the answer changes after
    // it.
    EXPECT_FALSE(file->CloseFailed());
    file->Close();
    EXPECT_TRUE(file->CloseFailed());
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("blocked/inside.txt")), "inside");
}

// Unlike a killed process, a destroyed handle gets the chance to clean up, so no keep.dattmp may
// stay behind.
TEST_F(FileSystemDirectTest, DestroyingWithoutCloseAbandonsTheWrite)
{
    VantleTestSupport::WriteFile(Path("keep.dat"), "kept");
    {
        auto file = Open("keep.dat", 7);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->Write("lost", 4));
    }
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("keep.dat")), "kept");
    EXPECT_FALSE(VantleTestSupport::FileExists(Path("keep.dattmp")));
}

TEST_F(FileSystemDirectTest, ScrambledWritesReadBackThroughLoad)
{
    // File handles go through the manager, so it needs a system of its own on the same root. It
    // deletes what it is given, so the fixture's m_system, which is a member, cannot be handed
    // over.
    FileManager::GetInstance()->AddSystem(
        [this] {
            auto* system = new Vantle::FileSystem_Direct();
            system->Initialise(m_folder.Path().c_str(), false);
            return system;
        }(),
        1, 0);
    // A static switch shared by the whole process. It stays on for both the save and the load,
    // since the load has to undo what the save did.
    Vantle::File::s_useXMLEncryption = true;
    std::string plain;
    for (int i = 0; i < 300; ++i)
        plain.push_back(static_cast<char>('a' + i % 26));
    {
        Vantle::File out("settings.xml", 7);
        ASSERT_TRUE(out.Open());
        // Split into 10 and 290 bytes, so the scrambling must carry on correctly from one call to
        // the next for the 300 bytes to load back as one.
        EXPECT_TRUE(out.Write(plain.data(), 10));
        EXPECT_TRUE(out.Write(plain.data() + 10, 290));
    }
    // The writing handle has gone out of scope by now, which completed the save.
    std::string const stored = VantleTestSupport::ReadFile(Path("settings.xml"));
    Vantle::File in("settings.xml", 0);
    bool const loaded = in.Load(nullptr, 0);
    // The switch and the manager are reset before the checks on the result, so that a failed load
    // does not leave them set for later tests.
    Vantle::File::s_useXMLEncryption = false;
    FileManager::GetInstance()->ClearSystems();

    EXPECT_NE(stored, plain);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(std::string(static_cast<char*>(in.Data()), in.Size()), plain);
}

// The child puts "music" before a name and passes it to its parent system. So track.ogg becomes
// music/track.ogg, while music/track.ogg would become music/music/track.ogg, which does not exist.
// A name that climbs out is refused even though it leads back into the same folder.
TEST_F(FileSystemDirectTest, ChildSystemPrefixesItsSubFolder)
{
    VantleTestSupport::WriteFile(Path("music/track.ogg"), "ogg!");
    Vantle::FileSystem_Child child;
    child.Initialise(&m_system, "music");
    EXPECT_TRUE(child.FileExists("track.ogg"));
    EXPECT_EQ(child.FileSize("track.ogg"), 4u);
    EXPECT_FALSE(child.FileExists("music/track.ogg"));
    EXPECT_FALSE(child.FileExists("../music/track.ogg"));

    std::unique_ptr<Vantle::IFile> written(child.OpenFile("new.ogg", 7));
    ASSERT_NE(written, nullptr);
    written->Write("n", 1);
    written->Close();
    EXPECT_EQ(VantleTestSupport::ReadFile(Path("music/new.ogg")), "n");
    EXPECT_EQ(child.GetRootDirectory(), nullptr);

    Vantle::FileSystem_Child orphan;
    // Here the parent is given as a number and not as a system, and the test registers none under
    // it. Lookups and opens then fail quietly, with false and null.
    orphan.Initialise(0x1234u, "music");
    EXPECT_FALSE(orphan.FileExists("track.ogg"));
    EXPECT_EQ(orphan.OpenFile("track.ogg", 0), nullptr);
}
