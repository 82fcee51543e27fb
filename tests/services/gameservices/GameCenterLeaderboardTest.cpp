/*
 * Checks score submission and page loading of the leaderboard service against the simulated Game
 * Center. A test fills a board on the platform, asks a view for a page and runs frames until the
 * platform's answers have been delivered. The page listener is normally called at once with the
 * started page and again when the download ends, while refused or cached requests get a single
 * call. The calls are collected in m_heard, so their number and order can be checked as well as
 * the pages. Every test starts with a signed-in player.
 */
#include "GameServicesTestSupport.h"

#include "services/aggregates/LeaderboardServiceAggregate.h"
#include "services/gameservices/GameCenterLeaderboard.h"
#include "services/gameservices/GameCenterLeaderboardDefinition.h"
#include "services/gameservices/GameCenterLeaderboardPage.h"
#include "services/gameservices/GameCenterLeaderboardService.h"
#include "services/interfaces/ILeaderboard.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using GameServicesTestSupport::GameServicesTest;
using Vantle::ILeaderboardPage;
using Vantle::LeaderboardDownloadStatus;
using Vantle::LeaderboardErrorType;

// The platform's id of the board that the service knows as "survival". Calls on m_platform take
// this one, calls on the service the short one.
const char kBoard[] = "grp.survival";

/// One listener call.
struct Heard
{
    LeaderboardErrorType m_error;
    // Borrowed from the view and not deleted here. It is null when a request was refused without a
    // page.
    ILeaderboardPage* m_page;
    LeaderboardDownloadStatus m_status;
};

class GameCenterLeaderboardTest : public GameServicesTest
{
protected:
    void SetUp() override
    {
        GameServicesTest::SetUp();
        StartSignedIn();
    }

    Vantle::GameCenterLeaderboardService* Service() const { return Provider()->GetLeaderboardService(); }
    // The service hands out the same view for the same arguments, so repeated calls share cached
    // pages and running requests. The board must be configured, since the lookup is not checked
    // for null.
    Vantle::ILeaderboardView* View(i32 friendsOnly = 0, i32 span = 0) const
    {
        return Service()->FindLeaderboard("survival")->GetLeaderboard(friendsOnly, span);
    }
    // Each delegate adds to the same list, so a test that makes several requests clears the list
    // or counts across them.
    ILeaderboardPage::PageDelegate Listener()
    {
        return ILeaderboardPage::PageDelegate([this](LeaderboardErrorType error, ILeaderboardPage* page,
                                                     LeaderboardDownloadStatus status)
                                              { m_heard.push_back(Heard{error, page, status}); });
    }
    /// Players "G:p1".."G:pN" with scores from high to low: player k has rank k.
    void FillBoard(int players, const char* board = kBoard)
    {
        for (int rank = 1; rank <= players; ++rank)
        {
            const std::string id = "G:p" + std::to_string(rank);
            // Player 1 gets 99999, player 2 gets 99998 and so on. All scores carry the same time,
            // 10 seconds ago, which the tests with equal scores rely on.
            m_platform->SetScore(board, id.c_str(), 100000 - rank, m_now - 10);
        }
    }
    std::vector<Heard> m_heard;
};

TEST_F(GameCenterLeaderboardTest, ScoreGoesToEveryLeaderboardWithTheId)
{
    // The fixture has already started a provider, which must go before another one with two boards
    // under one id can be started.
    Vantle::ServiceManager::Destroy();
    Start("<provider><ILeaderboardService>"
          "<leaderboard id=\"twin\" providerID=\"grp.a\"/><leaderboard id=\"twin\" providerID=\"grp.b\"/>"
          "</ILeaderboardService></provider>");
    std::vector<LeaderboardErrorType> results;
    Service()->SetLeaderboardScore(nullptr, "twin", 42,
                                   Vantle::ILeaderboard::ScoreDelegate([&](LeaderboardErrorType result)
                                                                       { results.push_back(result); }));
    // One call sends a report for each of the two boards, and the delegate is called once for each
    // result.
    EXPECT_EQ(m_platform->GetScoreReportCount(), 2u);
    Frames(1);
    EXPECT_EQ(results, (std::vector<LeaderboardErrorType>{Vantle::LEADERBOARDERROR_NONE, Vantle::LEADERBOARDERROR_NONE}));
}

TEST_F(GameCenterLeaderboardTest, ScoreForAnUnknownIdIsRefusedAtOnce)
{
    std::vector<LeaderboardErrorType> results;
    Service()->SetLeaderboardScore(nullptr, "nothing", 42, "context",
                                   Vantle::ILeaderboard::ScoreDelegate([&](LeaderboardErrorType result)
                                                                       { results.push_back(result); }));
    // Checked without running a frame: an unknown id is answered inside the call and nothing is
    // sent.
    EXPECT_EQ(results, std::vector<LeaderboardErrorType>{Vantle::LEADERBOARDERROR_UNAVAILABLE});
    EXPECT_EQ(m_platform->GetScoreReportCount(), 0u);
}

TEST_F(GameCenterLeaderboardTest, ScoreAskedTwiceInAFrameIsSentOnce)
{
    Vantle::ILeaderboardServiceAggregate* aggregate =
        Manager()->GetServiceAggregate<Vantle::ILeaderboardServiceAggregate>();
    ASSERT_NE(aggregate, nullptr);
    int heard = 0;
    const Vantle::ILeaderboard::ScoreDelegate count([&](LeaderboardErrorType result)
                                                    {
                                                        EXPECT_EQ(result, Vantle::LEADERBOARDERROR_NONE);
                                                        ++heard;
                                                    });
    // The second, equal submission joins the first while that one is still waiting. One report is
    // sent, but both delegates get the answer.
    aggregate->SetLeaderboardScore(nullptr, "survival", 500, count);
    aggregate->SetLeaderboardScore(nullptr, "survival", 500, count);
    EXPECT_EQ(m_platform->GetScoreReportCount(), 1u);
    Frames(1);
    EXPECT_EQ(heard, 2);
    // The next frame sends it again.
    aggregate->SetLeaderboardScore(nullptr, "survival", 500, count);
    EXPECT_EQ(m_platform->GetScoreReportCount(), 2u);
}

TEST_F(GameCenterLeaderboardTest, SubmissionWithAnEmptyDelegateIsStillSent)
{
    // There is nobody to tell the result to, but the score must still reach the platform, as the
    // query below shows.
    Service()->SetLeaderboardScore(nullptr, "survival", 77, Vantle::ILeaderboard::ScoreDelegate());
    Frames(1);
    EXPECT_EQ(m_platform->GetScoreReportCount(), 1u);
    // Starts at a value the board does not hold, so a query that is not answered cannot pass.
    i64 score = -1;
    View()->RequestUserScore(DefaultUser(), Vantle::ILeaderboardView::ValueDelegate(
                                                [&](LeaderboardErrorType, i64 value) { score = value; }));
    Frames(1);
    EXPECT_EQ(score, 77);
}

TEST_F(GameCenterLeaderboardTest, SubmissionErrorsFromThePlatformFail)
{
    struct Case
    {
        const char* name;
        std::function<void(Vantle::LocalGameCenter&)> inject;
    };
    const Case cases[] = {
        {"not signed in", [](Vantle::LocalGameCenter& platform) { platform.SetSignedIn(false); }},
        {"network", [](Vantle::LocalGameCenter& platform) { platform.SetNetworkReachable(false); }},
        {"unknown board", [](Vantle::LocalGameCenter& platform) { platform.SetUnknownBoard(kBoard, true); }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        test.inject(*m_platform);
        // Starts as success, so the check fails if the delegate is not called.
        LeaderboardErrorType result = Vantle::LEADERBOARDERROR_NONE;
        Service()->SetLeaderboardScore(nullptr, "survival", 9, Vantle::ILeaderboard::ScoreDelegate(
                                                                 [&](LeaderboardErrorType heard) { result = heard; }));
        Frames(1);
        EXPECT_EQ(result, Vantle::LEADERBOARDERROR_REQUEST_FAILED);
        // The cases share one platform, so each fault is undone, and a frame lets the provider
        // notice the sign-in before the next case.
        m_platform->SetSignedIn(true);
        m_platform->SetNetworkReachable(true);
        m_platform->SetUnknownBoard(kBoard, false);
        Frames(1);
    }
}

TEST_F(GameCenterLeaderboardTest, SixtyFourBitScoresSurviveTheRoundTrip)
{
    // This is 2 to the power of 53 plus 1, which a double cannot hold: a detour through floating
    // point would return a number ending in 992.
    const i64 huge = 9007199254740993LL;
    Service()->SetLeaderboardScore(nullptr, "survival", huge, Vantle::ILeaderboard::ScoreDelegate());
    Frames(1);
    View()->RequestPage(1, 10, false, Listener(), false);
    Frames(2);
    // The first call announced the page, the second delivered it. The entry is read from the
    // second.
    ASSERT_EQ(m_heard.size(), 2u);
    ASSERT_EQ(m_heard[1].m_page->GetEntryCount(), 1);
    EXPECT_EQ(m_heard[1].m_page->GetEntry(0)->GetScore(), huge);
    EXPECT_TRUE(m_heard[1].m_page->GetEntry(0)->IsUser(DefaultUser()));
    // A null user matches no entry, even on a page with a single one.
    EXPECT_FALSE(m_heard[1].m_page->GetEntry(0)->IsUser(nullptr));
}

TEST_F(GameCenterLeaderboardTest, LookupsAndViews)
{
    // Ids are compared with their case, and a null id finds nothing.
    EXPECT_EQ(Service()->FindLeaderboard("SURVIVAL"), nullptr);
    EXPECT_EQ(Service()->FindLeaderboard(nullptr), nullptr);
    Vantle::ILeaderboard* board = Service()->FindLeaderboard("survival");
    ASSERT_NE(board, nullptr);
    EXPECT_STREQ(board->GetProviderId(), kBoard);
    EXPECT_STREQ(board->GetDisplayText(), "Survival");
    // A view is kept for each pair of friends flag and time span: the same pair gives the same
    // object, another flag gives another one.
    EXPECT_EQ(board->GetLeaderboard(0, 0), board->GetLeaderboard(0, 0));
    EXPECT_NE(board->GetLeaderboard(1, 0), board->GetLeaderboard(0, 0));
    // Month and year have no view. An unknown number such as 7 does get one and keeps its number.
    EXPECT_EQ(board->GetLeaderboard(0, Vantle::LEADERBOARDTIMESPAN_MONTH), nullptr);
    EXPECT_EQ(board->GetLeaderboard(0, Vantle::LEADERBOARDTIMESPAN_YEAR), nullptr);
    ASSERT_NE(board->GetLeaderboard(0, 7), nullptr);
    EXPECT_EQ(board->GetLeaderboard(0, 7)->GetTimeSpan(), 7);
}

TEST_F(GameCenterLeaderboardTest, TimeSpansMapToTimeScopes)
{
    // Spans 1 and 2 are the week and the day. All other values, negative ones too, fall back to
    // all time.
    const std::pair<i32, i32> cases[] = {
        {0, Vantle::GAMECENTERTIMESCOPE_ALL_TIME}, {1, Vantle::GAMECENTERTIMESCOPE_WEEK},
        {2, Vantle::GAMECENTERTIMESCOPE_TODAY},    {7, Vantle::GAMECENTERTIMESCOPE_ALL_TIME},
        {-1, Vantle::GAMECENTERTIMESCOPE_ALL_TIME},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(Vantle::GameCenterLeaderboard::TimeScopeOf(test.first), test.second) << test.first;
    }
}

TEST_F(GameCenterLeaderboardTest, DayAndWeekViewsLeaveOlderScoresOut)
{
    // The scores are 30 days, 3 days and 0 days old at 86400 seconds a day, so all time holds 3 of
    // them, the week 2 and the day 1.
    m_platform->SetScore(kBoard, "G:old", 900, m_now - 30 * 86400);
    m_platform->SetScore(kBoard, "G:lastweek", 800, m_now - 3 * 86400);
    m_platform->SetScore(kBoard, "G:today", 700, m_now);
    const std::pair<i32, int> cases[] = {{0, 3}, {1, 2}, {2, 1}};
    for (const auto& test : cases)
    {
        // The next check expects exactly the two calls of this request.
        m_heard.clear();
        View(0, test.first)->RequestPage(1, 10, false, Listener(), true);
        Frames(2);
        ASSERT_EQ(m_heard.size(), 2u);
        EXPECT_EQ(m_heard[1].m_page->GetEntryCount(), test.second) << test.first;
    }
}

TEST_F(GameCenterLeaderboardTest, PageSizeIsLimitedToOneHundred)
{
    FillBoard(320);
    // The asked size of 250 is cut to 100, so page 3 starts at rank 2 * 100 + 1 = 201. With a size
    // of 250 it would start at 501, past the 320 players.
    View()->RequestPage(3, 250, false, Listener(), false);
    Frames(2);
    ASSERT_EQ(m_heard.size(), 2u);
    EXPECT_EQ(m_heard[0].m_error, Vantle::LEADERBOARDERROR_NONE);
    EXPECT_EQ(m_heard[0].m_status, Vantle::LEADERBOARDDOWNLOAD_STARTED);
    ILeaderboardPage* page = m_heard[1].m_page;
    EXPECT_EQ(m_heard[1].m_status, Vantle::LEADERBOARDDOWNLOAD_FINISHED);
    ASSERT_EQ(page->GetEntryCount(), 100);
    EXPECT_EQ(page->GetEntry(0)->GetRank(), 201);
    EXPECT_EQ(page->GetEntry(99)->GetRank(), 300);
    // Indices run from 0 to 99. One past the end and a negative one both give null.
    EXPECT_EQ(page->GetEntry(100), nullptr);
    EXPECT_EQ(page->GetEntry(-1), nullptr);
    // The page reports the service's id, not the platform's.
    EXPECT_STREQ(page->GetLeaderboardId(), "survival");
    // FillBoard gives the players no name, so the id is shown in its place.
    EXPECT_STREQ(page->GetEntry(0)->GetUser()->GetDisplayName(), "G:p201");
}

TEST_F(GameCenterLeaderboardTest, PageAroundTheUserIsFoundByRankAndThenCached)
{
    FillBoard(200);
    // The local player between the 136th and the 137th.
    m_platform->SetScore(kBoard, GameServicesTestSupport::kPlayerId, 100000 - 136, m_now);
    View()->RequestPageWithUser(DefaultUser(), 50, false, Listener(), false);
    EXPECT_EQ(m_heard.size(), 1u);
    // The page is announced before the rank is known, so it has the number 0 until the search has
    // found it.
    EXPECT_EQ(m_heard[0].m_page->GetPageNumber(), 0);
    // One frame more than for a plain page, as the rank has to arrive before the right page can be
    // requested.
    Frames(3);
    ASSERT_EQ(m_heard.size(), 2u);
    ILeaderboardPage* page = m_heard[1].m_page;
    // Rank 137 with 50 entries to a page: (137 - 1) / 50 is 2, plus 1 gives page 3, which holds
    // ranks 101 to 150.
    EXPECT_EQ(page->GetPageNumber(), 3);
    ASSERT_EQ(page->GetEntryCount(), 50);
    EXPECT_EQ(page->GetEntry(0)->GetRank(), 101);
    EXPECT_EQ(page->GetEntry(49)->GetRank(), 150);
    // The cached rank belongs to the concrete class, not to the view interface.
    const auto* view = static_cast<Vantle::GameCenterLeaderboard*>(View());
    EXPECT_EQ(view->GetCachedRank(DefaultUser()), 137);

    m_heard.clear();
    // The number of unanswered platform requests. It must not grow when the answer comes from the
    // cache.
    const u32 pending = m_platform->GetPendingAnswerCount();
    View()->RequestPageWithUser(DefaultUser(), 50, false, Listener(), false);
    // No frame was run: a cached page is told at once, with a single finished call and the same
    // page object.
    ASSERT_EQ(m_heard.size(), 1u);
    EXPECT_EQ(m_heard[0].m_error, Vantle::LEADERBOARDERROR_NONE);
    EXPECT_EQ(m_heard[0].m_page, page);
    EXPECT_EQ(m_heard[0].m_status, Vantle::LEADERBOARDDOWNLOAD_FINISHED);
    EXPECT_EQ(m_platform->GetPendingAnswerCount(), pending);
}

TEST_F(GameCenterLeaderboardTest, UserWithoutAScoreLandsOnPageOne)
{
    FillBoard(5);
    // The player has no score here, so there is no rank to find and the search falls back to page
    // 1.
    View()->RequestPageWithUser(DefaultUser(), 50, false, Listener(), false);
    Frames(3);
    ASSERT_EQ(m_heard.size(), 2u);
    EXPECT_EQ(m_heard[1].m_page->GetPageNumber(), 1);
    EXPECT_EQ(m_heard[1].m_page->GetEntryCount(), 5);
    // Rank 0 stands for no rank. Rank 50 is the last on page 1 and rank 51 the first on page 2. A
    // page size of 0 gives page 1 instead of a division by zero.
    EXPECT_EQ(Vantle::GameCenterLeaderboard::PageOfRank(0, 50), 1);
    EXPECT_EQ(Vantle::GameCenterLeaderboard::PageOfRank(50, 50), 1);
    EXPECT_EQ(Vantle::GameCenterLeaderboard::PageOfRank(51, 50), 2);
    EXPECT_EQ(Vantle::GameCenterLeaderboard::PageOfRank(9, 0), 1);
}

TEST_F(GameCenterLeaderboardTest, UserWithoutAnIdIsRefused)
{
    // Without a user there is nothing to search for: one immediate call with an error and no page.
    View()->RequestPageWithUser(nullptr, 50, false, Listener(), false);
    ASSERT_EQ(m_heard.size(), 1u);
    EXPECT_EQ(m_heard[0].m_error, Vantle::LEADERBOARDERROR_UNAVAILABLE);
    EXPECT_EQ(m_heard[0].m_page, nullptr);
    EXPECT_EQ(m_heard[0].m_status, Vantle::LEADERBOARDDOWNLOAD_NONE);
}

TEST_F(GameCenterLeaderboardTest, SecondSearchForTheSameUserIsRefusedWhileTheFirstRuns)
{
    FillBoard(10);
    View()->RequestPageWithUser(DefaultUser(), 50, false, Listener(), false);
    // Taken after the first search has started, so an unchanged number shows that the second one
    // asked the platform nothing.
    const u32 pending = m_platform->GetPendingAnswerCount();
    View()->RequestPageWithUser(DefaultUser(), 50, false, Listener(), false);
    EXPECT_EQ(m_platform->GetPendingAnswerCount(), pending);
    ASSERT_EQ(m_heard.size(), 2u);
    EXPECT_EQ(m_heard[1].m_error, Vantle::LEADERBOARDERROR_BUSY);
    // The refusal carries the page of the search already running.
    EXPECT_EQ(m_heard[1].m_page, m_heard[0].m_page);
    Frames(3);
    // Three calls for two requests: started, busy and one finished. The refused request gets no
    // finish of its own.
    ASSERT_EQ(m_heard.size(), 3u);
    EXPECT_EQ(m_heard[2].m_status, Vantle::LEADERBOARDDOWNLOAD_FINISHED);
}

TEST_F(GameCenterLeaderboardTest, PageAskedForWhileLoadingAnswersBusyAndStillFinishes)
{
    FillBoard(10);
    View()->RequestPage(1, 50, false, Listener(), false);
    // Asks for a page that is still loading. The answer is busy, with the status of the running
    // download.
    View()->RequestPage(1, 50, false, Listener(), true);
    ASSERT_EQ(m_heard.size(), 2u);
    EXPECT_EQ(m_heard[1].m_error, Vantle::LEADERBOARDERROR_BUSY);
    EXPECT_EQ(m_heard[1].m_status, Vantle::LEADERBOARDDOWNLOAD_STARTED);
    Frames(2);
    // Started, busy and finished: the page is loaded once and its end is told once.
    ASSERT_EQ(m_heard.size(), 3u);
    EXPECT_EQ(m_heard[2].m_error, Vantle::LEADERBOARDERROR_NONE);
    EXPECT_EQ(m_heard[2].m_page->GetEntryCount(), 10);
}

TEST_F(GameCenterLeaderboardTest, NextAndPreviousPagesAndTheirEdges)
{
    // 25 players at 10 to a page make pages of 10, 10 and 5 entries.
    FillBoard(25);
    View()->RequestPage(1, 10, false, Listener(), false);
    Frames(2);
    ILeaderboardPage* first = m_heard.back().m_page;

    // A second list, separate from m_heard, to tell which of the two listeners a call went to.
    std::vector<Heard> refused;
    const ILeaderboardPage::PageDelegate other([&](LeaderboardErrorType error, ILeaderboardPage* page,
                                                   LeaderboardDownloadStatus status)
                                               { refused.push_back(Heard{error, page, status}); });
    // There is no page before the first and none next to a null page. All three calls return false
    // and still tell the given listener why.
    EXPECT_FALSE(View()->RequestPreviousPage(first, other));
    EXPECT_FALSE(View()->RequestPreviousPage(nullptr, other));
    EXPECT_FALSE(View()->RequestNextPage(nullptr, other));
    ASSERT_EQ(refused.size(), 3u);
    for (const Heard& heard : refused)
    {
        EXPECT_EQ(heard.m_error, Vantle::LEADERBOARDERROR_UNAVAILABLE);
        EXPECT_EQ(heard.m_page, nullptr);
        EXPECT_EQ(heard.m_status, Vantle::LEADERBOARDDOWNLOAD_NONE);
    }

    m_heard.clear();
    // The next page is told to the page's own listener, not the one given.
    EXPECT_TRUE(View()->RequestNextPage(first, other));
    EXPECT_EQ(refused.size(), 3u);
    Frames(2);
    ASSERT_EQ(m_heard.size(), 2u);
    ILeaderboardPage* second = m_heard[1].m_page;
    EXPECT_EQ(second->GetPageNumber(), 2);
    // Page 2 follows the ranks of page 1 without a gap, so it begins at rank 11.
    EXPECT_EQ(second->GetEntry(0)->GetRank(), 11);

    m_heard.clear();
    EXPECT_TRUE(View()->RequestNextPage(second, other));
    Frames(2);
    EXPECT_EQ(m_heard.back().m_page->GetEntryCount(), 5);

    // Page 4 would begin at rank 31, past the 25 players. It is requested like any other page and
    // ends with an error for no scores.
    View()->RequestPage(4, 10, false, Listener(), false);
    Frames(2);
    EXPECT_EQ(m_heard.back().m_error, Vantle::LEADERBOARDERROR_NO_SCORES);

    m_heard.clear();
    // Page 1 was loaded earlier, so it comes from the cache: a single call, made at once, with the
    // same object as before.
    EXPECT_TRUE(View()->RequestPreviousPage(second, other));
    ASSERT_EQ(m_heard.size(), 1u);
    EXPECT_EQ(m_heard[0].m_page, first);
    EXPECT_EQ(m_heard[0].m_status, Vantle::LEADERBOARDDOWNLOAD_FINISHED);
}

TEST_F(GameCenterLeaderboardTest, FriendsWithoutAScoreFillThePage)
{
    FillBoard(20);
    // The third argument asks for friends without a score to be added to the page.
    View()->RequestPage(1, 50, true, Listener(), false);
    // More frames than the two a plain page needs, to leave time for the friends to be added. The
    // listener still gets just two calls.
    Frames(6);
    ASSERT_EQ(m_heard.size(), 2u);
    ILeaderboardPage* page = m_heard[1].m_page;
    EXPECT_EQ(m_heard[1].m_error, Vantle::LEADERBOARDERROR_NONE);
    const int friends = static_cast<int>(m_platform->GetFriendIds().size());
    // The size of 50 leaves room for all the friends behind the 20 scored players.
    ASSERT_EQ(page->GetEntryCount(), 20 + friends);
    for (int index = 20; index < page->GetEntryCount(); ++index)
    {
        // Added friends have a score of 0 and continue the ranks: the entry at index 20 has rank
        // 21.
        EXPECT_EQ(page->GetEntry(index)->GetScore(), 0);
        EXPECT_EQ(page->GetEntry(index)->GetRank(), index + 1);
    }
    EXPECT_EQ(page->GetIncludeFriendsWithNoScore(), 1);
}

TEST_F(GameCenterLeaderboardTest, FriendWithAScoreIsNotAddedTwice)
{
    // Gives one friend a real score on an otherwise empty board.
    m_platform->SetScore(kBoard, m_platform->GetFriendIds()[0].c_str(), 50, m_now);
    View()->RequestPage(1, 50, true, Listener(), false);
    Frames(6);
    ILeaderboardPage* page = m_heard.back().m_page;
    const int friends = static_cast<int>(m_platform->GetFriendIds().size());
    // As many entries as friends: the one with a score appears once, at the top, and is not added
    // again with 0.
    ASSERT_EQ(page->GetEntryCount(), friends);
    EXPECT_EQ(page->GetEntry(0)->GetScore(), 50);
}

TEST_F(GameCenterLeaderboardTest, ErrorPathsOfAPage)
{
    struct Case
    {
        const char* name;
        std::function<void(Vantle::LocalGameCenter&)> inject;
        LeaderboardErrorType first;
        LeaderboardErrorType last;
    };
    // Each case names the error of the first and of the last call. Without a sign-in the request
    // is refused at the start. The other faults show up after the download was announced, so the
    // first call reports none.
    const Case cases[] = {
        {"not signed in", [](Vantle::LocalGameCenter& platform) { platform.SetSignedIn(false); },
         Vantle::LEADERBOARDERROR_UNAVAILABLE, Vantle::LEADERBOARDERROR_UNAVAILABLE},
        {"network", [](Vantle::LocalGameCenter& platform) { platform.SetNetworkReachable(false); },
         Vantle::LEADERBOARDERROR_NONE, Vantle::LEADERBOARDERROR_NO_CONNECTION},
        {"unknown board", [](Vantle::LocalGameCenter& platform) { platform.SetUnknownBoard(kBoard, true); },
         Vantle::LEADERBOARDERROR_NONE, Vantle::LEADERBOARDERROR_REQUEST_FAILED},
        {"empty board", [](Vantle::LocalGameCenter&) {}, Vantle::LEADERBOARDERROR_NONE,
         Vantle::LEADERBOARDERROR_NO_SCORES},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The front and back of the list must belong to this case alone.
        m_heard.clear();
        test.inject(*m_platform);
        View()->RequestPage(1, 10, false, Listener(), true);
        Frames(2);
        ASSERT_FALSE(m_heard.empty());
        // Only the first and last calls are compared, so a request that is refused with a single
        // call fits the same check.
        EXPECT_EQ(m_heard.front().m_error, test.first);
        EXPECT_EQ(m_heard.back().m_error, test.last);
        // The faults are taken back for the next case, and the frame lets the provider see the
        // player signed in again.
        m_platform->SetNetworkReachable(true);
        m_platform->SetUnknownBoard(kBoard, false);
        m_platform->SetSignedIn(true);
        Frames(1);
    }
}

TEST_F(GameCenterLeaderboardTest, UserScoreAndRankQueries)
{
    FillBoard(4);
    // Equal to the score of player 2 but 10 seconds older, so the local player ranks ahead of that
    // player, at 2.
    m_platform->SetScore(kBoard, GameServicesTestSupport::kPlayerId, 100000 - 2, m_now - 20);
    std::vector<std::pair<LeaderboardErrorType, i64>> heard;
    const Vantle::ILeaderboardView::ValueDelegate record([&](LeaderboardErrorType error, i64 value)
                                                         { heard.emplace_back(error, value); });
    EXPECT_TRUE(View()->RequestUserScore(DefaultUser(), record));
    EXPECT_TRUE(View()->RequestUserRank(DefaultUser(), record));
    Frames(1);
    // The answers arrive in the order of the requests: the score first, then the rank.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].second, 100000 - 2);
    EXPECT_EQ(heard[1].second, 2);

    heard.clear();
    // A null user is answered inside the call with no scores and the value 0. The return value is
    // still true.
    EXPECT_TRUE(View()->RequestUserScore(nullptr, record));
    m_platform->SetNetworkReachable(false);
    EXPECT_TRUE(View()->RequestUserRank(DefaultUser(), record));
    // No frame was run, so the missing connection is reported at once too.
    EXPECT_EQ(heard, (std::vector<std::pair<LeaderboardErrorType, i64>>{
                         {Vantle::LEADERBOARDERROR_NO_SCORES, 0}, {Vantle::LEADERBOARDERROR_NO_CONNECTION, 0}}));
}

TEST_F(GameCenterLeaderboardTest, DamagedLeaderboardFileReadsAsEmptyAndIsReplaced)
{
    // The services go first, because they work with the platform that is destroyed next.
    Vantle::ServiceManager::Destroy();
    m_platform.reset();
    const std::string path = (m_save / Vantle::LocalGameCenter::kLeaderboardsFile);
    // The text breaks off in the middle of an entry, as after an interrupted write. It must be in
    // place before the new platform is created.
    VantleTestSupport::WriteFile(path, "{\"boards\": {\"grp.survival\": {\"G:x\": {\"name\"");
    Vantle::LocalGameCenter::Settings settings;
    settings.m_playerId = GameServicesTestSupport::kPlayerId;
    settings.m_displayName = GameServicesTestSupport::kPlayerName;
    m_platform = std::make_unique<Vantle::LocalGameCenter>(settings);
    // Only a plain pointer is handed over; m_platform keeps the ownership. It has to be set before
    // the provider starts.
    Vantle::IGameCenterPlatform::SetInstance(m_platform.get());
    StartSignedIn();
    View()->RequestPage(1, 10, false, Listener(), false);
    Frames(2);
    // The broken file counts as an empty board and not as a failed request.
    EXPECT_EQ(m_heard.back().m_error, Vantle::LEADERBOARDERROR_NO_SCORES);
    Service()->SetLeaderboardScore(nullptr, "survival", 31, Vantle::ILeaderboard::ScoreDelegate());
    Frames(1);
    const std::string written = VantleTestSupport::ReadFile(path);
    Vantle::LocalGameCenterStore::Boards boards;
    // The written text is parsed with the store's own reader, which shows that the broken content
    // was replaced by a complete file.
    ASSERT_TRUE(Vantle::LocalGameCenterStore::ParseBoards(written.data(), written.size(), boards));
    EXPECT_EQ(boards[kBoard][GameServicesTestSupport::kPlayerId].m_score, 31);
}

} // namespace
