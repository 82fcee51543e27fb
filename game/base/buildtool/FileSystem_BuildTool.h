#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Types.h"
#include "core/io/IFileSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantle
{
class HttpClient;
class HttpRequest;
class HttpResponse;

/// A development aid: serves the game files that changed since the build from a build-tool HTTP
/// server on this machine, so a running game picks them up without reinstalling. Files the
/// server names as out of date are answered from the server; every other file falls through to
/// the game's own file systems. The server is polled every few seconds for further changes.
class FileSystem_BuildTool : public IFileSystem
{
public:
    /// Bytes a file of the server may have at most; a larger one is not served.
    static const u32 kMaxFileBytes = 256u * 1024u * 1024u;

    /// A file system for the server named after "buildTool=" in the launch link (the rest of
    /// the link, unchanged), or null when there is none or it is not an http address of this
    /// machine (127.0.0.1, localhost or [::1]).
    static FileSystem_BuildTool* CreateFromURL(char const* url, u32 listFileSystemId);

    ~FileSystem_BuildTool() override;

    /// Creates the HTTP client and asks the server which files are out of date, sending the
    /// build's "crcFile.txt" from the file system of that id when it has one.
    void Initialise(u32 listFileSystemId);
    bool FileExists(char const* path) override;
    /// The size the server reports, or kMissingFileSize for a file not served here.
    u32 FileSize(char const* path) override;
    bool GetFileData(char const* path, void** data, unsigned int* size, bool& allocated) override;
    /// Reading only; the data is fetched on first use.
    IFile* OpenFile(char const* path, unsigned int mode) override;
    /// Polls the server for changes and delivers finished polls.
    void Update(float frameTime) override;

    /// Whether the path is among the out-of-date files (and may be asked for at all).
    bool ShouldGetFileFromServer(char const* path) const;
    /// Takes the hashes of the files named by polls since the last call.
    std::vector<u32> TakeReloadHashes();
    /// The response delegate of a poll.
    void FileChangesPollingCallback(HttpRequest* request, HttpResponse* response);

    /// The server's URL of a request about a file: base, path with '\' as '/', "?request=" and
    /// the request's name; characters outside the URL's plain set are percent-encoded.
    std::string GetFileURL(char const* path, char const* requestName) const;
    std::string const& GetBaseURL() const { return m_baseURL; }
    u32 GetTimestamp() const { return m_timestamp; }
    std::vector<u32> GetOutOfDateHashes() const;

    /// The server's answer to a size request: a decimal byte count, or kMissingFileSize.
    u32 RequestSize(char const* path) const;
    /// The server's bytes of a file; false when it sends none.
    bool RequestData(char const* path, std::vector<u8>& data) const;

    /// Whether the text is an http address of this machine: the only server this talks to.
    static bool IsLoopbackURL(std::string const& url);
    /// Whether a path may be asked for: relative, and without a ".." element.
    static bool IsPathInsideFolder(char const* path);

private:
    explicit FileSystem_BuildTool(std::string const& baseURL);
    void AppendHash(std::vector<u32>& list, u32 hash);

    std::string m_baseURL;
    std::unique_ptr<HttpClient> m_client;
    u32 m_listFileSystemId;
    float m_pollCountdown;
    u32 m_timestamp;
    /// Guards both lists: lookups come from worker threads while polls extend the lists.
    mutable CriticalSection m_listLock;
    std::vector<u32> m_outOfDateHashes;
    std::vector<u32> m_reloadHashes;
};
} // namespace Vantle
