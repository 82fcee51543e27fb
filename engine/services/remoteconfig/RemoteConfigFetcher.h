#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"

#include <memory>
#include <string>

namespace Vantle
{

class HttpClient;

/// Downloads the remote configuration named by the configuration's remoteConfig value: the
/// encrypted document (the name and ".dat") and its signature (the name and ".sig") from a
/// server folder, and keeps them as the cache pair in a file system. Only a pair whose signature
/// checks is kept, each file replaced atomically; when the network or the server fails the
/// previous cache stays as it was. Responses arrive through the HTTP client's Update, on the
/// thread that calls it (the main thread).
class RemoteConfigFetcher
{
public:
    /// Called once per fetch: true when a verified pair was stored.
    typedef Delegate<void(bool)> Completion;

    /// The client is not owned and must outlive the fetches begun through it.
    explicit RemoteConfigFetcher(HttpClient& client);
    /// A fetch still running is abandoned: its completion is never called.
    ~RemoteConfigFetcher();
    RemoteConfigFetcher(const RemoteConfigFetcher&) = delete;
    RemoteConfigFetcher& operator=(const RemoteConfigFetcher&) = delete;

    /// Begins fetching baseUrl, "/", the name and each extension, storing the pair under the name
    /// in the file system of that id. False, with nothing begun, while another fetch runs or
    /// when the name is not a plain file name.
    bool Fetch(const char* baseUrl, const char* name, u32 fileSystemId, const Completion& completion);
    bool IsFetching() const;

    /// True for a non-empty name without folder separators that is not "." or "..".
    static bool IsPlainName(const char* name);

private:
    struct State;

    HttpClient& m_client;
    std::shared_ptr<State> m_state;
};

} // namespace Vantle
