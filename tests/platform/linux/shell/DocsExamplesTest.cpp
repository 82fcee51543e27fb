#include "ShellScreenshot.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// The example commands of the README and of docs/ run as a reader on a fresh clone runs them: from
// an empty home (so an empty save folder), headless, each block of commands as written. The only
// changes are that `scripts/run` starts the built game (not the install and build first) and that
// "/tmp/" becomes a folder of the test's own. Each example exits 0, and a `scripts/run` line whose
// comment names a screen writes a picture of that screen. A new example is picked up by itself;
// one that names a screen this test does not know fails until its look is added below.
namespace DocsExamplesTestLocal
{
using ShellTestSupport::Picture;

const int kWorkspaceWidth = 1280;
const int kWorkspaceHeight = 720;
/// Examples run at once: each is one game process.
const size_t kParallelRuns = 3;
/// Fewer examples than this means the extraction has lost them.
const size_t kLeastExamples = 6;

/// One point of a screen's look, in workspace pixels, with its colour and how far a channel may be
/// off (filtering, animation).
struct Point
{
    int m_x;
    int m_y;
    int m_rgb[3];
    int m_tolerance;
};

/// A screen the text names after "#" on a `scripts/run` line, and points that only it shows.
struct Screen
{
    const char* m_name;
    std::vector<Point> m_points;
};

const std::vector<Screen>& Screens()
{
    static const std::vector<Screen> kScreens = {
        // The dark blue field and an orange segment of the launch image.
        {"the launch image", {{8, 12, {20, 32, 64}, 6}, {640, 360, {232, 152, 40}, 6}}},
        // The green SIGN IN button on the dashboard's panel, the dark backdrop under the panel.
        {"the account dashboard", {{300, 380, {43, 120, 76}, 12}, {640, 200, {25, 37, 53}, 8}, {1100, 640, {5, 9, 15}, 8}}},
        // The red ATTACK button, the top bar, the globe's pale glow.
        {"the main menu", {{900, 520, {149, 47, 37}, 12}, {45, 8, {29, 41, 56}, 8}, {390, 600, {115, 191, 255}, 20}}},
        // The green CONTINUE button over black space, the top bar.
        {"space", {{1100, 686, {39, 112, 71}, 12}, {900, 520, {0, 0, 0}, 20}, {45, 8, {28, 39, 53}, 8}}},
        // The HUD's pause button and the start of its armour bar.
        {"a city fight", {{1224, 128, {46, 128, 82}, 14}, {150, 165, {77, 178, 103}, 14}}},
        // The red tab's bar under the armoury's tabs, the green UPGRADE ARMOUR button.
        {"the armoury", {{640, 205, {208, 72, 58}, 14}, {880, 600, {43, 120, 76}, 12}}},
    };
    return kScreens;
}

const Screen* FindScreen(const std::string& name)
{
    for (const Screen& screen : Screens())
    {
        if (name == screen.m_name)
        {
            return &screen;
        }
    }
    return nullptr;
}

/// A block of example commands and where it stands.
struct Example
{
    std::string m_where;
    std::string m_commands;
};

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

/// A `scripts/run` command that ends by itself; a bare one runs until the window closes.
bool RunsToAnEnd(const std::string& line)
{
    if (line.find("scripts/run") == std::string::npos)
    {
        return false;
    }
    for (const char* option : {"--frames", "--version", "--help", "--script"})
    {
        if (line.find(option) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

/// The indented blocks of a Markdown file that run the game, with continuation lines joined.
std::vector<Example> ExamplesIn(const std::string& path, const std::string& label)
{
    std::vector<Example> examples;
    std::istringstream text(VantleTestSupport::ReadFile(path));
    std::string line;
    std::string block;
    bool runs = false;
    int number = 0;
    int blockStart = 0;
    auto finish = [&]() {
        if (runs)
        {
            examples.push_back({label + ":" + std::to_string(blockStart), block});
        }
        block.clear();
        runs = false;
    };
    std::string pending;
    while (std::getline(text, line))
    {
        ++number;
        if (line.rfind("    ", 0) != 0)
        {
            finish();
            continue;
        }
        if (block.empty() && pending.empty())
        {
            blockStart = number;
        }
        std::string command = line.substr(4);
        if (!command.empty() && command.back() == '\\')
        {
            pending += command.substr(0, command.size() - 1);
            continue;
        }
        command = pending + command;
        pending.clear();
        runs = runs || RunsToAnEnd(command);
        block += command + "\n";
    }
    finish();
    return examples;
}

std::vector<Example> AllExamples()
{
    const std::filesystem::path root(WYRMCRUSHER_SOURCE_ROOT);
    std::vector<Example> examples = ExamplesIn(root / "README.md", "README.md");
    std::vector<std::filesystem::path> docs;
    for (const auto& entry : std::filesystem::directory_iterator(root / "docs"))
    {
        if (entry.path().extension() == ".md")
        {
            docs.push_back(entry.path());
        }
    }
    std::sort(docs.begin(), docs.end());
    for (const std::filesystem::path& doc : docs)
    {
        const std::vector<Example> found = ExamplesIn(doc, "docs/" + doc.filename().string());
        examples.insert(examples.end(), found.begin(), found.end());
    }
    return examples;
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
}

/// A picture a `scripts/run` line writes and the screen its comment names.
struct Shot
{
    std::string m_file;
    std::string m_screen;
};

/// The pictures of the block, or a fault in how the block names them.
std::vector<Shot> ShotsOf(const std::string& commands, std::string& fault)
{
    std::vector<Shot> shots;
    std::istringstream lines(commands);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t option = line.find("--screenshot ");
        if (line.find("scripts/run") == std::string::npos || option == std::string::npos)
        {
            continue;
        }
        const size_t hash = line.find(" #");
        const std::string screen = hash == std::string::npos ? std::string() : Trim(line.substr(hash + 2));
        std::string file = line.substr(option + std::string("--screenshot ").size());
        file = file.substr(0, file.find(' '));
        if (FindScreen(screen) == nullptr)
        {
            fault += "\"" + line + "\" names no screen this test knows (\"" + screen + "\")\n";
            continue;
        }
        shots.push_back({file, screen});
    }
    return shots;
}

/// The ways the picture differs from the screen's look; empty when it shows the screen.
std::string CompareWithScreen(const Picture& picture, const Screen& screen)
{
    std::string faults;
    for (const Point& point : screen.m_points)
    {
        const int x = point.m_x * picture.m_width / kWorkspaceWidth;
        const int y = point.m_y * picture.m_height / kWorkspaceHeight;
        const u8* pixel = picture.GetPixel(x, y);
        for (int channel = 0; channel < 3; ++channel)
        {
            if (std::abs(pixel[channel] - point.m_rgb[channel]) > point.m_tolerance)
            {
                faults += "at (" + std::to_string(point.m_x) + ", " + std::to_string(point.m_y) + ") " +
                          std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," +
                          std::to_string(pixel[2]) + " is not " + std::to_string(point.m_rgb[0]) + "," +
                          std::to_string(point.m_rgb[1]) + "," + std::to_string(point.m_rgb[2]) + "; ";
                break;
            }
        }
    }
    return faults;
}

/// Writes an executable script through a descriptor closed on exec: the examples run on several
/// threads at once, and a child another thread spawns while this file is open for writing would
/// otherwise keep it open, so starting the script fails with "Text file busy".
bool WriteScript(const std::string& path, const std::string& text)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    if (file < 0)
    {
        return false;
    }
    const bool written = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(file) == 0 && written;
}

/// Runs the block in a fresh folder that stands for a fresh clone and an empty home; the faults
/// found, empty when the example does what its text says.
std::string RunExample(const Example& example)
{
    VantleTestSupport::TemporaryFolder folder;
    const std::string work = folder.Path();
    std::filesystem::create_directories(work + "/scripts");
    std::filesystem::create_directories(work + "/home");
    std::filesystem::create_directories(work + "/tmp");
    if (!WriteScript(work + "/scripts/run", std::string("#!/bin/sh\nexec '") + WYRMCRUSHER_EXECUTABLE + "' \"$@\"\n"))
    {
        return example.m_where + ": could not write its scripts/run\n";
    }
    std::string commands = example.m_commands;
    Replace(commands, "/tmp/", work + "/tmp/");
    VantleTestSupport::WriteFile(work + "/example.sh", "set -e\n" + commands);

    const std::string shell = "cd '" + work + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u XDG_CACHE_HOME" +
                              " HOME='" + work + "/home' TMPDIR='" + work + "/tmp' ALSOFT_DRIVERS=null" +
                              " bash example.sh > out.txt 2> err.txt";
    const char* argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
    pid_t child = 0;
    int status = -1;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0 ||
        waitpid(child, &status, 0) != child)
    {
        return example.m_where + ": could not be started\n";
    }
    const std::string errors = VantleTestSupport::ReadFile(work + "/err.txt");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        return example.m_where + ": ended with status " + std::to_string(WEXITSTATUS(status)) + ":\n" + errors;
    }
    std::string faults;
    const std::vector<Shot> shots = ShotsOf(commands, faults);
    for (const Shot& shot : shots)
    {
        Picture picture;
        const std::string name = shot.m_file.rfind(work + "/", 0) == 0 ? shot.m_file.substr(work.size() + 1) : shot.m_file;
        if (!ShellTestSupport::ReadPicture(folder, name.c_str(), picture))
        {
            faults += "wrote no picture " + shot.m_file + "\n";
            continue;
        }
        const std::string differences = CompareWithScreen(picture, *FindScreen(shot.m_screen));
        if (!differences.empty())
        {
            faults += "its picture is not " + shot.m_screen + ": " + differences + "\n";
        }
    }
    return faults.empty() ? faults : example.m_where + ": " + faults;
}
} // namespace DocsExamplesTestLocal

TEST(DocsExamplesTest, EveryExampleOfTheReadmeAndDocsRunsAndShowsItsScreen)
{
    using namespace DocsExamplesTestLocal;
    const std::vector<Example> examples = AllExamples();
    ASSERT_GE(examples.size(), kLeastExamples);
    std::string faults;
    for (size_t first = 0; first < examples.size(); first += kParallelRuns)
    {
        std::vector<std::future<std::string>> runs;
        for (size_t index = first; index < std::min(examples.size(), first + kParallelRuns); ++index)
        {
            runs.push_back(std::async(std::launch::async, RunExample, examples[index]));
        }
        for (std::future<std::string>& run : runs)
        {
            faults += run.get();
        }
    }
    EXPECT_EQ("", faults);
}

TEST(DocsExamplesTest, AScreenshotLineMustNameAScreenThisTestKnows)
{
    using namespace DocsExamplesTestLocal;
    std::string fault;
    ShotsOf("scripts/run --headless --frames 5 --screenshot /tmp/a.png   # the main menu\n", fault);
    EXPECT_EQ("", fault);
    ShotsOf("scripts/run --headless --frames 5 --screenshot /tmp/a.png\n", fault);
    EXPECT_NE("", fault);
    fault.clear();
    ShotsOf("scripts/run --headless --frames 5 --screenshot /tmp/a.png   # a screen no one knows\n", fault);
    EXPECT_NE("", fault);
}
