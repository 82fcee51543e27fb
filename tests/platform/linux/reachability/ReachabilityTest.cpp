/*
 * Checks how network interfaces become reachability flags, how flags become a status (0 for none,
 * 1 for Wi-Fi or wired, 2 for cellular), and when monitors update the status they cache. The
 * fixture replaces the machine's interface list with one that each test scripts. A change of
 * script is seen at once by a direct query, but reaches a cached status only through a started
 * notifier and PollScheduled. The last test runs without the fixture and reads the real machine.
 */
#include "core/base/ConsoleLog.h"
#include "core/device/Reachability.h"
#include "platform/linux/reachability/NetworkReachability.h"
#include "platform/linux/reachability/VantleReachability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace ReachabilityTestLocal
{

using Vantle::NetworkInterfaceState;
using Vantle::NetworkReachability;
using Vantle::VantleReachability;

// Builds one interface entry. Only "lo" counts as loopback; whether an interface is cellular is
// not stated here, so the code under test has to tell it from the name.
NetworkInterfaceState Interface(char const* name, bool running, bool ipv4, bool ipv6 = false)
{
    NetworkInterfaceState state;
    state.m_name = name;
    state.m_running = running;
    state.m_loopback = std::strcmp(name, "lo") == 0;
    state.m_hasIPv4Address = ipv4;
    state.m_hasRoutableIPv6Address = ipv6;
    return state;
}

// The machine's network state is scripted by each test.
class ReachabilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The source reads the members anew at each call, so a test changes the network by
        // assigning m_interfaces. A false m_readable reports failure even though the list was
        // filled in.
        NetworkReachability::SetInterfaceSource(NetworkReachability::InterfaceSource(
            [this](std::vector<NetworkInterfaceState>& states) {
                states = m_interfaces;
                return m_readable;
            }));
    }

    // The installed source holds a pointer to this fixture, so it must be removed before the
    // fixture is destroyed.
    void TearDown() override { NetworkReachability::SetInterfaceSource(NetworkReachability::InterfaceSource()); }

    // The three scripts give the internet statuses 0, 2 and 1 in this order.
    void SetFlightMode() { m_interfaces = {Interface("lo", true, true), Interface("wlan0", false, false)}; }
    void SetCellularOnly() { m_interfaces = {Interface("lo", true, true), Interface("wwan0", true, true)}; }
    void SetWiFi() { m_interfaces = {Interface("lo", true, true), Interface("wlan0", true, true)}; }

    std::vector<NetworkInterfaceState> m_interfaces;
    bool m_readable = true;
};

TEST_F(ReachabilityTest, InternetStatusFollowsTheMachinesInterfaces)
{
    struct Case
    {
        char const* m_name;
        std::vector<NetworkInterfaceState> m_interfaces;
        bool m_readable;
        int m_status;
    };
    // An interface counts only if it is running and has an address: flight mode here keeps the
    // address but not the link, and a later case has the link but no address. Wi-Fi wins over
    // cellular even when it is listed second. A list that cannot be read gives 0, whatever it
    // contains.
    const Case kCases[] = {
        {"flight mode", {Interface("lo", true, true), Interface("wlan0", false, true)}, true, 0},
        {"cellular only", {Interface("lo", true, true), Interface("wwan0", true, true)}, true, 2},
        {"cellular by predictable name", {Interface("wwp0s20f0u6", true, false, true)}, true, 2},
        {"wi-fi", {Interface("wlan0", true, true)}, true, 1},
        {"wi-fi and cellular", {Interface("wwan0", true, true), Interface("wlan0", true, true)}, true, 1},
        {"wired, IPv6 only", {Interface("eth0", true, false, true)}, true, 1},
        {"link up without an address", {Interface("eth0", true, false, false)}, true, 0},
        {"no interfaces", {}, true, 0},
        {"state unreadable", {Interface("eth0", true, true)}, false, 0},
    };
    std::unique_ptr<VantleReachability> monitor = VantleReachability::ReachabilityForInternetConnection();
    ASSERT_TRUE(monitor);
    for (Case const& c : kCases)
    {
        m_interfaces = c.m_interfaces;
        m_readable = c.m_readable;
        EXPECT_EQ(monitor->CurrentReachabilityStatus(), c.m_status) << c.m_name;
    }
}

TEST_F(ReachabilityTest, FlagsConvertToStatuses)
{
    using namespace Vantle;
    // The constants are named after the letters that the log line prints for these flags, so c and
    // C are different flags.
    u32 const R = NETWORKREACHABILITYFLAG_REACHABLE;
    u32 const c = NETWORKREACHABILITYFLAG_CONNECTION_REQUIRED;
    u32 const C = NETWORKREACHABILITYFLAG_CONNECTION_ON_TRAFFIC;
    u32 const D = NETWORKREACHABILITYFLAG_CONNECTION_ON_DEMAND;
    u32 const i = NETWORKREACHABILITYFLAG_INTERVENTION_REQUIRED;
    u32 const W = NETWORKREACHABILITYFLAG_IS_WWAN;
    u32 const d = NETWORKREACHABILITYFLAG_IS_DIRECT;
    struct Case
    {
        u32 m_flags;
        int m_network;
        int m_localWiFi;
    };
    // Nothing counts without R. A required connection (c) gives 0 unless it can start by itself
    // through D or C, and i cancels that again: R, c and D give 1, but with i added 0. W gives 2
    // even when c is set. Local Wi-Fi looks for R and d together.
    const Case kCases[] = {
        {0, 0, 0},         {R, 1, 0},         {R | W, 2, 0},         {W, 0, 0},     {R | c, 0, 0},
        {R | c | D, 1, 0}, {R | c | C, 1, 0}, {R | c | D | i, 0, 0}, {R | d, 1, 1}, {d, 0, 0},
        {R | W | c, 2, 0},
    };
    std::unique_ptr<VantleReachability> monitor = VantleReachability::ReachabilityForInternetConnection();
    ASSERT_TRUE(monitor);
    // Keeps anything the conversions print out of the test's output. Each capture must be ended
    // before another starts, as gtest allows one at a time.
    testing::internal::CaptureStderr();
    for (Case const& k : kCases)
    {
        EXPECT_EQ(monitor->NetworkStatusForFlags(k.m_flags), k.m_network) << k.m_flags;
        EXPECT_EQ(monitor->LocalWiFiStatusForFlags(k.m_flags), k.m_localWiFi) << k.m_flags;
    }
    testing::internal::GetCapturedStderr();
}

TEST_F(ReachabilityTest, EveryConversionWritesOneFlagLineToTheDebugLog)
{
    using namespace Vantle;
    std::unique_ptr<VantleReachability> monitor = VantleReachability::ReachabilityForInternetConnection();
    ASSERT_TRUE(monitor);
    // A player's terminal does not show the flags.
    testing::internal::CaptureStderr();
    monitor->NetworkStatusForFlags(NETWORKREACHABILITYFLAG_REACHABLE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Turns the log off again when the test's scope ends, so later tests start with it hidden.
    struct DebugLogShown
    {
        DebugLogShown() { ConsoleLog::SetDebugLogShown(true); }
        ~DebugLogShown() { ConsoleLog::SetDebugLogShown(false); }
    } shown;
    testing::internal::CaptureStderr();
    monitor->NetworkStatusForFlags(NETWORKREACHABILITYFLAG_REACHABLE | NETWORKREACHABILITYFLAG_IS_DIRECT);
    // With all bits set, every letter of the line appears, which fixes the order of the columns;
    // bits that have no letter leave no trace.
    monitor->LocalWiFiStatusForFlags(0xFFFFFFFFu);
    std::string const log = testing::internal::GetCapturedStderr();
    // Like every message, each line starts with the program's name.
    std::string const prefix = std::string(ConsoleLog::GetProgramName()) + ": ";
    EXPECT_EQ(log, prefix + "Reachability Flag Status: -R ------d networkStatusForFlags\n" + prefix +
                       "Reachability Flag Status: WR tcCiDld localWiFiStatusForFlags\n");

    SetWiFi();
    testing::internal::CaptureStderr();
    // A status query runs its flags through the same conversion, so it writes one line as well.
    // Plain Wi-Fi sets R alone.
    monitor->CurrentReachabilityStatus();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              prefix + "Reachability Flag Status: -R ------- networkStatusForFlags\n");
}

TEST_F(ReachabilityTest, SharedMonitorChangesOnlyWhenAChangeIsDelivered)
{
    SetFlightMode();
    // Brings the shared monitor to a known status, whatever an earlier test may have left in it.
    NetworkReachability::PollScheduled();
    EXPECT_EQ(Vantle::Reachability::ReachabilityForInternetConnection(), 0);

    SetCellularOnly();
    // The network has changed but nothing has been polled, so the old status must still be
    // returned.
    EXPECT_EQ(Vantle::Reachability::ReachabilityForInternetConnection(), 0);
    NetworkReachability::PollScheduled();
    EXPECT_EQ(Vantle::Reachability::ReachabilityForInternetConnection(), 2);

    SetWiFi();
    NetworkReachability::PollScheduled();
    EXPECT_EQ(Vantle::Reachability::ReachabilityForInternetConnection(), 1);
    SetFlightMode();
    NetworkReachability::PollScheduled();
    EXPECT_EQ(Vantle::Reachability::ReachabilityForInternetConnection(), 0);
}

TEST_F(ReachabilityTest, NotifierDeliversChangesUntilStopped)
{
    SetFlightMode();
    std::unique_ptr<VantleReachability> monitor = VantleReachability::ReachabilityForInternetConnection();
    ASSERT_TRUE(monitor);
    SetWiFi();
    // The monitor took its status in flight mode and has no notifier yet, so the switch to Wi-Fi
    // does not show.
    EXPECT_EQ(monitor->CurrentCachedReachabilityStatus(), 0);
    ASSERT_TRUE(monitor->StartNotifier());

    SetCellularOnly();
    NetworkReachability::PollScheduled();
    EXPECT_EQ(monitor->CurrentCachedReachabilityStatus(), 2);

    monitor->StopNotifier();
    SetWiFi();
    NetworkReachability::PollScheduled();
    // Wi-Fi would give 1, so the 2 that remains proves that the poll no longer reached the
    // monitor.
    EXPECT_EQ(monitor->CurrentCachedReachabilityStatus(), 2);
}

TEST_F(ReachabilityTest, MonitorsKeepTheirOwnStatus)
{
    // Only loopback: the local link is down but the loopback target is not.
    m_interfaces = {Interface("lo", true, true)};
    std::unique_ptr<VantleReachability> wifi = VantleReachability::ReachabilityForLocalWiFi();
    sockaddr_in loopback;
    std::memset(&loopback, 0, sizeof(loopback));
    loopback.sin_family = AF_INET;
    // Socket addresses hold the IPv4 address in network byte order, hence htonl.
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::unique_ptr<VantleReachability> local =
        VantleReachability::ReachabilityWithAddress(reinterpret_cast<sockaddr const*>(&loopback));
    ASSERT_TRUE(wifi && local);
    EXPECT_TRUE(wifi->IsLocalWiFi());
    EXPECT_FALSE(local->IsLocalWiFi());
    ASSERT_TRUE(wifi->StartNotifier());
    ASSERT_TRUE(local->StartNotifier());

    local->ReachabilityChanged(local.get());
    // The notice names the other monitor. Had wifi acted on it with that monitor's status it would
    // hold 1, so the 0 checked below shows that the two stay separate.
    wifi->ReachabilityChanged(local.get());
    EXPECT_EQ(local->CurrentCachedReachabilityStatus(), 1);
    EXPECT_EQ(wifi->CurrentCachedReachabilityStatus(), 0);

    SetWiFi();
    NetworkReachability::PollScheduled();
    EXPECT_EQ(wifi->CurrentCachedReachabilityStatus(), 1);
}

TEST_F(ReachabilityTest, DestroyingAScheduledMonitorUnschedulesIt)
{
    SetFlightMode();
    std::unique_ptr<VantleReachability> monitor = VantleReachability::ReachabilityForInternetConnection();
    ASSERT_TRUE(monitor && monitor->StartNotifier());
    monitor.reset();
    // The network must change here, or the poll would have nothing to deliver. There is no value
    // to check: the test passes if the poll does not reach the destroyed monitor.
    SetWiFi();
    NetworkReachability::PollScheduled();
}

TEST_F(ReachabilityTest, RefusedTargetsGiveNoMonitor)
{
    sockaddr unsupported;
    std::memset(&unsupported, 0, sizeof(unsupported));
    unsupported.sa_family = AF_UNIX;
    // A refused target gives an empty pointer, so callers must test the result before using it.
    EXPECT_FALSE(VantleReachability::ReachabilityWithAddress(&unsupported));
    EXPECT_FALSE(VantleReachability::ReachabilityWithAddress(nullptr));
    EXPECT_FALSE(VantleReachability::ReachabilityWithHostName(nullptr));
    EXPECT_FALSE(VantleReachability::ReachabilityWithHostName(""));

    SetWiFi();
    std::unique_ptr<VantleReachability> host = VantleReachability::ReachabilityWithHostName("example.org");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->CurrentReachabilityStatus(), 1);
    EXPECT_FALSE(host->ConnectionRequired());
}

// Plain TEST, without the fixture, so no scripted source is installed and the flags come from the
// system.
TEST(ReachabilityMachineTest, MachineStateCanBeRead)
{
    // The real interface list: loopback is always there and up.
    sockaddr_in6 loopback;
    std::memset(&loopback, 0, sizeof(loopback));
    loopback.sin6_family = AF_INET6;
    loopback.sin6_addr = in6addr_loopback;
    std::unique_ptr<NetworkReachability> target =
        NetworkReachability::CreateWithAddress(reinterpret_cast<sockaddr const*>(&loopback));
    ASSERT_TRUE(target);
    u32 flags = 0;
    ASSERT_TRUE(target->GetFlags(flags));
    EXPECT_NE(flags & Vantle::NETWORKREACHABILITYFLAG_REACHABLE, 0u);

    std::unique_ptr<NetworkReachability> internet = NetworkReachability::CreateWithName("example.org");
    ASSERT_TRUE(internet);
    // Only the success of the read is checked and not the flags, since the machine running the
    // tests may be offline.
    EXPECT_TRUE(internet->GetFlags(flags));
}

} // namespace ReachabilityTestLocal
