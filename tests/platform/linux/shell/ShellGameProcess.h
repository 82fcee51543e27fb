#pragma once

#include "support/FileFixture.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

/// The game executable started as its own process, as a player starts it.
namespace ShellTestSupport
{

/// The calendar of headless test runs (--epoch): 2027-02-07 12:00 UTC, a day whose free weapons
/// are none the scripted purchases buy.
inline const char* const kTestEpoch = "1802001600";

struct RunResult
{
    int m_status = -1;
    std::string m_stdout;
    std::string m_stderr;
};

/// How the game process is started besides its arguments.
struct Launch
{
    /// Variables set (a value) or removed (null) in the game's environment.
    std::map<std::string, const char*> m_environment;
    /// A user id to run as (only a root test can); 0 keeps the test's own.
    uid_t m_user = 0;
    /// The game's standard input (the test keeps its own copy); -1 keeps the test's own.
    int m_stdin = -1;
    /// The folder the game starts in; empty keeps the test's own.
    std::string m_workingFolder;
};

/// A started game process whose output goes to files in the folder.
class GameProcess
{
public:
    GameProcess(const std::vector<std::string>& arguments, const std::string& folder, const Launch& launch = Launch())
        : m_folder(folder)
    {
        // Everything the child needs is made before fork: after it only async-signal-safe calls run.
        std::vector<std::string> all = {WYRMCRUSHER_EXECUTABLE};
        all.insert(all.end(), arguments.begin(), arguments.end());
        // A headless run repeats exactly only on a fixed calendar: what the armoury lends for
        // free changes every day.
        const bool headless = std::find(all.begin(), all.end(), "--headless") != all.end();
        const bool dated = std::any_of(all.begin(), all.end(), [](const std::string& argument) {
            return argument.rfind("--epoch", 0) == 0;
        });
        if (headless && !dated)
        {
            all.push_back("--epoch");
            all.push_back(kTestEpoch);
        }
        std::vector<char*> argv;
        for (std::string& argument : all)
        {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string text = *entry;
            const size_t equals = text.find('=');
            variables[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
        }
        // The game's sound goes to OpenAL's null backend unless a test chooses another: a test
        // machine may have no sound card, and its audio library would then speak up on stderr.
        variables["ALSOFT_DRIVERS"] = "null";
        for (const auto& change : launch.m_environment)
        {
            if (change.second == nullptr)
            {
                variables.erase(change.first);
            }
            else
            {
                variables[change.first] = change.second;
            }
        }
        std::vector<std::string> environment;
        for (const auto& variable : variables)
        {
            environment.push_back(variable.first + "=" + variable.second);
        }
        std::vector<char*> envp;
        for (std::string& entry : environment)
        {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        const int output = open((folder + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int errors = open((folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        m_child = fork();
        if (m_child == 0)
        {
            dup2(output, STDOUT_FILENO);
            dup2(errors, STDERR_FILENO);
            if (launch.m_stdin >= 0)
            {
                dup2(launch.m_stdin, STDIN_FILENO);
            }
            if (launch.m_user != 0 && (setgid(launch.m_user) != 0 || setuid(launch.m_user) != 0))
            {
                _exit(126);
            }
            if (!launch.m_workingFolder.empty() && chdir(launch.m_workingFolder.c_str()) != 0)
            {
                _exit(126);
            }
            // A test that dies must not leave its game running (set after the user change, which
            // clears it).
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(output);
        close(errors);
    }
    ~GameProcess()
    {
        if (m_child > 0 && !m_waited)
        {
            kill(m_child, SIGKILL);
            Wait();
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return m_child > 0; }
    void Signal(int signal) const { kill(m_child, signal); }
    std::string Stderr() const { return VantleTestSupport::ReadFile(m_folder + "/stderr.txt"); }

    /// Waits for stderr to hold the text, at most the bounded time; whether it came.
    bool WaitForStderr(const std::string& text) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (Stderr().find(text) != std::string::npos)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    RunResult Wait()
    {
        RunResult result;
        int status = 0;
        if (m_child <= 0 || waitpid(m_child, &status, 0) != m_child)
        {
            return result;
        }
        m_waited = true;
        result.m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.m_stdout = VantleTestSupport::ReadFile(m_folder + "/stdout.txt");
        result.m_stderr = Stderr();
        return result;
    }

private:
    std::string m_folder;
    pid_t m_child = -1;
    bool m_waited = false;
};

/// Makes the save folder one of a player who has started the game before: the account
/// dashboard, which covers the title screen on the very first start, stays closed.
inline void MarkReturningPlayer(const std::string& saveFolder)
{
    mkdir(saveFolder.c_str(), 0700);
    VantleTestSupport::WriteFile(saveFolder + "/VantleUserDeviceSettings.json",
                                 R"({"QuillmarkPlus::DeviceProperties": {"shown_first_startup": true}})");
}

} // namespace ShellTestSupport
