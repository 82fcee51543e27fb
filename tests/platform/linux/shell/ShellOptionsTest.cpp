#include "platform/linux/shell/ShellOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
namespace ShellOptionsTestLocal
{
struct RejectCase
{
    std::vector<const char*> m_arguments;
    const char* m_errorPart;
};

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
    {{"--data", ""}, "non-empty"},
    {{"--fullscreen"}, "unknown option"},
};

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
    const std::vector<const char*> argv = ShellOptionsTestLocal::WithProgram(
        {"--headless", "--frames", "300", "--screenshot", "out.png", "--size", "640x360", "--data", "/b", "--save-dir",
         "/s", "--cache-dir", "/c", "--seed", "42", "--open-url", "https://example.org/x"});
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
    EXPECT_EQ("https://example.org/x", options.m_openUrl);
}

TEST(ShellOptionsTest, DefaultsAreA1280By720WindowRunUntilClosed)
{
    const char* argv[] = {"wyrmcrusher"};
    Vantle::ShellOptions options;
    std::string error;
    ASSERT_TRUE(Vantle::ShellOptions::Parse(1, argv, options, error));
    EXPECT_FALSE(options.m_headless);
    EXPECT_EQ(0u, options.m_frames);
    EXPECT_EQ(1280, options.m_width);
    EXPECT_EQ(720, options.m_height);
}

TEST(ShellOptionsTest, BadValuesAreRejectedWithAReason)
{
    for (const ShellOptionsTestLocal::RejectCase& rejected : ShellOptionsTestLocal::kRejected)
    {
        const std::vector<const char*> argv = ShellOptionsTestLocal::WithProgram(rejected.m_arguments);
        Vantle::ShellOptions options;
        std::string error;
        EXPECT_FALSE(Vantle::ShellOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, error))
            << rejected.m_arguments.front();
        EXPECT_NE(std::string::npos, error.find(rejected.m_errorPart)) << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    }
}

TEST(ShellOptionsTest, FoldersDefaultToTheXdgFolders)
{
    setenv("XDG_DATA_HOME", "/data-home", 1);
    setenv("XDG_CACHE_HOME", "/cache-home", 1);
    Vantle::ShellOptions options;
    options.ApplyDefaults("/built/bundle");
    EXPECT_EQ("/built/bundle", options.m_dataPath);
    EXPECT_EQ("/data-home/wyrmcrusher", options.m_saveDir);
    EXPECT_EQ("/cache-home/wyrmcrusher", options.m_cacheDir);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", "/home/player", 1);
    Vantle::ShellOptions fallback;
    fallback.ApplyDefaults("/built/bundle");
    EXPECT_EQ("/home/player/.local/share/wyrmcrusher", fallback.m_saveDir);
    EXPECT_EQ("/home/player/.cache/wyrmcrusher", fallback.m_cacheDir);
}
