#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"

#include <memory>
#include <string>
#include <vector>

struct sockaddr;

namespace Vantle
{

/// Reachability flags, with the meanings and bit positions of the system
/// reachability API the engine was written against.
enum NetworkReachabilityFlag : u32
{
    NETWORKREACHABILITYFLAG_TRANSIENT_CONNECTION = 1u << 0,
    NETWORKREACHABILITYFLAG_REACHABLE = 1u << 1,
    NETWORKREACHABILITYFLAG_CONNECTION_REQUIRED = 1u << 2,
    NETWORKREACHABILITYFLAG_CONNECTION_ON_TRAFFIC = 1u << 3,
    NETWORKREACHABILITYFLAG_INTERVENTION_REQUIRED = 1u << 4,
    NETWORKREACHABILITYFLAG_CONNECTION_ON_DEMAND = 1u << 5,
    NETWORKREACHABILITYFLAG_IS_LOCAL_ADDRESS = 1u << 16,
    NETWORKREACHABILITYFLAG_IS_DIRECT = 1u << 17,
    NETWORKREACHABILITYFLAG_IS_WWAN = 1u << 18,
};

/// What the machine reports of one network interface.
struct NetworkInterfaceState
{
    std::string m_name;
    /// Administratively up and with a carrier.
    bool m_running = false;
    bool m_loopback = false;
    bool m_hasIPv4Address = false;
    /// An IPv6 address beyond the link-local range.
    bool m_hasRoutableIPv6Address = false;
};

/// Reachability of a target judged from the machine's own network state:
/// the internet is reachable when a running, non-loopback interface has an
/// address (through the cellular network when only "ww*" mobile-broadband
/// interfaces do). Host names are not resolved: a name is as reachable as
/// the internet. A scheduled target's callback runs on the main thread from
/// `PollScheduled` when its flags have changed.
class NetworkReachability
{
public:
    typedef Delegate1<void, NetworkReachability*> Callback;
    /// Fills the interface list; false when the state cannot be read.
    typedef Delegate<bool(std::vector<NetworkInterfaceState>&)> InterfaceSource;

    /// Null for a null or empty name.
    static std::unique_ptr<NetworkReachability> CreateWithName(char const* hostName);
    /// Null unless the address is IPv4 or IPv6.
    static std::unique_ptr<NetworkReachability> CreateWithAddress(sockaddr const* address);

    ~NetworkReachability();
    NetworkReachability(NetworkReachability const&) = delete;
    NetworkReachability& operator=(NetworkReachability const&) = delete;

    /// Current flags of the target; false when the network state cannot be read.
    bool GetFlags(u32& flags) const;

    void SetCallback(Callback const& callback);
    /// Starts watching the target for changes; false without a callback.
    bool Schedule();
    void Unschedule();

    /// The main loop's turn: checks every scheduled target and calls the
    /// callback of each whose flags changed since it was last checked.
    static void PollScheduled();

    /// Test control: where interface states come from (empty: the machine's).
    static void SetInterfaceSource(InterfaceSource const& source);

private:
    enum TargetKind
    {
        TARGETKIND_INTERNET,
        TARGETKIND_LINK_LOCAL,
        TARGETKIND_LOOPBACK,
    };

    explicit NetworkReachability(TargetKind kind);
    void Poll();

    TargetKind m_kind;
    Callback m_callback;
    bool m_scheduled;
    bool m_hasLastFlags;
    u32 m_lastFlags;
};

} // namespace Vantle
