/*
 * Answers app-store questions by turning an application's settings into calls on the installed
 * Apple platform object. Checking for and opening an app both go through one helper that builds
 * the URL, while the store page uses the store identifier. A missing application, setting or
 * platform makes each of these calls return false.
 */
#include "services/apple/AppleAppStoreService.h"

#include "services/apple/AppleSystemPlatform.h"
#include "services/apple/Provider_Apple.h"
#include "services/interfaces/IApplication.h"

#include <string>

namespace
{
namespace AppleAppStoreServiceLocal
{
/// The scheme and one colon; empty without a scheme.
std::string SchemeUrl(const Vantle::IApplication* application)
{
    // A null application is treated like one without a scheme. The scheme "mygame" becomes
    // "mygame:".
    const char* scheme = application != nullptr ? application->GetUrlScheme() : nullptr;
    if (scheme == nullptr || *scheme == '\0')
        return std::string();
    return std::string(scheme) + ":";
}
} // namespace AppleAppStoreServiceLocal
} // namespace

namespace Vantle
{

const char* const AppleAppStoreService::kStoreName = "Apple";

AsciiString AppleAppStoreService::GetProviderName() const
{
    return AsciiString(Provider_Apple::kProviderName);
}

bool AppleAppStoreService::IsAppInstalled(const IApplication* application)
{
    const std::string url = AppleAppStoreServiceLocal::SchemeUrl(application);
    AppleSystemPlatform* platform = AppleSystemPlatform::GetInstance();
    // The tests run left to right, so the platform is asked only when there is a URL and an
    // instance.
    return !url.empty() && platform != nullptr && platform->CanOpenUrl(url.c_str());
}

bool AppleAppStoreService::OpenInstalledApp(const IApplication* application)
{
    const std::string url = AppleAppStoreServiceLocal::SchemeUrl(application);
    AppleSystemPlatform* platform = AppleSystemPlatform::GetInstance();
    return !url.empty() && platform != nullptr && platform->OpenUrl(url.c_str());
}

bool AppleAppStoreService::ShowStorePage(const IApplication* application)
{
    const char* storeId = application != nullptr ? application->GetAppStoreId() : nullptr;
    if (storeId == nullptr || *storeId == '\0')
        return false;
    AppleSystemPlatform* platform = AppleSystemPlatform::GetInstance();
    // The product sheet needs a view controller to be presented from, so this is checked before
    // asking for it.
    if (platform == nullptr || !platform->HasRootViewController())
        return false;
    platform->ShowProductSheet(storeId);
    return true;
}

} // namespace Vantle
