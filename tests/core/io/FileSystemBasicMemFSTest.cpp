/*
 * Checks the in-memory file system across its two forms of storage: CreateFile makes one
 * contiguous block for the caller to fill, while writing through an opened file builds a chain of
 * blocks that can later be condensed into one. The tests write, load, seek and condense, and
 * compare the bytes with a pattern computed from their position. A handle must be closed before
 * its chain can be condensed. Names match whatever their case or slash direction.
 */
#include "core/io/FileSystem_BasicMemFS.h"
#include "core/io/IFile.h"

#include "support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace BasicMemFSTestLocal
{
// Byte i is (i * 31 + seed) & 0xFF, so the expected byte at a position can be recomputed without
// keeping the string. With seed 5, position 10 gives 315 & 0xFF, which is 59. Different seeds tell
// old contents from new.
std::string Pattern(size_t size, int seed)
{
    std::string bytes(size, 0);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return bytes;
}

class BasicMemFSTest : public ::testing::Test
{
protected:
    // The caller owns what OpenFile returns; a refused open comes back as an empty pointer.
    std::unique_ptr<Vantle::IFile> Open(char const* name, unsigned int mode)
    {
        return std::unique_ptr<Vantle::IFile>(m_system.OpenFile(name, mode));
    }

    // Mode 7 drops earlier contents. The result is kept until after Close, so a failed write also
    // releases the file for the next open.
    bool WriteFile(char const* name, std::string const& bytes)
    {
        auto file = Open(name, 7);
        if (!file)
            return false;
        bool const ok = file->Write(bytes.data(), static_cast<unsigned int>(bytes.size()));
        file->Close();
        return ok;
    }

    // A null pointer leaves the choice of memory to the system, and the allocated flag decides
    // whether the block may be freed here. The bytes are copied out before that. The marker text
    // keeps a missing file distinct from an empty one.
    std::string Load(char const* name)
    {
        void* data = nullptr;
        unsigned int size = 0;
        bool allocated = false;
        if (!m_system.GetFileData(name, &data, &size, allocated))
            return "<missing>";
        std::string bytes(static_cast<char*>(data), size);
        if (allocated)
            std::free(data);
        return bytes;
    }

    Vantle::FileSystem_BasicMemFS m_system;
};
}  // namespace BasicMemFSTestLocal

using BasicMemFSTestLocal::BasicMemFSTest;

// The address returned for filling is the one GetContiguousFileData gives back, so the bytes are
// not copied in between. The zero at index 10 lies beyond the reported size of 10 and lets text be
// used as a C string.
TEST_F(BasicMemFSTest, CreatedFileIsOneTerminatedBlock)
{
    u8* block = m_system.CreateFile("Data\\Text.txt", 10);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "0123456789", 10);
    EXPECT_EQ(m_system.FileSize("data/text.TXT"), 10u);
    EXPECT_EQ(m_system.GetContiguousFileData("data/text.txt"), block);
    EXPECT_EQ(block[10], 0);
    EXPECT_EQ(Load("DATA/TEXT.TXT"), "0123456789");
    EXPECT_EQ(m_system.FileSize("missing"), 0xFFFFFFFFu);
    EXPECT_EQ(m_system.GetContiguousFileData("missing"), nullptr);

    // Creating again replaces the file.
    m_system.CreateFile("data/text.txt", 2)[0] = 'x';
    EXPECT_EQ(m_system.FileSize("data/text.txt"), 2u);
}

TEST_F(BasicMemFSTest, WritingBuildsAChainThatCondenses)
{
    std::string const bytes = BasicMemFSTestLocal::Pattern(1000, 3);
    ASSERT_TRUE(WriteFile("chain.bin", bytes));
    EXPECT_EQ(m_system.FileSize("chain.bin"), 1000u);
    EXPECT_EQ(Load("chain.bin"), bytes);

    auto reader = Open("chain.bin", 0);
    ASSERT_NE(reader, nullptr);
    std::string read(1000, 0);
    EXPECT_TRUE(reader->Read(read.data(), 300));
    EXPECT_TRUE(reader->Read(read.data() + 300, 700));
    EXPECT_EQ(read, bytes);
    // Closed before condensing, since an open handle holds that back.
    reader->Close();

    m_system.CondenceFile("chain.bin");
    void* contiguous = m_system.GetContiguousFileData("chain.bin");
    ASSERT_NE(contiguous, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(contiguous), 1000), bytes);
    // The same address on a second call shows that the condensed block is kept and not built anew.
    EXPECT_EQ(m_system.GetContiguousFileData("chain.bin"), contiguous);
}

// Opening with mode 7 discards the 1000 old bytes, so writing 100 leaves a size of 100 with no old
// tail behind it.
TEST_F(BasicMemFSTest, RewritingTheStartShortensTheFile)
{
    ASSERT_TRUE(WriteFile("f.bin", BasicMemFSTestLocal::Pattern(1000, 1)));
    std::string const start = BasicMemFSTestLocal::Pattern(100, 9);
    ASSERT_TRUE(WriteFile("f.bin", start));
    EXPECT_EQ(m_system.FileSize("f.bin"), 100u);
    EXPECT_EQ(Load("f.bin"), start);
}

// Opening for writing is enough to empty the file, even if nothing is written. The name survives
// with size 0, not the all-ones size of a missing file, but there is no block to return.
TEST_F(BasicMemFSTest, WritingModeEmptiesACondensedFile)
{
    std::memcpy(m_system.CreateFile("c.bin", 4), "abcd", 4);
    auto file = Open("c.bin", 7);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 0u);
    file->Close();
    EXPECT_EQ(m_system.FileSize("c.bin"), 0u);
    EXPECT_EQ(m_system.GetContiguousFileData("c.bin"), nullptr);
}

TEST_F(BasicMemFSTest, OpenModesForMissingAndCondensedFiles)
{
    EXPECT_EQ(Open("missing", 0), nullptr);
    std::memcpy(m_system.CreateFile("c.bin", 4), "abcd", 4);
    auto reader = Open("c.bin", 0);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(Open("c.bin", 0), nullptr);  // one open file at a time
    EXPECT_FALSE(reader->Write("x", 1));
    char bytes[4];
    EXPECT_TRUE(reader->Read(bytes, 4));
    EXPECT_EQ(std::string(bytes, 4), "abcd");
    EXPECT_FALSE(reader->Read(bytes, 1));
    reader->Close();
    EXPECT_EQ(m_system.FileSize("c.bin"), 4u);  // reading leaves it as it was
    // Closing frees the name for another open, although the first handle object still exists.
    auto again = Open("c.bin", 0);
    EXPECT_NE(again, nullptr);
}

// Runs one table over a chained and a flat file, so both forms of storage must end at the same
// positions.
TEST_F(BasicMemFSTest, SeeksBehaveLikeDeviceFiles)
{
    // Entries hold origin, offset, result and resulting position; origins 0, 1 and 2 count from
    // the start, the current position and the end. Each case begins where the last one ended: 1000
    // - 4 = 996, 996 - 6 = 990, then 10, then 10 + 5 = 15. The refused seek to -1 stays at 15, and
    // origin 8 succeeds but goes to 0 whatever the offset.
    std::initializer_list<FileSystemTestSupport::SeekCase> const cases = {
        {2, -4, true, 996}, {1, -6, true, 990}, {0, 10, true, 10}, {1, 5, true, 15},
        {0, -1, false, 15}, {2, 0, true, 1000}, {0, 1001, false, 1000}, {8, 3, true, 0},
    };
    ASSERT_TRUE(WriteFile("chain.bin", BasicMemFSTestLocal::Pattern(1000, 5)));
    std::memcpy(m_system.CreateFile("flat.bin", 1000), BasicMemFSTestLocal::Pattern(1000, 5).data(), 1000);
    for (char const* name : {"chain.bin", "flat.bin"})
    {
        auto file = Open(name, 0);
        ASSERT_NE(file, nullptr) << name;
        FileSystemTestSupport::ExpectSeeks(*file, cases, std::string(name) + " ");
        // Reads after seeks land on the right block.
        for (u32 position : {511u, 512u, 0u, 999u, 513u})
        {
            // The positions jump back as well as ahead, so a chained file cannot get by with
            // walking forward.
            ASSERT_TRUE(file->Seek(0, static_cast<int>(position), true));
            char byte = 0;
            EXPECT_TRUE(file->Read(&byte, 1));
            EXPECT_EQ(byte, static_cast<char>((position * 31 + 5) & 0xFF)) << name << " " << position;
        }
        file->Close();
    }
}

// Two bytes are written, and the seek to 1030 enlarges the file at once, before a write follows.
// The z at index 1030 makes 1031 bytes, so going back 1031 lands on 0, where A replaces a and
// leaves b alone.
TEST_F(BasicMemFSTest, WritableSeekPastTheEndGrowsWithZeros)
{
    auto file = Open("grown.bin", 7);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Write("ab", 2));
    EXPECT_TRUE(file->Seek(0, 1030, false));
    EXPECT_EQ(file->Size(), 1030u);
    EXPECT_TRUE(file->Write("z", 1));
    EXPECT_TRUE(file->Seek(1, -1031, false));
    EXPECT_TRUE(file->Write("A", 1));
    file->Close();
    std::string expected(1031, 0);
    expected[0] = 'A';
    expected[1] = 'b';
    expected[1030] = 'z';
    EXPECT_EQ(Load("grown.bin"), expected);
}

// A handle can outlive its file in two ways, by DeleteFile and by the end of the whole system. In
// both cases later calls on it return false.
TEST_F(BasicMemFSTest, DeletingOrDestroyingClosesOpenFiles)
{
    ASSERT_TRUE(WriteFile("open.bin", "abc"));
    auto file = Open("open.bin", 0);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(m_system.DeleteFile("OPEN.bin"));
    EXPECT_FALSE(m_system.FileExists("open.bin"));
    EXPECT_FALSE(m_system.DeleteFile("open.bin"));
    char byte;
    EXPECT_FALSE(file->Read(&byte, 1));  // detached, never dangling
    file.reset();

    // Declared outside the inner scope so that the system is destroyed while this handle is still
    // open.
    std::unique_ptr<Vantle::IFile> survivor;
    {
        Vantle::FileSystem_BasicMemFS system;
        std::memcpy(system.CreateFile("x", 1), "x", 1);
        survivor.reset(system.OpenFile("x", 7));
        ASSERT_NE(survivor, nullptr);
    }
    EXPECT_FALSE(survivor->Write("y", 1));
}

// Null here does not mean a missing file: the chain cannot be merged while a reader depends on its
// blocks. After Close the same call yields a block, with no call to CondenceFile.
TEST_F(BasicMemFSTest, CondensingWaitsForAnOpenBlockFile)
{
    std::string const bytes = BasicMemFSTestLocal::Pattern(700, 2);
    ASSERT_TRUE(WriteFile("c.bin", bytes));
    auto reader = Open("c.bin", 0);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(m_system.GetContiguousFileData("c.bin"), nullptr);
    std::string read(700, 0);
    EXPECT_TRUE(reader->Read(read.data(), 700));
    EXPECT_EQ(read, bytes);
    reader->Close();
    EXPECT_NE(m_system.GetContiguousFileData("c.bin"), nullptr);
}
