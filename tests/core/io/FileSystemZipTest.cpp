/*
 * Checks lookup and loading of files inside real zip archives, and separately the sort and search
 * over archive entries. Before each fixture test a new archive is written through libzip; the test
 * then initialises a file system on it with a root folder and asks for entries by name, by size,
 * as a whole block or as an opened file. Tests about false sizes patch the archive on disk first
 * and only then call Initialise. Blocks allocated by GetFileData and files returned by OpenFile
 * are released by the tests.
 */
#include "core/io/File.h"
#include "core/io/FileArchiveEntry.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Zip.h"
#include "core/io/IFile.h"
#include "core/text/StringHash.h"

#include "support/FileFixture.h"
#include "support/FileSystemTestSupport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace FileSystemZipTestLocal
{
// An entry to put in a test archive; a name ending in '/' is a folder.
struct ArchiveEntry
{
    std::string name;
    std::string contents;
};

// Writes a real archive with libzip, entries in the given order.
bool MakeArchive(std::string const& path, std::vector<ArchiveEntry> const& entries)
{
    int error = 0;
    // ZIP_TRUNCATE discards what an earlier archive at this path held, so a second call with the
    // same path starts over instead of adding to it.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (ArchiveEntry const& entry : entries)
    {
        if (!entry.name.empty() && entry.name.back() == '/')
        {
            if (zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
                return false;
            continue;
        }
        // libzip reads the bytes at zip_close; they must outlive it.
        zip_source_t* source = zip_source_buffer(archive, entry.contents.data(), entry.contents.size(), 0);
        if (!source || zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0)
        {
            // The archive owns the source only once zip_file_add succeeds, so a failed add leaves
            // it to be freed here. zip_source_free accepts null.
            zip_source_free(source);
            return false;
        }
    }
    // libzip writes the archive only now, so a disk failure shows in this result and not in the
    // add calls.
    return zip_close(archive) == 0;
}

class FileSystemZipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_archivePath = m_folder / "assets.zip";
        std::string big(5000, 0);
        // 7 and 256 share no factor, so the pattern runs through all 256 byte values before
        // repeating. The first byte is zero, which is why the contents are compared by explicit
        // length.
        for (size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>(i * 7);
        m_big = big;
        // The sibling assetsX/ begins with the same six letters as the root, so a prefix match
        // without the slash would wrongly take it in.
        ASSERT_TRUE(MakeArchive(m_archivePath, {{"assets/", ""},
                                                {"assets/Data/a.png", "PNGDATA"},
                                                {"assets/big.bin", m_big},
                                                {"assets/empty.txt", ""},
                                                {"outside.txt", "outside"},
                                                {"assetsX/other.txt", "other"}}));
    }

    std::string Entry(Vantle::IFile& file)
    {
        // The read covers Size() bytes, so the file must still stand at its start. A failed read
        // is recorded, and the string is returned all the same.
        std::string bytes(file.Size(), 0);
        EXPECT_TRUE(file.Read(bytes.data(), file.Size()));
        return bytes;
    }

    // Rewrites the uncompressed size that the archive's local and central headers declare for
    // the named entry, as a damaged or hostile archive would.
    void DeclareSize(std::string const& name, u32 size)
    {
        std::string bytes = VantleTestSupport::ReadFile(m_archivePath);
        struct Header
        {
            char const* signature;
            size_t sizeOffset;
            size_t nameLengthOffset;
            size_t nameOffset;
        };
        // The size, name length and name sit at different distances from the signature in local
        // and central headers, hence one row for each kind.
        Header const headers[] = {{"PK\x03\x04", 22, 26, 30}, {"PK\x01\x02", 24, 28, 46}};
        int patched = 0;
        for (Header const& header : headers)
        {
            // Signature bytes may also occur inside entry data, so a hit counts only if the name
            // matches too.
            for (size_t at = bytes.find(header.signature); at != std::string::npos;
                 at = bytes.find(header.signature, at + 4))
            {
                // The length is stored low byte first, and the casts keep bytes above 127 from
                // turning negative. For assets/big.bin the bytes are 14 and 0, giving 14.
                size_t const nameLength = u8(bytes[at + header.nameLengthOffset]) |
                                          (u8(bytes[at + header.nameLengthOffset + 1]) << 8);
                if (bytes.compare(at + header.nameOffset, nameLength, name) != 0)
                    continue;
                // Low byte first again: 0xFFFFFF00 is stored as 00 FF FF FF.
                for (int i = 0; i < 4; ++i)
                    bytes[at + header.sizeOffset + i] = static_cast<char>(size >> (8 * i));
                ++patched;
            }
        }
        // One local and one central header must have matched. A failure returns from this helper
        // only, before the archive is written back, and the calling test carries on.
        ASSERT_EQ(patched, 2);
        VantleTestSupport::WriteFile(m_archivePath, bytes);
    }

    VantleTestSupport::TemporaryFolder m_folder;
    std::string m_archivePath;
    std::string m_big;
};
}  // namespace FileSystemZipTestLocal

using FileSystemZipTestLocal::FileSystemZipTest;

TEST_F(FileSystemZipTest, FilesUnderTheRootMatchIgnoringCaseAndSeparators)
{
    Vantle::FileSystem_Zip zip;
    zip.Initialise(m_archivePath.c_str(), "assets", nullptr);
    for (char const* name : {"Data/a.png", "data/A.PNG", "data\\a.png", "DATA\\A.png"})
        EXPECT_TRUE(zip.FileExists(name)) << name;
    EXPECT_EQ(zip.FileSize("data/a.png"), 7u);
    EXPECT_EQ(zip.FileSize("big.bin"), 5000u);
    // Names are relative to the root, so repeating the root in the name finds nothing.
    EXPECT_FALSE(zip.FileExists("assets/Data/a.png"));
    EXPECT_FALSE(zip.FileExists("outside.txt"));
    EXPECT_FALSE(zip.FileExists("../outside.txt"));
    EXPECT_FALSE(zip.FileExists("other.txt"));  // "assetsX/" is not under "assets/"
    EXPECT_FALSE(zip.FileExists(""));           // the root folder's own entry is skipped
    // All bits set marks a missing entry, which keeps it apart from an empty one of size 0.
    EXPECT_EQ(zip.FileSize("missing"), 0xFFFFFFFFu);
}

TEST_F(FileSystemZipTest, RootWithBackslashOrNoneServesTheRightEntries)
{
    Vantle::FileSystem_Zip backslash;
    backslash.Initialise(m_archivePath.c_str(), "assets\\", nullptr);
    EXPECT_TRUE(backslash.FileExists("data/a.png"));

    // The cast gives both list elements one type; a bare nullptr beside a string literal would not
    // compile here.
    for (char const* root : {static_cast<char const*>(nullptr), ""})
    {
        Vantle::FileSystem_Zip whole;
        whole.Initialise(m_archivePath.c_str(), root, nullptr);
        EXPECT_TRUE(whole.FileExists("outside.txt"));
        EXPECT_TRUE(whole.FileExists("ASSETS/data/a.png"));
        EXPECT_FALSE(whole.FileExists("data/a.png"));
    }

    Vantle::FileSystem_Zip missing;
    // No archive exists at this path: Initialise must still leave an object whose lookups simply
    // find nothing.
    missing.Initialise((m_folder / "none.zip").c_str(), "assets", nullptr);
    EXPECT_FALSE(missing.FileExists("data/a.png"));
    EXPECT_EQ(missing.OpenFile("data/a.png", 0), nullptr);
}

TEST_F(FileSystemZipTest, WholeLoadsAllocateOrFillTheCallersBlock)
{
    Vantle::FileSystem_Zip zip;
    zip.Initialise(m_archivePath.c_str(), "assets", nullptr);
    // A null pointer asks GetFileData to allocate the block. The caller then owns it and releases
    // it with std::free.
    void* data = nullptr;
    unsigned int size = 0;
    bool allocated = false;
    ASSERT_TRUE(zip.GetFileData("BIG.bin", &data, &size, allocated));
    EXPECT_TRUE(allocated);
    EXPECT_EQ(std::string(static_cast<char*>(data), size), m_big);
    std::free(data);

    FileSystemTestSupport::ExpectLoadIntoSmallBlock(zip, "data/a.png", "PNG");

    // The earlier block is already freed, so the pointer is cleared; if it stays null, the failed
    // load handed nothing out.
    data = nullptr;
    EXPECT_FALSE(zip.GetFileData("missing", &data, &size, allocated));
    EXPECT_EQ(data, nullptr);
}

TEST_F(FileSystemZipTest, OpenedFilesAreReadOnlyPrivateCopies)
{
    auto* zip = new Vantle::FileSystem_Zip();
    zip->Initialise(m_archivePath.c_str(), "assets", nullptr);
    EXPECT_EQ(zip->OpenFile("data/a.png", 7), nullptr);
    EXPECT_EQ(zip->OpenFile("data/a.png", 1), nullptr);
    std::unique_ptr<Vantle::IFile> file(zip->OpenFile("data/a.png", 0));
    ASSERT_NE(file, nullptr);
    delete zip;  // the file keeps its own bytes
    EXPECT_EQ(Entry(*file), "PNGDATA");
    EXPECT_FALSE(file->Write("x", 1));
    char more;
    // Entry has read all seven bytes, so the position is at the end and one more byte cannot be
    // read.
    EXPECT_FALSE(file->Read(&more, 1));
    file->Close();
}

TEST_F(FileSystemZipTest, SeeksBehaveLikeDeviceFiles)
{
    Vantle::FileSystem_Zip zip;
    zip.Initialise(m_archivePath.c_str(), "assets", nullptr);
    std::unique_ptr<Vantle::IFile> file(zip.OpenFile("data/a.png", 0));
    ASSERT_NE(file, nullptr);
    // Each row goes on from the position the last one left. Read as origin, offset, result and new
    // position, the rows give 7 - 3 = 4 from the end, then 4 - 2 = 2 and 2 + 1 = 3. Moving before
    // the start fails and stays at 3, moving past the end fails but stops at 7, and origin 9
    // succeeds at 0.
    FileSystemTestSupport::ExpectSeeks(*file, {
        {0, 7, true, 7}, {2, 0, true, 7}, {2, -3, true, 4}, {1, -2, true, 2}, {1, 1, true, 3},
        {0, -1, false, 3}, {1, -4, false, 3}, {0, 9, false, 7}, {9, 5, true, 0},
    });
    // Four back from the end of seven bytes is position 3, where DATA begins.
    EXPECT_TRUE(file->Seek(2, -4, true));
    char tail[4];
    EXPECT_TRUE(file->Read(tail, 4));
    EXPECT_EQ(std::string(tail, 4), "DATA");
}

TEST_F(FileSystemZipTest, EmptyEntriesLoadAndOpen)
{
    Vantle::FileSystem_Zip zip;
    zip.Initialise(m_archivePath.c_str(), "assets", nullptr);
    EXPECT_EQ(zip.FileSize("empty.txt"), 0u);
    std::unique_ptr<Vantle::IFile> file(zip.OpenFile("empty.txt", 0));
    // An empty entry opens as a real object; null is kept for entries that cannot be opened.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 0u);
    EXPECT_TRUE(file->Seek(0, 0, true));
}

TEST_F(FileSystemZipTest, ConcurrentLoadsThroughTheManagerAgree)
{
    auto* zip = new Vantle::FileSystem_Zip();
    zip->Initialise(m_archivePath.c_str(), "assets", nullptr);
    FileManager::GetInstance()->AddSystem(zip, StringHash("base", 4), 0);
    std::vector<std::thread> threads;
    // Each thread counts in its own element and the vector never grows, so no lock is needed.
    std::vector<int> good(4, 0);
    for (int t = 0; t < 4; ++t)
    {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([this, t, &good] {
            for (int i = 0; i < 50; ++i)
            {
                // Odd rounds load the big entry and even rounds the small one, 25 of each per
                // thread.
                Vantle::File file(i % 2 ? "big.bin" : "data/a.png", 0);
                if (file.Load(nullptr, 0) &&
                    std::string(static_cast<char*>(file.Data()), file.Size()) == (i % 2 ? m_big : "PNGDATA"))
                    ++good[t];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // The manager is a singleton, so the system is taken out before the next test, and only after
    // the joins, when no thread can still be loading from it.
    FileManager::GetInstance()->ClearSystems();
    for (int count : good)
        EXPECT_EQ(count, 50);
}

TEST_F(FileSystemZipTest, EntriesDeclaringMoreThanTheLimitAreRefusedBeforeAnyRead)
{
    // Close to 4 GiB declared for 5000 real bytes: refused, nothing of that size reserved.
    DeclareSize("assets/big.bin", 0xFFFFFF00u);
    Vantle::FileSystem_Zip zip;
    zip.Initialise(m_archivePath.c_str(), "assets", nullptr);
    EXPECT_EQ(zip.GetMaxFileSize(), Vantle::FileSystem_Zip::kDefaultMaxFileSize);
    // The entry stays listed despite its declared size; the limit acts when it is loaded or
    // opened.
    ASSERT_TRUE(zip.FileExists("big.bin"));
    void* data = nullptr;
    unsigned int size = 0;
    bool allocated = false;
    EXPECT_FALSE(zip.GetFileData("big.bin", &data, &size, allocated));
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(allocated);
    EXPECT_EQ(zip.OpenFile("big.bin", 0), nullptr);
    // The other entries still load.
    std::unique_ptr<Vantle::IFile> other(zip.OpenFile("data/a.png", 0));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Entry(*other), "PNGDATA");
}

TEST_F(FileSystemZipTest, TheLimitIsASettingThatBoundsEveryWholeRead)
{
    Vantle::FileSystem_Zip zip;
    zip.Initialise(m_archivePath.c_str(), "assets", nullptr);
    // One byte below the entry's 5000 refuses it; the limit of exactly 5000 set further down lets
    // it through, so the bound is inclusive.
    zip.SetMaxFileSize(m_big.size() - 1);
    void* data = nullptr;
    unsigned int size = 0;
    bool allocated = false;
    EXPECT_FALSE(zip.GetFileData("big.bin", &data, &size, allocated));
    EXPECT_EQ(zip.OpenFile("big.bin", 0), nullptr);

    zip.SetMaxFileSize(m_big.size());
    ASSERT_TRUE(zip.GetFileData("big.bin", &data, &size, allocated));
    EXPECT_EQ(std::string(static_cast<char*>(data), size), m_big);
    std::free(data);
    std::unique_ptr<Vantle::IFile> file(zip.OpenFile("big.bin", 0));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Entry(*file), m_big);
}

TEST_F(FileSystemZipTest, EntriesWhoseBytesDisagreeWithTheDeclaredSizeFail)
{
    for (u32 declared : {u32(m_big.size() + 1000), u32(m_big.size() - 1000)})
    {
        // Writes the archive anew, so that each size is patched into an undamaged one: first 6000,
        // then 4000, for 5000 real bytes.
        SetUp();
        DeclareSize("assets/big.bin", declared);
        Vantle::FileSystem_Zip zip;
        zip.Initialise(m_archivePath.c_str(), "assets", nullptr);
        void* data = nullptr;
        unsigned int size = 0;
        bool allocated = false;
        EXPECT_FALSE(zip.GetFileData("big.bin", &data, &size, allocated)) << declared;
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(zip.OpenFile("big.bin", 0), nullptr) << declared;
    }
}

TEST(FileArchiveEntry, SortAndBinarySearch)
{
    std::vector<Vantle::FILE_ARCHIVE_ENTRY> entries;
    // The values above 0x7FFFFFFF would sort first if compared as signed numbers, and 5 occurs
    // twice.
    u32 const hashes[] = {0xFFFFFFF0u, 5, 0x80000000u, 1, 77, 5, 3};
    // The last two fields get the same number, so a sort that moves the hash without its fields is
    // caught by the comparison after the search.
    for (u32 i = 0; i < 7; ++i)
        entries.push_back({hashes[i], i, i});
    // FileArc_Sort takes the last index, 6, whereas FileArc_FindEntry takes the count, 7.
    Vantle::FileArc_Sort(entries.data(), 0, 6);
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LE(entries[i - 1].hash, entries[i].hash);
    for (u32 hash : hashes)
    {
        Vantle::FILE_ARCHIVE_ENTRY* found = Vantle::FileArc_FindEntry(entries.data(), 7, hash);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->hash, hash);
        EXPECT_EQ(found->index, found->size);
    }
    EXPECT_EQ(Vantle::FileArc_FindEntry(entries.data(), 7, 4), nullptr);
    EXPECT_EQ(Vantle::FileArc_FindEntry(entries.data(), 0, 5), nullptr);

    // A partial range leaves the rest alone.
    std::vector<Vantle::FILE_ARCHIVE_ENTRY> partial = {{9, 0, 0}, {3, 1, 1}, {2, 2, 2}, {1, 3, 3}};
    // Only indexes 1 and 2 are sorted, so 9, 3, 2, 1 becomes 9, 2, 3, 1.
    Vantle::FileArc_Sort(partial.data(), 1, 2);
    EXPECT_EQ(partial[0].hash, 9u);
    EXPECT_EQ(partial[1].hash, 2u);
    EXPECT_EQ(partial[2].hash, 3u);
    EXPECT_EQ(partial[3].hash, 1u);
}
