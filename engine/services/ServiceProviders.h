#pragma once

namespace Vantle
{
namespace ServiceProviders
{

/// Hands the default provider's builder to the service manager.
void RegisterProvider_Default();
/// Hands the local analytics provider's builder to the service manager.
void RegisterProvider_LocalAnalytics();
/// Hands the platform provider's builder to the service manager.
void RegisterProvider_Apple();
/// Hands the game-services provider's builder to the service manager.
void RegisterProvider_GameCenter();
/// Hands the online backend's provider's builder to the service manager.
void RegisterProvider_FirebaseCPP();
/// Hands the online account provider's builder to the service manager.
void RegisterProvider_QuillmarkPlus();
/// Hands the game network's provider (the local player and the news) to the service manager.
void RegisterProvider_Quoinnet();

} // namespace ServiceProviders
} // namespace Vantle
