#include "ShellGameProcess.h"
#include "ShellScreenshot.h"

#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureLoader.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace ShellRunTestLocal
{
using ShellTestSupport::GameProcess;
using ShellTestSupport::Launch;
using ShellTestSupport::RunResult;

const char* const kSize = "160x90";
const int kWidth = 160;
const int kHeight = 90;

/// The launch image's colours (data/Default.png): the field and the chain segments.
const int kField[3] = {20, 32, 64};
const int kSegment[3] = {232, 152, 40};
/// A point on the field and one on the middle segment, away from edges the filter blends.
const int kFieldX = 4;
const int kFieldY = 6;
const int kSegmentX = kWidth / 2;
const int kSegmentY = kHeight / 2;
/// Filtering and blending round; a channel may be off by this much.
const int kTolerance = 3;
/// A point on the main menu's top bar between the game's name and the cash counter, near the
/// bar's foot: its top colour shaded most of the way to its bottom one, over the menu's dark
/// backdrop (data/ui/screens/topBar.xml).
const int kTopBarX = 45;
const int kTopBarY = 8;
const int kTopBarNearFoot[3] = {15, 23, 32};

using ShellTestSupport::Picture;
using ShellTestSupport::ReadPicture;

// Whether the user can run the game from the bundle into the folder: a build under a folder other
// users cannot enter (a checkout in root's home) would make the launch fail before the game starts.
bool UserCanRunTheGame(uid_t user, const std::string& folder)
{
    const pid_t child = fork();
    if (child == 0)
    {
        if (setgid(user) != 0 || setuid(user) != 0)
        {
            _exit(1);
        }
        const std::string manifest = std::string(WYRMCRUSHER_BUNDLE) + "/Info.plist";
        const bool reachable = access(WYRMCRUSHER_EXECUTABLE, X_OK) == 0 && access(manifest.c_str(), R_OK) == 0 &&
                               access(folder.c_str(), W_OK | X_OK) == 0;
        _exit(reachable ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

RunResult RunGame(const std::vector<std::string>& arguments, const std::string& folder,
                  const Launch& launch = Launch())
{
    GameProcess game(arguments, folder, launch);
    return game.Wait();
}

std::vector<std::string> HeadlessArguments(const VantleTestSupport::TemporaryFolder& folder, int frames,
                                           const std::string& screenshot)
{
    return {"--headless", "--frames", std::to_string(frames), "--size", kSize, "--screenshot", screenshot,
            "--save-dir", folder / "save", "--cache-dir", folder / "cache", "--data", WYRMCRUSHER_BUNDLE};
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    {
        ++count;
    }
    return count;
}

/// The lines of stderr.
int CountLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
    {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

/// The lines of stderr that do not start with the program's name: every message the game
/// prints does, and nothing else reaches the terminal.
std::string LinesWithoutThePrefix(const std::string& text)
{
    std::string strays;
    for (size_t start = 0; start < text.size();)
    {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.rfind("wyrmcrusher: ", 0) != 0)
        {
            strays += line + "\n";
        }
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return strays;
}

/// One frame of the start-up and what the splash shows in it: its opacity as a range.
struct FrameCase
{
    int m_frames;
    const char* m_what;
    float m_minOpacity;
    float m_maxOpacity;
};

// 60 frames a second: the fade-in takes 21 frames, the hold about 91, the fade-out 15.
const int kLastSplashFrame = 130;
const FrameCase kFrames[] = {
    {1, "fade-in begins from nothing", 0.0f, 0.0f},
    {8, "fading in", 0.3f, 0.9f},
    {40, "held at full opacity", 1.0f, 1.0f},
    {100, "still held", 1.0f, 1.0f},
    {118, "fading out", 0.2f, 0.8f},
    {150, "the engine's frame", 0.0f, 0.0f},
    {300, "the engine's frame, later", 0.0f, 0.0f},
};

void PrintTo(const FrameCase& frame, std::ostream* out)
{
    *out << "frame " << frame.m_frames << ": " << frame.m_what;
}

/// The opacity the pixel shows for a launch-image colour over the black view, or -1 when the
/// channels disagree (the pixel is not that colour faded).
float OpacityOf(const u8* pixel, const int colour[3])
{
    const float opacity = static_cast<float>(pixel[0]) / static_cast<float>(colour[0]);
    for (int channel = 0; channel < 3; ++channel)
    {
        const float expected = opacity * static_cast<float>(colour[channel]);
        if (std::abs(expected - static_cast<float>(pixel[channel])) > kTolerance)
        {
            return -1.0f;
        }
    }
    return opacity;
}

/// A returning player's main menu at half the workspace's size, 300 frames after start.
void ShowMenuAtHalfSize(Picture& image)
{
    VantleTestSupport::TemporaryFolder folder;
    ShellTestSupport::MarkReturningPlayer(folder / "save");
    std::vector<std::string> arguments = HeadlessArguments(folder, 300, folder / "menu.png");
    arguments[4] = "640x360";
    const RunResult run = RunGame(arguments, folder.Path());
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    ASSERT_TRUE(ReadPicture(folder, "menu.png", image));
}
} // namespace ShellRunTestLocal

class ShellRunFrameTest : public ::testing::TestWithParam<ShellRunTestLocal::FrameCase>
{
};

TEST_P(ShellRunFrameTest, ScreenshotShowsTheSplashFadeThenTheEngineFrame)
{
    using namespace ShellRunTestLocal;
    const FrameCase& frame = GetParam();
    VantleTestSupport::TemporaryFolder folder;
    const std::string screenshot = folder / "frame.png";
    ShellTestSupport::MarkReturningPlayer(folder / "save");
    const RunResult run = RunGame(HeadlessArguments(folder, frame.m_frames, screenshot), folder.Path());
    ASSERT_EQ(0, run.m_status) << run.m_stderr;

    Picture image;
    ASSERT_TRUE(ReadPicture(folder, "frame.png", image));
    ASSERT_EQ(kWidth, image.m_width);
    ASSERT_EQ(kHeight, image.m_height);
    const float fieldOpacity = OpacityOf(image.GetPixel(kFieldX, kFieldY), kField);
    if (frame.m_maxOpacity == 0.0f && frame.m_frames > kLastSplashFrame)
    {
        // The splash is gone and the main menu is up: its top bar lies where the splash's field
        // was, and shows its own shade.
        EXPECT_LT(fieldOpacity, 0.02f) << frame.m_what;
        const u8* bar = image.GetPixel(kTopBarX, kTopBarY);
        for (int channel = 0; channel < 3; ++channel)
        {
            EXPECT_NEAR(kTopBarNearFoot[channel], bar[channel], kTolerance) << frame.m_what << " channel " << channel;
        }
        return;
    }
    const float segmentOpacity = OpacityOf(image.GetPixel(kSegmentX, kSegmentY), kSegment);
    ASSERT_GE(fieldOpacity, 0.0f) << frame.m_what;
    ASSERT_GE(segmentOpacity, 0.0f) << frame.m_what;
    const float slack = static_cast<float>(kTolerance) / static_cast<float>(kField[0]);
    EXPECT_NEAR(fieldOpacity, segmentOpacity, slack) << frame.m_what;
    EXPECT_GE(segmentOpacity, frame.m_minOpacity - 0.02f) << frame.m_what;
    EXPECT_LE(segmentOpacity, frame.m_maxOpacity + 0.02f) << frame.m_what;
}

INSTANTIATE_TEST_SUITE_P(StartUp, ShellRunFrameTest, ::testing::ValuesIn(ShellRunTestLocal::kFrames),
                         [](const ::testing::TestParamInfo<ShellRunTestLocal::FrameCase>& info) {
                             return "Frame" + std::to_string(info.param.m_frames);
                         });

// While the game loads, after the launch image has faded, the loading screen shows the maker's
// mark in its lower right corner: an eighth of the width wide, a sixtieth of the height in from
// both edges (tools/make_maker_logo.py draws it: an amber ring and a cream quill).
TEST(ShellRunTest, TheLoadingScreenShowsTheMakersMarkInItsCorner)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    ShellTestSupport::MarkReturningPlayer(folder / "save");
    std::vector<std::string> arguments = HeadlessArguments(folder, 140, folder / "loading.png");
    arguments[4] = "640x360";
    const RunResult run = RunGame(arguments, folder.Path());
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    Picture image;
    ASSERT_TRUE(ReadPicture(folder, "loading.png", image));
    const int width = 640 / 8;
    const int margin = 360 / 60;
    const int ring[3] = {232, 150, 42};
    int amber = 0;
    for (int y = 0; y < image.m_height; ++y)
    {
        for (int x = 0; x < image.m_width; ++x)
        {
            const u8* pixel = image.GetPixel(x, y);
            bool near = true;
            for (int channel = 0; channel < 3; ++channel)
            {
                near = near && std::abs(static_cast<int>(pixel[channel]) - ring[channel]) <= 24;
            }
            const bool inCorner = x >= image.m_width - margin - width && x < image.m_width - margin &&
                                  y >= image.m_height - margin - width && y < image.m_height - margin;
            amber += near && inCorner ? 1 : 0;
        }
    }
    // The ring covers about a sixth of the mark's square; its blended rim is not counted.
    EXPECT_GT(amber, width * width / 10) << "the mark is missing from the loading screen's corner";
}

TEST(ShellRunTest, TheMainMenuShowsTheGlobeWithItsCapitalMarkers)
{
    using namespace ShellRunTestLocal;
    // At half the workspace's size the globe's centre (data/ui/screens/main.xml, "globeDummy")
    // lies at (197, 202); the ocean sphere within its glow is about 100 pixels across each way.
    const int kGlobeX = 197;
    const int kGlobeY = 202;
    const int kInside = 80;
    Picture image;
    ASSERT_NO_FATAL_FAILURE(ShowMenuAtHalfSize(image));
    int disc = 0;
    int ocean = 0;
    int marker = 0;
    for (int y = kGlobeY - kInside; y <= kGlobeY + kInside; ++y)
    {
        for (int x = kGlobeX - kInside; x <= kGlobeX + kInside; ++x)
        {
            if ((x - kGlobeX) * (x - kGlobeX) + (y - kGlobeY) * (y - kGlobeY) > kInside * kInside)
            {
                continue;
            }
            const u8* p = image.GetPixel(x, y);
            ++disc;
            ocean += p[2] > p[0] + 40 && p[2] > 100 ? 1 : 0;
            // The capitals' markers are gold: strong red and green, little blue.
            marker += p[0] > 140 && p[1] > 90 && p[2] + 40 < p[1] ? 1 : 0;
        }
    }
    EXPECT_GT(ocean, disc / 4) << "the ocean of the globe";
    EXPECT_GT(marker, 30) << "the current capital's marker, facing the viewer";
    // Beside the globe lies the menu's dark backdrop.
    const u8* beside = image.GetPixel(12, kGlobeY);
    EXPECT_LT(beside[0] + beside[1] + beside[2], 90);
}

TEST(ShellRunTest, TheMainMenusMiniMapShowsTheContinentAndItsCities)
{
    using namespace ShellRunTestLocal;
    // At half the workspace's size the mini map (data/ui/screens/main.xml, "miniMap") spans
    // (400, 117) to (620, 172) on the side panel; its models are drawn in the globe's scene, on
    // the panel's frame and under the panel's texts.
    Picture image;
    ASSERT_NO_FATAL_FAILURE(ShowMenuAtHalfSize(image));
    int land = 0;
    int towers = 0;
    for (int y = 117; y <= 160; ++y)
    {
        for (int x = 400; x <= 620; ++x)
        {
            const u8* p = image.GetPixel(x, y);
            // The first continent's steppe is khaki; the cities' towers are pale grey-blue.
            land += p[0] > 130 && p[1] > 110 && p[0] > p[2] + 40 && p[1] > p[2] + 25 ? 1 : 0;
            towers += p[0] > 170 && p[1] > 170 && p[2] > 180 ? 1 : 0;
        }
    }
    EXPECT_GT(land, 2500) << "the continent's land";
    EXPECT_GT(towers, 40) << "the cities' towers";
}

TEST(ShellRunTest, HeadlessRunsRepeatExactly)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    const RunResult first = RunGame(HeadlessArguments(folder, 12, folder / "first.png"), folder.Path());
    const RunResult second = RunGame(HeadlessArguments(folder, 12, folder / "second.png"), folder.Path());
    ASSERT_EQ(0, first.m_status) << first.m_stderr;
    ASSERT_EQ(0, second.m_status) << second.m_stderr;
    EXPECT_EQ(VantleTestSupport::ReadFile(folder / "first.png"), VantleTestSupport::ReadFile(folder / "second.png"));
}

TEST(ShellRunTest, WithoutASoundDeviceTheGameRunsSilentWithOneLine)
{
    using namespace ShellRunTestLocal;
    // The game starts its sound once the splash has gone.
    const int kGameFrames = 200;
    VantleTestSupport::TemporaryFolder folder;
    Launch launch;
    launch.m_environment["ALSOFT_DRIVERS"] = "no-such-driver";
    const RunResult run = RunGame(HeadlessArguments(folder, kGameFrames, folder / "silent.png"), folder.Path(), launch);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_EQ(0u, run.m_stderr.find("wyrmcrusher: no sound:")) << run.m_stderr;
}

// OpenAL Soft left to find a device of its own, as on a player's machine: where there is none
// (a test machine without a sound card), the sound libraries looking for one say nothing
// themselves; the game says at most its one line.
// The same with PulseAudio's backend and a home folder that cannot hold its settings (one that
// cannot be made, as /nonexistent for a user): its client library's error stays off the terminal.
TEST(ShellRunTest, TheSoundLibrariesSayNothingOfTheirOwn)
{
    using namespace ShellRunTestLocal;
    const int kGameFrames = 200;
    struct SoundCase
    {
        const char* m_drivers;
        const char* m_home;
    };
    const SoundCase kCases[] = {{nullptr, nullptr}, {"pulse", "/proc/wyrmcrusher-no-home"}};
    for (const SoundCase& sound : kCases)
    {
        VantleTestSupport::TemporaryFolder folder;
        Launch launch;
        launch.m_environment["ALSOFT_DRIVERS"] = sound.m_drivers;
        launch.m_environment["ALSOFT_LOGLEVEL"] = nullptr;
        launch.m_environment["PULSE_LOG"] = nullptr;
        launch.m_environment["PULSE_LOG_SYSLOG"] = nullptr;
        if (sound.m_home != nullptr)
        {
            launch.m_environment["HOME"] = sound.m_home;
            launch.m_environment["XDG_CONFIG_HOME"] = nullptr;
            launch.m_environment["XDG_RUNTIME_DIR"] = nullptr;
        }
        const RunResult run = RunGame(HeadlessArguments(folder, kGameFrames, folder / "frame.png"), folder.Path(), launch);
        ASSERT_EQ(0, run.m_status) << run.m_stderr;
        EXPECT_LE(CountLines(run.m_stderr), 1) << run.m_stderr;
        EXPECT_EQ("", LinesWithoutThePrefix(run.m_stderr)) << run.m_stderr;
    }
}

// A headless run with OpenAL's wave backend writes what the game plays: the menu song from
// start-up. The file is complete only when the audio thread closed the device at shutdown.
TEST(ShellRunTest, AHeadlessRunWritesTheMenuSongToAWaveFile)
{
    using namespace ShellRunTestLocal;
    // Headless frames run faster than real time, and the device plays in real time: enough
    // frames for a second or more of sound.
    const int kGameFrames = 12000;
    VantleTestSupport::TemporaryFolder folder;
    const std::string wave = folder / "menu.wav";
    const std::string config = folder / "alsoft.conf";
    VantleTestSupport::WriteFile(config, "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " + wave + "\n");
    Launch launch;
    launch.m_environment["ALSOFT_DRIVERS"] = "wave";
    launch.m_environment["ALSOFT_CONF"] = config.c_str();
    const RunResult run = RunGame(HeadlessArguments(folder, kGameFrames, folder / "menu.png"), folder.Path(), launch);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    const std::string bytes = VantleTestSupport::ReadFile(wave);
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
    const size_t data = bytes.find("data");
    ASSERT_NE(std::string::npos, data);
    u32 size = 0;
    std::memcpy(&size, bytes.data() + data + 4, 4);
    EXPECT_EQ(size, bytes.size() - data - 8) << "the header was finished when the device closed";
    int loudest = 0;
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2)
    {
        i16 sample = 0;
        std::memcpy(&sample, bytes.data() + i, 2);
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(loudest, 1000) << "the menu song is heard in " << (bytes.size() - data - 8) / 4 << " frames";
}

TEST(ShellRunTest, UnreadableLaunchImageIsLeftOutAndTheRunGoesOn)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    std::filesystem::copy(WYRMCRUSHER_BUNDLE, folder / "bundle", std::filesystem::copy_options::recursive);
    VantleTestSupport::WriteFile(folder / "bundle/Default.png", "not a picture");
    std::vector<std::string> arguments = HeadlessArguments(folder, 40, folder / "frame.png");
    arguments.back() = folder / "bundle";
    const RunResult run = RunGame(arguments, folder.Path());
    ASSERT_EQ(0, run.m_status) << run.m_stderr;

    // Where the splash would be held at full opacity the view shows its own black.
    Picture image;
    ASSERT_TRUE(ReadPicture(folder, "frame.png", image));
    ASSERT_EQ(kWidth, image.m_width);
    const u8* pixel = image.GetPixel(kSegmentX, kSegmentY);
    EXPECT_EQ(0, pixel[0] + pixel[1] + pixel[2]);
    EXPECT_EQ(255, pixel[3]);
}

TEST(ShellRunTest, StartUpBundlesLoadAndWhatTheyLackIsReportedOnce)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    std::filesystem::copy(WYRMCRUSHER_BUNDLE, folder / "bundle", std::filesystem::copy_options::recursive);
    const std::string textures = VantleTestSupport::ReadFile(folder / "bundle/bundles/Textures.xml");
    const size_t name = textures.find("Default.png");
    ASSERT_NE(std::string::npos, name);
    VantleTestSupport::WriteFile(folder / "bundle/bundles/Textures.xml",
                                 textures.substr(0, name) + "Missing.png" + textures.substr(name + 11));
    VantleTestSupport::WriteFile(folder / "bundle/bundles/bundlemanager.xml",
                                 "<BundleManager><B>Textures</B><B>Gone</B><B>Sounds</B><B>Gone</B></BundleManager>");
    // The bundles load on worker threads once the splash is past, at no fixed frame: a busy
    // machine may take many more frames, so the run lasts until both reports have come.
    const std::vector<std::string> arguments = {"--headless", "--size", kSize, "--save-dir", folder / "save",
                                                "--cache-dir", folder / "cache", "--data", folder / "bundle"};
    GameProcess game(arguments, folder.Path());
    ASSERT_TRUE(game.Started());
    const bool missingBundle = game.WaitForStderr("Bundle file missing: bundles/Gone.xml\n");
    const bool missingAsset = game.WaitForStderr("Asset failed to load: missing.png\n");
    game.Signal(SIGTERM);
    const RunResult run = game.Wait();
    ASSERT_TRUE(missingBundle && missingAsset) << run.m_stderr;
    EXPECT_EQ(128 + SIGTERM, run.m_status) << run.m_stderr;
    EXPECT_EQ(1, Count(run.m_stderr, "Bundle file missing: bundles/Gone.xml\n")) << run.m_stderr;
    EXPECT_EQ(1, Count(run.m_stderr, "Asset failed to load: missing.png\n")) << run.m_stderr;
    EXPECT_EQ("", LinesWithoutThePrefix(run.m_stderr)) << run.m_stderr;
}

TEST(ShellRunTest, ScreenshotReplacesAnEarlierFileWhole)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    VantleTestSupport::WriteFile(folder / "frame.png", std::string(100000, 'x'));
    const RunResult run = RunGame(HeadlessArguments(folder, 2, folder / "frame.png"), folder.Path());
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    Picture image;
    ASSERT_TRUE(ReadPicture(folder, "frame.png", image));
    EXPECT_EQ(kWidth, image.m_width);
    EXPECT_FALSE(VantleTestSupport::FileExists(folder / "frame.pngtmp"));
}

TEST(ShellRunTest, UnwritableScreenshotFailsWithOneLine)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    const RunResult run = RunGame(HeadlessArguments(folder, 2, folder / "missing/frame.png"), folder.Path());
    EXPECT_EQ(1, run.m_status);
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find(folder / "missing/frame.png")) << run.m_stderr;
}

TEST(ShellRunTest, StartUpCreatesTheCacheFolders)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    const RunResult run = RunGame(HeadlessArguments(folder, 2, folder / "frame.png"), folder.Path());
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_TRUE(VantleTestSupport::FileExists(folder / "cache/engine"));
    EXPECT_TRUE(VantleTestSupport::FileExists(folder / "cache/game"));
    EXPECT_TRUE(VantleTestSupport::FileExists(folder / "save"));
}

/// A start that cannot go on: the process says why in one line and fails.
struct ShellRunFailureCase
{
    /// The test's name.
    const char* m_name;
    const char* m_what;
    /// Writes the bundle into the folder; answers the --data value.
    std::string (*m_makeBundle)(const VantleTestSupport::TemporaryFolder& folder);
    const char* m_messagePart;
};

namespace ShellRunTestLocal
{
std::string MissingBundle(const VantleTestSupport::TemporaryFolder& folder)
{
    return folder / "no-such-bundle";
}

std::string BundleWithoutManifest(const VantleTestSupport::TemporaryFolder& folder)
{
    VantleTestSupport::WriteFile(folder / "bundle/Default.png", "");
    return folder / "bundle";
}

std::string BundleWithBrokenManifest(const VantleTestSupport::TemporaryFolder& folder)
{
    VantleTestSupport::WriteFile(folder / "bundle/Info.plist", "<plist><dict><key>CFBundleVersion</key>");
    return folder / "bundle";
}

std::string BundleWithManifestFolder(const VantleTestSupport::TemporaryFolder& folder)
{
    std::filesystem::create_directories(folder / "bundle/Info.plist");
    return folder / "bundle";
}

std::string BundleWithEmptyManifest(const VantleTestSupport::TemporaryFolder& folder)
{
    VantleTestSupport::WriteFile(folder / "bundle/Info.plist", "");
    return folder / "bundle";
}

std::string BundleWithRandomBytesManifest(const VantleTestSupport::TemporaryFolder& folder)
{
    VantleTestSupport::WriteFile(folder / "bundle/Info.plist", std::string("\x13\xf7\x02zq\x81\0\xee\x7f garbage", 15));
    return folder / "bundle";
}

std::string BundleWithOtherXmlManifest(const VantleTestSupport::TemporaryFolder& folder)
{
    VantleTestSupport::WriteFile(folder / "bundle/Info.plist", "<html><body/></html>");
    return folder / "bundle";
}

std::string BundleWithManifestWithoutItsKeys(const VantleTestSupport::TemporaryFolder& folder)
{
    VantleTestSupport::WriteFile(folder / "bundle/Info.plist",
                                 "<plist><dict><key>CFBundleVersion</key><string>1.0</string>"
                                 "<key>UILaunchImageFile</key><string></string></dict></plist>");
    return folder / "bundle";
}

const ShellRunFailureCase kFailures[] = {
    {"MissingBundle", "missing bundle folder", &MissingBundle, "bundle folder not found"},
    {"NoManifest", "no Info.plist", &BundleWithoutManifest, "Info.plist: missing"},
    {"ManifestNotXml", "Info.plist is cut-short XML", &BundleWithBrokenManifest, "Info.plist: not XML"},
    {"ManifestIsFolder", "Info.plist is a folder", &BundleWithManifestFolder, "Info.plist: a folder, not a file"},
    {"EmptyManifest", "Info.plist is empty", &BundleWithEmptyManifest, "Info.plist: empty"},
    {"RandomBytesManifest", "Info.plist is random bytes", &BundleWithRandomBytesManifest, "Info.plist: not XML"},
    {"ManifestOfAnotherKind", "Info.plist is XML of another kind", &BundleWithOtherXmlManifest,
     "Info.plist: not a property list"},
    {"ManifestWithoutItsKeys", "Info.plist lacks a key the run reads", &BundleWithManifestWithoutItsKeys,
     "Info.plist: no string under \"CFBundleShortVersionString\""},
};
} // namespace ShellRunTestLocal

void PrintTo(const ShellRunFailureCase& failure, std::ostream* out)
{
    *out << failure.m_what;
}

class ShellRunFailureTest : public ::testing::TestWithParam<ShellRunFailureCase>
{
};

TEST_P(ShellRunFailureTest, FailsWithOneLineMessage)
{
    using namespace ShellRunTestLocal;
    const ShellRunFailureCase& failure = GetParam();
    VantleTestSupport::TemporaryFolder folder;
    const std::string bundle = failure.m_makeBundle(folder);
    const RunResult run = RunGame({"--headless", "--frames", "5", "--data", bundle, "--save-dir", folder / "save",
                                   "--cache-dir", folder / "cache"},
                                  folder.Path());
    EXPECT_NE(0, run.m_status) << failure.m_what;
    EXPECT_LT(run.m_status, 128) << failure.m_what << ": the process must not crash";
    EXPECT_EQ(1, CountLines(run.m_stderr)) << failure.m_what << ": " << run.m_stderr;
    EXPECT_EQ(0u, run.m_stderr.rfind("wyrmcrusher: ", 0)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find(failure.m_messagePart)) << run.m_stderr;
    // The reason names the file it is about.
    EXPECT_NE(std::string::npos, run.m_stderr.find(bundle)) << run.m_stderr;
}

INSTANTIATE_TEST_SUITE_P(Bundle, ShellRunFailureTest, ::testing::ValuesIn(ShellRunTestLocal::kFailures),
                         [](const ::testing::TestParamInfo<ShellRunFailureCase>& info) {
                             return std::string(info.param.m_name);
                         });

TEST(ShellRunTest, HelpPrintsUsageAndSucceeds)
{
    VantleTestSupport::TemporaryFolder folder;
    const ShellRunTestLocal::RunResult run = ShellRunTestLocal::RunGame({"--help"}, folder.Path());
    EXPECT_EQ(0, run.m_status);
}

TEST(ShellRunTest, UnknownOptionFailsWithOneLine)
{
    VantleTestSupport::TemporaryFolder folder;
    const ShellRunTestLocal::RunResult run = ShellRunTestLocal::RunGame({"--frobnicate"}, folder.Path());
    EXPECT_EQ(2, run.m_status);
    EXPECT_EQ(1, ShellRunTestLocal::CountLines(run.m_stderr)) << run.m_stderr;
}

namespace ShellRunTestLocal
{
/// A command line the game refuses before it starts: status 2 for a usage mistake, 1 for a
/// value the machine cannot honour.
struct BadInputCase
{
    const char* m_name;
    std::vector<std::string> m_arguments;
    int m_status;
    const char* m_messagePart;
};

void PrintTo(const BadInputCase& bad, std::ostream* out)
{
    *out << bad.m_name;
}

const BadInputCase kBadInputs[] = {
    {"UnknownOption", {"--frobnicate"}, 2, "unknown option --frobnicate"},
    {"MissingValue", {"--frames"}, 2, "--frames needs a value"},
    {"ZeroFramesAfterEquals", {"--frames=0"}, 2, "--frames needs a positive whole number"},
    {"FlagWithValue", {"--headless=yes"}, 2, "--headless takes no value"},
    {"SizeWithoutCross", {"--size=1280"}, 2, "WIDTHxHEIGHT"},
    {"SizeBeyondAnySide", {"--size", "99999x10"}, 2, "WIDTHxHEIGHT"},
    {"SizeBeyondTheDriver", {"--headless", "--frames", "1", "--size", "60000x8"}, 1, "larger than the OpenGL driver"},
};

class ShellRunBadInputTest : public ::testing::TestWithParam<BadInputCase>
{
};

TEST_P(ShellRunBadInputTest, FailsWithItsStatusAndOneLine)
{
    const BadInputCase& bad = GetParam();
    VantleTestSupport::TemporaryFolder folder;
    // The folders come first: a value-less option at the end must stay without one.
    std::vector<std::string> arguments = {"--save-dir", folder / "save", "--cache-dir", folder / "cache"};
    arguments.insert(arguments.end(), bad.m_arguments.begin(), bad.m_arguments.end());
    const RunResult run = RunGame(arguments, folder.Path());
    EXPECT_EQ(bad.m_status, run.m_status) << run.m_stderr;
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_EQ(0u, run.m_stderr.rfind("wyrmcrusher: ", 0)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find(bad.m_messagePart)) << run.m_stderr;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ShellRunBadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInputCase>& info) {
                             return std::string(info.param.m_name);
                         });

/// A screenshot path that cannot be written.
struct ScreenshotPathCase
{
    const char* m_name;
    /// Makes what lies in the way; answers the --screenshot value.
    std::string (*m_make)(const VantleTestSupport::TemporaryFolder& folder);
    const char* m_messagePart;
};

void PrintTo(const ScreenshotPathCase& bad, std::ostream* out)
{
    *out << bad.m_name;
}

std::string MissingFolder(const VantleTestSupport::TemporaryFolder& folder)
{
    return folder / "missing/frame.png";
}

std::string FileAsFolder(const VantleTestSupport::TemporaryFolder& folder)
{
    VantleTestSupport::WriteFile(folder / "plain", "x");
    return folder / "plain/frame.png";
}

std::string FolderAsTarget(const VantleTestSupport::TemporaryFolder& folder)
{
    std::filesystem::create_directories(folder / "shots");
    return folder / "shots";
}

const ScreenshotPathCase kScreenshotPaths[] = {
    {"MissingFolder", &MissingFolder, "No such file or directory"},
    {"ParentIsAFile", &FileAsFolder, "is not a folder"},
    {"TargetIsAFolder", &FolderAsTarget, "it is a folder"},
};

class ShellRunScreenshotPathTest : public ::testing::TestWithParam<ScreenshotPathCase>
{
};

TEST_P(ShellRunScreenshotPathTest, IsRefusedBeforeTheFirstFrame)
{
    const ScreenshotPathCase& bad = GetParam();
    VantleTestSupport::TemporaryFolder folder;
    const std::string screenshot = bad.m_make(folder);
    // A run this long would not end within the test's time if the path were checked at its end.
    const RunResult run = RunGame(HeadlessArguments(folder, 100000000, screenshot), folder.Path());
    EXPECT_EQ(1, run.m_status) << run.m_stderr;
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("cannot write the screenshot " + screenshot)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find(bad.m_messagePart)) << run.m_stderr;
    // Nothing was started: not even the save folder was made.
    EXPECT_FALSE(VantleTestSupport::FileExists(folder / "save"));
}

INSTANTIATE_TEST_SUITE_P(Screenshot, ShellRunScreenshotPathTest, ::testing::ValuesIn(kScreenshotPaths),
                         [](const ::testing::TestParamInfo<ScreenshotPathCase>& info) {
                             return std::string(info.param.m_name);
                         });

/// A signal that ends a run, and the status shells expect for it.
struct StopSignalCase
{
    const char* m_name;
    int m_signal;
    int m_status;
};

void PrintTo(const StopSignalCase& stop, std::ostream* out)
{
    *out << stop.m_name;
}

const StopSignalCase kStopSignals[] = {
    {"Interrupt", SIGINT, 130},
    {"Terminate", SIGTERM, 143},
};

class ShellRunSignalTest : public ::testing::TestWithParam<StopSignalCase>
{
};

TEST_P(ShellRunSignalTest, EndsTheRunCleanlyWithTheSignalsStatus)
{
    const StopSignalCase& stop = GetParam();
    VantleTestSupport::TemporaryFolder folder;
    std::vector<std::string> arguments = HeadlessArguments(folder, 1, folder / "frame.png");
    // No frame limit: the run goes on until the signal.
    arguments.erase(arguments.begin() + 1, arguments.begin() + 3);
    GameProcess game(arguments, folder.Path());
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitForStderr("until interrupted")) << game.Stderr();
    game.Signal(stop.m_signal);
    const RunResult run = game.Wait();
    EXPECT_EQ(stop.m_status, run.m_status) << run.m_stderr;
    // The line that says how to stop, and nothing else.
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("Ctrl+C")) << run.m_stderr;
    Picture image;
    ASSERT_TRUE(ReadPicture(folder, "frame.png", image));
    EXPECT_EQ(kWidth, image.m_width);
    EXPECT_FALSE(VantleTestSupport::FileExists(folder / "frame.pngtmp"));
}

INSTANTIATE_TEST_SUITE_P(Stop, ShellRunSignalTest, ::testing::ValuesIn(kStopSignals),
                         [](const ::testing::TestParamInfo<StopSignalCase>& info) {
                             return std::string(info.param.m_name);
                         });

/// A display number with no X server behind it.
std::string StaleDisplay()
{
    for (int number = 77; number < 200; ++number)
    {
        if (!VantleTestSupport::FileExists("/tmp/.X11-unix/X" + std::to_string(number)))
        {
            return ":" + std::to_string(number);
        }
    }
    return ":199";
}

/// A launch image the run shows without, and why.
struct LaunchImageCase
{
    const char* m_name;
    /// Replaces the bundle's launch image; answers the file the message names.
    std::string (*m_break)(const std::string& bundle);
    const char* m_reason;
};

void PrintTo(const LaunchImageCase& launch, std::ostream* out)
{
    *out << launch.m_name;
}

std::string RemoveImage(const std::string& bundle)
{
    std::filesystem::remove(bundle + "/Default.png");
    return bundle + "/Default.png";
}

std::string EmptyImage(const std::string& bundle)
{
    VantleTestSupport::WriteFile(bundle + "/Default.png", "");
    return bundle + "/Default.png";
}

std::string TextImage(const std::string& bundle)
{
    VantleTestSupport::WriteFile(bundle + "/Default.png", "not a picture");
    return bundle + "/Default.png";
}

const LaunchImageCase kLaunchImages[] = {
    {"Missing", &RemoveImage, "missing"},
    {"Empty", &EmptyImage, "empty"},
    {"NotAPicture", &TextImage, "not a picture"},
};

class ShellRunLaunchImageTest : public ::testing::TestWithParam<LaunchImageCase>
{
};

TEST_P(ShellRunLaunchImageTest, IsNamedInOneLineAndTheRunGoesOn)
{
    const LaunchImageCase& launch = GetParam();
    VantleTestSupport::TemporaryFolder folder;
    std::filesystem::copy(WYRMCRUSHER_BUNDLE, folder / "bundle", std::filesystem::copy_options::recursive);
    const std::string image = launch.m_break(folder / "bundle");
    std::vector<std::string> arguments = HeadlessArguments(folder, 40, folder / "frame.png");
    arguments.back() = folder / "bundle";
    const RunResult run = RunGame(arguments, folder.Path());
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("launch image " + image + ": " + launch.m_reason)) << run.m_stderr;
}

INSTANTIATE_TEST_SUITE_P(Bundle, ShellRunLaunchImageTest, ::testing::ValuesIn(kLaunchImages),
                         [](const ::testing::TestParamInfo<LaunchImageCase>& info) {
                             return std::string(info.param.m_name);
                         });
} // namespace ShellRunTestLocal

namespace ShellRunTestLocal
{
/// The bundle's file at the path, each element matched without regard to case as the game
/// matches it; the path as given when an element is not there.
std::string FindInBundle(const std::string& bundle, const std::string& path)
{
    std::filesystem::path found = bundle;
    std::string rest = path;
    while (!rest.empty())
    {
        const size_t slash = rest.find('/');
        const std::string element = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        std::filesystem::path next = found / element;
        for (const auto& entry : std::filesystem::directory_iterator(found))
        {
            if (strcasecmp(entry.path().filename().c_str(), element.c_str()) == 0)
            {
                next = entry.path();
                break;
            }
        }
        found = next;
    }
    return found.string();
}

/// A bundle broken in one way, and what the run then does: it goes on without what is broken
/// (status 0) or ends (status 1), and either way says what and why in one line.
struct BrokenBundleCase
{
    const char* m_name;
    /// Breaks the copy of the built bundle in the folder; answers the --data value.
    std::string (*m_break)(const std::string& bundle);
    int m_status;
    /// What the line holds; "@" stands for the --data value.
    const char* m_messagePart;
};

void PrintTo(const BrokenBundleCase& broken, std::ostream* out)
{
    *out << broken.m_name;
}

const char kGarbage[] = "\x13\xf7\x02zq\x81\xee\x7f garbage \x00\x01\x02 not what it should be";

std::string GarbageUIProject(const std::string& bundle)
{
    VantleTestSupport::WriteFile(FindInBundle(bundle, "ui/Wyrmcrusher_SkuLayout.xml"),
                                 std::string(kGarbage, sizeof(kGarbage) - 1));
    return bundle;
}

std::string NoShaders(const std::string& bundle)
{
    std::filesystem::remove_all(FindInBundle(bundle, "shaders"));
    return bundle;
}

std::string NoFonts(const std::string& bundle)
{
    std::filesystem::remove_all(FindInBundle(bundle, "fonts"));
    return bundle;
}

std::string GarbageSong(const std::string& bundle)
{
    VantleTestSupport::WriteFile(FindInBundle(bundle, "music/musicMenu.ogg"), std::string(kGarbage, sizeof(kGarbage) - 1));
    return bundle;
}

/// Puts garbage in place of one file of the bundle.
template <const char* kFile>
std::string Garbage(const std::string& bundle)
{
    VantleTestSupport::WriteFile(FindInBundle(bundle, kFile), std::string(kGarbage, sizeof(kGarbage) - 1));
    return bundle;
}

/// Cuts one file of the bundle off in its middle, as a failed copy would.
template <const char* kFile>
std::string Truncated(const std::string& bundle)
{
    const std::string path = FindInBundle(bundle, kFile);
    const std::string text = VantleTestSupport::ReadFile(path);
    VantleTestSupport::WriteFile(path, text.substr(0, text.size() / 2));
    return bundle;
}
const char kMainScreenFile[] = "ui/screens/main.uiscreen";
const char kWorldPropertiesFile[] = "properties/WorldProperties.xml";
const char kGunsFile[] = "properties/Guns.xml";
const char kProjectilesFile[] = "properties/Projectile.xml";
const char kScenariosFile[] = "properties/ScenarioProperties.xml";
const char kRobotFile[] = "properties/Snake.xml";
const char kEnemiesFile[] = "properties/Enemy.xml";
const char kPlayScreenFile[] = "ui/screens/game.uiscreen";
const char kSpaceScreenFile[] = "ui/screens/Intro.uiscreen";
const char kPauseScreenFile[] = "ui/screens/pause.uiscreen";
const char kPanelTextureFile[] = "ui/frames/panelDark.tex";

/// Takes one file out of the bundle.
template <const char* kFile>
std::string Without(const std::string& bundle)
{
    std::filesystem::remove(FindInBundle(bundle, kFile));
    return bundle;
}
const char kStringTableFile[] = "StringTables/Wyrmcrusher_header.str";
const char kParticleFile[] = "particles/particles.ptc";
const char kBasePropertiesFile[] = "properties/base.xml";
const char kSoundPropertiesFile[] = "properties/SoundProperties.xml";

std::string SourceFolder(const std::string&)
{
    return WYRMCRUSHER_SOURCE_DATA;
}

const BrokenBundleCase kBrokenBundles[] = {
    {"GarbageUIProject", &GarbageUIProject, 1, "loading step LoadQuoinUI: ui/Wyrmcrusher_SkuLayout.xml: not XML"},
    {"NoStringTable", &Without<kStringTableFile>, 1,
     "loading step LoadStringTable: StringTables/Wyrmcrusher_header.str: missing"},
    {"NoParticleEffects", &Without<kParticleFile>, 1, "loading step LoadParticles: particles/particles.ptc: missing"},
    {"NoBaseProperties", &Without<kBasePropertiesFile>, 1, "loading step LoadGameProps: properties/base.xml: missing"},
    {"NoSoundProperties", &Without<kSoundPropertiesFile>, 1,
     "loading step LoadSoundProps: properties/SoundProperties.xml: missing"},
    {"NoShadersFolder", &NoShaders, 1, "bundle folder @/shaders: missing"},
    {"NoFontsFolder", &NoFonts, 1, "bundle folder @/fonts: missing"},
    {"GarbageSong", &GarbageSong, 0, "song musicMenu.ogg: not an Ogg Vorbis sound; the game goes on without it"},
    // Without these there is nothing to play: a fight with no city or no guns, or a menu other
    // than the main one.
    {"GarbageMainScreen", &Garbage<kMainScreenFile>, 1,
     "loading step LoadMainMenu: ui/screens/main.uiscreen: missing, or not a screen file"},
    {"NoMainScreen", &Without<kMainScreenFile>, 1,
     "loading step LoadMainMenu: ui/screens/main.uiscreen: missing, or not a screen file"},
    {"TruncatedWorldProperties", &Truncated<kWorldPropertiesFile>, 1,
     "loading step LoadStaticInit: properties/WorldProperties.xml: missing, or not a property file"},
    {"GarbageScenarios", &Garbage<kScenariosFile>, 1,
     "loading step LoadStaticInit: properties/ScenarioProperties.xml: missing, or not a property file"},
    {"TruncatedGuns", &Truncated<kGunsFile>, 1,
     "loading step LoadBuilders: properties/Guns.xml: missing, or not a property file"},
    {"NoProjectiles", &Without<kProjectilesFile>, 1,
     "loading step LoadBuilders: properties/Projectile.xml: missing, or not a property file"},
    // A fight with no robot or no enemies, or one with no way into it or out of it: space without
    // CONTINUE, a fight without its HUD and pause button, a pause without GIVE UP.
    {"TruncatedRobot", &Truncated<kRobotFile>, 1,
     "loading step LoadBuilders: properties/Snake.xml: missing, or not a property file"},
    {"NoEnemies", &Without<kEnemiesFile>, 1,
     "loading step LoadBuilders: properties/Enemy.xml: missing, or not a property file"},
    {"TruncatedPlayScreen", &Truncated<kPlayScreenFile>, 1,
     "loading step LoadMainMenu: ui/screens/game.uiscreen: missing, or not a screen file"},
    {"TruncatedSpaceScreen", &Truncated<kSpaceScreenFile>, 1,
     "loading step LoadMainMenu: ui/screens/Intro.uiscreen: missing, or not a screen file"},
    {"NoPauseScreen", &Without<kPauseScreenFile>, 1,
     "loading step LoadMainMenu: ui/screens/pause.uiscreen: missing, or not a screen file"},
    // A picture the game can do without: the menu's panels are drawn in the placeholder.
    {"TruncatedPanelTexture", &Truncated<kPanelTextureFile>, 0, "ui/frames/panelDark.tex"},
    {"SourceFolderInsteadOfABundle", &SourceFolder, 1, "@: not a built bundle"},
};

class ShellRunBrokenBundleTest : public ::testing::TestWithParam<BrokenBundleCase>
{
};

TEST_P(ShellRunBrokenBundleTest, IsToldInOneLineAndTheRunGoesOnOrEnds)
{
    const BrokenBundleCase& broken = GetParam();
    VantleTestSupport::TemporaryFolder folder;
    std::filesystem::copy(WYRMCRUSHER_BUNDLE, folder / "bundle", std::filesystem::copy_options::recursive);
    const std::string data = broken.m_break(folder / "bundle");
    // Past the splash: the game starts at about frame 127 and reads its UI, screens and song then.
    std::vector<std::string> arguments = HeadlessArguments(folder, 200, folder / "frame.png");
    arguments.back() = data;
    const RunResult run = RunGame(arguments, folder.Path());
    EXPECT_EQ(broken.m_status, run.m_status) << run.m_stderr;
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_EQ("", LinesWithoutThePrefix(run.m_stderr)) << run.m_stderr;
    std::string part = broken.m_messagePart;
    const size_t at = part.find('@');
    if (at != std::string::npos)
    {
        part.replace(at, 1, data);
    }
    EXPECT_NE(std::string::npos, run.m_stderr.find(part)) << run.m_stderr;
}

INSTANTIATE_TEST_SUITE_P(Bundle, ShellRunBrokenBundleTest, ::testing::ValuesIn(kBrokenBundles),
                         [](const ::testing::TestParamInfo<BrokenBundleCase>& info) {
                             return std::string(info.param.m_name);
                         });

/// Makes the temporary name of each file directly in the folder the full device, so writing it
/// fails as on a full disk; answers how many there were. A file's digest is written only once
/// the file's own write went through, which never happens here: digests are left out.
int FillTheDiskFor(const std::string& folder, std::vector<std::string>& targets)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.is_regular_file() && entry.path().extension() != ".sha256")
        {
            files.push_back(entry.path().string());
        }
    }
    for (const std::string& file : files)
    {
        std::filesystem::remove(file);
        std::filesystem::create_symlink("/dev/full", file + "tmp");
    }
    targets.insert(targets.end(), files.begin(), files.end());
    return static_cast<int>(files.size());
}
} // namespace ShellRunTestLocal

// A full disk: every save and cache file the run writes fails. Each cache failure is told in a
// line under the file's own name (one slash between folder and file, never the temporary name);
// the failed saves in one line naming the save folder and the reason. The run goes on, and no
// temporary file is left behind.
TEST(ShellRunTest, WritesOnAFullDiskAreToldAndLeaveNoTemporary)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    const std::vector<std::string> arguments = HeadlessArguments(folder, 200, folder / "frame.png");
    const RunResult first = RunGame(arguments, folder.Path());
    ASSERT_EQ(0, first.m_status) << first.m_stderr;
    std::vector<std::string> targets;
    ASSERT_GT(FillTheDiskFor(folder / "cache/engine/shaders", targets), 0);
    const size_t cacheTargets = targets.size();
    ASSERT_GT(FillTheDiskFor(folder / "save", targets), 0);

    const RunResult run = RunGame(arguments, folder.Path());
    EXPECT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ("", LinesWithoutThePrefix(run.m_stderr)) << run.m_stderr;
    EXPECT_EQ(std::string::npos, run.m_stderr.find("//")) << run.m_stderr;
    for (const std::string& target : targets)
    {
        EXPECT_EQ(std::string::npos, run.m_stderr.find(target + "tmp")) << run.m_stderr;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target + "tmp"))) << target;
    }
    for (size_t index = 0; index < cacheTargets; ++index)
    {
        EXPECT_NE(std::string::npos, run.m_stderr.find("Error writing file " + targets[index] + ";")) << targets[index] << "\n"
                                                                                                       << run.m_stderr;
    }
    const std::string saveLine = ": cannot save into " + folder / "save" + " (No space left on device);";
    const size_t said = run.m_stderr.find(saveLine);
    EXPECT_NE(std::string::npos, said) << run.m_stderr;
    EXPECT_EQ(std::string::npos, run.m_stderr.find(saveLine, said + 1)) << "said more than once a minute\n" << run.m_stderr;
    EXPECT_EQ(std::string::npos, run.m_stderr.find("Error writing file " + folder / "save")) << run.m_stderr;
}

TEST(ShellRunTest, LaunchImageIsFoundWhateverTheCaseOfItsName)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    std::filesystem::copy(WYRMCRUSHER_BUNDLE, folder / "bundle", std::filesystem::copy_options::recursive);
    std::filesystem::rename(folder / "bundle/Default.png", folder / "bundle/default.PNG");
    std::vector<std::string> arguments = HeadlessArguments(folder, 40, folder / "frame.png");
    arguments.back() = folder / "bundle";
    const RunResult run = RunGame(arguments, folder.Path());
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ("", run.m_stderr);
    Picture image;
    ASSERT_TRUE(ReadPicture(folder, "frame.png", image));
    EXPECT_GE(OpacityOf(image.GetPixel(kSegmentX, kSegmentY), kSegment), 0.98f);
}

TEST(ShellRunTest, StaleDisplayFallsBackToHeadlessAndSaysSo)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    std::vector<std::string> arguments = HeadlessArguments(folder, 3, folder / "frame.png");
    arguments.erase(arguments.begin());
    Launch launch;
    const std::string display = StaleDisplay();
    launch.m_environment["DISPLAY"] = display.c_str();
    launch.m_environment["WAYLAND_DISPLAY"] = nullptr;
    launch.m_environment["SDL_VIDEODRIVER"] = nullptr;
    const RunResult run = RunGame(arguments, folder.Path(), launch);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("cannot open the display (DISPLAY=" + display + ")"))
        << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("running headless")) << run.m_stderr;
    Picture image;
    ASSERT_TRUE(ReadPicture(folder, "frame.png", image));
    EXPECT_EQ(kWidth, image.m_width);
}

TEST(ShellRunTest, VersionIsPrintedWithoutABundle)
{
    VantleTestSupport::TemporaryFolder folder;
    const ShellRunTestLocal::RunResult run =
        ShellRunTestLocal::RunGame({"--version", "--data", folder / "no-such-bundle"}, folder.Path());
    EXPECT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ("wyrmcrusher " WYRMCRUSHER_VERSION "\n", run.m_stdout);
    EXPECT_EQ("", run.m_stderr);
}

// scripts/run with the game built answers --version and --help at once: no install check and no
// build, whose lines would come before the answer on stdout.
TEST(ShellRunTest, TheRunScriptAnswersVersionAndHelpAtOnce)
{
    VantleTestSupport::TemporaryFolder folder;
    const std::filesystem::path build = std::filesystem::path(WYRMCRUSHER_EXECUTABLE).parent_path().parent_path();
    const std::filesystem::path log = build / "build.log";
    const auto logSize = [&log]() { return std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0; };
    for (const char* option : {"--version", "--help"})
    {
        const auto logBefore = logSize();
        const std::string command = "VANTLE_BUILD_DIR='" + build.string() + "' '" WYRMCRUSHER_SOURCE_ROOT "/scripts/run' " +
                                    option + " >'" + (folder / "out.txt") + "' 2>'" + (folder / "err.txt") + "'";
        ASSERT_EQ(0, std::system(command.c_str())) << option;
        const std::string output = VantleTestSupport::ReadFile(folder / "out.txt");
        if (std::string(option) == "--version")
        {
            EXPECT_EQ("wyrmcrusher " WYRMCRUSHER_VERSION "\n", output);
        }
        else
        {
            EXPECT_EQ(0u, output.find("usage: wyrmcrusher")) << output;
        }
        EXPECT_EQ("", VantleTestSupport::ReadFile(folder / "err.txt")) << option;
        EXPECT_EQ(logBefore, logSize()) << option << ": a build ran";
    }
}

TEST(ShellRunTest, OptionsTakeTheirValuesAfterAnEqualsSign)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    const RunResult run = RunGame({"--headless", "--frames=2", "--size=" + std::string(kSize),
                                   "--screenshot=" + (folder / "frame.png"), "--save-dir=" + (folder / "save"),
                                   "--cache-dir=" + (folder / "cache"), "--data=" WYRMCRUSHER_BUNDLE, "--seed=7"},
                                  folder.Path());
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    Picture image;
    ASSERT_TRUE(ReadPicture(folder, "frame.png", image));
    EXPECT_EQ(kWidth, image.m_width);
    EXPECT_EQ(kHeight, image.m_height);
    EXPECT_TRUE(VantleTestSupport::FileExists(folder / "save"));
}

TEST(ShellRunTest, CreatedFoldersAreTheUsersAlone)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    const RunResult run = RunGame(HeadlessArguments(folder, 1, folder / "frame.png"), folder.Path());
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    for (const char* made : {"save", "cache", "cache/engine", "cache/game"})
    {
        struct stat status;
        ASSERT_EQ(0, stat((folder / made).c_str(), &status)) << made;
        EXPECT_EQ(0700u, status.st_mode & 0777u) << made;
    }
}

/// What --open-url did, as the game tells it.
struct OpenUrlCase
{
    const char* m_name;
    const char* m_url;
    const char* m_messagePart;
};

void PrintTo(const OpenUrlCase& open, std::ostream* out)
{
    *out << open.m_name;
}

const OpenUrlCase kOpenUrls[] = {
    {"NoDesktop", "https://example.org/news", "did not open https://example.org/news: no desktop session"},
    {"LooksLikeAnOption", "-x", "did not open -x: a link may not start with '-'"},
};

class ShellRunOpenUrlTest : public ::testing::TestWithParam<OpenUrlCase>
{
};

TEST_P(ShellRunOpenUrlTest, SaysWhatBecameOfTheLink)
{
    using namespace ShellRunTestLocal;
    const OpenUrlCase& open = GetParam();
    VantleTestSupport::TemporaryFolder folder;
    // The link is opened once the game has started, after the splash.
    std::vector<std::string> arguments = HeadlessArguments(folder, 160, folder / "frame.png");
    arguments.push_back(std::string("--open-url=") + open.m_url);
    Launch launch;
    launch.m_environment["DISPLAY"] = nullptr;
    launch.m_environment["WAYLAND_DISPLAY"] = nullptr;
    const RunResult run = RunGame(arguments, folder.Path(), launch);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find(open.m_messagePart)) << run.m_stderr;
}

INSTANTIATE_TEST_SUITE_P(Link, ShellRunOpenUrlTest, ::testing::ValuesIn(kOpenUrls),
                         [](const ::testing::TestParamInfo<OpenUrlCase>& info) {
                             return std::string(info.param.m_name);
                         });

TEST(ShellRunTest, LinkOfTheGamesOwnSchemeOpensTheGameNotAnotherProgram)
{
    using namespace ShellRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    std::vector<std::string> arguments = HeadlessArguments(folder, 160, folder / "frame.png");
    // A build-tool link: a game built without the developer tools ignores it.
    arguments.push_back("--open-url=wyrmcrusher://open?buildTool=http://127.0.0.1:1/");
    Launch launch;
    launch.m_environment["DISPLAY"] = nullptr;
    launch.m_environment["WAYLAND_DISPLAY"] = nullptr;
    const RunResult run = RunGame(arguments, folder.Path(), launch);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ(std::string::npos, run.m_stderr.find("open")) << run.m_stderr;
}

TEST(ShellRunTest, WithoutAnyHomeFolderTheRunFailsWithOneLine)
{
    using namespace ShellRunTestLocal;
    // A user the password database does not know: only root can become one.
    const uid_t stranger = 54321;
    if (geteuid() != 0 || getpwuid(stranger) != nullptr)
    {
        GTEST_SKIP() << "needs root and an unknown user id";
    }
    VantleTestSupport::TemporaryFolder folder;
    Launch launch;
    launch.m_user = stranger;
    launch.m_environment["HOME"] = nullptr;
    launch.m_environment["XDG_DATA_HOME"] = nullptr;
    launch.m_environment["XDG_CACHE_HOME"] = nullptr;
    chmod(folder.Path().c_str(), 0777);
    if (!UserCanRunTheGame(stranger, folder.Path()))
    {
        GTEST_SKIP() << "user " << stranger << " cannot reach the game, its bundle or " << folder.Path()
                     << " (a folder on the way lets only its owner in)";
    }
    const RunResult run = RunGame({"--headless", "--frames", "1", "--data", WYRMCRUSHER_BUNDLE}, folder.Path(), launch);
    EXPECT_EQ(1, run.m_status) << run.m_stderr;
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("no home folder")) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("--save-dir")) << run.m_stderr;
}
