// The top bar's NEWS opens the game's own news page: one post at a time, the unread first, each
// marked read as it shows, so the unread count on the bar goes once the news is read.
#include "ShellGameProcess.h"
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace ShellNewsPageRunTestLocal
{
using namespace ShellTestSupport;

/// NEWS, NEXT and CLOSE, in workspace units (data/ui/screens/topBar.xml, news.xml).
const char* const kTapNews = "tap 1025 699";
const char* const kTapNext = "tap 602 505";
const char* const kTapClose = "tap 883 505";
const char* const kBadge = "topBar.slideMenu.newsButton.notificationNews.number";
const char* const kPost = "news.prompt.fader.infoText";
} // namespace ShellNewsPageRunTestLocal

TEST(ShellNewsPageRunTest, NewsOpensThePageOnTheUnreadPostWhichIsReadThenAndCloseTakesThePageAway)
{
    using namespace ShellNewsPageRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("news-page");
    PrepareReturningPlayer(folder / "news-save");
    const std::string script = std::string("190 snapshot before\n") + "200 " + kTapNews + "\n240 snapshot page\n" + "260 " +
                               kTapNext + "\n300 snapshot next\n" + "320 " + kTapClose + "\n360 snapshot closed\n";
    const RunResult run = PlayScripted(folder, "news", script, 380);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;

    const std::string before = VantleTestSupport::ReadFile(folder / "before.txt");
    EXPECT_EQ("1", DrawnText(before, kBadge)) << "the welcome post waits unread";
    EXPECT_EQ("", DrawnText(before, kPost));

    const std::string page = VantleTestSupport::ReadFile(folder / "page.txt");
    EXPECT_EQ(0u, DrawnText(page, kPost).find("Welcome, commander")) << page;
    EXPECT_EQ("Read more", DrawnText(page, "news.prompt.fader.linkButton.texture.text"));
    EXPECT_EQ("", DrawnText(page, kBadge)) << "the post shown is read: no count is left";

    // Every post is read now: NEXT shows the first that is not hidden again.
    const std::string next = VantleTestSupport::ReadFile(folder / "next.txt");
    EXPECT_EQ(0u, DrawnText(next, kPost).find("Welcome, commander")) << next;

    const std::string closed = VantleTestSupport::ReadFile(folder / "closed.txt");
    EXPECT_EQ("", DrawnText(closed, kPost));
    EXPECT_EQ("", DrawnText(closed, kBadge));
    EXPECT_EQ("", MissingNameLines(run.m_stderr));
}
