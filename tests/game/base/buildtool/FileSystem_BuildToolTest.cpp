#include "game/base/DeveloperHooks.h"
#include "game/base/buildtool/BuildToolLaunch.h"
#include "game/base/buildtool/FileSystem_BuildTool.h"
#include "game/base/buildtool/File_BuildTool.h"

#include "core/io/FileManager.h"
#include "core/io/FileOpenMode.h"
#include "core/io/FileSystem_Direct.h"
#include "core/net/HttpRequest.h"
#include "core/net/HttpResponse.h"
#include "core/text/StringHash.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
namespace FileSystem_BuildToolTestLocal
{
using Vantle::FileSystem_BuildTool;
using Vantle::File_BuildTool;

// SetUp registers the folder holding crcFile.txt under this name, and Create passes the same hash,
// so the two must agree.
const char* const kListFileSystem = "fileZip";

u32 NameHash(char const* name)
{
    return StringHash(name, static_cast<int>(std::strlen(name)));
}

// Lowest byte first, whatever the host's order: 100 becomes the bytes 100, 0, 0, 0.
void AppendWord(std::string& bytes, u32 word)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes += static_cast<char>((word >> shift) & 0xFFu);
    }
}

void WriteFile(std::string const& path, std::string const& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, so a log can be searched before the server has written
// it.
std::string ReadText(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The stand-in build-tool server, run with python3 on a free port of 127.0.0.1.
class ServerProcess
{
public:
    // Starts the server and waits for its port, which it prints as the first line of its output.
    // False when python3 can't be started or no positive number arrives.
    bool Start(std::string const& folder)
    {
        int output[2];
        if (pipe(output) != 0)
        {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::string const script = VANTLE_BUILD_TOOL_SERVER;
        char const* arguments[] = {"python3", script.c_str(), folder.c_str(), nullptr};
        int const spawned = posix_spawnp(&m_pid, "python3", &actions, nullptr, const_cast<char**>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must let go of the write end. Otherwise a server that died without printing
        // would never give end of file, and fgets would wait for ever.
        close(output[1]);
        if (spawned != 0)
        {
            close(output[0]);
            // After a failed spawn the pid has no defined value; zero keeps the destructor from
            // signalling some other process.
            m_pid = 0;
            return false;
        }
        FILE* reader = fdopen(output[0], "r");
        char line[32] = {};
        bool const read = reader != nullptr && std::fgets(line, sizeof(line), reader) != nullptr;
        if (reader != nullptr)
        {
            std::fclose(reader);
        }
        m_port = read ? std::atoi(line) : 0;
        return m_port > 0;
    }

    // Waits after the signal so that no zombie is left. This also covers a server that started but
    // gave no port, as m_pid is still set then.
    ~ServerProcess()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }

    std::string BaseURL() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    pid_t m_pid = 0;
    int m_port = 0;
};

class FileSystem_BuildToolTest : public ::testing::Test
{
protected:
    // A skip here also keeps the test body from running, so the tests can count on a running
    // server and a registered list folder.
    void SetUp() override
    {
        if (!m_server.Start(m_serverFolder.Path()))
        {
            GTEST_SKIP() << "python3 is needed to run the stand-in build-tool server";
        }
        auto* list = new Vantle::FileSystem_Direct();
        list->Initialise(m_listFolder.Path().c_str(), true);
        FileManager::GetInstance()->AddSystem(list, NameHash(kListFileSystem), 1);
    }
    void TearDown() override { FileManager::GetInstance()->ClearSystems(); }

    /// Lists the paths as out of date, and gives each the content in the server's folder.
    void Serve(std::vector<std::pair<std::string, std::string>> const& files)
    {
        std::string list;
        for (auto const& file : files)
        {
            // Paths are listed by FileStringHash, one word each with no header, while file systems
            // are named by StringHash.
            AppendWord(list, FileStringHash(file.first.c_str()));
            WriteFile(m_serverFolder / ("files/" + file.first), file.second);
        }
        WriteFile(m_serverFolder / "out_of_date.bin", list);
        WriteFile(m_listFolder / "crcFile.txt", "build checksums");
    }

    // Call after Serve: the start-up exchange is over by the time this returns, so the list must
    // already be in place.
    std::unique_ptr<FileSystem_BuildTool> Create()
    {
        return std::unique_ptr<FileSystem_BuildTool>(FileSystem_BuildTool::CreateFromURL(
            ("wyrmcrusher://open?buildTool=" + m_server.BaseURL()).c_str(), NameHash(kListFileSystem)));
    }

    VantleTestSupport::TemporaryFolder m_serverFolder{"buildtool-server"};
    VantleTestSupport::TemporaryFolder m_listFolder{"buildtool-list"};
    // Being declared last, it is destroyed first: the server stops before the folder objects go.
    ServerProcess m_server;
};

// No server is started for these links, so an accepted one must give an object without waiting on
// a reply; a refused one gives null.
TEST(FileSystem_BuildToolUrlTest, OnlyAnHttpServerOfThisMachineIsTalkedTo)
{
    struct Case
    {
        char const* m_url;
        bool m_created;
    };
    Case const cases[] = {
        {"wyrmcrusher://open", false},
        {"wyrmcrusher://open?buildTool=", false},
        {"wyrmcrusher://open?buildTool=http://example.org/", false},
        {"wyrmcrusher://open?buildTool=https://127.0.0.1:8000/", false},
        {"wyrmcrusher://open?buildTool=http://127.0.0.1.example.org/", false},
        {"wyrmcrusher://open?buildTool=http://localhost@example.org/", false},
        {"wyrmcrusher://open?buildTool=http://127.0.0.1:/", false},
        {"wyrmcrusher://open?buildTool=http://10.0.0.1:8000/", false},
        {"wyrmcrusher://open?buildTool=http://127.0.0.1:1/", true},
        {"wyrmcrusher://open?buildTool=http://localhost:1/", true},
        {"wyrmcrusher://open?buildTool=http://[::1]:1/", true},
    };
    for (Case const& entry : cases)
    {
        std::unique_ptr<FileSystem_BuildTool> created(FileSystem_BuildTool::CreateFromURL(entry.m_url, 0));
        EXPECT_EQ(entry.m_created, created != nullptr) << entry.m_url;
    }
    // The base runs to the end of the link, further parameters included.
    std::unique_ptr<FileSystem_BuildTool> created(
        FileSystem_BuildTool::CreateFromURL("x?buildTool=http://127.0.0.1:1/root/&other=1", 0));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ("http://127.0.0.1:1/root/&other=1", created->GetBaseURL());
}

TEST(FileSystem_BuildToolUrlTest, FileUrlsKeepNamesInsideTheServersFolder)
{
    std::unique_ptr<FileSystem_BuildTool> system(
        FileSystem_BuildTool::CreateFromURL("x?buildTool=http://127.0.0.1:1/", 0));
    ASSERT_NE(nullptr, system);
    struct Case
    {
        char const* m_path;
        char const* m_url;
    };
    // Backslashes become slashes, and characters with a meaning in a URL are escaped. Left as it
    // is, the ? in the last name would end the path and start the query.
    Case const cases[] = {
        {"properties/base.xml", "http://127.0.0.1:1/properties/base.xml?request=size"},
        {"ui\\screens\\title.uiscreen", "http://127.0.0.1:1/ui/screens/title.uiscreen?request=size"},
        {"a b?c#d&e", "http://127.0.0.1:1/a%20b%3Fc%23d%26e?request=size"},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(entry.m_url, system->GetFileURL(entry.m_path, "size")) << entry.m_path;
    }
    struct PathCase
    {
        char const* m_path;
        bool m_inside;
    };
    // Two dots count only as a whole path part, so a/..b/c is inside. Such a part is refused even
    // in the middle of a path that would resolve to b within the folder.
    PathCase const paths[] = {
        {"properties/base.xml", true}, {"a/..b/c", true},  {"../secret", false}, {"a/../../b", false},
        {"a\\..\\b", false},           {"/etc/passwd", false}, {"\\x", false},    {"", false},
    };
    for (PathCase const& entry : paths)
    {
        EXPECT_EQ(entry.m_inside, FileSystem_BuildTool::IsPathInsideFolder(entry.m_path)) << entry.m_path;
    }
}

TEST(FileSystem_BuildToolUrlTest, PollRepliesAddTimestampAndWholeHashesOnce)
{
    std::unique_ptr<FileSystem_BuildTool> system(
        FileSystem_BuildTool::CreateFromURL("x?buildTool=http://127.0.0.1:1/", 0));
    ASSERT_NE(nullptr, system);
    struct Case
    {
        int m_status;
        size_t m_bytes;
        u32 m_timestamp;
        size_t m_hashes;
    };
    // Each body is a timestamp word followed by hash words 1, 2, 3, ...; a poll lists them all.
    Case const cases[] = {
        {200, 7, 0, 0}, {404, 8, 0, 0}, {200, 8, 100, 1}, {200, 13, 100, 2}, {200, 16, 100, 3},
    };
    // One object takes the replies in turn, so the counts add up. 7 bytes fall short of a
    // timestamp and one hash, so not even the timestamp is taken, and the 404 is ignored. 8 bytes
    // give hash 1; 13 give 1 and 2 and drop the odd last byte, and as 1 is known the count is 2;
    // 16 add 3.
    for (Case const& entry : cases)
    {
        std::string body;
        AppendWord(body, 100);
        for (u32 hash = 1; body.size() < entry.m_bytes; ++hash)
        {
            AppendWord(body, hash);
        }
        // The loop appends whole words and can overshoot, reaching 16 bytes for a length of 13;
        // this cuts the body to the length under test.
        body.resize(entry.m_bytes);
        Vantle::HttpResponse response;
        response.SetStatus(entry.m_status);
        response.WriteToResponseBuffer(reinterpret_cast<unsigned char const*>(body.data()),
                                       static_cast<unsigned int>(body.size()));
        system->FileChangesPollingCallback(nullptr, &response);
        EXPECT_EQ(entry.m_timestamp, system->GetTimestamp()) << entry.m_bytes;
        EXPECT_EQ(entry.m_hashes, system->GetOutOfDateHashes().size()) << entry.m_bytes;
    }
    // Hashes named before are not listed twice, but the reload list takes them again once taken.
    EXPECT_EQ((std::vector<u32>{1, 2, 3}), system->TakeReloadHashes());
    EXPECT_TRUE(system->TakeReloadHashes().empty());
    std::string again;
    AppendWord(again, 101);
    AppendWord(again, 2);
    Vantle::HttpResponse response;
    response.WriteToResponseBuffer(reinterpret_cast<unsigned char const*>(again.data()), 8);
    system->FileChangesPollingCallback(nullptr, &response);
    EXPECT_EQ(3u, system->GetOutOfDateHashes().size());
    EXPECT_EQ((std::vector<u32>{2}), system->TakeReloadHashes());
}

// All three hashes are listed, yet only one path is served: hit.caf is turned down although the
// server has it, and ../outside.txt because it leaves the folder. Both are refused before any
// request is sent, as the server's log confirms.
TEST_F(FileSystem_BuildToolTest, StartUpListNamesTheFilesServedHere)
{
    Serve({{"properties/base.xml", "<base/>"}, {"sounds/hit.caf", "caf"}, {"../outside.txt", "no"}});
    std::unique_ptr<FileSystem_BuildTool> system = Create();
    ASSERT_NE(nullptr, system);
    EXPECT_EQ("build checksums", ReadText(m_serverFolder / "received_crc.bin"));
    EXPECT_EQ(3u, system->GetOutOfDateHashes().size());
    struct Case
    {
        char const* m_path;
        bool m_served;
    };
    Case const cases[] = {
        {"properties/base.xml", true},
        {"properties/other.xml", false},
        {"sounds/hit.caf", false},
        {"../outside.txt", false},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(entry.m_served, system->ShouldGetFileFromServer(entry.m_path)) << entry.m_path;
        EXPECT_EQ(entry.m_served, system->FileExists(entry.m_path)) << entry.m_path;
    }
    // Only the listed file was asked about.
    std::string const requests = ReadText(m_serverFolder / "requests.txt");
    EXPECT_EQ(std::string::npos, requests.find("outside"));
    EXPECT_EQ(std::string::npos, requests.find("hit.caf"));
}

// The server has a list ready, so the empty result and the absent log show that it was not asked.
// The object is still made.
TEST_F(FileSystem_BuildToolTest, WithoutTheChecksumFileNoStartUpRequestIsMade)
{
    Serve({{"properties/base.xml", "<base/>"}});
    std::filesystem::remove(m_listFolder / "crcFile.txt");
    std::unique_ptr<FileSystem_BuildTool> system = Create();
    ASSERT_NE(nullptr, system);
    EXPECT_TRUE(system->GetOutOfDateHashes().empty());
    EXPECT_FALSE(std::filesystem::exists(m_serverFolder / "requests.txt"));
}

TEST_F(FileSystem_BuildToolTest, SizesComeFromTheServerAndBadRepliesCountAsMissing)
{
    Serve({{"a.bin", std::string(1000, 'a')},
           {"b.bin", "b"},
           {"c.bin", "c"},
           {"d.bin", "d"},
           {"e.bin", "e"},
           {"gone.bin", "x"}});
    // Text under sizes stands for the server's size reply: a trailing letter, a number far too
    // long, nothing at all, and the largest u32 value.
    WriteFile(m_serverFolder / "sizes/b.bin", "12x");
    WriteFile(m_serverFolder / "sizes/c.bin", std::string(200, '9'));
    WriteFile(m_serverFolder / "sizes/d.bin", "");
    WriteFile(m_serverFolder / "sizes/e.bin", "4294967295");
    // Still on the out-of-date list, but the server no longer has the file to measure.
    std::filesystem::remove(m_serverFolder / "files/gone.bin");
    std::unique_ptr<FileSystem_BuildTool> system = Create();
    ASSERT_NE(nullptr, system);
    struct Case
    {
        char const* m_path;
        u32 m_size;
    };
    Case const cases[] = {
        {"a.bin", 1000},
        {"b.bin", Vantle::IFileSystem::kMissingFileSize},
        {"c.bin", Vantle::IFileSystem::kMissingFileSize},
        {"d.bin", Vantle::IFileSystem::kMissingFileSize},
        {"e.bin", Vantle::IFileSystem::kMissingFileSize},
        {"gone.bin", Vantle::IFileSystem::kMissingFileSize},
        {"unlisted.bin", Vantle::IFileSystem::kMissingFileSize},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(entry.m_size, system->FileSize(entry.m_path)) << entry.m_path;
    }
}

TEST_F(FileSystem_BuildToolTest, FilesReadWholeFromPiecesAndRefuseReadsPastTheEnd)
{
    std::string content;
    for (int index = 0; index < 100; ++index)
    {
        content += static_cast<char>('0' + index % 10);
    }
    Serve({{"data/hundred.bin", content}});
    std::unique_ptr<FileSystem_BuildTool> system = Create();
    ASSERT_NE(nullptr, system);
    EXPECT_EQ(nullptr, system->OpenFile("data/hundred.bin", Vantle::FileOpenMode::FILEOPENMODE_WRITE));
    EXPECT_EQ(nullptr, system->OpenFile("data/other.bin", Vantle::FileOpenMode::FILEOPENMODE_READ));
    std::unique_ptr<Vantle::IFile> file(system->OpenFile("data/hundred.bin", Vantle::FileOpenMode::FILEOPENMODE_READ));
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(100u, file->Size());
    char buffer[128] = {};
    // Leaves 5 of the 100 bytes, so the read of 10 below must fail as a whole: nothing is copied
    // and the position stays at 95. A read of exactly 5 then succeeds.
    ASSERT_TRUE(file->Read(buffer, 95));
    EXPECT_EQ(content.substr(0, 95), std::string(buffer, 95));
    char untouched[10];
    std::memset(untouched, '#', sizeof(untouched));
    EXPECT_FALSE(file->Read(untouched, 10));
    EXPECT_EQ(std::string(10, '#'), std::string(untouched, 10));
    EXPECT_EQ(95u, file->Tell());
    EXPECT_TRUE(file->Read(buffer, 5));
    EXPECT_FALSE(file->Write("x", 1));
    file->Close();

    // A null data pointer asks for a buffer of the file's size, which the caller releases with
    // free.
    void* data = nullptr;
    unsigned int size = 0;
    bool allocated = false;
    ASSERT_TRUE(system->GetFileData("data/hundred.bin", &data, &size, allocated));
    EXPECT_TRUE(allocated);
    EXPECT_EQ(content, std::string(static_cast<char*>(data), size));
    std::free(data);
    char small[10];
    // With a buffer supplied, size is its capacity going in: 10 of the 100 bytes are copied and
    // nothing is allocated.
    void* into = small;
    size = sizeof(small);
    ASSERT_TRUE(system->GetFileData("data/hundred.bin", &into, &size, allocated));
    EXPECT_FALSE(allocated);
    EXPECT_EQ(10u, size);
    EXPECT_EQ(content.substr(0, 10), std::string(small, 10));
}

// Mode 0 counts from the start, 1 from the current position and 2 from the end. The target must
// lie in 0 to 99, or the seek fails and the position stays: -70 from 60 would be -10, and 0 from
// the end would be 100, so both are refused, while -1 from the end gives 99.
TEST_F(FileSystem_BuildToolTest, SeeksCountFromTheOriginTheyName)
{
    Serve({{"seek.bin", std::string(100, 's')}});
    std::unique_ptr<FileSystem_BuildTool> system = Create();
    ASSERT_NE(nullptr, system);
    std::unique_ptr<Vantle::IFile> file(system->OpenFile("seek.bin", Vantle::FileOpenMode::FILEOPENMODE_READ));
    ASSERT_NE(nullptr, file);
    struct Case
    {
        unsigned int m_mode;
        int m_offset;
        bool m_moved;
        u32 m_position;
    };
    // Applied in order, each from where the one before left the position.
    Case const cases[] = {
        {0, 40, true, 40},  {0, 0, true, 0},     {1, 30, true, 30},  {1, 30, true, 60},  {1, -70, false, 60},
        {2, -1, true, 99},  {2, 0, false, 99},   {0, 100, false, 99}, {0, -1, false, 99}, {0, 99, true, 99},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(entry.m_moved, file->Seek(entry.m_mode, entry.m_offset, true))
            << entry.m_mode << " " << entry.m_offset;
        EXPECT_EQ(entry.m_position, file->Tell()) << entry.m_mode << " " << entry.m_offset;
    }
}

TEST_F(FileSystem_BuildToolTest, PollsAskWithTheLastTimestampAndListWhatChanged)
{
    // Writes an empty list, so that the changed texture can only become known through a poll.
    Serve({});
    std::string poll;
    AppendWord(poll, 77);
    AppendWord(poll, FileStringHash("textures/changed.tex"));
    WriteFile(m_serverFolder / "poll.bin", poll);
    std::unique_ptr<FileSystem_BuildTool> system = Create();
    ASSERT_NE(nullptr, system);
    // The first poll waits five seconds.
    system->Update(4.9f);
    EXPECT_FALSE(std::filesystem::exists(m_serverFolder / "polls.txt"));
    // Brings the total to 4.9 + 0.1 = 5 seconds, when the first poll is due.
    system->Update(0.1f);
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A zero step adds nothing to the poll clock while still letting a reply be picked up, and the
    // sleep gives the server real time to answer. The 20 seconds bound both loops, so a lost reply
    // ends as a failure and not a hang.
    while (system->GetTimestamp() != 77 && std::chrono::steady_clock::now() < deadline)
    {
        system->Update(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(77u, system->GetTimestamp());
    EXPECT_TRUE(system->ShouldGetFileFromServer("textures/changed.tex"));
    EXPECT_EQ((std::vector<u32>{FileStringHash("textures/changed.tex")}), system->TakeReloadHashes());
    EXPECT_NE(std::string::npos,
              ReadText(m_serverFolder / "polls.txt").find("baseline=timeStamp&timestamp=0"));
    // The next poll is three seconds later and carries the new timestamp.
    system->Update(3.0f);
    // Waits on the server's log and not on GetTimestamp: poll.bin still holds 77, so the object's
    // value would look the same before and after the second reply.
    while (ReadText(m_serverFolder / "polls.txt").find("timestamp=77") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
    {
        system->Update(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(std::string::npos, ReadText(m_serverFolder / "polls.txt").find("timestamp=77"));
}

// A link that names no server leaves the place open, the first that names one takes it, and a
// later link to another server changes nothing.
TEST_F(FileSystem_BuildToolTest, TheFirstLaunchLinkRegistersAheadOfTheGamesFileSystems)
{
    EXPECT_TRUE(DeveloperHooks::IsDeveloperBuild());
    Serve({{"properties/base.xml", "from the server"}});
    auto* bundle = new Vantle::FileSystem_Direct();
    bundle->Initialise(m_listFolder.Path().c_str(), true);
    // Both file systems can supply this path, with different text, so the text read back shows
    // which one the manager used.
    WriteFile(m_listFolder / "properties/base.xml", "from the bundle");
    FileManager::GetInstance()->AddSystem(bundle, NameHash("iOSBase"), 5);

    DeveloperHooks::OnLaunchUrl("wyrmcrusher://open");
    EXPECT_EQ(nullptr, BuildToolLaunch::GetFileSystem());
    DeveloperHooks::OnLaunchUrl(("wyrmcrusher://open?buildTool=" + m_server.BaseURL()).c_str());
    Vantle::FileSystem_BuildTool* registered = BuildToolLaunch::GetFileSystem();
    ASSERT_NE(nullptr, registered);
    EXPECT_EQ(registered, FileManager::GetInstance()->FindSystem(BuildToolLaunch::GetFileSystemId()));
    EXPECT_EQ(BuildToolLaunch::kPriority, registered->GetPriority());
    DeveloperHooks::OnLaunchUrl("wyrmcrusher://open?buildTool=http://127.0.0.1:1/");
    EXPECT_EQ(registered, BuildToolLaunch::GetFileSystem());
    EXPECT_EQ(m_server.BaseURL(), registered->GetBaseURL());

    std::unique_ptr<Vantle::IFile> file(
        FileManager::GetInstance()->OpenFile("properties/base.xml", Vantle::FileOpenMode::FILEOPENMODE_READ));
    ASSERT_NE(nullptr, file);
    std::string text(file->Size(), '\0');
    ASSERT_TRUE(file->Read(text.data(), static_cast<unsigned int>(text.size())));
    EXPECT_EQ("from the server", text);
    file->Close();
    DeveloperHooks::OnFrame(0.0f);
    // Clearing the manager must also make BuildToolLaunch forget its file system, or GetFileSystem
    // would hand out one that is no longer registered.
    FileManager::GetInstance()->ClearSystems();
    EXPECT_EQ(nullptr, BuildToolLaunch::GetFileSystem());
}
} // namespace FileSystem_BuildToolTestLocal
} // namespace
