/*
 * Checks how command line arguments become a Vantle::ShellOptions and how its folders are filled
 * in from the environment. The parsing tests hand an argument list to the static Parse, then look
 * either at the fields it set or at the error text it left. The folder tests call ApplyDefaults on
 * a fresh object without parsing first, so the paths they see come from the bundle path passed in,
 * the XDG variables, HOME or the password database. Environment variables belong to the whole
 * process, so what one folder test sets can be seen by code that runs after it.
 */
#include "platform/linux/shell/ShellOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace ShellOptionsTestLocal
{
// One command line that Parse must refuse, with the reason it must give.
struct RejectCase
{
    // Without the program name, which WithProgram puts in front.
    std::vector<const char*> m_arguments;
    // Looked for anywhere in the error, so the wording around it may change without breaking the
    // case.
    const char* m_errorPart;
};

// Both ways of giving a value are covered, since they fail differently: "--frames" alone lacks a
// value, while "--frames=" has an empty one and is refused as not positive. Limits are tried at
// the edge: 4294967296 is 2^32 itself, the first seed too large for 32 bits.
const RejectCase kRejected[] = {
    {{"--frames"}, "needs a value"},
    {{"--frames", "0"}, "positive"},
    {{"--frames", "-3"}, "positive"},
    {{"--frames", "12x"}, "positive"},
    {{"--size", "1280"}, "WIDTHxHEIGHT"},
    {{"--size", "0x720"}, "WIDTHxHEIGHT"},
    {{"--size", "x720"}, "WIDTHxHEIGHT"},
    {{"--size", "99999x10"}, "WIDTHxHEIGHT"},
    {{"--seed", "4294967296"}, "below 2^32"},
    {{"--epoch", "0"}, "seconds since 1970"},
    {{"--epoch", "253402300800"}, "seconds since 1970"},
    {{"--epoch=1e9"}, "seconds since 1970"},
    {{"--data", ""}, "non-empty"},
    {{"--script"}, "needs a value"},
    {{"--script="}, "non-empty"},
    {{"--frame-stats", "0"}, "from 1 on"},
    {{"--frame-stats=x"}, "from 1 on"},
    {{"--fragment-stats", "0"}, "from 1 on"},
    {{"--fullscreen"}, "unknown option"},
    {{"--frames=0"}, "positive"},
    {{"--frames="}, "positive"},
    {{"--size=4x"}, "WIDTHxHEIGHT"},
    {{"--data="}, "non-empty"},
    {{"--headless=yes"}, "takes no value"},
    {{"--version=2"}, "takes no value"},
    {{"--fullscreen=1"}, "unknown option --fullscreen"},
};

// Builds an argv as main would get it: {"--frames", "0"} becomes three entries, with the program
// name at index 0. Only the pointers are copied, so the strings must outlive the result; the
// callers pass literals. No null pointer ends the list, so the size has to be passed along as
// argc.
std::vector<const char*> WithProgram(const std::vector<const char*>& arguments)
{
    std::vector<const char*> all = {"wyrmcrusher"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}
} // namespace ShellOptionsTestLocal
} // namespace

TEST(ShellOptionsTest, EveryOptionIsRead)
{
    // One option, --script, uses the equals sign among the separate values, so mixing both forms
    // on one command line is covered too.
    const std::vector<const char*> argv = ShellOptionsTestLocal::WithProgram(
        {"--headless", "--frames", "300", "--screenshot", "out.png", "--size", "640x360", "--data", "/b", "--save-dir",
         "/s", "--cache-dir", "/c", "--seed", "42", "--script=/p.script", "--frame-stats", "120", "--fragment-stats", "90", "--open-url", "https://example.org/x",
         "--verbose"});
    Vantle::ShellOptions options;
    std::string error;
    ASSERT_TRUE(Vantle::ShellOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    EXPECT_TRUE(options.m_headless);
    EXPECT_EQ(300u, options.m_frames);
    EXPECT_EQ("out.png", options.m_screenshotPath);
    EXPECT_EQ(640, options.m_width);
    EXPECT_EQ(360, options.m_height);
    EXPECT_EQ("/b", options.m_dataPath);
    EXPECT_EQ("/s", options.m_saveDir);
    EXPECT_EQ("/c", options.m_cacheDir);
    EXPECT_TRUE(options.m_seedGiven);
    EXPECT_EQ(42u, options.m_seed);
    EXPECT_EQ("/p.script", options.m_scriptPath);
    EXPECT_EQ(120u, options.m_frameStatsFrom);
    EXPECT_EQ(90u, options.m_fragmentStatsFrom);
    EXPECT_EQ("https://example.org/x", options.m_openUrl);
    EXPECT_TRUE(options.m_verbose);
}

TEST(ShellOptionsTest, DefaultsAreA1280By720WindowRunUntilClosed)
{
    const char* argv[] = {"wyrmcrusher"};
    Vantle::ShellOptions options;
    std::string error;
    ASSERT_TRUE(Vantle::ShellOptions::Parse(1, argv, options, error));
    EXPECT_FALSE(options.m_headless);
    // Zero stands for no limit given; it cannot come from the command line, because Parse refuses
    // "--frames 0".
    EXPECT_EQ(0u, options.m_frames);
    EXPECT_FALSE(options.m_verbose);
    EXPECT_EQ(1280, options.m_width);
    EXPECT_EQ(720, options.m_height);
}

TEST(ShellOptionsTest, BadValuesAreRejectedWithAReason)
{
    for (const ShellOptionsTestLocal::RejectCase& rejected : ShellOptionsTestLocal::kRejected)
    {
        const std::vector<const char*> argv = ShellOptionsTestLocal::WithProgram(rejected.m_arguments);
        // Options and error are new for each case, so text left by an earlier refusal cannot
        // satisfy a later one.
        Vantle::ShellOptions options;
        std::string error;
        EXPECT_FALSE(Vantle::ShellOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, error))
            << rejected.m_arguments.front();
        EXPECT_NE(std::string::npos, error.find(rejected.m_errorPart)) << error;
        // The reason has to stay on a single line.
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    }
}

TEST(ShellOptionsTest, FoldersDefaultToTheXdgFolders)
{
    setenv("XDG_DATA_HOME", "/data-home", 1);
    setenv("XDG_CACHE_HOME", "/cache-home", 1);
    Vantle::ShellOptions options;
    std::string error;
    ASSERT_TRUE(options.ApplyDefaults("/built/bundle", error)) << error;
    EXPECT_EQ("/built/bundle", options.m_dataPath);
    EXPECT_EQ("/data-home/wyrmcrusher", options.m_saveDir);
    EXPECT_EQ("/cache-home/wyrmcrusher", options.m_cacheDir);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", "/home/player", 1);
    // A second object, because the first already holds the XDG folders; this one starts unset and
    // has only HOME to go by.
    Vantle::ShellOptions fallback;
    ASSERT_TRUE(fallback.ApplyDefaults("/built/bundle", error)) << error;
    EXPECT_EQ("/home/player/.local/share/wyrmcrusher", fallback.m_saveDir);
    EXPECT_EQ("/home/player/.cache/wyrmcrusher", fallback.m_cacheDir);
}

TEST(ShellOptionsTest, EveryOptionTakesItsValueAfterAnEqualsSign)
{
    const std::vector<const char*> argv = ShellOptionsTestLocal::WithProgram(
        {"--frames=300", "--screenshot=out.png", "--size=640x360", "--data=/b", "--save-dir=/s", "--cache-dir=/c",
         "--seed=42", "--open-url=https://example.org/x?a=b"});
    Vantle::ShellOptions options;
    std::string error;
    ASSERT_TRUE(Vantle::ShellOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    EXPECT_EQ(300u, options.m_frames);
    EXPECT_EQ("out.png", options.m_screenshotPath);
    EXPECT_EQ(640, options.m_width);
    EXPECT_EQ(360, options.m_height);
    EXPECT_EQ("/b", options.m_dataPath);
    EXPECT_EQ("/s", options.m_saveDir);
    EXPECT_EQ("/c", options.m_cacheDir);
    EXPECT_EQ(42u, options.m_seed);
    // Only the first '=' splits: the link keeps its own.
    EXPECT_EQ("https://example.org/x?a=b", options.m_openUrl);
}

TEST(ShellOptionsTest, AValueAfterTheOptionMayItselfHoldAnEqualsSign)
{
    // The file name is an argument of its own, so its '=' must not split it; --version behind it
    // shows that parsing goes on at the right place.
    const std::vector<const char*> argv =
        ShellOptionsTestLocal::WithProgram({"--screenshot", "a=b.png", "--version"});
    Vantle::ShellOptions options;
    std::string error;
    ASSERT_TRUE(Vantle::ShellOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    EXPECT_EQ("a=b.png", options.m_screenshotPath);
    EXPECT_TRUE(options.m_showVersion);
}

namespace
{
/// Sets or unsets an environment variable for one scope and restores it after.
class ScopedEnvironment
{
public:
    // A null value unsets the variable, while "" sets it to empty; the two are different cases for
    // the code under test.
    ScopedEnvironment(const char* name, const char* value) : m_name(name), m_hadValue(false)
    {
        const char* old = std::getenv(name);
        if (old != nullptr)
        {
            // Kept apart from the old value, since a variable that was set but empty must come
            // back as empty and not as unset.
            m_hadValue = true;
            // Copied before the change below, as setenv and unsetenv may invalidate the pointer
            // getenv returned.
            m_oldValue = old;
        }
        if (value != nullptr)
        {
            setenv(name, value, 1);
        }
        else
        {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        if (m_hadValue)
        {
            setenv(m_name.c_str(), m_oldValue.c_str(), 1);
        }
        else
        {
            unsetenv(m_name.c_str());
        }
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    bool m_hadValue;
    std::string m_oldValue;
};
} // namespace

TEST(ShellOptionsTest, WithoutHomeTheFoldersGoUnderThePasswordDatabasesHome)
{
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
    {
        GTEST_SKIP() << "this user has no home folder in the password database";
    }
    // Copied out because getpwuid returns static storage that a later lookup may overwrite.
    const std::string home = entry->pw_dir;
    const ScopedEnvironment data("XDG_DATA_HOME", nullptr);
    // A relative path does not count as a cache folder: the expected result is still .cache under
    // the home folder.
    const ScopedEnvironment cache("XDG_CACHE_HOME", "relative/ignored");
    // HOME unset, empty and relative must all lead to the password database. The cast gives the
    // list one element type; a bare nullptr beside string literals would not compile here.
    for (const char* homeValue : {static_cast<const char*>(nullptr), "", "not/absolute"})
    {
        const ScopedEnvironment homeVariable("HOME", homeValue);
        Vantle::ShellOptions options;
        std::string error;
        ASSERT_TRUE(options.ApplyDefaults("/built/bundle", error)) << error;
        EXPECT_EQ(home + "/.local/share/wyrmcrusher", options.m_saveDir);
        EXPECT_EQ(home + "/.cache/wyrmcrusher", options.m_cacheDir);
    }
}
