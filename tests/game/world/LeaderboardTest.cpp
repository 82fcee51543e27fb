#include "WorldTestSupport.h"

#include "services/gameservices/GameServicesTestSupport.h"

#include "game/world/Leaderboard.h"
#include "game/world/PlayerSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using GameServicesTestSupport::GameServicesTest;
using Vantle::ILeaderboardPage;
using Vantle::LeaderboardDownloadStatus;
using Vantle::LeaderboardErrorType;

// The same board under two ids: the platform's scores are planted under kBoard, while the game's
// save and boards use kBoardId. NorthConfig ties them together, so the three must change together.
const char kBoard[] = "grp.north";
const char kBoardId[] = "lbNorth";

std::string NorthConfig()
{
    return "<provider><ILeaderboardService>"
           "<leaderboard id=\"lbNorth\" providerID=\"grp.north\" displayText=\"North\"/>"
           "</ILeaderboardService></provider>";
}

/// One answer heard by the screen's delegate.
struct Heard
{
    LeaderboardErrorType m_error;
    ILeaderboardPage* m_page;
    LeaderboardDownloadStatus m_status;
};

/// The game-services stand-in signed in as "Player" (id G:1000000001), a campaign whose first
/// capital has the board "lbNorth", and a save the sync writes.
class LeaderboardTest : public GameServicesTest
{
protected:
    // The property manager has to exist before the world is parsed, and the world before the save
    // is linked to it. A failed ASSERT_TRUE leaves SetUp at once, so the links and the sign-in are
    // then skipped.
    void SetUp() override
    {
        GameServicesTest::SetUp();
        GamePropertyManager::Init(false, "base");
        m_world = std::make_unique<WorldManager>();
        ASSERT_TRUE(m_world->InitWithWorld(WorldTestSupport::ParseWorld(WorldTestSupport::SmallWorld())));
        m_gameSave.Init();
        m_gameSave.SetWorldManager(m_world.get());
        m_world->SetGameSave(&m_gameSave);
        StartSignedIn(NorthConfig());
    }

    // The world goes first, while the property manager and the base fixture's services still
    // exist. m_gameSave is a plain member and lives on until the fixture itself is destroyed.
    void TearDown() override
    {
        m_world.reset();
        GamePropertyManager::Destroy();
        GameServicesTest::TearDown();
    }

    Leaderboard& Board() { return m_world->GetCapital(0)->GetLeaderboard(); }

    // The delegate captures this and appends to m_heard, so it must not be called once the fixture
    // is gone.
    Leaderboard::PageDelegate Listener()
    {
        return Leaderboard::PageDelegate([this](LeaderboardErrorType error, ILeaderboardPage* page,
                                                LeaderboardDownloadStatus status)
                                         { m_heard.push_back(Heard{error, page, status}); });
    }

    /// Asks for the page and runs frames until the complete page arrives; null when none did.
    ILeaderboardPage* LoadPage()
    {
        if (!Board().CheckForServerUpdates(Listener(), true))
        {
            return nullptr;
        }
        // m_heard is searched before each frame, so an answer given during the request itself
        // costs no frame. The tenth frame is not followed by a search: the page has to arrive
        // within nine.
        for (int frame = 0; frame < 10; ++frame)
        {
            // The search starts at the oldest answer. A test that loads twice must clear m_heard
            // in between, or it gets the first page again.
            for (Heard const& heard : m_heard)
            {
                if (heard.m_status == Vantle::LEADERBOARDDOWNLOAD_FINISHED)
                {
                    return heard.m_page;
                }
            }
            Frames(1);
        }
        return nullptr;
    }

    std::unique_ptr<WorldManager> m_world;
    GameSave m_gameSave;
    std::vector<Heard> m_heard;
};

TEST_F(LeaderboardTest, OwnRowIsFoundByPlayerIdNotByDisplayName)
{
    // Another player shares the local player's display name and scores higher.
    m_platform->AddPlayer("G:twin", GameServicesTestSupport::kPlayerName, false);
    m_platform->SetScore(kBoard, "G:twin", 900, m_now - 10);
    m_platform->SetScore(kBoard, GameServicesTestSupport::kPlayerId, 500, m_now - 10);
    m_platform->SetScore(kBoard, "G:other", 300, m_now - 10);

    ILeaderboardPage* page = LoadPage();
    ASSERT_NE(page, nullptr);
    Board().CacheLeaderboardRecords(page);

    // The stand-in's generated friends share the page; only one row is the player's own.
    int own = 0;
    bool twinSeen = false;
    for (LeaderboardRecord const& record : Board().GetRecords())
    {
        // Counting the own rows, instead of stopping at the first, also catches a second row
        // wrongly marked as the player's.
        own += record.m_ownPlayer ? 1 : 0;
        if (record.m_score == 900)
        {
            twinSeen = true;
            EXPECT_EQ(record.m_name, Vantle::AsciiString(GameServicesTestSupport::kPlayerName));
            EXPECT_FALSE(record.m_ownPlayer);
        }
    }
    // Without this the checks inside the loop could pass simply because the row with 900 never
    // appeared.
    EXPECT_TRUE(twinSeen);
    EXPECT_EQ(own, 1);

    LeaderboardRecord mine;
    ASSERT_TRUE(Board().GetMyCurrentHighScore(mine));
    EXPECT_EQ(mine.m_score, 500u);
    // Ranks count from 1: 900 is first and the player's 500 second.
    EXPECT_EQ(mine.m_rank, 2);
}

TEST_F(LeaderboardTest, OnlyACompletePageWithoutErrorMarksTheBoardRefreshed)
{
    // The two direct calls each break one half of the condition: the first has no error but is
    // only started, the second is finished but carries an error.
    Board().LoadedPageCallback(Vantle::LEADERBOARDERROR_NONE, nullptr, Vantle::LEADERBOARDDOWNLOAD_STARTED);
    EXPECT_FALSE(Board().IsRefreshed());
    Board().LoadedPageCallback(Vantle::LEADERBOARDERROR_REQUEST_FAILED, nullptr, Vantle::LEADERBOARDDOWNLOAD_FINISHED);
    EXPECT_FALSE(Board().IsRefreshed());

    m_platform->SetScore(kBoard, GameServicesTestSupport::kPlayerId, 500, m_now - 10);
    ASSERT_NE(LoadPage(), nullptr);
    EXPECT_TRUE(Board().IsRefreshed());
    // Every answer reached the screen's delegate unchanged.
    EXPECT_EQ(m_heard.back().m_error, Vantle::LEADERBOARDERROR_NONE);

    // The world clears the flag on its capitals' boards, so the test goes through the world and
    // not through Board().
    m_world->ClearLeaderboardRefreshFlags();
    EXPECT_FALSE(Board().IsRefreshed());
}

TEST_F(LeaderboardTest, RequestWithoutSuchABoardIsRefusedAndTheDelegateNotCalled)
{
    Leaderboard unknown;
    unknown.Init(Vantle::AsciiString("noSuchBoard"));
    EXPECT_FALSE(unknown.CheckForServerUpdates(Listener(), true));
    // Some frames pass so that an answer delivered late would still be heard.
    Frames(3);
    EXPECT_TRUE(m_heard.empty());
}

// For 400 both 500 and 900 are higher and the lower one, 500, is taken. For 1000 nothing is higher
// and the top score, 900, is given instead of a failure. For 0 the lowest row, 300, is next.
TEST_F(LeaderboardTest, NextScoreToBeatIsTheLowestOtherScoreAbove)
{
    m_platform->SetScore(kBoard, "G:a", 900, m_now - 10);
    m_platform->SetScore(kBoard, "G:b", 500, m_now - 10);
    m_platform->SetScore(kBoard, "G:c", 300, m_now - 10);
    ILeaderboardPage* page = LoadPage();
    ASSERT_NE(page, nullptr);
    Board().CacheLeaderboardRecords(page);

    struct Case
    {
        u64 m_score;
        u32 m_expected;
    };
    for (Case const& c : {Case{400, 500}, Case{1000, 900}, Case{0, 300}})
    {
        LeaderboardRecord next;
        ASSERT_TRUE(Board().GetNextHighestScore(c.m_score, next)) << c.m_score;
        EXPECT_EQ(next.m_score, c.m_expected) << c.m_score;
    }
    LeaderboardRecord mine;
    // No score was planted for the local player and none saved, so there is no own row to return
    // and nothing to sync in either direction.
    EXPECT_FALSE(Board().GetMyCurrentHighScore(mine));
    EXPECT_FALSE(Board().SyncSaveFileScore(m_world.get()));
}

TEST_F(LeaderboardTest, SyncKeepsTheBetterOfTheSavedAndTheServerScore)
{
    m_platform->SetScore(kBoard, GameServicesTestSupport::kPlayerId, 700, m_now - 10);
    ILeaderboardPage* page = LoadPage();
    ASSERT_NE(page, nullptr);
    Board().CacheLeaderboardRecords(page);

    // The server's better score comes into the save, which is written.
    PlayerSaveData& player = m_gameSave.GetPlayerSaveData();
    EXPECT_TRUE(Board().SyncSaveFileScore(m_world.get()));
    EXPECT_EQ(player.GetHighScore(Vantle::AsciiString(kBoardId)), 700u);
    EXPECT_TRUE(std::filesystem::exists(m_save / GameSave::kFileName));
    // Both sides now hold 700, so a second sync has nothing to do and says so by returning false.
    EXPECT_FALSE(Board().SyncSaveFileScore(m_world.get()));

    // A better saved score goes to the server.
    player.SubmitHighScore(Vantle::AsciiString(kBoardId), 800);
    EXPECT_TRUE(Board().SyncSaveFileScore(m_world.get()));
    Frames(3);
    // The first page's finished answer is still in m_heard, and LoadPage would return it without
    // waiting for the new one.
    m_heard.clear();
    Board().ClearRefreshed();
    page = LoadPage();
    ASSERT_NE(page, nullptr);
    Board().CacheLeaderboardRecords(page);
    LeaderboardRecord mine;
    ASSERT_TRUE(Board().GetMyCurrentHighScore(mine));
    EXPECT_EQ(mine.m_score, 800u);
}

// With no capital selected and nothing saved the query fails. After both are supplied, the record
// is built from the save: its rank is 0, a value outside the board's ranks, which start at 1, and
// it is still marked as the player's own.
TEST_F(LeaderboardTest, CurrentHighScoreTakesTheSavedScoreWhenTheBoardHasNoOwnRow)
{
    LeaderboardRecord record;
    EXPECT_FALSE(m_world->LeaderboardGetCurrentHighScore(record));
    m_world->MapSetSelectedCapital(m_world->GetCapital(0), true);
    m_gameSave.GetPlayerSaveData().SubmitHighScore(Vantle::AsciiString(kBoardId), 1234);
    ASSERT_TRUE(m_world->LeaderboardGetCurrentHighScore(record));
    EXPECT_EQ(record.m_score, 1234u);
    EXPECT_EQ(record.m_rank, 0);
    EXPECT_TRUE(record.m_ownPlayer);
}

// The best scores a save holds go to their capitals' boards when the save is read: a score made
// while the boards could not be reached gets there at the next start. A score for a board no
// capital has is dropped and sent nowhere.
TEST_F(LeaderboardTest, ReadingTheSaveSendsItsBestScoresToTheCapitalsBoards)
{
    PlayerSaveData& player = m_gameSave.GetPlayerSaveData();
    player.SubmitHighScore(Vantle::AsciiString(kBoardId), 650);
    player.SubmitHighScore(Vantle::AsciiString("lbNowhere"), 990);
    ASSERT_TRUE(m_gameSave.Save(GameSave::SAVE_TYPE_PROGRESS));
    // Taken after the save and just before the load, so only reports caused by reading the save
    // are counted.
    u32 const before = m_platform->GetScoreReportCount();

    ASSERT_TRUE(m_gameSave.Load(GameSave::SAVE_TYPE_PROGRESS));
    Frames(3);
    // Two scores were saved but only the one for lbNorth has a capital, hence exactly one report.
    EXPECT_EQ(m_platform->GetScoreReportCount(), before + 1u);
    ILeaderboardPage* page = LoadPage();
    ASSERT_NE(page, nullptr);
    Board().CacheLeaderboardRecords(page);
    LeaderboardRecord mine;
    ASSERT_TRUE(Board().GetMyCurrentHighScore(mine));
    EXPECT_EQ(mine.m_score, 650u);
}
} // namespace
