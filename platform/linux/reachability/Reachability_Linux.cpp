#include "core/device/Reachability.h"

#include "platform/linux/reachability/NetworkReachability.h"
#include "platform/linux/reachability/VantleReachability.h"

#include <ctime>

namespace Vantle
{

namespace
{
namespace ReachabilityLinuxLocal
{
// The machine's network state is read at most this often; reading it every
// frame would cost a netlink round trip per frame for no gain.
const double kPollIntervalSeconds = 1.0;

// Kept for the life of the process and never destroyed, so no exit-time
// destructor depends on the order of other statics.
VantleReachability* s_internetMonitor = nullptr;
bool s_hasPolled = false;
double s_lastPollSeconds = 0.0;

double MonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
} // namespace ReachabilityLinuxLocal
} // namespace

int Reachability::ReachabilityForInternetConnection()
{
    using namespace ReachabilityLinuxLocal;
    if (!s_internetMonitor)
    {
        s_internetMonitor = VantleReachability::ReachabilityForInternetConnection().release();
        if (s_internetMonitor == nullptr)
        {
            return VantleReachability::NETWORKSTATUS_NOT_REACHABLE;
        }
        s_internetMonitor->StartNotifier();
        s_internetMonitor->ReachabilityChangedReach(s_internetMonitor);
    }
    return s_internetMonitor->CurrentCachedReachabilityStatus();
}

void Reachability::Update()
{
    using namespace ReachabilityLinuxLocal;
    double const now = MonotonicSeconds();
    if (s_hasPolled && now - s_lastPollSeconds < kPollIntervalSeconds)
    {
        return;
    }
    s_hasPolled = true;
    s_lastPollSeconds = now;
    NetworkReachability::PollScheduled();
}

} // namespace Vantle
