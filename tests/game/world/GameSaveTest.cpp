/*
 * Writes progress, player data, sound switches and wallet to one XML save file and reads them
 * back, mostly through a second world and save that stand for the game after a restart. Other
 * tests put hand-written text in the file's place and check that a load takes it whole or refuses
 * it whole. Saves that are blocked, asked for in the middle of a load or killed halfway must leave
 * a complete file behind. The last test needs no file: it counts how often a player's first-time
 * events are sent.
 */
#include "WorldTestSupport.h"

#include "game/store/Inventory.h"
#include "game/world/Scoring.h"

#include "core/math/Random.h"
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace
{
namespace GameSaveTestLocal
{
using WorldTestSupport::SmallWorld;

class GameSaveTest : public WorldTestSupport::WorldFixture
{
protected:
    // Builds the small world and its starting state on a fixed random seed. A failed build ends
    // the setup, and the test body is then skipped. The intro is marked as seen so that a saved
    // value differs from 0.
    void SetUp() override
    {
        WorldFixture::SetUp();
        Math::g_random = Math::Random(99);
        ASSERT_TRUE(Build(SmallWorld()));
        m_world->SetUpStartingWorld();
        m_world->GetProgress().m_introSeen = 1;
    }

    // Returns the file's exact bytes, which lets tests compare two saves as strings. A file that
    // is not there reads as an empty string.
    std::string ReadSave() const
    {
        std::ifstream stream(SavePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    // Replaces the whole file. The stream closes on return, so the text is on disk before the test
    // calls Load.
    void WriteSave(std::string const& text) const
    {
        std::ofstream stream(SavePath(), std::ios::binary | std::ios::trunc);
        stream << text;
    }

    /// A second world and save over the same folder, as the game after a restart.
    struct Restarted
    {
        // World and save are linked both ways, but nothing is loaded yet: a test can first attach
        // a listener or a wallet and then call Load itself.
        Restarted()
        {
            m_world.InitWithWorld(WorldTestSupport::ParseWorld(SmallWorld()));
            m_save.Init();
            m_save.SetWorldManager(&m_world);
            m_world.SetGameSave(&m_save);
        }
        WorldManager m_world;
        GameSave m_save;
    };
};

TEST_F(GameSaveTest, AFreshInstallationSavesTheStartingProgress)
{
    ASSERT_TRUE(m_save.Save(GameSave::SAVE_TYPE_PROGRESS));
    TiXmlDocument document;
    document.Parse(ReadSave().c_str());
    TiXmlElement* root = document.RootElement();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("save_file", root->Value());
    // The loop below steps from sibling to sibling, so the order of the three parts is checked
    // along with their names.
    char const* const parts[] = {"player_progress", "player_save_file", "inventory"};
    TiXmlElement* part = root->FirstChildElement();
    for (char const* name : parts)
    {
        ASSERT_NE(nullptr, part);
        EXPECT_STREQ(name, part->Value());
        part = part->NextSiblingElement();
    }
    TiXmlElement* progress = root->FirstChildElement("player_progress");
    EXPECT_STREQ("0", progress->FirstChildElement("cp")->Attribute("capitalprogression"));
    EXPECT_STREQ("0", progress->FirstChildElement("tl")->Attribute("threatlevel"));
    // A fresh game writes -1 here, the one negative value that loads; -2 is refused in the
    // damaged-save test.
    EXPECT_STREQ("-1", progress->FirstChildElement("lp")->Attribute("failed"));
    EXPECT_STREQ("1", progress->FirstChildElement("in")->Attribute("intro"));
    TiXmlElement* player = root->FirstChildElement("player_save_file");
    // Hints are stored as attributes and scores as child elements, so a new player has both
    // elements, but empty.
    EXPECT_EQ(nullptr, player->FirstChildElement("ht")->FirstAttribute());
    EXPECT_EQ(nullptr, player->FirstChildElement("lb")->FirstChild());
}

TEST_F(GameSaveTest, SavingAndLoadingKeepsEveryValue)
{
    WorldManager::ProgressInfo& progress = m_world->GetProgress();
    progress.m_threatLevel = 1;
    progress.m_prestigeLevel = 3;
    progress.m_segmentsBought = 4;
    progress.m_restartCount = 2;
    progress.m_lastFailedThreatLevel = 1;
    // A negative value, to show that the sign survives the text form.
    progress.m_savedSegments.push_back(WorldManager::SegmentRecord{Vantle::AsciiString("segRed"), -12});
    PlayerSaveData& player = m_save.GetPlayerSaveData();
    player.SetHintDisplayed("hintA");
    // The top bit is set here and in the two values below. 0x80000001 is 2147483649, above the
    // signed 32-bit maximum of 2147483647, so reading it as a signed number would fail.
    player.m_hintsDisplayed.push_back(0x80000001u);
    player.m_weaponsEquipped[5] = 0xFFFFFFFEu;
    player.m_gadgetsEquipped[6] = 0x90000000u;
    // 2 to the power 40 does not fit in 32 bits, so scores must stay 64 bits wide all the way
    // through the file.
    player.SubmitHighScore(Vantle::AsciiString("lbNorth"), 1ull << 40);
    player.SubmitHighScore(Vantle::AsciiString("0"), 77);
    player.m_gamesFinished = 9;
    player.m_bd = 5;
    player.m_tipCount = 6;
    player.SetAnalyticSent(PlayerSaveData::FIRST_CASH_SPEND);
    ASSERT_TRUE(m_save.Save(GameSave::SAVE_TYPE_PROGRESS));
    std::string const first = ReadSave();

    Restarted restarted;
    ASSERT_TRUE(restarted.m_save.Load(GameSave::SAVE_TYPE_PROGRESS));
    WorldManager::ProgressInfo const& loaded = restarted.m_world.GetProgress();
    EXPECT_EQ(1, loaded.m_threatLevel);
    EXPECT_EQ(3, loaded.m_prestigeLevel);
    EXPECT_EQ(4, loaded.m_segmentsBought);
    EXPECT_EQ(2, loaded.m_restartCount);
    EXPECT_EQ(1, loaded.m_lastFailedThreatLevel);
    EXPECT_EQ(1, loaded.m_introSeen);
    ASSERT_EQ(1u, loaded.m_savedSegments.size());
    EXPECT_EQ(-12, loaded.m_savedSegments[0].m_value);
    PlayerSaveData& back = restarted.m_save.GetPlayerSaveData();
    EXPECT_EQ(player.m_hintsDisplayed, back.m_hintsDisplayed);
    EXPECT_EQ(0xFFFFFFFEu, back.m_weaponsEquipped[5]);
    EXPECT_EQ(0x90000000u, back.m_gadgetsEquipped[6]);
    EXPECT_EQ(1ull << 40, back.GetHighScore(Vantle::AsciiString("lbNorth")));
    EXPECT_EQ(77u, back.GetHighScore(Vantle::AsciiString("0")));
    EXPECT_TRUE(back.IsAnalyticSent(PlayerSaveData::FIRST_CASH_SPEND));
    // Never set above: a save written by the current code loads with the notice seen, unlike the
    // version 0 file in a later test.
    EXPECT_TRUE(back.m_loanRotationSeen);
    ASSERT_TRUE(restarted.m_save.Save(GameSave::SAVE_TYPE_PROGRESS));
    // Saving the loaded state must give the same bytes. That also covers saved values not compared
    // one by one above, such as m_gamesFinished.
    EXPECT_EQ(first, ReadSave());
}

// The hint is marked twice and then loaded twice into a save that already holds it. One entry must
// remain, so neither marking nor loading may simply append.
TEST_F(GameSaveTest, LoadingTheSameDocumentTwiceDoesNotDuplicateHints)
{
    m_save.GetPlayerSaveData().SetHintDisplayed("hintA");
    m_save.GetPlayerSaveData().SetHintDisplayed("hintA");
    ASSERT_TRUE(m_save.Save(GameSave::SAVE_TYPE_PROGRESS));
    ASSERT_TRUE(m_save.Load(GameSave::SAVE_TYPE_PROGRESS));
    ASSERT_TRUE(m_save.Load(GameSave::SAVE_TYPE_PROGRESS));
    EXPECT_EQ(1u, m_save.GetPlayerSaveData().m_hintsDisplayed.size());
}

TEST_F(GameSaveTest, AnOldVersionShowsTheLoanNoticeAgainAndUnknownScoresAreDropped)
{
    // A hand-written file with version 0 and two scores: "gone" is not a known board, while "0"
    // is.
    WriteSave(R"(<save_file><player_progress><tl threatlevel="1"/></player_progress>
      <player_save_file><vn save="0"/><tp tips="4"/><lb><score id="gone" value="5"/><score id="0" value="9"/></lb>
      </player_save_file></save_file>)");
    ASSERT_TRUE(m_save.Load(GameSave::SAVE_TYPE_PROGRESS));
    PlayerSaveData const& player = m_save.GetPlayerSaveData();
    EXPECT_FALSE(player.m_loanRotationSeen);
    EXPECT_EQ(4, player.m_tipCount);
    EXPECT_EQ(1, m_world->GetProgress().m_threatLevel);
    EXPECT_EQ(9u, player.GetHighScore(Vantle::AsciiString("0")));
    // Saves again to show that the unknown score is gone from the data and does not travel on into
    // the next file.
    ASSERT_TRUE(m_save.Save(GameSave::SAVE_TYPE_PROGRESS));
    EXPECT_EQ(std::string::npos, ReadSave().find("gone"));
}

TEST_F(GameSaveTest, ADamagedSaveIsRefusedAndChangesNothing)
{
    // Values other than the defaults, so that a refused load which reset or half applied the data
    // would show.
    m_world->GetProgress().m_threatLevel = 1;
    m_save.GetPlayerSaveData().m_tipCount = 3;
    // The list goes from text that is no complete document to single bad values: below range (-1),
    // above it (3 capitals, where 2 still load), too big for 32 bits (99999999999), trailing
    // characters ("1x") and a segment without a value. The fifth entry pairs a bad progress value
    // with valid tips of 8, and the count must still stay 3, so nothing may be applied before all
    // of it has been checked.
    char const* const damaged[] = {
        "",
        "not xml at all",
        "<save_file><player_progress>",
        "<other/>",
        R"(<save_file><player_progress><cp capitalprogression="-1"/></player_progress><player_save_file><tp tips="8"/></player_save_file></save_file>)",
        R"(<save_file><player_progress><cp capitalprogression="3"/></player_progress></save_file>)",
        R"(<save_file><player_progress><cp capitalprogression="99999999999"/></player_progress></save_file>)",
        R"(<save_file><player_progress><cp capitalprogression="1x"/></player_progress></save_file>)",
        R"(<save_file><player_progress><tl threatlevel="-4"/></player_progress></save_file>)",
        R"(<save_file><player_progress><tl threatlevel="2147483647"/></player_progress></save_file>)",
        R"(<save_file><player_progress><lp failed="-2"/></player_progress></save_file>)",
        R"(<save_file><player_progress><sn><segment id="a"/></sn></player_progress></save_file>)",
        // One damaged value of the player's data refuses the whole file, never reads as 0.
        R"(<save_file><player_save_file><tp tips="8a"/></player_save_file></save_file>)",
        R"(<save_file><player_save_file><an analytics=""/></player_save_file></save_file>)",
        R"(<save_file><player_save_file><we red="0x12"/></player_save_file></save_file>)",
        R"(<save_file><player_save_file><ht ht0="12" ht1="1e3"/></player_save_file></save_file>)",
        R"(<save_file><player_save_file><lb><score id="0" value="-5"/></lb></player_save_file></save_file>)",
        R"(<save_file><player_save_file><lb><score value="5"/></lb></player_save_file></save_file>)",
    };
    for (char const* text : damaged)
    {
        WriteSave(text);
        EXPECT_FALSE(m_save.Load(GameSave::SAVE_TYPE_PROGRESS)) << text;
        EXPECT_EQ(1, m_world->GetProgress().m_threatLevel) << text;
        EXPECT_EQ(3, m_save.GetPlayerSaveData().m_tipCount) << text;
        EXPECT_NE(nullptr, m_world->GetCurrentCity()) << text;
    }
    // With no file at all, Load reports failure in the same way.
    std::filesystem::remove(SavePath());
    EXPECT_FALSE(m_save.Load(GameSave::SAVE_TYPE_PROGRESS));
}

TEST_F(GameSaveTest, ASaveThatCannotBeWrittenFailsAndKeepsTheOldFile)
{
    ASSERT_TRUE(m_save.Save(GameSave::SAVE_TYPE_PROGRESS));
    std::string const before = ReadSave();
    // The temporary file's name is taken by a folder: the write cannot start.
    std::filesystem::create_directories(m_folder / (std::string(GameSave::kFileName) + "tmp"));
    // Changes the state after the first save, so that a file written in spite of the blocked
    // temporary name would differ from the old text.
    m_world->GetProgress().m_threatLevel = 1;
    EXPECT_FALSE(m_save.Save(GameSave::SAVE_TYPE_PROGRESS));
    EXPECT_EQ(before, ReadSave());
}

TEST_F(GameSaveTest, ASaveAskedForDuringALoadWritesTheLoadedValues)
{
    // Threat level 2 reaches the first capital's requirement: restoring it makes the capital
    // current, which saves while the player's data is still being read.
    WriteSave(R"(<save_file><player_progress><tl threatlevel="2"/></player_progress>
      <player_save_file><tp tips="41"/></player_save_file></save_file>)");
    // Memory holds 5 and the file 41. A save that ran before the player's data was in place would
    // put the 5 into the file, which the last check would find.
    m_save.GetPlayerSaveData().m_tipCount = 5;
    ASSERT_TRUE(m_save.Load(GameSave::SAVE_TYPE_PROGRESS));
    EXPECT_FALSE(m_save.IsLoading());
    EXPECT_EQ(m_world->GetCapital(0), m_world->GetCurrentCity());
    TiXmlDocument document;
    document.Parse(ReadSave().c_str());
    TiXmlElement* tips = document.RootElement()->FirstChildElement("player_save_file")->FirstChildElement("tp");
    EXPECT_STREQ("41", tips->Attribute("tips"));
}

/// What the owner of a restarted save sees when a load tells it so: the switches and whether the
/// save still counted as loading, and what a save asked for then did.
struct LoadedRecord
{
    // The starting values of m_loading and m_savedDuringLoad are the opposite of what the test
    // expects, so a listener that is never called cannot pass.
    GameSave* m_save = nullptr;
    int m_calls = 0;
    SoundSettings m_sound;
    bool m_loading = false;
    bool m_savedDuringLoad = true;

    // Runs inside Load. It tries a save on purpose and keeps the result, which the test expects to
    // be false. m_save must be set before the load starts.
    void OnLoaded()
    {
        ++m_calls;
        m_sound = m_save->GetSoundSettings();
        m_loading = m_save->IsLoading();
        m_savedDuringLoad = m_save->Save(GameSave::SAVE_TYPE_PROGRESS);
    }
};

TEST_F(GameSaveTest, TheSwitchesHandedInAreWrittenAndALoadHandsTheSavedOnesToItsOwner)
{
    // Turns off one switch at a time and then all three, so two switches swapped in the file or on
    // loading would show up.
    SoundSettings const cases[] = {{false, true, true}, {true, false, true}, {true, true, false}, {false, false, false}};
    for (SoundSettings const& sound : cases)
    {
        m_save.SetSoundSettings(sound);
        ASSERT_TRUE(m_save.Save(GameSave::SAVE_TYPE_PROGRESS));

        Restarted restarted;
        LoadedRecord record;
        record.m_save = &restarted.m_save;
        // Attached before the load, since the saved switches are reported while it runs.
        restarted.m_save.SetLoadedListener(GameSave::LoadedListener(&record, &LoadedRecord::OnLoaded));
        ASSERT_TRUE(restarted.m_save.Load(GameSave::SAVE_TYPE_PROGRESS));
        EXPECT_EQ(1, record.m_calls);
        EXPECT_EQ(sound.m_music, record.m_sound.m_music);
        EXPECT_EQ(sound.m_sfx, record.m_sound.m_sfx);
        EXPECT_EQ(sound.m_vo, record.m_sound.m_vo);
        // The owner hears while the load is still under way: its save waits for the load's end.
        EXPECT_TRUE(record.m_loading);
        EXPECT_FALSE(record.m_savedDuringLoad);
        // The loading state seen by the listener has to be over once Load returns.
        EXPECT_FALSE(restarted.m_save.IsLoading());
    }
}

TEST_F(GameSaveTest, TheWalletHandedToTheSaveIsWrittenAndReadWithIt)
{
    Inventory wallet;
    wallet.AddMoney(1234);
    wallet.AddPremium(56);
    m_save.SetInventory(&wallet);
    ASSERT_TRUE(m_save.Save(GameSave::SAVE_TYPE_PROGRESS));
    // The wallet is a local while m_save belongs to the fixture and outlives it, so it is detached
    // before it goes out of scope.
    m_save.SetInventory(nullptr);

    Restarted restarted;
    Inventory restored;
    restarted.m_save.SetInventory(&restored);
    ASSERT_TRUE(restarted.m_save.Load(GameSave::SAVE_TYPE_PROGRESS));
    EXPECT_EQ(1234u, restored.GetCurrentMoney());
    EXPECT_EQ(56u, restored.GetCurrentPremium());

    // A wallet value out of range refuses the whole document, where the wallet takes part.
    std::string text = ReadSave();
    std::string const money = "amount=\"1234\"";
    // Makes sure the amount is in the text: replacing at npos would throw instead of giving a
    // clear failure.
    ASSERT_NE(std::string::npos, text.find(money));
    text.replace(text.find(money), money.size(), "amount=\"-5\"");
    WriteSave(text);
    Inventory refused;
    // Starts at 7, so a load that emptied the wallet or set it before refusing the file would be
    // noticed.
    refused.AddMoney(7);
    restarted.m_save.SetInventory(&refused);
    EXPECT_FALSE(restarted.m_save.Load(GameSave::SAVE_TYPE_PROGRESS));
    EXPECT_EQ(7u, refused.GetCurrentMoney());
}

// A progression of 2 means that both capitals of the small world are gone. No city is current
// then, yet the selection falls back to capital 0 and prestige becomes available.
TEST_F(GameSaveTest, RestoringWithEveryCapitalDestroyedSelectsTheFirstCapital)
{
    WriteSave(R"(<save_file><player_progress><cp capitalprogression="2"/></player_progress></save_file>)");
    ASSERT_TRUE(m_save.Load(GameSave::SAVE_TYPE_PROGRESS));
    EXPECT_TRUE(m_world->IsPrestigeAvailable());
    EXPECT_EQ(nullptr, m_world->GetCurrentCity());
    EXPECT_EQ(m_world->GetCapital(0), m_world->GetSelectedCapital());
}

/// A child that saves two alternating states without end until it is killed.
[[noreturn]] void SaveForever(GameSave& save)
{
    // Round 0 writes 222, round 1 writes 111, and so on. The loop has no exit because the forked
    // child must not return into the test runner and carry on with the remaining tests.
    for (i32 round = 0;; ++round)
    {
        save.GetPlayerSaveData().m_tipCount = (round & 1) != 0 ? 111 : 222;
        save.Save(GameSave::SAVE_TYPE_PROGRESS);
    }
}

TEST_F(GameSaveTest, KillingTheProcessDuringASaveLeavesTheOldOrTheNewSave)
{
    // Saved before the first fork, so a complete file exists even when a child dies before
    // finishing a save of its own.
    m_save.GetPlayerSaveData().m_tipCount = 222;
    ASSERT_TRUE(m_save.Save(GameSave::SAVE_TYPE_PROGRESS));
    // The seed is fixed, so the delays are the same on each run, though where they strike within a
    // save still depends on scheduling.
    Math::Random delays(2024);
    const int kTrials = 25;
    for (int trial = 0; trial < kTrials; ++trial)
    {
        // The child gets a copy of the whole process, including m_save, and writes to the same
        // file as the parent reads.
        pid_t const child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            SaveForever(m_save);
        }
        // Waits at least 200 microseconds plus a random part below 3000, so the kills land at
        // different points of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + delays.NextBelow(3000)));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child guarantees that it has stopped writing before the file is read.
        ASSERT_EQ(child, waitpid(child, &status, 0));
        // Confirms that the kill ended the child and that it did not exit by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        Restarted restarted;
        // A half-written file would be refused here. The value check after it then allows just the
        // two states that were ever saved.
        ASSERT_TRUE(restarted.m_save.Load(GameSave::SAVE_TYPE_PROGRESS)) << "trial " << trial;
        i32 const tips = restarted.m_save.GetPlayerSaveData().m_tipCount;
        EXPECT_TRUE(tips == 111 || tips == 222) << "trial " << trial << ": " << tips;
    }
}
// A first-time event is told once per player, by the name the table gives its kind (a prism
// spend's by what it bought, its own name for any other purchase); a kind or variant without a
// name is neither told nor marked, so a later call with a named variant still tells it.
TEST(PlayerSaveDataTest, AFirstTimeEventIsToldOnceByItsTableName)
{
    struct Case
    {
        int kind;
        int variant;
        char const* event;
    };
    // The prism spend appears with a named variant, with 0, which gives the general name, and with
    // 6, which has no name. A null event means that nothing may be sent or marked.
    Case const cases[] = {
        {PlayerSaveData::FIRST_PAUSE_SCREEN, 0, "firstPauseScreen"},
        {PlayerSaveData::FIRST_CUTSCENE_START, 0, "firstCutsceneStart"},
        {PlayerSaveData::FIRST_PRISM_SPEND, PlayerSaveData::PRISM_SPEND_RECONSTRUCT, "firstPrismSpendReconstruct"},
        {PlayerSaveData::FIRST_PRISM_SPEND, 0, "firstPrismSpend"},
        {PlayerSaveData::FIRST_PRISM_SPEND, 6, nullptr},
        {PlayerSaveData::FIRST_ANALYTIC_COUNT, 0, nullptr},
    };
    struct Counter
    {
        void Heard(Vantle::Event const&) { ++m_count; }
        int m_count = 0;
    };
    for (Case const& c : cases)
    {
        // A new player for each case: the sent mark is kept by kind, so after the first prism
        // spend case the same player would stay silent in the second.
        PlayerSaveData player;
        Counter counter;
        // Kept in a variable so that the same delegate is added and later removed.
        Vantle::EventManager::ListenerDelegate const heard(&counter, &Counter::Heard);
        if (c.event != nullptr)
        {
            Vantle::EventManager::GetInstance()->AddListener(c.event, heard);
        }
        // Sent twice in a row: the second call must find the mark and stay silent, which leaves
        // the count at 1.
        player.SendFirstEvent(c.kind, c.variant);
        player.SendFirstEvent(c.kind, c.variant);
        if (c.event != nullptr)
        {
            // The event manager is shared and outlives the counter, so the listener must be
            // removed before the counter goes out of scope.
            Vantle::EventManager::GetInstance()->RemoveListener(c.event, heard);
        }
        EXPECT_EQ(c.event != nullptr ? 1 : 0, counter.m_count) << c.kind << " " << c.variant;
        EXPECT_EQ(c.event != nullptr, player.IsAnalyticSent(c.kind)) << c.kind << " " << c.variant;
    }
}
} // namespace GameSaveTestLocal
} // namespace
