/*
 * Shares text or an engine-rendered picture through the platform's share sheet and passes the
 * outcome to a stored callback. Both share methods store the callback first and then check what
 * they need, so an early failure is reported the same way as the sheet's own result. A picture is
 * written as a PNG to the engine cache, read back into memory and deleted before the sheet is
 * presented. Update must keep running, since it drives the platform that delivers the completion.
 */
#include "services/apple/AppleShareService.h"

#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FolderPath.h"
#include "core/io/IFileSystem.h"
#include "renderer/texturedata/TextureSource.h"
#include "services/apple/AppleSystemPlatform.h"
#include "services/apple/Provider_Apple.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
namespace AppleShareServiceLocal
{
const char* const kRemoveFailedMessage = "AppleShareService: Failed to remove share image file ";

/// A name joined to the folder may not leave it or name a sub-folder.
bool IsPlainNamePart(const char* name)
{
    // The name is only the start of the file name, so an empty one passes and so does "a..b"; a
    // slash of either kind, "." and ".." do not.
    return std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr && std::strcmp(name, "..") != 0 &&
           std::strcmp(name, ".") != 0;
}
} // namespace AppleShareServiceLocal
} // namespace

namespace Vantle
{

const char* const AppleShareService::kShareImageFolder = "share_images/";
const char* const AppleShareService::kShareImageSuffix = "_share_image.png";

AppleShareService::AppleShareService() : m_shareCallback() {}

AsciiString AppleShareService::GetProviderName() const
{
    return AsciiString(Provider_Apple::kProviderName);
}

void AppleShareService::Update()
{
    AppleSystemPlatform* platform = AppleSystemPlatform::GetInstance();
    if (platform != nullptr)
        platform->Update();
}

// Takes the callback out before calling it, so a new share started inside it keeps its own
// callback.
void AppleShareService::Report(bool result)
{
    const Delegate1<void, bool> callback = m_shareCallback;
    m_shareCallback.Reset();
    callback(result);
}

void AppleShareService::Post(const char* text, const char* subject, const std::vector<u8>* png)
{
    AppleSystemPlatform* platform = AppleSystemPlatform::GetInstance();
    // Without a root view no sheet can be presented: the caller hears false rather than nothing.
    if (platform == nullptr || !platform->HasRootViewController())
    {
        Report(false);
        return;
    }
    // The completion captures this service, which must still exist when the platform delivers it.
    // The picture belongs to ShareImage's stack frame and is valid only during this call.
    platform->PresentShareSheet(text, subject, png, [this](bool completed) { Report(completed); });
}

void AppleShareService::ShareText(const char* text, const char* subject, const char*,
                                  const Delegate1<void, bool>& callback)
{
    m_shareCallback = callback;
    AppleSystemPlatform* platform = AppleSystemPlatform::GetInstance();
    if (platform == nullptr || !platform->CanShare())
    {
        Report(false);
        return;
    }
    Post(text, subject, nullptr);
}

void AppleShareService::ShareImage(const SmartPtr<TextureSource>& image, const char* text, const char* name,
                                   const char*, const Delegate1<void, bool>& callback)
{
    using namespace AppleShareServiceLocal;
    // Replaces the callback of a share still waiting, which is then not called. It is set before
    // the checks because Report is how their failures reach the caller.
    m_shareCallback = callback;
    AppleSystemPlatform* platform = AppleSystemPlatform::GetInstance();
    IFileSystem* cache = FileManager::GetInstance()->GetEngineCache();
    const char* baseName = name != nullptr ? name : "";
    if (platform == nullptr || !platform->CanShare() || image.Get() == nullptr || cache == nullptr ||
        !IsPlainNamePart(baseName))
    {
        Report(false);
        return;
    }
    // A name of "cat" gives "share_images/cat_share_image.png"; a null name counts as empty and
    // leaves just the suffix.
    const std::string path = std::string(kShareImageFolder) + baseName + kShareImageSuffix;
    File output(path.c_str(), FileOpenMode::FILEOPENMODE_CREATE, 0);
    const bool written = output.Open(cache) && image->SaveAsPNG(output);
    // Close stands first so that it runs even when writing failed. A failing close also fails the
    // share, as the file may be incomplete.
    if (!output.Close() || !written)
    {
        Report(false);
        return;
    }
    std::vector<u8> png;
    {
        File input(path.c_str(), FileOpenMode::FILEOPENMODE_READ, 0);
        if (!input.Load(cache) || input.Data() == nullptr)
        {
            Report(false);
            return;
        }
        const u8* bytes = static_cast<const u8*>(input.Data());
        // The bytes are copied out, so the picture outlives both the input object and the file
        // removed below.
        png.assign(bytes, bytes + input.Size());
    }
    // The standard remove call knows nothing of the engine's file system, so it needs the path
    // joined to the cache root. A failed removal is only logged, and the share goes on.
    const char* root = cache->GetRootDirectory();
    char fullPath[FolderPath::kMaxPath];
    if (root == nullptr || !FolderPath::Join(root, path.c_str(), fullPath, sizeof(fullPath)) ||
        std::remove(fullPath) != 0)
    {
        std::fputs(kRemoveFailedMessage, stdout);
        std::fputs(root != nullptr ? fullPath : path.c_str(), stdout);
    }
    if (png.empty())
    {
        Report(false);
        return;
    }
    // The name serves a second time as the sheet's subject.
    Post(text, baseName, &png);
}

} // namespace Vantle
