/*
 * Checks the storage service's sample download and the crash log's text handling. A download hands
 * out a handle that can be queried, saved to a file and then destroyed, in that order. The crash
 * log formats a line from level, path and line number, and passes on text that is valid UTF-8. The
 * last test reads the log file back to see both steps together.
 */
#include "services/online/OnlineTestSupport.h"

#include "services/online/CrashLog.h"
#include "services/online/FireCppStorageService.h"

namespace
{
namespace FirebaseStorageAndCrashLogTestLocal
{
using namespace OnlineTestSupport;
using Vantle::CrashLog;
using Vantle::FireCppStorageService;

class FirebaseStorageTest : public OnlineTest
{
};

TEST_F(FirebaseStorageTest, OnlyPathsStartingWithTheSampleNameWriteTheSampleFeed)
{
    FireCppStorageService storage(nullptr);
    struct Case
    {
        const char* m_path;
        bool m_writes;
    };
    // The name must stand at the very start of the path: a suffix is accepted, a folder in front
    // is not.
    const Case cases[] = {
        {"rich_inbox_sample", true},
        {"rich_inbox_sample_fr.json", true},
        {"rich_inbox", false},
        {"feeds/rich_inbox_sample", false},
    };
    const u32 save = ServicesTestSupport::SystemId("save");
    int index = 0;
    for (const Case& entry : cases)
    {
        FireCppStorageService::DownloadHandle* handle = storage.DownloadData(entry.m_path);
        // No Pump is needed, and the handle reports success even for paths that later write no
        // feed.
        EXPECT_TRUE(storage.IsComplete(handle));
        EXPECT_TRUE(storage.IsSuccessful(handle));
        // A new file name per case, so a feed saved by an earlier case cannot be mistaken for this
        // one's.
        const std::string name = "inbox" + std::to_string(index++) + ".json";
        storage.SaveResult(handle, name.c_str(), save);
        // Takes the pointer by reference and clears it, so the handle cannot be used by accident
        // afterwards. A null handle is accepted as well, as the end of the test shows.
        storage.DestroyHandle(handle);
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(ReadSave(name) == FireCppStorageService::kSampleFeed, entry.m_writes) << entry.m_path;
    }
    Json::Value feed;
    ASSERT_TRUE(Vantle::JsonParser::Parse(std::string(FireCppStorageService::kSampleFeed), feed));
    EXPECT_TRUE(feed["messages"].isArray());

    FireCppStorageService::DownloadHandle* none = nullptr;
    storage.DestroyHandle(none);
    EXPECT_EQ(none, nullptr);
}

TEST(CrashLogTest, LinesNameTheFileTheLineAndTheLevel)
{
    struct Case
    {
        int m_level;
        const char* m_path;
        const char* m_line;
    };
    // Levels outside the range are pulled to the nearest end: -3 reads as Info and 7 as Error. The
    // folder is cut at either kind of slash.
    const Case cases[] = {
        {0, "engine/services/online/Auth.cpp", "Auth.cpp:230 <Info> firebase AuthEmail"},
        {-3, "C:\\src\\Auth.cpp", "Auth.cpp:230 <Info> firebase AuthEmail"},
        {1, "Auth.cpp", "Auth.cpp:230 <Warning> firebase AuthEmail"},
        {7, "a/b/Auth.cpp", "Auth.cpp:230 <Error> firebase AuthEmail"},
    };
    for (const Case& entry : cases)
    {
        EXPECT_EQ(CrashLog::FormatLine(entry.m_level, entry.m_path, 230, "firebase AuthEmail"), entry.m_line);
    }
}

TEST(CrashLogTest, OnlyWellFormedUtf8ReachesTheReporter)
{
    EXPECT_TRUE(CrashLog::IsValidUtf8("plain"));
    EXPECT_TRUE(CrashLog::IsValidUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x89"));
    // The four rejected texts are a sequence cut short, an overlong form of the slash, a surrogate
    // (U+D800) and a value above U+10FFFF.
    EXPECT_FALSE(CrashLog::IsValidUtf8("cut \xC3"));
    EXPECT_FALSE(CrashLog::IsValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(CrashLog::IsValidUtf8("\xED\xA0\x80"));
    EXPECT_FALSE(CrashLog::IsValidUtf8("\xF4\x90\x80\x80"));
}

TEST_F(FirebaseStorageTest, TheCrashLogFileKeepsWhatTheReporterGetsAndDropsBrokenText)
{
    CrashLog::Log("first line");
    // The byte FF cannot occur in UTF-8, so the whole line is dropped, not just the byte; the
    // expected file holds the lines on either side of it.
    CrashLog::Log("broken \xFF line");
    CrashLog::Log(CrashLog::LOGLEVEL_ERROR, "x/Online.cpp", 9, "second line");
    EXPECT_EQ(ReadSave(Vantle::LocalFirebase::kCrashLogFile), "first line\nOnline.cpp:9 <Error> second line\n");
}

} // namespace FirebaseStorageAndCrashLogTestLocal
} // namespace
