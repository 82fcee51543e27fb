/*
 * Checks when a link starts the desktop's opener program, when it is merely recorded, and when it
 * is ignored. A test arranges the environment, in most cases installs a shell script as the
 * opener, calls Web::OpenUrl, and then looks at the launch count, the recorded links or the
 * script's output file. The opener is one shared instance, so launch counts are compared with a
 * number taken beforehand, and the fixture clears the recorded links before and after a test.
 */
#include "core/device/Web.h"
#include "platform/linux/web/UrlOpener.h"

#include "support/BoundedWait.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace WebTestLocal
{

using Vantle::UrlOpener;

const char* const kEnvironmentNames[] = {"PATH", "DISPLAY", "WAYLAND_DISPLAY"};

// Each test chooses the desktop session and the PATH the opener is found on.
class WebTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (size_t i = 0; i < std::size(kEnvironmentNames); ++i)
        {
            char const* value = std::getenv(kEnvironmentNames[i]);
            // The text is copied because a later setenv may invalidate the pointer from getenv. An
            // empty optional keeps an unset variable apart from one set to "".
            m_savedEnvironment[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
        ASSERT_FALSE(m_folder.Path().empty());
        std::filesystem::create_directory(m_folder / "bin");
        std::filesystem::create_directory(m_folder / "empty");
        // Tests start without a desktop session; those that need one set a variable themselves.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        UrlOpener::GetInstance().ClearRecordedUrls();
    }

    void TearDown() override
    {
        for (size_t i = 0; i < std::size(kEnvironmentNames); ++i)
        {
            if (m_savedEnvironment[i])
            {
                setenv(kEnvironmentNames[i], m_savedEnvironment[i]->c_str(), 1);
            }
            else
            {
                unsetenv(kEnvironmentNames[i]);
            }
        }
        UrlOpener::GetInstance().ClearRecordedUrls();
    }

    // A stand-in opener that writes its argument count and arguments, one
    // per line, to a file and renames it into place when complete.
    void InstallFakeOpener(std::string const& chatter = std::string())
    {
        std::string const script = m_folder / "bin/" + UrlOpener::kOpenerProgram;
        // The script is polled for by file existence, so writing straight to the final name could
        // let a test read half the output. The chatter is pasted in as whole shell lines and has
        // to end with a newline.
        VantleTestSupport::WriteFile(script, "#!/bin/sh\n" + chatter +
                                             "printf '%s\\n' \"$#\" \"$@\" > '" + OutputPath() + ".part'\n"
                                             "mv '" + OutputPath() + ".part' '" + OutputPath() + "'\n");
        chmod(script.c_str(), 0755);
        // The test folder comes first so that the fake wins over a real opener. The system folders
        // stay because the script needs mv.
        setenv("PATH", (m_folder / "bin" + ":/usr/bin:/bin").c_str(), 1);
    }

    std::string OutputPath() const { return m_folder / "opened.txt"; }

    // Bounded wait for the stand-in opener's output.
    std::string WaitForOpenerOutput() const
    {
        VantleTestSupport::WaitUntil([this] { return VantleTestSupport::FileExists(OutputPath()); });
        return VantleTestSupport::ReadFile(OutputPath());
    }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-web"};
    // Entry i holds the value of kEnvironmentNames[i].
    std::optional<std::string> m_savedEnvironment[std::size(kEnvironmentNames)];
};

TEST_F(WebTest, HeadlessRunRecordsTheLinkInsteadOfOpeningIt)
{
    // With an opener on the PATH, the missing session is the one thing that can stop a launch.
    InstallFakeOpener();
    u32 const launches = UrlOpener::GetInstance().GetLaunchCount();
    Vantle::Web::OpenUrl("https://example.org/privacy");
    Vantle::Web::OpenUrl("gamecenter://");
    EXPECT_EQ(UrlOpener::GetInstance().GetRecordedUrls(),
              (std::vector<std::string>{"https://example.org/privacy", "gamecenter://"}));
    EXPECT_EQ(UrlOpener::GetInstance().GetLaunchCount(), launches);
}

TEST_F(WebTest, MissingOpenerRecordsTheLink)
{
    setenv("DISPLAY", ":0", 1);
    // The PATH holds an empty folder, an empty entry, which by convention means the current
    // folder, and a relative folder. None may yield an opener, so the link is recorded although a
    // display is set.
    setenv("PATH", (m_folder / "empty" + "::relative/bin").c_str(), 1);
    u32 const launches = UrlOpener::GetInstance().GetLaunchCount();
    Vantle::Web::OpenUrl("https://example.org/news");
    EXPECT_EQ(UrlOpener::GetInstance().GetRecordedUrls(), std::vector<std::string>{"https://example.org/news"});
    EXPECT_EQ(UrlOpener::GetInstance().GetLaunchCount(), launches);
}

TEST_F(WebTest, DesktopSessionStartsTheOpenerWithTheLinkAsOneArgument)
{
    struct Case
    {
        char const* m_variable;
    };
    const Case kCases[] = {{"DISPLAY"}, {"WAYLAND_DISPLAY"}};
    // Blanks, quotes, a pipe and two command substitutions: a shell would change this text, and
    // splitting at blanks would raise the argument count above 1.
    char const* const kUrl = "https://example.org/?q=$(touch /tmp/x)&a=`id`;b 'c' \"d\"|e";
    InstallFakeOpener();
    for (Case const& c : kCases)
    {
        // Both are cleared so that a round has a single variable set, which shows that either one
        // is enough.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv(c.m_variable, "session-0", 1);
        // Both rounds use the same link, so a file left from the first would end the wait at once
        // and pass for the second launch.
        std::filesystem::remove(OutputPath());
        u32 const launches = UrlOpener::GetInstance().GetLaunchCount();

        Vantle::Web::OpenUrl(kUrl);

        EXPECT_EQ(UrlOpener::GetInstance().GetLaunchCount(), launches + 1) << c.m_variable;
        EXPECT_EQ(WaitForOpenerOutput(), std::string("1\n") + kUrl + "\n") << c.m_variable;
        EXPECT_TRUE(UrlOpener::GetInstance().GetRecordedUrls().empty()) << c.m_variable;
    }
}

TEST_F(WebTest, TheOpenersOwnOutputNeverReachesTheGamesTerminal)
{
    // Desktop openers and browsers print their own notes; the game's terminal shows only its lines.
    InstallFakeOpener("echo 'opener says hello'\necho 'browser warning' >&2\n");
    setenv("DISPLAY", "session-0", 1);
    // The capture redirects the process's descriptors, so it would also catch text from a child
    // that inherited them.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Vantle::Web::OpenUrl("https://example.org/quiet");
    // The script prints its chatter before it writes the file. Once the file exists, stray text
    // would already be in the capture, so the wait has to come before the capture ends.
    std::string const opened = WaitForOpenerOutput();
    std::string const printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, "1\nhttps://example.org/quiet\n");
    EXPECT_EQ(printed, "");
}

TEST_F(WebTest, LinksThatCannotBeOpenedAreIgnored)
{
    // A session and an opener are both present, so a refusal can come from the link alone.
    setenv("DISPLAY", ":0", 1);
    InstallFakeOpener();
    u32 const launches = UrlOpener::GetInstance().GetLaunchCount();
    Vantle::Web::OpenUrl(nullptr);
    Vantle::Web::OpenUrl("");
    // An opener would take a leading dash as an option, not as a link.
    Vantle::Web::OpenUrl("--help");
    EXPECT_EQ(UrlOpener::GetInstance().GetLaunchCount(), launches);
    EXPECT_TRUE(UrlOpener::GetInstance().GetRecordedUrls().empty());
}

} // namespace WebTestLocal
