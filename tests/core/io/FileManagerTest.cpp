/*
 * Checks how the process-wide file manager orders, searches, owns and destroys the file systems
 * added to it, and how File handles load, open and write through it. Most tests register in-memory
 * fakes whose contents tell which system answered, while two put a direct system over a temporary
 * folder to reach the disk. A File built without a system id goes through the manager's search by
 * priority, and one given an id asks just that system. The manager is a singleton shared by the
 * tests, so the fixture empties it afterwards, and a system handed to it must come from new. The
 * last test covers the folder functions, which need no manager.
 */
#include "core/io/File.h"
#include "core/io/FileFunctions.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/io/IFile.h"
#include "core/io/IFileSystem.h"
#include "core/text/StringHash.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace FileManagerTestLocal
{
typedef std::map<std::string, std::string> FakeFiles;

// A read-only system over a name -> contents map that records its destruction.
class FakeFileSystem : public Vantle::IFileSystem
{
public:
    // The flag is optional and has to outlive the system, because the destructor writes through
    // the pointer.
    explicit FakeFileSystem(std::map<std::string, std::string> files, bool* destroyed = nullptr)
        : m_files(std::move(files)), m_destroyed(destroyed)
    {
    }
    ~FakeFileSystem() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    bool FileExists(char const* path) override { return m_files.count(path) != 0; }
    // A missing name gives kMissingFileSize, so a caller can tell it from an empty file, whose
    // size is 0.
    u32 FileSize(char const* path) override
    {
        auto it = m_files.find(path);
        return it == m_files.end() ? kMissingFileSize : static_cast<u32>(it->second.size());
    }
    // A non-null *data is the caller's block and *size its capacity on entry; a null *data asks
    // for a malloc'd block that the caller must free. On success *size becomes the number of bytes
    // copied, so a 4-byte block over a 10-byte file receives 4 bytes and still succeeds. A missing
    // name returns false and leaves *data and *size as they were.
    bool GetFileData(char const* path, void** data, unsigned int* size, bool& allocated) override
    {
        allocated = false;
        auto it = m_files.find(path);
        if (it == m_files.end())
            return false;
        u32 count = static_cast<u32>(it->second.size());
        // An empty file still asks for one byte, since malloc(0) may return null and success would
        // then come with no block.
        if (*data)
            count = *size < count ? *size : count;
        else
        {
            *data = std::malloc(count ? count : 1);
            allocated = true;
        }
        std::memcpy(*data, it->second.data(), count);
        *size = count;
        return true;
    }
    // Defined after FakeFile, because creating one needs the complete type.
    Vantle::IFile* OpenFile(char const* path, unsigned int mode) override;

    std::map<std::string, std::string> m_files;
    bool* m_destroyed;
};

// Reading handle with its own copy of the contents, so it does not depend on the map once opened.
// Close changes nothing, and the handle lives until its owner deletes it.
class FakeFile : public Vantle::IFile
{
public:
    FakeFile(Vantle::IFileSystem* system, std::string contents) : IFile(system), m_contents(std::move(contents)) {}
    u32 Size() const override { return static_cast<u32>(m_contents.size()); }
    void Close() override {}
    // All or nothing: a read past the end copies no bytes and keeps the position. At position 3 of
    // 5 bytes, asking for 2 succeeds and asking for 3 fails.
    bool Read(void* destination, unsigned int count) override
    {
        if (m_position + count > m_contents.size())
            return false;
        std::memcpy(destination, m_contents.data() + m_position, count);
        m_position += count;
        return true;
    }
    bool Write(void const*, unsigned int) override { return false; }
    // Takes the offset as an absolute position and ignores the other two arguments; seeking from
    // the end is tried on the direct system instead.
    bool Seek(unsigned int, int offset, bool) override
    {
        m_position = static_cast<u32>(offset);
        return true;
    }
    u32 Tell() const override { return m_position; }

    std::string m_contents;
    u32 m_position = 0;
};

// Mode 0 is the one mode accepted, which is what makes the fake read-only. The caller owns the
// returned handle.
Vantle::IFile* FakeFileSystem::OpenFile(char const* path, unsigned int mode)
{
    auto it = m_files.find(path);
    if (mode != 0 || it == m_files.end())
        return nullptr;
    return new FakeFile(this, it->second);
}

class FileManagerTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT ends the test body early, so registered systems do not carry over
    // to the next test. The handles local to the body are destroyed by then, so they do not
    // outlive the systems cleared here.
    void TearDown() override
    {
        FileManager::GetInstance()->ClearSystems();
        FileManager::GetInstance()->SetEngineCache(nullptr);
    }
    FileManager& Manager() { return *FileManager::GetInstance(); }
};
}  // namespace FileManagerTestLocal

using FileManagerTestLocal::FakeFileSystem;
using FileManagerTestLocal::FakeFiles;
using FileManagerTestLocal::FileManagerTest;

// Systems are asked from the highest priority down, and equal ones in the order they were added.
// Priorities 5, 2 and 5 therefore give first, third, low. The three hold the same name, so
// removing the leading system and loading again uncovers the next in line.
TEST_F(FileManagerTest, EqualPrioritiesKeepTheOrderOfAdding)
{
    auto* first = new FakeFileSystem(FakeFiles{{"x", "first"}});
    auto* low = new FakeFileSystem(FakeFiles{{"x", "low"}});
    auto* third = new FakeFileSystem(FakeFiles{{"x", "third"}});
    Manager().AddSystem(first, 1, 5);
    Manager().AddSystem(low, 2, 2);
    Manager().AddSystem(third, 3, 5);

    Vantle::File file("x", 0);
    ASSERT_TRUE(file.Load(nullptr, 0));
    EXPECT_EQ(std::string(static_cast<char*>(file.Data()), file.Size()), "first");

    Manager().RemoveSystem(first);
    // A new handle is needed for the second look, because a handle that is already loaded keeps
    // its data on a further Load.
    Vantle::File again("x", 0);
    ASSERT_TRUE(again.Load(nullptr, 0));
    EXPECT_EQ(std::string(static_cast<char*>(again.Data()), again.Size()), "third");

    Manager().RemoveSystem(third);
    Vantle::File last("x", 0);
    ASSERT_TRUE(last.Load(nullptr, 0));
    EXPECT_EQ(std::string(static_cast<char*>(last.Data()), last.Size()), "low");
}

// The ids are hashes of names, and the hash ignores case, since SAVE finds the system added as
// save. Id 0 selects the search by priority instead of one system.
TEST_F(FileManagerTest, IdLookupAsksOnlyThatSystem)
{
    u32 const saveId = StringHash("save", 4);
    u32 const baseId = StringHash("base", 4);
    auto* save = new FakeFileSystem(FakeFiles{{"s.json", "save"}});
    auto* base = new FakeFileSystem(FakeFiles{{"b.json", "base"}, {"s.json", "shadowed"}});
    Manager().AddSystem(base, baseId, 1);
    Manager().AddSystem(save, saveId, 10);

    EXPECT_EQ(Manager().FindSystem(saveId), save);
    EXPECT_EQ(Manager().FindSystem(StringHash("SAVE", 4)), save);
    EXPECT_EQ(Manager().FindSystem(12345), nullptr);
    EXPECT_TRUE(Vantle::File::Exists("b.json", baseId));
    EXPECT_FALSE(Vantle::File::Exists("b.json", saveId));
    EXPECT_TRUE(Vantle::File::Exists("b.json", 0));

    // By priority the save copy would win, 10 against 1. The id in the third argument goes past
    // that order and reaches the shadowed copy.
    Vantle::File fromBase("s.json", 0, baseId);
    ASSERT_TRUE(fromBase.Load(nullptr, 0));
    EXPECT_EQ(std::string(static_cast<char*>(fromBase.Data()), fromBase.Size()), "shadowed");
}

// A negative priority keeps a system out of the existence test and the whole-file load when the id
// is 0. The size query and OpenFile still reach it with id 0, and naming its id makes it visible
// to the existence test too.
TEST_F(FileManagerTest, HiddenPriorityIsOpenedButNotSearched)
{
    u32 const hiddenId = StringHash("OfflineFiles", 12);
    Manager().AddSystem(new FakeFileSystem(FakeFiles{{"only", "hidden"}}), hiddenId, -1);

    EXPECT_FALSE(Manager().FileExists("only", 0));
    EXPECT_TRUE(Manager().FileExists("only", hiddenId));
    EXPECT_EQ(Manager().FileSize("only", 0), 6u);

    void* data = nullptr;
    unsigned int size = 0;
    bool allocated = false;
    // The pointer has to stay null on failure, or a caller would take it for a loaded block.
    EXPECT_FALSE(Manager().GetFileData("only", &data, &size, 0, allocated));
    EXPECT_EQ(data, nullptr);

    Vantle::IFile* opened = Manager().OpenFile("only", 0, 0);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Size(), 6u);
    // Close does not free the handle, so the delete remains the caller's duty.
    opened->Close();
    delete opened;

    // File::Open tests existence first for reading modes, so the hidden file stays hidden.
    Vantle::File handle("only", 0);
    EXPECT_FALSE(handle.Open());
}

// The all-ones value comes back both from the search and from a lookup by id. A failed Load does
// not pass it on: the handle reports null data and size 0.
TEST_F(FileManagerTest, MissingFileHasAllOnesSize)
{
    Manager().AddSystem(new FakeFileSystem(FakeFiles{}), 1, 0);
    EXPECT_EQ(Manager().FileSize("absent", 0), 0xFFFFFFFFu);
    EXPECT_EQ(Vantle::File::SizeOfFile("absent", 1), 0xFFFFFFFFu);
    Vantle::File file("absent", 0);
    EXPECT_FALSE(file.Load(nullptr, 0));
    EXPECT_EQ(file.Data(), nullptr);
    EXPECT_EQ(file.Size(), 0u);
}

// The block takes 4 of the 10 bytes, and Size then reports those 4, not the length of the file.
// The inner scope ends the handle's life first, so the final check reads the block after the
// handle is gone.
TEST_F(FileManagerTest, LoadIntoSmallerCallerBlockFillsItWithoutOwning)
{
    Manager().AddSystem(new FakeFileSystem(FakeFiles{{"long", "0123456789"}}), 1, 0);
    char block[4] = {};
    {
        Vantle::File file("long", 0);
        ASSERT_TRUE(file.Load(block, sizeof(block)));
        EXPECT_EQ(file.Size(), 4u);
        EXPECT_EQ(file.Data(), block);
        EXPECT_TRUE(file.Load(nullptr, 0));  // already loaded: nothing changes
        EXPECT_EQ(file.Data(), block);
    }  // the handle must not free the caller's block (ASan would report it)
    EXPECT_EQ(std::string(block, 4), "0123");
}

// The manager owns what it is given: removing a system, clearing the list and replacing the engine
// cache each delete it. The flags are declared first because the destructors write to them.
TEST_F(FileManagerTest, RemovingAndClearingDestroysSystems)
{
    bool removedDestroyed = false;
    bool clearedDestroyed = false;
    bool cacheDestroyed = false;
    auto* removed = new FakeFileSystem(FakeFiles{}, &removedDestroyed);
    Manager().AddSystem(removed, 1, 0);
    Manager().AddSystem(new FakeFileSystem(FakeFiles{}, &clearedDestroyed), 2, 0);
    // Adding null has to be survivable here and again when the list is cleared below.
    Manager().AddSystem(nullptr, 3, 0);

    // This one lives on the stack and was not added, so RemoveSystem must leave it alone; deleting
    // it would free memory that did not come from new.
    FakeFileSystem unlisted(FakeFiles{});
    Manager().RemoveSystem(&unlisted);
    Manager().RemoveSystem(nullptr);
    EXPECT_FALSE(removedDestroyed);

    Manager().RemoveSystem(removed);
    EXPECT_TRUE(removedDestroyed);
    EXPECT_EQ(Manager().FindSystem(1), nullptr);
    Manager().ClearSystems();
    EXPECT_TRUE(clearedDestroyed);

    // The cache sits in a slot of its own, apart from the list, and is owned by the manager all
    // the same.
    auto* cache = new FakeFileSystem(FakeFiles{{"shader", "x"}}, &cacheDestroyed);
    Manager().SetEngineCache(cache);
    EXPECT_EQ(Manager().GetEngineCache(), cache);
    EXPECT_FALSE(Manager().FileExists("shader", 0));  // the cache is never searched
    Manager().SetEngineCache(nullptr);
    EXPECT_TRUE(cacheDestroyed);
    EXPECT_EQ(Manager().GetEngineCache(), nullptr);
}

// Neither attempt may leave a trace on disk, under the final name or under the name plus tmp,
// where a direct system collects a write until it is closed. Write on a handle that failed to open
// returns false.
TEST_F(FileManagerTest, OpeningAbsentOrReadOnlyFilesFailsWithoutCreating)
{
    VantleTestSupport::TemporaryFolder folder;
    auto* readOnly = new Vantle::FileSystem_Direct();
    readOnly->Initialise(folder.Path().c_str(), true);
    Manager().AddSystem(readOnly, 1, 0);

    Vantle::File reading("absent.txt", 0);
    EXPECT_FALSE(reading.Open());
    Vantle::File writing("new.txt", 7);
    EXPECT_FALSE(writing.Open());
    EXPECT_FALSE(writing.Write("x", 1));
    EXPECT_FALSE(VantleTestSupport::FileExists(folder / "absent.txt"));
    EXPECT_FALSE(VantleTestSupport::FileExists(folder / "new.txttmp"));
    EXPECT_FALSE(VantleTestSupport::FileExists(folder / "new.txt"));
}

// Saves through a system chosen by id, then reads the same name with id 0 to show that the search
// finds it as well.
TEST_F(FileManagerTest, FileWritesReadsAndSeeksThroughTheManager)
{
    VantleTestSupport::TemporaryFolder folder;
    auto* save = new Vantle::FileSystem_Direct();
    save->Initialise(folder.Path().c_str(), false);
    u32 const saveId = StringHash("save", 4);
    Manager().AddSystem(save, saveId, 10);

    {
        // The folder starts without a profile sub-folder, so opening for writing has to create it.
        // The inner scope matters, because the final name is not complete until the handle is
        // destroyed.
        Vantle::File out("profile/save.bin", Vantle::FileOpenMode::FILEOPENMODE_CREATE, saveId);
        ASSERT_TRUE(out.Open());
        EXPECT_TRUE(out.CanWrite());
        EXPECT_TRUE(out.Write("hello world", 11));
        EXPECT_EQ(out.GetPosition(), 11u);
    }  // the destructor completes the save
    EXPECT_EQ(VantleTestSupport::ReadFile(folder / "profile/save.bin"), "hello world");

    Vantle::File in("profile/save.bin", 0);
    ASSERT_TRUE(in.Open());
    EXPECT_FALSE(in.CanWrite());
    EXPECT_EQ(in.Size(), 11u);
    // Five back from 11 is position 6, where "world" begins. Reading 5 bytes ends exactly at 11,
    // so one more byte must fail.
    EXPECT_TRUE(in.Seek(Vantle::FILESEEKMODE_END, -5));
    char tail[5];
    EXPECT_TRUE(in.Read(tail, 5));
    EXPECT_EQ(std::string(tail, 5), "world");
    EXPECT_FALSE(in.Read(tail, 1));
    in.Close();
    EXPECT_FALSE(in.IsOpen());
    EXPECT_FALSE(in.Read(tail, 1));
}

// A system passed to Load or Open is asked directly, even when it is not registered and the
// manager holds the same name with other contents.
TEST_F(FileManagerTest, HandleUsesAGivenSystemDirectly)
{
    // Declared before the handles so that it is destroyed after them; one of them still holds a
    // file opened from it when the test ends.
    FakeFileSystem unregistered(FakeFiles{{"direct", "bytes"}});
    Manager().AddSystem(new FakeFileSystem(FakeFiles{{"direct", "registered"}}), 1, 0);

    Vantle::File loaded("direct", 0);
    ASSERT_TRUE(loaded.Load(&unregistered));
    EXPECT_EQ(std::string(static_cast<char*>(loaded.Data()), loaded.Size()), "bytes");
    // Unload returns the handle to its empty state, which is what lets the next Load fetch data
    // again.
    loaded.Unload();
    EXPECT_EQ(loaded.Data(), nullptr);
    EXPECT_EQ(loaded.Size(), 0u);
    // The cast gives the null the system type, so the same overload is chosen as in the first
    // Load.
    ASSERT_TRUE(loaded.Load(static_cast<Vantle::IFileSystem*>(nullptr)));  // through the manager
    EXPECT_EQ(std::string(static_cast<char*>(loaded.Data()), loaded.Size()), "registered");

    Vantle::File opened("direct", 0);
    ASSERT_TRUE(opened.Open(&unregistered));
    EXPECT_EQ(opened.Size(), 5u);
    char bytes[5];
    EXPECT_TRUE(opened.Read(bytes, 5));
    EXPECT_EQ(std::string(bytes, 5), "bytes");
    Vantle::File absent("none", 0);
    EXPECT_FALSE(absent.Open(&unregistered));
}

// Creating a folder that exists succeeds, so callers may repeat it, but a file of that name or an
// empty name fails. Removal is recursive: "a" goes together with b, c and f.txt, and a second
// removal fails because nothing is there.
TEST(FileFunctions, CreateAndRemoveFolders)
{
    VantleTestSupport::TemporaryFolder folder;
    std::string const nested = folder / "a/b/c";
    EXPECT_TRUE(Vantle::FileFunctions::CreateDirectory(nested.c_str()));
    EXPECT_TRUE(Vantle::FileFunctions::CreateDirectory(nested.c_str()));  // already there
    VantleTestSupport::WriteFile(nested + "/f.txt", "x");
    std::string const file = folder / "a/b/c/f.txt";
    EXPECT_FALSE(Vantle::FileFunctions::CreateDirectory(file.c_str()));
    EXPECT_TRUE(Vantle::FileFunctions::RemoveDirectory((folder / "a").c_str()));
    EXPECT_FALSE(VantleTestSupport::FileExists(folder / "a"));
    EXPECT_FALSE(Vantle::FileFunctions::RemoveDirectory((folder / "a").c_str()));
    EXPECT_FALSE(Vantle::FileFunctions::CreateDirectory(""));
}
