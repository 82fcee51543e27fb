/*
 * Turns the flags of a NetworkReachability target into a simple status: not reachable, WiFi or
 * WWAN. Each monitor owns one target and caches its last status. StartNotifier binds the target's
 * callback to the monitor, and a change found by polling passes through ReachabilityChanged to
 * ReachabilityChangedReach, which reads the flags again and updates the cache. The cache is not
 * filled by creating a monitor or starting its notifier, so a first value needs an explicit
 * ReachabilityChangedReach call.
 */
#include "platform/linux/reachability/VantleReachability.h"

#include "core/base/ConsoleLog.h"
#include "platform/linux/reachability/NetworkReachability.h"

#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Vantle
{

namespace
{
namespace VantleReachabilityLocal
{
const u32 kLinkLocalNetwork = 0xA9FE0000u; // 169.254.0.0
const size_t kLogLineSize = 128;

char FlagLetter(u32 flags, u32 flag, char letter)
{
    return (flags & flag) != 0 ? letter : '-';
}

void LogFlags(u32 flags, char const* conversion)
{
    char line[kLogLineSize];
    // Two letters, a space, then seven letters, with a dash for each clear flag: a target with
    // only the reachable flag logs "-R -------". The buffer size bounds the line, and a longer one
    // would be cut.
    std::snprintf(line, sizeof(line), "Reachability Flag Status: %c%c %c%c%c%c%c%c%c %s",
                  FlagLetter(flags, NETWORKREACHABILITYFLAG_IS_WWAN, 'W'),
                  FlagLetter(flags, NETWORKREACHABILITYFLAG_REACHABLE, 'R'),
                  FlagLetter(flags, NETWORKREACHABILITYFLAG_TRANSIENT_CONNECTION, 't'),
                  FlagLetter(flags, NETWORKREACHABILITYFLAG_CONNECTION_REQUIRED, 'c'),
                  FlagLetter(flags, NETWORKREACHABILITYFLAG_CONNECTION_ON_TRAFFIC, 'C'),
                  FlagLetter(flags, NETWORKREACHABILITYFLAG_INTERVENTION_REQUIRED, 'i'),
                  FlagLetter(flags, NETWORKREACHABILITYFLAG_CONNECTION_ON_DEMAND, 'D'),
                  FlagLetter(flags, NETWORKREACHABILITYFLAG_IS_LOCAL_ADDRESS, 'l'),
                  FlagLetter(flags, NETWORKREACHABILITYFLAG_IS_DIRECT, 'd'), conversion);
    // The flags are a developer's: they go to the debug log, which --verbose shows.
    Vantle::ConsoleLog::WriteDebugLine(line);
}

// The socket address lives on the stack only for this call. That is enough, because the target
// keeps just the kind it derives from the address.
std::unique_ptr<VantleReachability> ForIPv4(u32 hostOrderAddress)
{
    sockaddr_in address;
    std::memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(hostOrderAddress);
    return VantleReachability::ReachabilityWithAddress(reinterpret_cast<sockaddr const*>(&address));
}
} // namespace VantleReachabilityLocal
} // namespace

VantleReachability::VantleReachability(std::unique_ptr<NetworkReachability> reachabilityRef, bool localWiFi)
    : m_currentStatus(NETWORKSTATUS_NOT_REACHABLE)
    , m_localWiFiRef(localWiFi)
    , m_reachabilityRef(std::move(reachabilityRef))
{
}

VantleReachability::~VantleReachability()
{
    // The callback is bound to this object, so the target leaves the polling list before the
    // monitor goes away.
    StopNotifier();
}

std::unique_ptr<VantleReachability> VantleReachability::ReachabilityWithHostName(char const* hostName)
{
    std::unique_ptr<NetworkReachability> target = NetworkReachability::CreateWithName(hostName);
    if (!target)
    {
        return nullptr;
    }
    return std::unique_ptr<VantleReachability>(new VantleReachability(std::move(target), false));
}

std::unique_ptr<VantleReachability> VantleReachability::ReachabilityWithAddress(sockaddr const* address)
{
    std::unique_ptr<NetworkReachability> target = NetworkReachability::CreateWithAddress(address);
    if (!target)
    {
        return nullptr;
    }
    return std::unique_ptr<VantleReachability>(new VantleReachability(std::move(target), false));
}

std::unique_ptr<VantleReachability> VantleReachability::ReachabilityForInternetConnection()
{
    return VantleReachabilityLocal::ForIPv4(INADDR_ANY);
}

std::unique_ptr<VantleReachability> VantleReachability::ReachabilityForLocalWiFi()
{
    std::unique_ptr<VantleReachability> monitor = VantleReachabilityLocal::ForIPv4(VantleReachabilityLocal::kLinkLocalNetwork);
    if (monitor)
    {
        monitor->m_localWiFiRef = true;
    }
    return monitor;
}

bool VantleReachability::StartNotifier()
{
    // The callback must be set first, because Schedule refuses a target without one. Caching the
    // status after this call, not before, leaves no gap: a change in between differs from the
    // baseline and is caught by the next poll.
    m_reachabilityRef->SetCallback(NetworkReachability::Callback(this, &VantleReachability::OnReachabilityCallback));
    return m_reachabilityRef->Schedule();
}

void VantleReachability::StopNotifier()
{
    // Only the watching ends. The cached status stays at its last value, and
    // CurrentReachabilityStatus still reads the live state.
    m_reachabilityRef->Unschedule();
}

void VantleReachability::OnReachabilityCallback(NetworkReachability*)
{
    ReachabilityChanged(this);
}

int VantleReachability::CurrentReachabilityStatus() const
{
    u32 flags = 0;
    // An unreadable network state is reported as not reachable, so callers cannot tell the two
    // apart.
    if (!m_reachabilityRef->GetFlags(flags))
    {
        return NETWORKSTATUS_NOT_REACHABLE;
    }
    // The same flags mean different things to the two rules. Reachable without the direct flag is
    // WiFi for an internet monitor but not reachable for a local one.
    return m_localWiFiRef ? LocalWiFiStatusForFlags(flags) : NetworkStatusForFlags(flags);
}

bool VantleReachability::ConnectionRequired() const
{
    u32 flags = 0;
    // The flags are tested only after a successful read; a failed read answers false.
    return m_reachabilityRef->GetFlags(flags) && (flags & NETWORKREACHABILITYFLAG_CONNECTION_REQUIRED) != 0;
}

void VantleReachability::ReachabilityChanged(VantleReachability* sender)
{
    // Each monitor caches its own target's status only; another monitor's
    // change says nothing about this one's target.
    if (sender == this)
    {
        ReachabilityChangedReach(sender);
    }
}

void VantleReachability::ReachabilityChangedReach(VantleReachability const* reachability)
{
    if (reachability != nullptr)
    {
        // The status is worked out by the given monitor, with its own target and rule, and stored
        // in this one. A null argument keeps the old value.
        m_currentStatus = reachability->CurrentReachabilityStatus();
    }
}

int VantleReachability::LocalWiFiStatusForFlags(u32 flags) const
{
    VantleReachabilityLocal::LogFlags(flags, "localWiFiStatusForFlags");
    u32 const direct = NETWORKREACHABILITYFLAG_REACHABLE | NETWORKREACHABILITYFLAG_IS_DIRECT;
    // Both bits have to be set, hence the comparison with the whole mask; a test for non-zero
    // would accept either one alone.
    return (flags & direct) == direct ? NETWORKSTATUS_REACHABLE_VIA_WIFI : NETWORKSTATUS_NOT_REACHABLE;
}

int VantleReachability::NetworkStatusForFlags(u32 flags) const
{
    VantleReachabilityLocal::LogFlags(flags, "networkStatusForFlags");
    if ((flags & NETWORKREACHABILITYFLAG_REACHABLE) == 0)
    {
        return NETWORKSTATUS_NOT_REACHABLE;
    }
    // WWAN is tested before the connection flags, so a reachable cellular route is reported as
    // WWAN whatever they say.
    if ((flags & NETWORKREACHABILITYFLAG_IS_WWAN) != 0)
    {
        return NETWORKSTATUS_REACHABLE_VIA_WWAN;
    }
    if ((flags & NETWORKREACHABILITYFLAG_CONNECTION_REQUIRED) == 0)
    {
        return NETWORKSTATUS_REACHABLE_VIA_WIFI;
    }
    // A connection made on demand or by traffic counts as reachable unless
    // the user must step in.
    bool const automatic = (flags & (NETWORKREACHABILITYFLAG_CONNECTION_ON_DEMAND |
                                     NETWORKREACHABILITYFLAG_CONNECTION_ON_TRAFFIC)) != 0;
    // For example, reachable, connection required and on demand (0x26) counts as WiFi. Adding
    // intervention required (0x36) makes it not reachable.
    if (automatic && (flags & NETWORKREACHABILITYFLAG_INTERVENTION_REQUIRED) == 0)
    {
        return NETWORKSTATUS_REACHABLE_VIA_WIFI;
    }
    return NETWORKSTATUS_NOT_REACHABLE;
}

} // namespace Vantle
