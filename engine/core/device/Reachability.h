#pragma once

namespace Vantle
{

/// The engine's question to the platform: can the internet be reached?
/// Main thread only; the platform layer implements it.
class Reachability
{
public:
    /// Cached status of the shared internet monitor, made on first use:
    /// 0 not reachable, 1 through Wi-Fi or another non-cellular link, 2
    /// through the cellular network. 0 when no monitor could be made.
    static int ReachabilityForInternetConnection();

    /// Delivers reachability changes; the engine calls it once per frame.
    static void Update();
};

} // namespace Vantle
