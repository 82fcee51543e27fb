#pragma once

#include "ShellGameProcess.h"
#include "MenuLandmarks.h"
#include "ShellScreenshot.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

/// Runs of the game executable played by a --script, at a quarter of the workspace on each side
/// (scripts speak in workspace units whatever the size).
namespace ShellTestSupport
{

inline const char* const kScriptedRunSize = "320x180";
inline const float kWorkspaceToScriptedRun = 0.25f;
/// Device settings that skip the account dashboard a first start opens by itself.
inline const char* const kShownFirstStartup =
    "{\"QuillmarkPlus::DeviceProperties\": {\"shown_first_startup\": true}}";
/// The main menu's ATTACK fill beside its caption (data/ui/screens/main.xml), in workspace units:
/// red whenever the menu shows.
inline const int kAttackFillX = Menu::kAttackFill.x;
inline const int kAttackFillY = Menu::kAttackFill.y;

/// ATTACK, SEGMENT in space's buy row, the bought segment dragged from its spawn point low left of
/// the robot onto its tail, then CONTINUE: the robot goes into the city with it.
inline const char* const kBuySegmentAndAttack = "300 tap 1020 491\n"
                                                "400 tap 635 610\n"
                                                "470 touch-down 340 530\n"
                                                "474 touch-move 380 500\n"
                                                "478 touch-move 420 470\n"
                                                "482 touch-move 460 440\n"
                                                "486 touch-move 500 410\n"
                                                "490 touch-move 530 390\n"
                                                "494 touch-move 555 378\n"
                                                "498 touch-move 570 372\n"
                                                "502 touch-move 580 370\n"
                                                "506 touch-move 585 370\n"
                                                "520 touch-up 585 370\n"
                                                "560 tap 1150 610\n";

/// A new player's first visit to space teaches the robot: a red, then a blue, then a yellow core
/// floats in, each once the one before is on the chain, and CONTINUE shows only when the last is
/// on. The script lines of a player who drags each core from where it comes to rest onto the
/// robot's chain, after ATTACK was tapped at the frame given, and then taps CONTINUE
/// kSpaceTutorialFrames later than a returning player would (kAttackToContinue).
inline const int kAttackToContinue = 60;
inline const int kSpaceTutorialFrames = 400;
inline std::string SpaceTutorialThenContinue(int attack)
{
    // Where each core comes to rest (the red and the yellow low left of the robot, the blue low
    // right) and the frame after ATTACK at which the finger goes down on it; the finger moves to a
    // point between the robot's tail and the segment before it, where the core goes on the chain,
    // and lifts.
    struct Core
    {
        int frame;
        int x;
        int y;
    };
    static const Core s_cores[] = {{60, 260, 525}, {220, 800, 460}, {360, 260, 525}};
    static const char* const s_drop = " 585 370\n";
    static const int s_moveFrames = 20;
    static const int s_liftFrames = 40;
    std::string script;
    for (const Core& core : s_cores)
    {
        const int down = attack + core.frame;
        script += std::to_string(down) + " touch-down " + std::to_string(core.x) + " " + std::to_string(core.y) + "\n";
        script += std::to_string(down + s_moveFrames) + " touch-move" + s_drop;
        script += std::to_string(down + s_liftFrames) + " touch-up" + s_drop;
    }
    script += std::to_string(attack + kAttackToContinue + kSpaceTutorialFrames) + " tap 1150 610\n";
    return script;
}

/// A finger's drag every so many frames: down at the next of eight points on a ring around the
/// middle of the view and on to the middle, where the robot walks. The touch takes the loose
/// segment or pickup nearest it within its reach, and the robot takes what is dragged onto it. The
/// points go round by three at a time, so the drags come from every side in turn.
inline const int kDragEvery = 90;
inline const int kDragSteps = 8;
inline const int kDragStepFrames = 3;
inline const int kDragRelease = 36;
inline const int kViewMiddle[2] = {640, 400};
inline const int kRing[8][2] = {{880, 400}, {810, 527}, {640, 580}, {470, 527}, {400, 400}, {470, 273}, {640, 220}, {810, 273}};
inline const int kRingStride = 3;

/// The script lines of a player who helps the robot as above, a drag every kDragEvery frames from
/// the first frame until (not including) the last.
inline std::string HelpingDrags(int first, int until)
{
    std::string script;
    int point = 0;
    for (int frame = first; frame < until; frame += kDragEvery)
    {
        const int* from = kRing[point * kRingStride % 8];
        ++point;
        script += std::to_string(frame) + " touch-down " + std::to_string(from[0]) + " " + std::to_string(from[1]) + "\n";
        for (int step = 1; step <= kDragSteps; ++step)
        {
            const int x = from[0] + (kViewMiddle[0] - from[0]) * step / kDragSteps;
            const int y = from[1] + (kViewMiddle[1] - from[1]) * step / kDragSteps;
            script += std::to_string(frame + step * kDragStepFrames) + " touch-move " + std::to_string(x) + " " +
                      std::to_string(y) + "\n";
        }
        script += std::to_string(frame + kDragRelease) + " touch-up " + std::to_string(kViewMiddle[0]) + " " +
                  std::to_string(kViewMiddle[1]) + "\n";
    }
    return script;
}

/// The script's lines in the order of their frames (a script lists its frames in order); lines of
/// one frame keep their order.
inline std::string InFrameOrder(const std::string& script)
{
    std::vector<std::pair<long, std::string>> lines;
    size_t start = 0;
    while (start < script.size())
    {
        size_t end = script.find('\n', start);
        end = end == std::string::npos ? script.size() : end;
        lines.emplace_back(std::atol(script.c_str() + start), script.substr(start, end - start + 1));
        start = end + 1;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string ordered;
    for (const auto& line : lines)
    {
        ordered += line.second;
    }
    return ordered;
}

/// Writes a save changed by hand over one the game wrote, as a save from before the game kept
/// digests: without its digest, which would take the change for damage.
inline void WriteChangedSave(const std::string& path, const std::string& content)
{
    VantleTestSupport::WriteFile(path, content);
    std::filesystem::remove(path + ".sha256");
}

/// A save folder of a player past the first start.
inline void PrepareReturningPlayer(const std::string& saveFolder)
{
    std::filesystem::create_directories(saveFolder);
    VantleTestSupport::WriteFile(saveFolder + "/VantleUserDeviceSettings.json", kShownFirstStartup);
}

/// Runs the game headless for the frames with the script (none when empty) and the extra
/// arguments; the picture goes to RUN.png, the saves to RUN-save and the caches to RUN-cache in
/// the folder, where the game starts, so the script's snapshots land there too. The environment
/// changes the game's variables as a Launch's does.
inline RunResult PlayScripted(const VantleTestSupport::TemporaryFolder& folder, const std::string& run,
                              const std::string& script, int frames, const std::vector<std::string>& extra = {},
                              const std::map<std::string, const char*>& environment = {})
{
    std::vector<std::string> arguments = {"--headless", "--frames", std::to_string(frames), "--size", kScriptedRunSize,
                                          "--screenshot", folder / (run + ".png"), "--save-dir", folder / (run + "-save"),
                                          "--cache-dir", folder / (run + "-cache"), "--data", WYRMCRUSHER_BUNDLE};
    if (!script.empty())
    {
        VantleTestSupport::WriteFile(folder / (run + ".script"), script);
        arguments.push_back("--script");
        arguments.push_back(folder / (run + ".script"));
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    Launch launch;
    launch.m_workingFolder = folder.Path();
    launch.m_environment = environment;
    GameProcess game(arguments, folder.Path(), launch);
    return game.Wait();
}

/// The lines a `--verbose` run writes for each name the game asked its bundle for and did not
/// find ("wyrmcrusher: missing sound cue "x" asked at game/...:12"), one a line; empty when the
/// bundle had every name.
inline std::string MissingNameLines(const std::string& stderrText)
{
    const std::string marker = ": missing ";
    std::string lines;
    std::string::size_type start = 0;
    while (start < stderrText.size())
    {
        std::string::size_type end = stderrText.find('\n', start);
        if (end == std::string::npos)
        {
            end = stderrText.size();
        }
        const std::string line = stderrText.substr(start, end - start);
        if (line.rfind("wyrmcrusher", 0) == 0 && line.find(marker) != std::string::npos)
        {
            lines += line + "\n";
        }
        start = end + 1;
    }
    return lines;
}

/// The pixel of a scripted run's picture at a workspace point.
inline const u8* AtWorkspacePoint(const Picture& picture, int x, int y)
{
    return picture.GetPixel(static_cast<int>(x * kWorkspaceToScriptedRun), static_cast<int>(y * kWorkspaceToScriptedRun));
}

/// The mini map's bars under its first two cities (data/ui/screens/main.xml), in workspace units:
/// green for a city taken, orange for the city under threat, grey for the cities after it.
inline const int kMiniMapBarY = 339;
inline const int kMiniMapFirstBarX = 840;
inline const int kMiniMapSecondBarX = 960;

inline bool IsTakenGreen(const u8* pixel)
{
    return pixel[1] > 160 && pixel[1] > pixel[0] + 60 && pixel[1] > pixel[2] + 30;
}

inline bool IsCurrentOrange(const u8* pixel)
{
    return pixel[0] > 200 && pixel[1] > 110 && pixel[1] < 200 && pixel[2] < 110;
}

inline bool AttackFillIsRed(const Picture& picture)
{
    const u8* pixel = AtWorkspacePoint(picture, kAttackFillX, kAttackFillY);
    return pixel[0] > pixel[1] + 60 && pixel[0] > pixel[2] + 60;
}

/// What a part of the view is made of: near black (space) or light unsaturated grey (the city's
/// blocks and streets).
enum class Tone
{
    Dark,
    LightGrey,
};

/// The share of the view below the top bar in that tone.
inline float ToneShare(const Picture& picture, Tone tone)
{
    int count = 0;
    int total = 0;
    for (int y = picture.m_height / 8; y < picture.m_height; y += 2)
    {
        for (int x = 0; x < picture.m_width; x += 2)
        {
            const u8* pixel = picture.GetPixel(x, y);
            const int low = std::min({pixel[0], pixel[1], pixel[2]});
            const int high = std::max({pixel[0], pixel[1], pixel[2]});
            const bool match = tone == Tone::Dark ? high < 40 : high - low < 24 && high > 120;
            count += match ? 1 : 0;
            ++total;
        }
    }
    return total > 0 ? static_cast<float>(count) / static_cast<float>(total) : 0.0f;
}

/// The value of an attribute of the save's element, as written; empty when there is none.
inline std::string SavedAttribute(const std::string& save, const std::string& element, const std::string& attribute)
{
    const size_t at = save.find("<" + element + " ");
    const size_t value = at == std::string::npos ? at : save.find(attribute + "=\"", at);
    if (value == std::string::npos)
    {
        return std::string();
    }
    const size_t start = value + attribute.size() + 2;
    return save.substr(start, save.find('"', start) - start);
}

/// The money in a save's wallet.
inline long long SavedWallet(const std::string& save)
{
    return std::atoll(SavedAttribute(save, "mny", "amount").c_str());
}

/// The words of the first text a snapshot's report lists at the component path; empty when none.
inline std::string DrawnText(const std::string& report, const std::string& path)
{
    const size_t at = report.find("\t" + path + "\n");
    if (at == std::string::npos)
    {
        return std::string();
    }
    const size_t line = report.rfind('\n', at);
    const size_t start = line == std::string::npos ? 0 : line + 1;
    return report.substr(start, report.find('\t', start) - start);
}

} // namespace ShellTestSupport
