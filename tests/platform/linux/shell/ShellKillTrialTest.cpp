// The game killed with SIGKILL at random instants while it plays and saves, and started again
// each time on the same save folder: every file there must be the old or the new one, never torn,
// and the progress it holds must never go back. The first start finds a damaged save beside a
// good backup: the backup's money must come back and stay. scripts/kill-trials runs many more.
#include "ShellScriptedRun.h"

#include "core/security/SHA256.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ShellKillTrialTestLocal
{
using ShellTestSupport::GameProcess;
using ShellTestSupport::RunResult;
namespace fs = std::filesystem;

/// Trials a test run makes; WYRMCRUSHER_KILL_TRIALS asks for another number.
const int kDefaultTrials = 5;
/// The random instants repeat for a given seed; WYRMCRUSHER_KILL_SEED asks for another.
const unsigned kDefaultSeed = 20261215u;
/// Kills fall anywhere from the start (the first save of the campaign) to well into the play.
const int kLatestKillMilliseconds = 8000;
const char* const kDeviceSettings = "VantleUserDeviceSettings.json";
const char* const kProgress = "save.xml";
/// The count the account dashboard keeps of its showings in the device settings: progress that only
/// grows, saved each time the dashboard opens.
const char* const kDashboardGroup = "QuillmarkPlus::DeviceProperties";
const char* const kShownCount = "gate_shown_count";
/// Key-store item files start with this mark.
const char* const kKeychainMark = "VKCI";
/// The atomic writer's temporary files: the target's name and this.
const char* const kTemporarySuffix = "tmp";
/// The previous good version of a file, kept beside it.
const char* const kBackupSuffix = ".bak";
/// The digest beside each file of the save folder.
const char* const kDigestSuffix = ".sha256";
/// A file that could not be read is kept under its name, this and the date.
const char* const kDamagedMark = ".damaged-";
/// The save found before the first start: damaged (the money is no number), with a good backup
/// whose money must never be lost.
const char* const kDamagedSave = "<save_file><inventory><mny amount=\"26a0\" /></inventory></save_file>\n";
const char* const kBackupSave = "<save_file><inventory><mny amount=\"2600\" /></inventory></save_file>\n";
const char* const kBackupMoney = "2600";

/// Opens the account dashboard from the top bar and closes it ("PLAY WITHOUT") again and again,
/// each opening a save of the device settings, and turns the music switch over each time, which
/// saves the device settings and the progress file, until the script quits. Workspace units.
std::string SavingScript(int openings)
{
    const int kFirstFrame = 200;
    const int kStep = 40;
    std::ostringstream script;
    script << "# open and close the account dashboard, turn the music over: each saves\n";
    int frame = kFirstFrame;
    for (int opening = 0; opening < openings; ++opening, frame += 2 * kStep)
    {
        script << frame << " tap 1248 40\n" << frame + kStep << " tap 640 465\n"
               << frame + kStep + kStep / 2 << " tap 923 40\n";
    }
    script << frame + kStep << " quit\n";
    return script.str();
}

int NumberFromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

struct Tally
{
    int m_trials = 0;
    int m_filesChecked = 0;
    int m_torn = 0;
    int m_progressLost = 0;
    /// Trials whose kill fell after at least one more save of the progress.
    int m_progressed = 0;
    /// Trials after which a cut write's temporary lay beside its file.
    int m_withTemporary = 0;
    std::string m_faults;
};

bool ParsesAsJson(const std::string& text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    return reader->parse(text.data(), text.data() + text.size(), &value, nullptr) && value.isObject();
}

std::string HexDigest(const std::string& bytes)
{
    Vantle::Security::SHA256 sha;
    sha.Begin();
    sha.HashData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
    unsigned char digest[Vantle::Security::SHA256::kDigestSize];
    sha.End(digest);
    std::string text;
    for (const unsigned char byte : digest)
    {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        text += pair;
    }
    return text;
}

/// Whether the file is whole: it reads as what its kind is (a backup as the file it backs up; a
/// digest as one or two digests, one of them the content's of the file beside it, when there is one).
bool IsWhole(const fs::path& path, const std::string& text)
{
    if (path.extension() == kDigestSuffix)
    {
        const fs::path file = path.parent_path() / path.stem();
        const std::string wanted = fs::exists(file) ? HexDigest(VantleTestSupport::ReadFile(file.string())) : std::string();
        std::istringstream lines(text);
        std::string line;
        int count = 0;
        bool matched = wanted.empty();
        while (std::getline(lines, line))
        {
            ++count;
            matched = matched || line == wanted;
            if (line.size() != 64 || line.find_first_not_of("0123456789abcdef") != std::string::npos)
            {
                return false;
            }
        }
        return count >= 1 && count <= 2 && matched && text.back() == '\n';
    }
    if (path.extension() == kBackupSuffix)
    {
        return IsWhole(path.parent_path() / path.stem(), text);
    }
    const std::string name = path.filename().string();
    const std::string extension = path.extension().string();
    if (extension == ".json")
    {
        return ParsesAsJson(text);
    }
    if (extension == ".jsonl")
    {
        // Every line whole, the last one ended.
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
        {
            if (!ParsesAsJson(line))
            {
                return false;
            }
        }
        return text.empty() || text.back() == '\n';
    }
    if (extension == ".xml")
    {
        TiXmlDocument document;
        document.Parse(text.c_str());
        return !document.Error() && document.RootElement() != nullptr;
    }
    if (path.parent_path().filename() == "keychain")
    {
        return text.rfind(kKeychainMark, 0) == 0;
    }
    return true;
}

/// Checks every file of the save folder; answers the dashboard's count (-1 when there is none).
int CheckSaveFolder(const std::string& folder, Tally& tally)
{
    bool temporary = false;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
        {
            continue;
        }
        const std::string name = entry.path().filename().string();
        if (name.size() > std::strlen(kTemporarySuffix) &&
            name.compare(name.size() - std::strlen(kTemporarySuffix), std::string::npos, kTemporarySuffix) == 0)
        {
            // A write cut short leaves its temporary beside the file, which stays as it was.
            temporary = true;
            continue;
        }
        if (name.find(kDamagedMark) != std::string::npos)
        {
            // Kept as it was found: damaged on purpose.
            continue;
        }
        ++tally.m_filesChecked;
        if (!IsWhole(entry.path(), VantleTestSupport::ReadFile(entry.path().string())))
        {
            ++tally.m_torn;
            tally.m_faults += "torn or unreadable: " + entry.path().string() + "\n";
        }
    }
    tally.m_withTemporary += temporary ? 1 : 0;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value settings;
    const std::string text = VantleTestSupport::ReadFile(folder + "/" + kDeviceSettings);
    if (!reader->parse(text.data(), text.data() + text.size(), &settings, nullptr) || !settings.isObject())
    {
        return -1;
    }
    const Json::Value& count = settings[kDashboardGroup][kShownCount];
    return count.isInt() ? count.asInt() : 0;
}

/// The money of the save, as written; empty when the save is not there.
std::string SavedMoney(const std::string& folder)
{
    return ShellTestSupport::SavedAttribute(VantleTestSupport::ReadFile(folder + "/" + kProgress), "mny", "amount");
}

/// The damaged copies of the save that hold the text.
int DamagedCopies(const std::string& folder, const std::string& text)
{
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        count += name.rfind(std::string(kProgress) + kDamagedMark, 0) == 0 &&
                         VantleTestSupport::ReadFile(entry.path().string()) == text
                     ? 1
                     : 0;
    }
    return count;
}

std::vector<std::string> Arguments(const VantleTestSupport::TemporaryFolder& folder, const std::string& script)
{
    return {"--headless", "--size", ShellTestSupport::kScriptedRunSize, "--save-dir", folder / "save", "--cache-dir", folder / "cache", "--data",
            WYRMCRUSHER_BUNDLE, "--seed", "1", "--script", script};
}
} // namespace ShellKillTrialTestLocal

TEST(ShellKillTrialTest, EveryKillLeavesTheOldOrTheNewSaveAndTheProgressComesBack)
{
    using namespace ShellKillTrialTestLocal;
    const int trials = NumberFromEnvironment("WYRMCRUSHER_KILL_TRIALS", kDefaultTrials);
    const unsigned seed = static_cast<unsigned>(NumberFromEnvironment("WYRMCRUSHER_KILL_SEED", kDefaultSeed));
    VantleTestSupport::TemporaryFolder folder("kill-trials");
    ShellTestSupport::PrepareReturningPlayer(folder / "save");
    VantleTestSupport::WriteFile(folder / (std::string("save/") + kProgress), kDamagedSave);
    VantleTestSupport::WriteFile(folder / (std::string("save/") + kProgress + kBackupSuffix), kBackupSave);
    VantleTestSupport::WriteFile(folder / "play.script", SavingScript(1000));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> instant(0, kLatestKillMilliseconds);

    Tally tally;
    int savedCount = 0;
    for (int trial = 0; trial < trials; ++trial)
    {
        const int delay = instant(random);
        {
            GameProcess game(Arguments(folder, folder / "play.script"), folder.Path());
            ASSERT_TRUE(game.Started());
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            game.Signal(SIGKILL);
            game.Wait();
        }
        ++tally.m_trials;
        const int count = CheckSaveFolder(folder / "save", tally);
        if (count < savedCount)
        {
            ++tally.m_progressLost;
            tally.m_faults += "trial " + std::to_string(trial) + " (killed after " + std::to_string(delay) +
                              " ms): the count went from " + std::to_string(savedCount) + " to " +
                              std::to_string(count) + "\n";
        }
        tally.m_progressed += count > savedCount ? 1 : 0;
        savedCount = count > savedCount ? count : savedCount;
        // Until a start gets as far as reading it, the damaged save lies there as it was put.
        const std::string money = SavedMoney(folder / "save");
        const bool untouched = VantleTestSupport::ReadFile(folder / (std::string("save/") + kProgress)) == kDamagedSave;
        if (!money.empty() && money != kBackupMoney && !untouched)
        {
            ++tally.m_progressLost;
            tally.m_faults += "trial " + std::to_string(trial) + " (killed after " + std::to_string(delay) +
                              " ms): the money of the damaged save's backup became " + money + "\n";
        }
    }

    // A last run, not killed, starts from what the kills left and adds one opening to it.
    VantleTestSupport::WriteFile(folder / "once.script", SavingScript(1));
    GameProcess last(Arguments(folder, folder / "once.script"), folder.Path());
    const RunResult run = last.Wait();
    EXPECT_EQ(0, run.m_status) << run.m_stderr;
    const int finalCount = CheckSaveFolder(folder / "save", tally);
    EXPECT_EQ(savedCount + 1, finalCount) << "the restart did not find the progress the kills left";
    EXPECT_EQ(kBackupMoney, SavedMoney(folder / "save")) << "the damaged save's backup was not taken up";
    // A kill between keeping the copy and putting the backup in place makes a second copy.
    EXPECT_LE(1, DamagedCopies(folder / "save", kDamagedSave)) << "the damaged save was not kept beside it";

    std::printf("kill trials: %d killed and restarted (%d after new progress was saved), %d files checked, %d torn "
                "or unreadable, %d lost progress, %d left a cut write's temporary; the restart found %d openings "
                "and added 1: %s\n",
                tally.m_trials, tally.m_progressed, tally.m_filesChecked, tally.m_torn, tally.m_progressLost,
                tally.m_withTemporary, savedCount, finalCount == savedCount + 1 ? "yes" : "NO");
    EXPECT_EQ(0, tally.m_torn) << tally.m_faults;
    EXPECT_EQ(0, tally.m_progressLost) << tally.m_faults;
}
