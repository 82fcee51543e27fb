/*
 * Answers file lookups from a build-tool HTTP server for the paths whose hashes are on an
 * out-of-date list. CreateFromURL builds the system from a launch link, and Initialise fills the
 * list with one blocking request; Update then polls through the asynchronous client, whose
 * callback extends that list and a second one of files to reload. The file lookups test a path
 * against the list first and only then ask the server through SyncURLRequest on the calling
 * thread. Both lists are shared between threads under m_listLock, which is not held while a
 * request runs.
 */
#include "FileSystem_BuildTool.h"

#include "File_BuildTool.h"
#include "SyncURLRequest.h"

#include "core/io/FileManager.h"
#include "core/io/FileOpenMode.h"
#include "core/io/IFile.h"
#include "core/net/HttpClient.h"
#include "core/net/HttpRequest.h"
#include "core/net/HttpResponse.h"
#include "core/text/StringHash.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{
namespace FileSystem_BuildToolLocal
{
const char* const kLaunchParameter = "buildTool=";
const char* const kListFile = "crcFile.txt";
const char* const kOutOfDateRequest = "outOfDateFiles?request=outOfDate&baseline=crcFile";
const char* const kPollRequest = "outOfDateFiles?request=outOfDate&baseline=timeStamp";
const char* const kPollTimestampFormat = "&timestamp=%lu";
const char* const kSizeRequest = "size";
const char* const kDataRequest = "data";
const char* const kRequestSeparator = "?request=";
const char* const kPost = "POST";
const char* const kGet = "GET";
/// A sound format the server never serves.
const char* const kSkippedExtension = ".caf";
const float kFirstPollSeconds = 5.0f;
const float kPollIntervalSeconds = 3.0f;
const int kStatusOk = 200;
const size_t kWordBytes = 4;
/// A size reply is a decimal count: more digits than a 32-bit count has is not one.
const size_t kMaxSizeReplyBytes = 10;
/// An out-of-date list of more hashes than this is not one.
const size_t kMaxListReplyBytes = 4u * 1024u * 1024u;
// The longest text takes 22 bytes: 11 for "&timestamp=", 10 digits for 4294967295 and the
// terminator.
const size_t kTimestampTextCapacity = 40;
const char* const kHttpScheme = "http://";
const char* const kLoopbackHosts[] = {"127.0.0.1", "localhost", "[::1]"};

// Reads four bytes lowest first, whatever the machine's own byte order: 01 02 00 00 gives 513.
// Each byte is widened to u32 before its shift, since a promoted int could be shifted into its
// sign bit.
u32 ReadWord(u8 const* bytes)
{
    return static_cast<u32>(bytes[0]) | (static_cast<u32>(bytes[1]) << 8) | (static_cast<u32>(bytes[2]) << 16) |
           (static_cast<u32>(bytes[3]) << 24);
}

// The parameter is unsigned because isalnum is undefined for negative values. The slash counts as
// plain so that the folders of a path stay separated.
bool IsPlainUrlCharacter(unsigned char character)
{
    return std::isalnum(character) != 0 || character == '-' || character == '.' || character == '_' ||
           character == '~' || character == '/';
}
} // namespace FileSystem_BuildToolLocal
} // namespace

namespace Vantle
{
FileSystem_BuildTool* FileSystem_BuildTool::CreateFromURL(char const* url, u32 listFileSystemId)
{
    if (url == nullptr)
    {
        return nullptr;
    }
    char const* found = std::strstr(url, FileSystem_BuildToolLocal::kLaunchParameter);
    if (found == nullptr)
    {
        return nullptr;
    }
    // Everything after the first "buildTool=" belongs to the base address, including any further
    // link parameters, so this parameter has to come last.
    std::string const base(found + std::strlen(FileSystem_BuildToolLocal::kLaunchParameter));
    if (base.empty() || !IsLoopbackURL(base))
    {
        return nullptr;
    }
    FileSystem_BuildTool* system = new FileSystem_BuildTool(base);
    // Blocks until the server has answered or the request has failed, so the returned system
    // already holds its first list.
    system->Initialise(listFileSystemId);
    return system;
}

bool FileSystem_BuildTool::IsLoopbackURL(std::string const& url)
{
    std::string const scheme(FileSystem_BuildToolLocal::kHttpScheme);
    if (url.compare(0, scheme.size(), scheme) != 0)
    {
        return false;
    }
    for (char const* host : FileSystem_BuildToolLocal::kLoopbackHosts)
    {
        size_t const length = std::strlen(host);
        // The scheme has matched, so the text is at least that long and the offset is in range;
        // std::string::compare throws for an offset past the end.
        if (url.compare(scheme.size(), length, host) != 0)
        {
            continue;
        }
        size_t position = scheme.size() + length;
        if (position < url.size() && url[position] == ':')
        {
            size_t const digits = position + 1;
            position = digits;
            while (position < url.size() && std::isdigit(static_cast<unsigned char>(url[position])) != 0)
            {
                ++position;
            }
            // A colon must be followed by at least one digit.
            if (position == digits)
            {
                return false;
            }
        }
        // The host must end here: "127.0.0.1.example.org" or "localhost@elsewhere" name others.
        return position == url.size() || url[position] == '/';
    }
    return false;
}

// Walks the path element by element, splitting at both kinds of slash. "a/../b" is refused, while
// "a..b/c" passes because only an element of exactly two dots counts.
bool FileSystem_BuildTool::IsPathInsideFolder(char const* path)
{
    if (path == nullptr || *path == '\0' || *path == '/' || *path == '\\')
    {
        return false;
    }
    char const* element = path;
    while (true)
    {
        char const* end = element;
        while (*end != '\0' && *end != '/' && *end != '\\')
        {
            ++end;
        }
        if (end - element == 2 && element[0] == '.' && element[1] == '.')
        {
            return false;
        }
        if (*end == '\0')
        {
            return true;
        }
        element = end + 1;
    }
}

FileSystem_BuildTool::FileSystem_BuildTool(std::string const& baseURL)
    : m_baseURL(baseURL),
      m_listFileSystemId(0),
      m_pollCountdown(FileSystem_BuildToolLocal::kFirstPollSeconds),
      m_timestamp(0)
{
}

// Defined here, where HttpClient is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
FileSystem_BuildTool::~FileSystem_BuildTool() = default;

void FileSystem_BuildTool::Initialise(u32 listFileSystemId)
{
    m_listFileSystemId = listFileSystemId;
    // Without a client there are no polls, but the blocking requests still work because they do
    // not use it.
    m_client.reset(HttpClient::CreateInstance());
    if (m_client)
    {
        m_client->Initialize();
    }
    IFile* list = FileManager::GetInstance()->OpenFile(FileSystem_BuildToolLocal::kListFile, FileOpenMode::FILEOPENMODE_READ,
                                                       listFileSystemId);
    // A build without the list file sends no request and starts with an empty list, which later
    // polls can still fill.
    if (list == nullptr)
    {
        return;
    }
    // An unknown size is treated as an empty list rather than as a huge allocation.
    std::vector<u8> content(list->Size() == IFileSystem::kMissingFileSize ? 0 : list->Size());
    bool const read = content.empty() || list->Read(content.data(), static_cast<unsigned int>(content.size()));
    list->Close();
    delete list;
    if (!read)
    {
        return;
    }
    std::vector<u8> reply;
    std::string const url = m_baseURL + FileSystem_BuildToolLocal::kOutOfDateRequest;
    // The result can be ignored: a failed request leaves the reply empty, and the loop below then
    // adds nothing.
    SyncURLRequest(FileSystem_BuildToolLocal::kPost, url.c_str(), reply, content.data(),
                   static_cast<i32>(content.size()), FileSystem_BuildToolLocal::kMaxListReplyBytes);
    // Taken only after the request, so lookups on other threads do not wait for the network.
    ScopedCriticalSection lock(m_listLock);
    // Only whole words are read: a reply of 10 bytes gives two hashes and its last 2 bytes are
    // ignored.
    for (size_t offset = 0; offset + FileSystem_BuildToolLocal::kWordBytes <= reply.size();
         offset += FileSystem_BuildToolLocal::kWordBytes)
    {
        m_outOfDateHashes.push_back(FileSystem_BuildToolLocal::ReadWord(reply.data() + offset));
    }
}

// The path rules apply before the hash is looked up, so a refused path is not requested even if
// its hash is listed. The skipped extension is matched anywhere in the path, not just at its end.
bool FileSystem_BuildTool::ShouldGetFileFromServer(char const* path) const
{
    if (path == nullptr || std::strstr(path, FileSystem_BuildToolLocal::kSkippedExtension) != nullptr ||
        !IsPathInsideFolder(path))
    {
        return false;
    }
    u32 const hash = FileStringHash(path);
    ScopedCriticalSection lock(m_listLock);
    return std::find(m_outOfDateHashes.begin(), m_outOfDateHashes.end(), hash) != m_outOfDateHashes.end();
}

// For "ui\a b.png" and "size" the result is the base address followed by
// "ui/a%20b.png?request=size". The base is joined as it stands, with no slash added.
std::string FileSystem_BuildTool::GetFileURL(char const* path, char const* requestName) const
{
    std::string url = m_baseURL;
    for (char const* cursor = path; cursor != nullptr && *cursor != '\0'; ++cursor)
    {
        unsigned char const character = static_cast<unsigned char>(*cursor == '\\' ? '/' : *cursor);
        if (FileSystem_BuildToolLocal::IsPlainUrlCharacter(character))
        {
            url += static_cast<char>(character);
            continue;
        }
        // Room for the percent sign, two hex digits and the terminator.
        char escaped[4];
        std::snprintf(escaped, sizeof(escaped), "%%%02X", character);
        url += escaped;
    }
    url += FileSystem_BuildToolLocal::kRequestSeparator;
    url += requestName;
    return url;
}

u32 FileSystem_BuildTool::RequestSize(char const* path) const
{
    std::vector<u8> reply;
    std::string const url = GetFileURL(path, FileSystem_BuildToolLocal::kSizeRequest);
    if (!SyncURLRequest(FileSystem_BuildToolLocal::kGet, url.c_str(), reply, nullptr, 0,
                        FileSystem_BuildToolLocal::kMaxSizeReplyBytes) ||
        reply.empty())
    {
        return kMissingFileSize;
    }
    // Ten digits can reach 9999999999, which overflows 32 bits, so the sum is kept in 64 bits
    // until it is compared with the limit.
    u64 size = 0;
    for (u8 character : reply)
    {
        // Any other character spoils the whole answer, even a line break after the digits.
        if (std::isdigit(character) == 0)
        {
            return kMissingFileSize;
        }
        size = size * 10 + static_cast<u64>(character - '0');
    }
    return size <= kMaxFileBytes ? static_cast<u32>(size) : kMissingFileSize;
}

bool FileSystem_BuildTool::RequestData(char const* path, std::vector<u8>& data) const
{
    std::string const url = GetFileURL(path, FileSystem_BuildToolLocal::kDataRequest);
    return SyncURLRequest(FileSystem_BuildToolLocal::kGet, url.c_str(), data, nullptr, 0, kMaxFileBytes);
}

// Costs one blocking request for a listed path and none for any other.
bool FileSystem_BuildTool::FileExists(char const* path)
{
    return ShouldGetFileFromServer(path) && RequestSize(path) != kMissingFileSize;
}

u32 FileSystem_BuildTool::FileSize(char const* path)
{
    return ShouldGetFileFromServer(path) ? RequestSize(path) : kMissingFileSize;
}

// Makes two requests, one for the size and one for the bytes. With a null *data the buffer is
// allocated and `allocated` tells the caller to free it; otherwise *size is the capacity of the
// caller's buffer on entry and the number of bytes copied on return.
bool FileSystem_BuildTool::GetFileData(char const* path, void** data, unsigned int* size, bool& allocated)
{
    allocated = false;
    if (data == nullptr || size == nullptr || !FileExists(path))
    {
        return false;
    }
    std::vector<u8> bytes;
    if (!RequestData(path, bytes))
    {
        // The size was known but the bytes did not come: the file counts as unreadable here.
        return false;
    }
    // An empty file still gets one byte, because malloc(0) may return null and that would look
    // like a failure.
    if (*data == nullptr)
    {
        // Allocated with malloc, as every file system's callers free it.
        *data = std::malloc(bytes.empty() ? 1 : bytes.size());
        if (*data == nullptr)
        {
            return false;
        }
        allocated = true;
    }
    else if (bytes.size() > *size)
    {
        // A file larger than the caller's buffer is cut and still succeeds: 100 bytes into a
        // buffer of 64 copies 64 and reports 64.
        bytes.resize(*size);
    }
    std::memcpy(*data, bytes.data(), bytes.size());
    *size = static_cast<unsigned int>(bytes.size());
    return true;
}

IFile* FileSystem_BuildTool::OpenFile(char const* path, unsigned int mode)
{
    if (mode != FileOpenMode::FILEOPENMODE_READ || !FileExists(path))
    {
        return nullptr;
    }
    // The file keeps a plain pointer to this system, which must therefore outlive it. The bytes
    // are not requested yet.
    return new File_BuildTool(this, path);
}

void FileSystem_BuildTool::Update(float frameTime)
{
    m_pollCountdown -= frameTime;
    if (m_pollCountdown <= 0.0f && m_client)
    {
        // Set to the full interval instead of adding to the remainder, so one very long frame
        // starts a single poll and not a burst.
        m_pollCountdown = FileSystem_BuildToolLocal::kPollIntervalSeconds;
        char timestamp[FileSystem_BuildToolLocal::kTimestampTextCapacity];
        std::snprintf(timestamp, sizeof(timestamp), FileSystem_BuildToolLocal::kPollTimestampFormat,
                      static_cast<unsigned long>(m_timestamp));
        std::string const url = m_baseURL + FileSystem_BuildToolLocal::kPollRequest + timestamp;
        HttpRequest request(url.c_str(), Network::HttpRequestType::HTTPREQUESTTYPE_GET);
        request.SetResponseCallback(
            HttpRequest::ResponseDelegate(this, &FileSystem_BuildTool::FileChangesPollingCallback));
        m_client->BeginRequest(request);
    }
    if (m_client)
    {
        // Runs every frame, not only when a poll starts, because the answers are delivered from
        // here to the callback.
        m_client->Update();
    }
}

void FileSystem_BuildTool::FileChangesPollingCallback(HttpRequest*, HttpResponse* response)
{
    // The answer is a timestamp word followed by hashes. One with no hash is ignored altogether,
    // so the timestamp stays as it was.
    if (response == nullptr || response->GetStatus() != FileSystem_BuildToolLocal::kStatusOk ||
        response->GetBody().size() < 2 * FileSystem_BuildToolLocal::kWordBytes)
    {
        return;
    }
    std::vector<u8> const& body = response->GetBody();
    // Sent back with the next poll as the moment to compare against.
    m_timestamp = FileSystem_BuildToolLocal::ReadWord(body.data());
    ScopedCriticalSection lock(m_listLock);
    for (size_t offset = FileSystem_BuildToolLocal::kWordBytes;
         offset + FileSystem_BuildToolLocal::kWordBytes <= body.size(); offset += FileSystem_BuildToolLocal::kWordBytes)
    {
        u32 const hash = FileSystem_BuildToolLocal::ReadWord(body.data() + offset);
        // The first list directs lookups to the server for good; the second is emptied by
        // TakeReloadHashes, so a file that changes again is named again for reloading.
        AppendHash(m_outOfDateHashes, hash);
        AppendHash(m_reloadHashes, hash);
    }
}

// Keeps a list free of duplicates. It takes no lock itself: the caller must hold m_listLock.
void FileSystem_BuildTool::AppendHash(std::vector<u32>& list, u32 hash)
{
    if (std::find(list.begin(), list.end(), hash) == list.end())
    {
        list.push_back(hash);
    }
}

// The swap hands over the list and empties it in one step under the lock, so a hash is neither
// lost nor delivered twice.
std::vector<u32> FileSystem_BuildTool::TakeReloadHashes()
{
    ScopedCriticalSection lock(m_listLock);
    std::vector<u32> taken;
    taken.swap(m_reloadHashes);
    return taken;
}

std::vector<u32> FileSystem_BuildTool::GetOutOfDateHashes() const
{
    ScopedCriticalSection lock(m_listLock);
    return m_outOfDateHashes;
}
} // namespace Vantle
