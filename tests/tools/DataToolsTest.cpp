/*
 * Runs the string table tool and the locale data tool in process and checks their exit codes,
 * their console text and the files they write. RunTool turns a list of strings into an argument
 * vector and captures both output streams. The round-trip tests write into a temporary folder,
 * open it with FileSystem_Direct and load the result through the engine's own readers. Those
 * readers keep process-wide tables, so a LocaleTablesReset is declared first, and the data source
 * is pointed at the folder before a string table is loaded.
 */
#include "core/io/FileSystem_Direct.h"
#include "support/TemporaryFolder.h"
#include "text/LanguageTag.h"
#include "text/LikelyLocaleSubtags.h"
#include "text/LocaleDataSource.h"
#include "text/StringTable.h"
#include "text/SubTagRegistry.h"
#include "text/TranslatedString.h"
#include "text/UN_M49LookupTable.h"
#include "tools/localetool/LocaleDataWriter.h"
#include "tools/stringtabletool/StringTableWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

namespace
{
namespace DataToolsTestLocal
{
using VantleTestSupport::TemporaryFolder;

typedef int (*RunFunction)(int, char const* const*, std::ostream&, std::ostream&);

struct RunResult
{
    int code;
    std::string out;
    std::string err;
};

// Puts a program name in front of args, so callers list only the real arguments. The vector
// borrows its pointers from args, which has to stay unchanged until run returns.
RunResult RunTool(RunFunction run, std::vector<std::string> const& args)
{
    std::vector<char const*> argv = {"tool"};
    for (std::string const& arg : args)
    {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    int const code = run(int(argv.size()), argv.data(), out, err);
    return RunResult{code, out.str(), err.str()};
}

void WriteText(std::string const& path, std::string const& text)
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a tool opens it. Binary mode keeps line endings as given.
    std::ofstream(path, std::ios::binary) << text;
}

// Unloads the process-wide locale tables before and after, so each test reads its own files.
class LocaleTablesReset
{
public:
    LocaleTablesReset() { Unload(); }
    ~LocaleTablesReset()
    {
        Unload();
        // The test's file system is a local that is gone by the time this runs, so the
        // process-wide reference must not keep pointing at it.
        Vantle::Locale::LocaleDataSource::GetFilesystemRef() = Vantle::IFileSystemReference();
    }
    static void Unload()
    {
        Vantle::Locale::LikelyLocaleSubtags::GetInstance().Unload();
        Vantle::Locale::UN_M49::LookupTable::GetInstance().Unload();
        Vantle::Locale::IETF::RFC5646::SubTagRegistry::GetInstance().Unload();
    }
};

class DeviceForTest : public Vantle::DeviceProperties
{
public:
    // Assigning m_instance here means a test only has to declare a local object for the properties
    // to take effect.
    DeviceForTest() { m_instance = this; }
};

struct UsageCase
{
    char const* name;
    std::vector<std::string> args;
    // Also selects the stream to check: 0 requires usage text on the output stream, any other
    // value requires some text on the error stream.
    int code;
};

// GoogleTest finds this overload by argument-dependent lookup and names the failing case with it
// instead of dumping the bytes of the struct.
void PrintTo(UsageCase const& c, std::ostream* os)
{
    *os << c.name;
}

class DataToolsUsageTest : public ::testing::TestWithParam<UsageCase>
{
};

TEST_P(DataToolsUsageTest, BothToolsAnswerLikeCommandLineTools)
{
    UsageCase const& c = GetParam();
    for (RunFunction run : {&Vantle::StringTableWriter::Run, &Vantle::LocaleDataWriter::Run})
    {
        RunResult const result = RunTool(run, c.args);
        EXPECT_EQ(result.code, c.code);
        if (c.code == 0)
        {
            EXPECT_NE(result.out.find("usage:"), std::string::npos);
        }
        else
        {
            EXPECT_FALSE(result.err.empty());
        }
    }
}

// Exit code 2 stands for a call without the needed arguments, 1 for a well-formed call whose
// source cannot be read.
INSTANTIATE_TEST_SUITE_P(Arguments, DataToolsUsageTest,
                         ::testing::Values(UsageCase{"Help", {"--help"}, 0}, UsageCase{"NoArguments", {}, 2},
                                           UsageCase{"MissingSource", {"/nonexistent/source.json", "/tmp/x_header.str"}, 1}),
                         [](::testing::TestParamInfo<UsageCase> const& info) { return std::string(info.param.name); });

TEST(DataToolsTest, TheStringTableToolRefusesBadSources)
{
    TemporaryFolder folder{"stringtabletool"};
    struct Case
    {
        char const* json;
        char const* output;
    };
    // The last case has a usable source, so its refusal has to come from the output name, which
    // lacks the "_header.str" ending the other cases use.
    for (Case const& c : {Case{"not json", "t_header.str"}, Case{R"({"languages": []})", "t_header.str"},
                          Case{R"({"version": 4, "languages": [{"tag": "en", "strings": {}}]})", "t_header.str"},
                          Case{R"({"languages": [{"tag": "en", "strings": {"K": 1}}]})", "t_header.str"},
                          Case{R"({"languages": [{"tag": "en", "strings": {"K": "v"}}]})", "table.str"}})
    {
        WriteText(folder / "source.json", c.json);
        RunResult const result = RunTool(&Vantle::StringTableWriter::Run, {folder / "source.json", folder / c.output});
        EXPECT_EQ(result.code, 1) << c.json;
        EXPECT_NE(result.err.find("stringtabletool:"), std::string::npos);
    }
}

TEST(DataToolsTest, TheGamesTablesReadBackInEveryLanguage)
{
    LocaleTablesReset reset;
    DeviceForTest device;
    TemporaryFolder folder{"stringtabletool"};
    std::string const header = folder / "StringTables/Wyrmcrusher_header.str";
    // VANTLE_DATA_DIR has to expand to a string literal, because it is joined to the path by
    // literal concatenation.
    ASSERT_EQ(RunTool(&Vantle::StringTableWriter::Run, {VANTLE_DATA_DIR "/StringTables/Wyrmcrusher.json", header}).code, 0);
    ASSERT_EQ(RunTool(&Vantle::LocaleDataWriter::Run, {VANTLE_DATA_DIR "/locale/locale.json", folder / "locale"}).code, 0);
    Vantle::FileSystem_Direct system;
    system.Initialise(folder.Path().c_str(), true);
    Vantle::IFileSystemReference reference;
    reference.m_fileSystem = &system;
    Vantle::Locale::LocaleDataSource::GetFilesystemRef() = reference;

    Vantle::StringTable table;
    struct Case
    {
        char const* request;
        char const* fileId;
        char const* loading;
    };
    // "fr-CA" and "ar-EG" have to settle on their bare language, while "de" has no table and falls
    // back to the default "en". A null loading text skips the comparison but still requires a
    // value. Arabic must stay last, because the right-to-left check after the loop looks at the
    // table as the final pass left it.
    for (Case const& c : {Case{"en-US", "en", "Loading..."}, Case{"fr-CA", "fr", "Chargement..."},
                          Case{"de", "en", "Loading..."}, Case{"ar-EG", "ar", nullptr}})
    {
        ASSERT_TRUE(table.Load("StringTables/Wyrmcrusher_header.str", reference, c.request, "en")) << c.request;
        EXPECT_STREQ(table.GetCurrentLanguage()->m_fileId, c.fileId) << c.request;
        Vantle::TranslatedString loading(&table, "MENU_LOADING");
        ASSERT_NE(loading.GetValue(), nullptr);
        if (c.loading != nullptr)
        {
            EXPECT_STREQ(loading.GetValue()->m_text, c.loading);
        }
        EXPECT_NE(Vantle::TranslatedString(&table, "LEGAL_TEXT").GetValue(), nullptr);
    }
    EXPECT_TRUE(table.IsRightToLeft());
    // The locale files were found under the backslash names through the data source.
    EXPECT_TRUE(Vantle::Locale::LikelyLocaleSubtags::GetInstance().IsLoaded());
    // The region table is read only once a candidate has a region, and none of the game's has.
    EXPECT_TRUE(Vantle::Locale::IETF::RFC5646::SubTagRegistry::GetInstance().IsLoaded());
}

TEST(DataToolsTest, TheLocaleToolWritesFilesTheEngineReadsInBothByteOrders)
{
    LocaleTablesReset reset;
    TemporaryFolder folder{"localetool"};
    for (bool big : {false, true})
    {
        std::vector<std::string> args = {VANTLE_DATA_DIR "/locale/locale.json", folder / (big ? "big" : "little")};
        if (big)
        {
            args.push_back("--big-endian");
        }
        ASSERT_EQ(RunTool(&Vantle::LocaleDataWriter::Run, args).code, 0);
        auto& regions = Vantle::Locale::UN_M49::LookupTable::GetInstance();
        std::string const dir = folder / (big ? "big" : "little");
        Vantle::FileSystem_Direct system;
        system.Initialise(dir.c_str(), true);
        // The name has no folder part because the file system is rooted in this pass's own output
        // folder.
        ASSERT_TRUE(regions.Load("m49lookup.dat", &system));
        EXPECT_EQ(regions.ToRegionCode("mx"), 484);
        // 419 is the UN M49 code for Latin America and the Caribbean, so it matches Mexico as a
        // member and not as an equal code.
        EXPECT_TRUE(regions.RegionCodesMatch("419", "MX"));
        EXPECT_FALSE(regions.RegionCodesMatch("GB", "MX"));
        auto& likely = Vantle::Locale::LikelyLocaleSubtags::GetInstance();
        ASSERT_TRUE(likely.Load("likelySubtags.dat", &system));
        // The odd letter case and the underscore show that the lookup normalises its key before
        // searching.
        ASSERT_NE(likely.DoLookup("ZH_tw"), nullptr);
        EXPECT_STREQ(likely.DoLookup("ZH_tw")->m_script, "Hant");
        auto& registry = Vantle::Locale::IETF::RFC5646::SubTagRegistry::GetInstance();
        ASSERT_TRUE(registry.Load("language-subtag-registry.dat", &system));
        Vantle::Locale::IETF::LanguageTag tag;
        // "iw" and "DD" are deprecated subtags, and parsing replaces them with the registry's
        // preferred "he" and "DE". The registry therefore has to be loaded before this call.
        ASSERT_TRUE(tag.Parse("iw-DD"));
        EXPECT_STREQ(tag.m_language, "he");
        EXPECT_STREQ(tag.m_region, "DE");
        // The tables outlive the pass, so they are dropped here to make the big-endian pass read
        // its own files rather than find the little-endian data still loaded.
        LocaleTablesReset::Unload();
    }
}
} // namespace DataToolsTestLocal
} // namespace
