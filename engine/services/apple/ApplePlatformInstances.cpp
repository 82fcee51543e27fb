/*
 * Keeps the installed instance of the system, store, location and web view interfaces in
 * file-level pointers, reached through their static getters and setters. Installing stores the
 * pointer and nothing more: the previous object is neither deleted nor told, and no lock guards
 * the exchange. Whoever installs an object must therefore keep it alive until another pointer or
 * null replaces it. A getter returns null until something is installed, so callers check the
 * result before using it.
 */
#include "services/apple/AppleLocationPlatform.h"
#include "services/apple/AppleStoreKit.h"
#include "services/apple/AppleSystemPlatform.h"
#include "services/apple/AppleWebViewHost.h"

namespace
{
namespace ApplePlatformInstancesLocal
{
// Installed by the platform layer at start-up (or by a test); not owned.
Vantle::AppleSystemPlatform* s_system = nullptr;
Vantle::AppleStoreKit* s_storeKit = nullptr;
Vantle::AppleLocationPlatform* s_location = nullptr;
Vantle::AppleWebViewHost* s_webViewHost = nullptr;
} // namespace ApplePlatformInstancesLocal
} // namespace

namespace Vantle
{

AppleSystemPlatform* AppleSystemPlatform::GetInstance()
{
    return ApplePlatformInstancesLocal::s_system;
}

void AppleSystemPlatform::SetInstance(AppleSystemPlatform* platform)
{
    ApplePlatformInstancesLocal::s_system = platform;
}

AppleStoreKit* AppleStoreKit::GetInstance()
{
    return ApplePlatformInstancesLocal::s_storeKit;
}

void AppleStoreKit::SetInstance(AppleStoreKit* storeKit)
{
    ApplePlatformInstancesLocal::s_storeKit = storeKit;
}

AppleLocationPlatform* AppleLocationPlatform::GetInstance()
{
    return ApplePlatformInstancesLocal::s_location;
}

void AppleLocationPlatform::SetInstance(AppleLocationPlatform* platform)
{
    ApplePlatformInstancesLocal::s_location = platform;
}

AppleWebViewHost* AppleWebViewHost::GetInstance()
{
    return ApplePlatformInstancesLocal::s_webViewHost;
}

void AppleWebViewHost::SetInstance(AppleWebViewHost* host)
{
    ApplePlatformInstancesLocal::s_webViewHost = host;
}

} // namespace Vantle
