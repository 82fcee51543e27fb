/*
 * The constructor binds and listens, then starts an accept thread that gives each client its own
 * thread, Connection and handler call. A handler usually reads with ReadRequest, which records the
 * parsed request for the test, may park in HoldUntilReleased, and replies with Send. The records
 * and the release flag are shared between threads under one mutex and condition variable. Stop
 * sets a flag and makes a pipe readable that both poll loops watch, then joins the accept thread
 * before the connection threads.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port for the HTTP
// client tests. Every connection runs a test-supplied handler on its own
// thread; every blocking step also wakes on Stop, so a failing test never
// hangs on the server.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <strings.h>
#include <thread>
#include <utility>
#include <vector>

namespace HttpLoopbackServerLocal
{

/// One request as the server read it.
struct ReceivedRequest
{
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    /// Number of header fields with this name (any case).
    int CountHeader(char const* name) const
    {
        int count = 0;
        for (auto const& header : headers)
        {
            count += strcasecmp(header.first.c_str(), name) == 0 ? 1 : 0;
        }
        return count;
    }

    /// The value of the first field with this name, empty when absent.
    std::string Header(char const* name) const
    {
        for (auto const& header : headers)
        {
            if (strcasecmp(header.first.c_str(), name) == 0)
            {
                return header.second;
            }
        }
        return std::string();
    }
};

class LoopbackServer;

/// The server's side of one accepted connection.
class Connection
{
public:
    // Borrows the socket: the accept loop's thread function closes it once the handler returns, so
    // a handler must not keep the Connection.
    Connection(int socket, LoopbackServer& server) : m_socket(socket), m_server(server) {}

    /// Reads the request line, headers and a Content-Length body and records
    /// the request with the server. False when the peer or Stop ends it first.
    bool ReadRequest(ReceivedRequest& request);
    /// Reads whatever bytes arrive next; false when none can be read.
    bool ReadSome();
    /// Sends all bytes; false when the peer is gone or the server stops.
    bool Send(std::string const& bytes);
    LoopbackServer& Server() { return m_server; }

private:
    /// Waits until the socket is ready for events or the server stops.
    bool WaitFor(short events);
    bool ReadMore();

    int m_socket;
    LoopbackServer& m_server;
    // Bytes received but not yet consumed. ReadRequest leaves anything after the body here, so a
    // second request sent along with the first is found by the next call.
    std::string m_pending;
};

class LoopbackServer
{
public:
    typedef std::function<void(Connection&)> Handler;

    /// Longest time a handler holds a reply waiting for Release.
    static constexpr std::chrono::seconds kHoldLimit{30};
    /// Longest time any one socket step waits.
    static constexpr int kPollSliceMs = 100;

    // If a step fails, m_port stays 0 and no accept thread starts, which IsListening reports.
    // Descriptors opened before the failure are still closed by Stop.
    explicit LoopbackServer(Handler handler) : m_handler(std::move(handler))
    {
        if (pipe(m_wakePipe) != 0)
        {
            m_wakePipe[0] = m_wakePipe[1] = -1;
            return;
        }
        m_listenSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname below reads the choice back into
        // address.
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (m_listenSocket < 0 || bind(m_listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_listenSocket, 16) != 0 ||
            getsockname(m_listenSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        {
            return;
        }
        m_port = ntohs(address.sin_port);
        m_acceptThread = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackServer() { Stop(); }

    LoopbackServer(LoopbackServer const&) = delete;
    LoopbackServer& operator=(LoopbackServer const&) = delete;

    bool IsListening() const { return m_port != 0; }

    std::string Url(char const* path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    std::string SecureUrl(char const* path) const
    {
        return "https://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // Only the first call does the work; a later one, such as the destructor's, returns at once.
    // Must not be called from a handler, because it joins the handler's own thread.
    void Stop()
    {
        if (m_stopping.exchange(true))
        {
            return;
        }
        if (m_wakePipe[1] >= 0)
        {
            // Nobody reads this byte, so the pipe stays readable and wakes every poller, not just
            // the first one.
            char wake = 1;
            (void)!write(m_wakePipe[1], &wake, 1);
        }
        {
            // The lock closes the gap between a holder testing m_stopping and going to sleep.
            // Without it the notification could fall in that gap and the handler would sleep until
            // kHoldLimit.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_condition.notify_all();
        }
        if (m_acceptThread.joinable())
        {
            // Joined first because this thread adds to m_connectionThreads; afterwards the list
            // can no longer grow.
            m_acceptThread.join();
        }
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Taken out under the lock but joined without it, since a handler that is finishing
            // may still need the mutex in Record.
            threads.swap(m_connectionThreads);
        }
        for (std::thread& thread : threads)
        {
            thread.join();
        }
        // Closed after the joins, so no thread can poll a descriptor number that has been closed
        // or reused.
        for (int fd : {m_listenSocket, m_wakePipe[0], m_wakePipe[1]})
        {
            if (fd >= 0)
            {
                close(fd);
            }
        }
    }

    bool IsStopping() const { return m_stopping; }
    int WakeFd() const { return m_wakePipe[0]; }

    void Record(ReceivedRequest const& request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.push_back(request);
        m_condition.notify_all();
    }

    std::vector<ReceivedRequest> Received()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

    size_t ReceivedCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received.size();
    }

    /// Lets every handler waiting in HoldUntilReleased go on.
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stays set, so later calls to HoldUntilReleased return without waiting.
        m_released = true;
        m_condition.notify_all();
    }

    /// For handlers: waits for Release; false on Stop or the hold limit.
    bool HoldUntilReleased()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait_for(lock, kHoldLimit, [this] { return m_released || m_stopping; });
        // Stop wins over Release: when both flags are set the handler gets false and should give
        // up its reply.
        return m_released && !m_stopping;
    }

private:
    void AcceptLoop()
    {
        while (!m_stopping)
        {
            pollfd fds[2] = {{m_listenSocket, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
            // A timeout, an error and a wake-up all go back to the loop condition. Stop sets the
            // flag before it writes the byte, so a wake-up ends the loop.
            if (poll(fds, 2, kPollSliceMs) <= 0 || (fds[1].revents & POLLIN) != 0)
            {
                continue;
            }
            int client = accept4(m_listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
            {
                continue;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connectionThreads.emplace_back([this, client] {
                Connection connection(client, *this);
                m_handler(connection);
                close(client);
            });
        }
    }

    // Called from several connection threads at once, so state shared between handler calls needs
    // its own locking.
    Handler m_handler;
    int m_listenSocket = -1;
    int m_wakePipe[2] = {-1, -1};
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::vector<std::thread> m_connectionThreads;
    std::vector<ReceivedRequest> m_received;
    bool m_released = false;
};

inline bool Connection::WaitFor(short events)
{
    while (!m_server.IsStopping())
    {
        pollfd fds[2] = {{m_socket, events, 0}, {m_server.WakeFd(), POLLIN, 0}};
        int ready = poll(fds, 2, LoopbackServer::kPollSliceMs);
        if (ready < 0 || (fds[1].revents & POLLIN) != 0)
        {
            return false;
        }
        // Also true for a hang-up or socket error, which the recv or send that follows then
        // reports. A timeout gives 0 and polls again.
        if (ready > 0)
        {
            return true;
        }
    }
    return false;
}

inline bool Connection::ReadMore()
{
    if (!WaitFor(POLLIN))
    {
        return false;
    }
    char buffer[4096];
    ssize_t got = recv(m_socket, buffer, sizeof(buffer), 0);
    if (got <= 0)
    {
        return false;
    }
    m_pending.append(buffer, static_cast<size_t>(got));
    return true;
}

inline bool Connection::ReadSome()
{
    return ReadMore();
}

inline bool Connection::ReadRequest(ReceivedRequest& request)
{
    size_t headerEnd;
    // Searches all pending bytes after each read, so a blank line split across two reads is still
    // found.
    while ((headerEnd = m_pending.find("\r\n\r\n")) == std::string::npos)
    {
        if (!ReadMore())
        {
            return false;
        }
    }
    std::string head = m_pending.substr(0, headerEnd);
    m_pending.erase(0, headerEnd + 4);

    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t firstSpace = requestLine.find(' ');
    size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path starts at 4 and has 6 - 3 - 1 =
    // 2 characters.
    request.path = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    while (lineEnd != std::string::npos)
    {
        size_t begin = lineEnd + 2;
        // The last header has no line break left in head, so lineEnd becomes npos: the line runs
        // to the end and the loop stops.
        lineEnd = head.find("\r\n", begin);
        std::string line = head.substr(begin, lineEnd == std::string::npos ? std::string::npos : lineEnd - begin);
        size_t colon = line.find(':');
        if (colon == std::string::npos)
        {
            continue;
        }
        size_t valueBegin = line.find_first_not_of(' ', colon + 1);
        request.headers.emplace_back(line.substr(0, colon),
                                     valueBegin == std::string::npos ? std::string() : line.substr(valueBegin));
    }
    // Without the header, Header returns an empty string and atol gives 0, so the body is empty
    // and no further read is made.
    size_t bodyLength = static_cast<size_t>(std::atol(request.Header("Content-Length").c_str()));
    while (m_pending.size() < bodyLength)
    {
        if (!ReadMore())
        {
            return false;
        }
    }
    request.body = m_pending.substr(0, bodyLength);
    m_pending.erase(0, bodyLength);
    // Recorded once the whole body is in, so a request cut off halfway does not show up in
    // ReceivedCount.
    m_server.Record(request);
    return true;
}

inline bool Connection::Send(std::string const& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        if (!WaitFor(POLLOUT))
        {
            return false;
        }
        // May take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer into
        // an error return instead of a SIGPIPE that would end the test process.
        ssize_t wrote = send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
        {
            return false;
        }
        sent += static_cast<size_t>(wrote);
    }
    return true;
}

} // namespace HttpLoopbackServerLocal
