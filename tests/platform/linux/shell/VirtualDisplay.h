#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace ShellTestSupport
{

/// How long the server may take to start, at most.
const int kStartTimeoutMilliseconds = 10000;

/// A virtual X server on a display number it chooses itself, stopped with the test.
class VirtualDisplay
{
public:
    /// Empty when the server could not start; the reason is kept.
    bool Start(char const* screen = "640x480x24")
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
        {
            m_error = "no pipe";
            return false;
        }
        m_pid = fork();
        if (m_pid == 0)
        {
            close(pipeEnds[0]);
            const std::string fd = std::to_string(pipeEnds[1]);
            // A test that dies must not leave its server running, holding the test's output open.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        if (m_pid < 0)
        {
            close(pipeEnds[0]);
            m_error = "cannot fork";
            return false;
        }
        // The server writes its display number once it accepts connections.
        pollfd waiting{pipeEnds[0], POLLIN, 0};
        std::string number;
        while (poll(&waiting, 1, kStartTimeoutMilliseconds) > 0)
        {
            char c = 0;
            if (read(pipeEnds[0], &c, 1) != 1 || c == '\n')
            {
                break;
            }
            number.push_back(c);
        }
        close(pipeEnds[0]);
        if (number.empty())
        {
            m_error = "Xvfb did not start (is it installed? scripts/install-deps installs xvfb)";
            return false;
        }
        m_display = ":" + number;
        return true;
    }

    ~VirtualDisplay()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    std::string const& GetDisplay() const { return m_display; }
    std::string const& GetError() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

} // namespace ShellTestSupport
