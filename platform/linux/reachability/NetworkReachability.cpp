/*
 * Judges whether a target can be reached from the state of the local interfaces, without sending
 * anything to it. A target is reduced at creation to one of three kinds, and GetFlags derives its
 * flags from that kind and a fresh interface list. Schedule stores a baseline and puts the object
 * on a shared list; PollScheduled then compares each listed target with its last flags and calls
 * back on a difference. The list and the interface source are plain globals without locking, so
 * scheduling and polling belong on one thread.
 */
#include "platform/linux/reachability/NetworkReachability.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Vantle
{

namespace
{
namespace NetworkReachabilityLocal
{
// Mobile-broadband interfaces ("wwan0", "wwp0s20f0u6").
const char* const kCellularInterfacePrefix = "ww";
// These networks and masks are in host byte order, so an address must pass through ntohl before it
// is compared.
const u32 kLinkLocalNetwork = 0xA9FE0000u; // 169.254.0.0/16
const u32 kLinkLocalMask = 0xFFFF0000u;
const u32 kLoopbackNetwork = 0x7F000000u; // 127.0.0.0/8
const u32 kLoopbackMask = 0xFF000000u;

// Pointers here are not owned. The destructor unschedules its object, which keeps dead targets off
// the list.
std::vector<NetworkReachability*> s_scheduled;
NetworkReachability::InterfaceSource s_interfaceSource;

// The system lists an interface once per address, so entries with the same name are merged into
// one state. The returned reference holds only until the next call, since adding an element may
// move the vector's storage.
NetworkInterfaceState& FindOrAdd(std::vector<NetworkInterfaceState>& states, char const* name)
{
    for (NetworkInterfaceState& state : states)
    {
        if (state.m_name == name)
        {
            return state;
        }
    }
    states.emplace_back();
    states.back().m_name = name;
    return states.back();
}

bool ReadMachineInterfaces(std::vector<NetworkInterfaceState>& states)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        return false;
    }
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        NetworkInterfaceState& state = FindOrAdd(states, entry->ifa_name);
        state.m_running = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
        state.m_loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // An interface may be listed without an address; its running and loopback flags above have
        // still been recorded.
        if (entry->ifa_addr == nullptr)
        {
            continue;
        }
        if (entry->ifa_addr->sa_family == AF_INET)
        {
            state.m_hasIPv4Address = true;
        }
        else if (entry->ifa_addr->sa_family == AF_INET6)
        {
            in6_addr const& address = reinterpret_cast<sockaddr_in6 const*>(entry->ifa_addr)->sin6_addr;
            // Link-local and loopback addresses lead nowhere beyond the link or the machine, so
            // they do not count as a route.
            if (!IN6_IS_ADDR_LINKLOCAL(&address) && !IN6_IS_ADDR_LOOPBACK(&address))
            {
                state.m_hasRoutableIPv6Address = true;
            }
        }
    }
    freeifaddrs(list);
    return true;
}

bool ReadInterfaces(std::vector<NetworkInterfaceState>& states)
{
    if (s_interfaceSource)
    {
        return s_interfaceSource(states);
    }
    return ReadMachineInterfaces(states);
}

bool IsCellular(NetworkInterfaceState const& state)
{
    // A name shorter than the prefix, such as "w", compares unequal and is not cellular.
    return state.m_name.compare(0, std::strlen(kCellularInterfacePrefix), kCellularInterfacePrefix) == 0;
}
} // namespace NetworkReachabilityLocal
} // namespace

NetworkReachability::NetworkReachability(TargetKind kind)
    : m_kind(kind)
    , m_scheduled(false)
    , m_hasLastFlags(false)
    , m_lastFlags(0)
{
}

NetworkReachability::~NetworkReachability()
{
    Unschedule();
}

std::unique_ptr<NetworkReachability> NetworkReachability::CreateWithName(char const* hostName)
{
    // The name is checked only for being present; its text is not kept.
    if (hostName == nullptr || hostName[0] == '\0')
    {
        return nullptr;
    }
    return std::unique_ptr<NetworkReachability>(new NetworkReachability(TARGETKIND_INTERNET));
}

std::unique_ptr<NetworkReachability> NetworkReachability::CreateWithAddress(sockaddr const* address)
{
    using namespace NetworkReachabilityLocal;
    if (address == nullptr)
    {
        return nullptr;
    }
    TargetKind kind = TARGETKIND_INTERNET;
    if (address->sa_family == AF_INET)
    {
        u32 const ip = ntohl(reinterpret_cast<sockaddr_in const*>(address)->sin_addr.s_addr);
        if ((ip & kLinkLocalMask) == kLinkLocalNetwork)
        {
            kind = TARGETKIND_LINK_LOCAL;
        }
        else if ((ip & kLoopbackMask) == kLoopbackNetwork)
        {
            kind = TARGETKIND_LOOPBACK;
        }
    }
    else if (address->sa_family == AF_INET6)
    {
        in6_addr const& ip = reinterpret_cast<sockaddr_in6 const*>(address)->sin6_addr;
        if (IN6_IS_ADDR_LINKLOCAL(&ip))
        {
            kind = TARGETKIND_LINK_LOCAL;
        }
        else if (IN6_IS_ADDR_LOOPBACK(&ip))
        {
            kind = TARGETKIND_LOOPBACK;
        }
    }
    else
    {
        return nullptr;
    }
    return std::unique_ptr<NetworkReachability>(new NetworkReachability(kind));
}

// True means the state could be read, not that the target is reachable: an unreachable target
// gives true with flags 0. When reading fails, the caller's value is left as it was.
bool NetworkReachability::GetFlags(u32& flags) const
{
    using namespace NetworkReachabilityLocal;
    std::vector<NetworkInterfaceState> states;
    if (!ReadInterfaces(states))
    {
        return false;
    }
    flags = 0;
    // Loopback needs no running interface, though a failed read above still makes the call fail.
    if (m_kind == TARGETKIND_LOOPBACK)
    {
        flags = NETWORKREACHABILITYFLAG_REACHABLE | NETWORKREACHABILITYFLAG_IS_LOCAL_ADDRESS |
                NETWORKREACHABILITYFLAG_IS_DIRECT;
        return true;
    }
    bool anyLink = false;
    bool otherRoute = false;
    bool cellularRoute = false;
    for (NetworkInterfaceState const& state : states)
    {
        if (!state.m_running || state.m_loopback)
        {
            continue;
        }
        // Only IPv4 counts for link-local targets, while a routable IPv6 address is enough for the
        // internet route below.
        anyLink = anyLink || state.m_hasIPv4Address;
        if (state.m_hasIPv4Address || state.m_hasRoutableIPv6Address)
        {
            (IsCellular(state) ? cellularRoute : otherRoute) = true;
        }
    }
    if (m_kind == TARGETKIND_LINK_LOCAL)
    {
        // Link-local peers sit on any attached link that carries IPv4.
        if (anyLink)
        {
            flags = NETWORKREACHABILITYFLAG_REACHABLE | NETWORKREACHABILITYFLAG_IS_DIRECT;
        }
        return true;
    }
    // Another route wins over a cellular one. With both eth0 and wwan0 running and addressed, the
    // WWAN flag is not set.
    if (otherRoute)
    {
        flags = NETWORKREACHABILITYFLAG_REACHABLE;
    }
    else if (cellularRoute)
    {
        flags = NETWORKREACHABILITYFLAG_REACHABLE | NETWORKREACHABILITYFLAG_IS_WWAN;
    }
    return true;
}

void NetworkReachability::SetCallback(Callback const& callback)
{
    m_callback = callback;
}

bool NetworkReachability::Schedule()
{
    if (m_callback.IsEmpty())
    {
        return false;
    }
    // Scheduling twice must not add a second entry; it only refreshes the baseline.
    if (!m_scheduled)
    {
        NetworkReachabilityLocal::s_scheduled.push_back(this);
        m_scheduled = true;
    }
    // The current flags become the baseline, so the present state is not reported as a change. If
    // they cannot be read there is no baseline, and the first successful poll calls back.
    m_hasLastFlags = GetFlags(m_lastFlags);
    return true;
}

void NetworkReachability::Unschedule()
{
    if (!m_scheduled)
    {
        return;
    }
    std::vector<NetworkReachability*>& scheduled = NetworkReachabilityLocal::s_scheduled;
    scheduled.erase(std::remove(scheduled.begin(), scheduled.end(), this), scheduled.end());
    m_scheduled = false;
}

void NetworkReachability::Poll()
{
    u32 flags = 0;
    // A failed read is not treated as a change: the last known flags stay for the next poll.
    if (!GetFlags(flags) || (m_hasLastFlags && flags == m_lastFlags))
    {
        return;
    }
    // The new flags are stored before the call, so values set by a callback that schedules again
    // are not overwritten, and no member is touched after it returns.
    m_hasLastFlags = true;
    m_lastFlags = flags;
    m_callback(this);
}

void NetworkReachability::PollScheduled()
{
    // A callback may unschedule or destroy targets: walk a copy and skip
    // those that have left the list.
    std::vector<NetworkReachability*> const targets = NetworkReachabilityLocal::s_scheduled;
    // Targets scheduled by a callback are not in the copy and wait for the next round.
    for (NetworkReachability* target : targets)
    {
        std::vector<NetworkReachability*> const& current = NetworkReachabilityLocal::s_scheduled;
        if (std::find(current.begin(), current.end(), target) != current.end())
        {
            target->Poll();
        }
    }
}

void NetworkReachability::SetInterfaceSource(InterfaceSource const& source)
{
    // The source applies to all targets at their next read; an empty one goes back to the
    // machine's interfaces.
    NetworkReachabilityLocal::s_interfaceSource = source;
}

} // namespace Vantle
