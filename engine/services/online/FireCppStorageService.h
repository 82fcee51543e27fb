#pragma once

#include <string>

namespace Vantle
{

class FireCppAppService;

/// The project's storage: every download is complete and successful at once, and only the
/// built-in sample inbox feed is ever written out.
class FireCppStorageService
{
public:
    /// One download request; owned by the caller until DestroyHandle.
    struct DownloadHandle
    {
        std::string m_path;
    };

    /// The path prefix of the built-in sample feed.
    static const char* const kSampleFeedPath;
    /// The sample feed: a JSON document of the inbox feed format.
    static const char* const kSampleFeed;

    /// The app service is not kept.
    explicit FireCppStorageService(FireCppAppService* appService);
    virtual ~FireCppStorageService();

    virtual bool Initialise(const char* projectName);
    /// A new handle holding the path; no transfer starts.
    virtual DownloadHandle* DownloadData(const char* path);
    virtual bool IsComplete(const DownloadHandle* handle) const;
    virtual bool IsSuccessful(const DownloadHandle* handle) const;
    /// Writes the sample feed to the destination when the handle's path starts with the sample
    /// feed's path; any other path writes nothing.
    virtual void SaveResult(const DownloadHandle* handle, const char* destination, unsigned int fileSystemId);
    /// Deletes the handle and nulls the caller's pointer.
    virtual void DestroyHandle(DownloadHandle*& handle);
};

} // namespace Vantle
