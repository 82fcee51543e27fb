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

} // namespace ServiceProviders
} // namespace Vantle
