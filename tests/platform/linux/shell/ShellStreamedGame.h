#pragma once

#include "ShellGameProcess.h"
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ShellTestSupport
{

/// The game played headless by a script streamed through a pipe (`--script -`) as the test goes,
/// listing its screens and buttons (`--list-buttons`) so the test can see where the game waits.
/// It starts in the folder, on the save folder given, with any further options.
class StreamedGame
{
public:
    StreamedGame(const VantleTestSupport::TemporaryFolder& folder, const std::string& save,
                 std::vector<std::string> const& options = {})
        : m_list(folder / "buttons.txt")
    {
        int ends[2] = {-1, -1};
        // Close-on-exec: a game holding the writing end itself would never see the stream end.
        EXPECT_EQ(0, pipe2(ends, O_CLOEXEC));
        Launch launch;
        launch.m_stdin = ends[0];
        launch.m_workingFolder = folder.Path();
        std::vector<std::string> arguments = {"--headless", "--frames",  "100000",          "--size",
                                              kScriptedRunSize, "--save-dir", save,          "--cache-dir",
                                              folder / "cache", "--data",     WYRMCRUSHER_BUNDLE};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), {"--script", "-", "--list-buttons", m_list});
        m_game = std::make_unique<GameProcess>(arguments, folder.Path(), launch);
        close(ends[0]);
        m_input = ends[1];
    }
    ~StreamedGame() { Close(); }
    StreamedGame(const StreamedGame&) = delete;
    StreamedGame& operator=(const StreamedGame&) = delete;

    void Send(const std::string& lines) { EXPECT_EQ(ssize_t(lines.size()), write(m_input, lines.data(), lines.size())); }
    void Close()
    {
        if (m_input >= 0)
        {
            close(m_input);
            m_input = -1;
        }
    }
    /// The button list once the game waits at the frame; empty when it did not within a bounded time.
    std::string WaitingAt(unsigned long long frame) const
    {
        const std::string head = "frame " + std::to_string(frame) + " waiting\n";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const std::string list = VantleTestSupport::ReadFile(m_list);
            if (list.rfind(head, 0) == 0)
            {
                return list;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the game did not wait at frame " << frame << "; list:\n" << VantleTestSupport::ReadFile(m_list);
        return std::string();
    }
    RunResult Wait() { return m_game->Wait(); }

private:
    std::string m_list;
    std::unique_ptr<GameProcess> m_game;
    int m_input = -1;
};

} // namespace ShellTestSupport
