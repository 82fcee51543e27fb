#pragma once

#include "core/base/Types.h"

#include <memory>

struct sockaddr;

namespace Vantle
{

class NetworkReachability;

/// Reachability monitor over the platform's reachability targets. It caches
/// the last status reported to it; changes arrive on the main thread.
class VantleReachability
{
public:
    /// Reachability statuses.
    enum NetworkStatus
    {
        NETWORKSTATUS_NOT_REACHABLE = 0,
        /// Through Wi-Fi or any other non-cellular link.
        NETWORKSTATUS_REACHABLE_VIA_WIFI = 1,
        NETWORKSTATUS_REACHABLE_VIA_WWAN = 2,
    };

    /// Each factory answers null when the platform refuses the target.
    static std::unique_ptr<VantleReachability> ReachabilityWithHostName(char const* hostName);
    static std::unique_ptr<VantleReachability> ReachabilityWithAddress(sockaddr const* address);
    /// Monitor of the zero IPv4 address, which stands for the default route.
    static std::unique_ptr<VantleReachability> ReachabilityForInternetConnection();
    /// Monitor of the link-local network 169.254.0.0.
    static std::unique_ptr<VantleReachability> ReachabilityForLocalWiFi();

    /// Stops the notifier.
    ~VantleReachability();
    VantleReachability(VantleReachability const&) = delete;
    VantleReachability& operator=(VantleReachability const&) = delete;

    /// Starts reporting changes on the main thread; true on success.
    bool StartNotifier();
    void StopNotifier();

    /// Reads the flags now and converts them (one log line); 0 when they
    /// cannot be read.
    int CurrentReachabilityStatus() const;
    int CurrentCachedReachabilityStatus() const { return m_currentStatus; }
    /// True when the flags can be read and say a connection must first be made.
    bool ConnectionRequired() const;

    /// Change notification posted by the monitor `sender`.
    void ReachabilityChanged(VantleReachability* sender);
    /// Caches the current status of the given monitor.
    void ReachabilityChangedReach(VantleReachability const* reachability);

    int LocalWiFiStatusForFlags(u32 flags) const;
    int NetworkStatusForFlags(u32 flags) const;

    bool IsLocalWiFi() const { return m_localWiFiRef; }

private:
    VantleReachability(std::unique_ptr<NetworkReachability> reachabilityRef, bool localWiFi);
    void OnReachabilityCallback(NetworkReachability* target);

    int m_currentStatus;
    bool m_localWiFiRef;
    std::unique_ptr<NetworkReachability> m_reachabilityRef;
};

} // namespace Vantle
