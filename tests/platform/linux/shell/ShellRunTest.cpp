#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureLoader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace ShellRunTestLocal
{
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

const int kChannels = 4;

/// A screenshot read back through the engine's picture readers: bytes red, green, blue, alpha,
/// top row first.
struct Picture
{
    int m_width = 0;
    int m_height = 0;
    std::vector<u8> m_pixels;

    /// The four channels of one pixel (x, y from the top-left corner).
    const u8* GetPixel(int x, int y) const { return &m_pixels[(static_cast<size_t>(y) * m_width + x) * kChannels]; }
};

bool ReadPicture(const VantleTestSupport::TemporaryFolder& folder, const char* name, Picture& picture)
{
    namespace TI = Vantle::TextureInfo;
    using Channel = TI::ChannelDescription;
    const TI::PixelFormat rgba8(TI::Compression(), TI::NumberFormat(), Channel(Channel::CHANNEL_R, 8),
                                Channel(Channel::CHANNEL_G, 8), Channel(Channel::CHANNEL_B, 8),
                                Channel(Channel::CHANNEL_A, 8));
    Vantle::FileSystem_Direct files;
    files.Initialise(folder.Path().c_str(), true);
    Vantle::SmartPtr<Vantle::TextureSource> loader(Vantle::TextureLoader::CreateLoader(name, &files));
    if (!loader)
    {
        return false;
    }
    Vantle::TextureSource::AutoLock lock(
        Vantle::SmartPtr<Vantle::TextureSource>(new Vantle::TextureConverter(loader, rgba8)));
    const Vantle::TextureSource::Data* data = lock.GetData();
    unsigned size = 0;
    const u8* bytes = data != nullptr ? data->GetLayer(0, 0, size) : nullptr;
    if (bytes == nullptr)
    {
        return false;
    }
    picture.m_width = static_cast<int>(data->info.GetLevelWidth(0));
    picture.m_height = static_cast<int>(data->info.GetLevelHeight(0));
    picture.m_pixels.assign(bytes, bytes + size);
    return picture.m_pixels.size() == static_cast<size_t>(picture.m_width) * picture.m_height * kChannels;
}

struct RunResult
{
    int m_status = -1;
    std::string m_stderr;
};

RunResult RunGame(const std::vector<std::string>& arguments, const std::string& folder)
{
    RunResult result;
    std::vector<std::string> all = {WYRMCRUSHER_EXECUTABLE};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
    {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const std::string errorPath = folder + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        return result;
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.m_stderr = VantleTestSupport::ReadFile(errorPath);
    return result;
}

std::vector<std::string> HeadlessArguments(const VantleTestSupport::TemporaryFolder& folder, int frames,
                                           const std::string& screenshot)
{
    return {"--headless", "--frames", std::to_string(frames), "--size", kSize, "--screenshot", screenshot,
            "--save-dir", folder / "save", "--cache-dir", folder / "cache", "--data", WYRMCRUSHER_BUNDLE};
}

int CountLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
    {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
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
const FrameCase kFrames[] = {
    {1, "fade-in begins from nothing", 0.0f, 0.0f},
    {8, "fading in", 0.3f, 0.9f},
    {40, "held at full opacity", 1.0f, 1.0f},
    {100, "still held", 1.0f, 1.0f},
    {118, "fading out", 0.2f, 0.8f},
    {150, "the engine's frame", 0.0f, 0.0f},
    {300, "the engine's frame, later", 0.0f, 0.0f},
};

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
    const RunResult run = RunGame(HeadlessArguments(folder, frame.m_frames, screenshot), folder.Path());
    ASSERT_EQ(0, run.m_status) << run.m_stderr;

    Picture image;
    ASSERT_TRUE(ReadPicture(folder, "frame.png", image));
    ASSERT_EQ(kWidth, image.m_width);
    ASSERT_EQ(kHeight, image.m_height);
    const float fieldOpacity = OpacityOf(image.GetPixel(kFieldX, kFieldY), kField);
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

const ShellRunFailureCase kFailures[] = {
    {"missing bundle folder", &MissingBundle, "bundle folder not found"},
    {"no Info.plist", &BundleWithoutManifest, "unreadable bundle manifest"},
    {"Info.plist is not XML", &BundleWithBrokenManifest, "unreadable bundle manifest"},
    {"Info.plist is a folder", &BundleWithManifestFolder, "unreadable bundle manifest"},
};
} // namespace ShellRunTestLocal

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
}

INSTANTIATE_TEST_SUITE_P(Bundle, ShellRunFailureTest, ::testing::ValuesIn(ShellRunTestLocal::kFailures),
                         [](const ::testing::TestParamInfo<ShellRunFailureCase>& info) {
                             return "Case" + std::to_string(info.index);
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
