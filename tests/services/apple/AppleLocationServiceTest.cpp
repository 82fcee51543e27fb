/*
 * Drives the location service through whole frames against the simulated location platform. A test
 * starts the layer, makes named requests whose delegates write into a vector of strings, pushes a
 * fix into m_location and runs a frame, after which the strings show what was reported. Expiry is
 * tested by moving a hand-set clock that is registered with the manager as a time service. The
 * clock and the recorded vectors belong to the tests, so they have to outlive the frames that use
 * them.
 */
#include "services/apple/AppleLocationService.h"

#include "services/apple/AppleLocationRequest.h"
#include "services/apple/AppleTestSupport.h"
#include "services/interfaces/ITimeService.h"
#include "services/interfaces/ServiceAggregate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Vantle::AppleLocationFix;

/// A clock another provider would offer.
class ManualTimeService : public Vantle::ITimeService
{
public:
    u64 GetUtcTime() override { return m_now; }
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_Clock"); }
    // The expiry tests count from this start value: 60 seconds made at 1000 reach to 1060.
    u64 m_now = 1000;
};

class TimeServiceAggregate : public Vantle::ServiceAggregate<Vantle::ITimeServiceAggregate>
{
};

// The defaults describe a fresh, precise fix, so a test names only the value it varies. The
// altitude is fixed because the recorder drops it.
AppleLocationFix Fix(double latitude, double longitude, double accuracy = 5.0, double age = 0.0)
{
    AppleLocationFix fix;
    fix.m_latitude = latitude;
    fix.m_longitude = longitude;
    fix.m_altitude = 12.0;
    fix.m_horizontalAccuracy = accuracy;
    fix.m_ageSeconds = age;
    return fix;
}

class AppleLocationServiceTest : public AppleTestSupport::AppleTest
{
protected:
    // Starts the provider first and then adds the clock, so withClock = false leaves the layer
    // without this time service. Returns null if the provider did not start, which the tests
    // assert before going on.
    Vantle::AppleLocationService* Service(bool withClock = true)
    {
        Vantle::Provider_Apple* provider = Start();
        if (withClock)
        {
            Manager()->AddService<TimeServiceAggregate>(&m_clock);
            m_clock.SetEnabled(true);
        }
        return provider != nullptr ? provider->GetLocationService() : nullptr;
    }

    void TearDown() override
    {
        // The manager was given the address of a fixture member, so the clock is taken out before
        // the base class destroys the manager.
        if (Manager()->GetServices().size() > 0)
            Manager()->RemoveService(&m_clock);
        AppleTest::TearDown();
    }

    // The delegate holds the vector by reference, so the vector must live as long as fixes can be
    // reported. Numbers are cut to whole ones: an accuracy of 10.5 reads "acc 10" and a latitude
    // of 51.5 reads "51".
    Vantle::ILocationService::LocationDelegate Recorder(std::vector<std::string>& fixes)
    {
        return [&fixes](double latitude, double longitude, double, double accuracy, unsigned long long age) {
            fixes.push_back(std::to_string(static_cast<int>(latitude)) + "," + std::to_string(static_cast<int>(longitude)) +
                            " acc " + std::to_string(static_cast<int>(accuracy)) + " age " + std::to_string(age));
        };
    }

    // Pushing a fix and running the frame belong together: the checks after this call rely on the
    // service having handled the fix.
    void Deliver(const AppleLocationFix& fix)
    {
        m_location.PushFix(fix);
        Frame();
    }

    ManualTimeService m_clock;
};

TEST_F(AppleLocationServiceTest, SecondRequestUnderAUsedNameKeepsTheFirst)
{
    Vantle::AppleLocationService* service = Service();
    ASSERT_NE(nullptr, service);
    std::vector<std::string> first;
    std::vector<std::string> second;
    service->StartLocationRequest("here", Recorder(first), false);
    service->StartLocationRequest("here", Recorder(second), false);
    // A null name makes no request. If it did, the next fix would land in second, which must stay
    // empty.
    service->StartLocationRequest(nullptr, Recorder(second), false);
    Deliver(Fix(10, 20));
    EXPECT_EQ(std::vector<std::string>({"10,20 acc 5 age 0"}), first);
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(service->HasLocationRequests());
    service->StopLocationRequest("here");
    EXPECT_FALSE(service->HasLocationRequests());
    // Stopping the last request also ends the updates on the platform, not just the entry in the
    // service.
    EXPECT_EQ(0u, m_location.GetUpdatingCount());
}

TEST_F(AppleLocationServiceTest, TimedRequestFiltersByAccuracyAndAge)
{
    Vantle::AppleLocationService* service = Service();
    ASSERT_NE(nullptr, service);
    std::vector<std::string> fixes;
    // Both limits compare whole numbers. The accuracy limit 10.7 acts as 10, so 10.0 passes and
    // 10.5 does not; an age of 30.9 counts as 30 and passes the limit of 30, while 31.0 fails. The
    // clock stays at 1000, so the 60 seconds never run out during the loop.
    service->StartTimedLocationRequest("timed", 30, 60, Recorder(fixes), false, 10.7);
    const struct
    {
        double accuracy;
        double age;
        bool reported;
    } cases[] = {
        {10.0, 0.0, true}, {10.5, 0.0, false}, {3.0, 30.0, true}, {3.0, 30.9, true}, {3.0, 31.0, false},
    };
    for (const auto& testCase : cases)
    {
        fixes.clear();
        Deliver(Fix(1, 2, testCase.accuracy, testCase.age));
        EXPECT_EQ(testCase.reported, !fixes.empty()) << testCase.accuracy << " " << testCase.age;
    }
}

TEST_F(AppleLocationServiceTest, TimedRequestsExpireAgainstTheTimeService)
{
    Vantle::AppleLocationService* service = Service();
    ASSERT_NE(nullptr, service);
    std::vector<std::string> fixes;
    service->StartTimedLocationRequest("timed", 0, 60, Recorder(fixes), false, 0);
    service->StartLocationRequest("forever", Recorder(fixes), false);
    // The end time itself still belongs to the request: made at 1000 for 60 seconds, it is there
    // at 1060 and gone after the frame at 1061.
    m_clock.m_now = 1060;
    Frame();
    EXPECT_NE(nullptr, service->FindRequest("timed"));
    m_clock.m_now = 1061;
    Frame();
    EXPECT_EQ(nullptr, service->FindRequest("timed"));
    // A request made without a duration is untouched by the clock, however far it jumps, and ends
    // only when stopped.
    m_clock.m_now = 1000000;
    Frame();
    EXPECT_NE(nullptr, service->FindRequest("forever"));
    service->StopLocationRequest("forever");
    EXPECT_FALSE(service->HasLocationRequests());
}

TEST_F(AppleLocationServiceTest, WithoutATimeServiceTimedRequestsAreNotMade)
{
    Vantle::AppleLocationService* service = Service(false);
    ASSERT_NE(nullptr, service);
    std::vector<std::string> fixes;
    // The end time is reckoned from the time service, so with none available the request is
    // dropped instead of running without an end.
    service->StartTimedLocationRequest("timed", 0, 60, Recorder(fixes), false, 0);
    EXPECT_FALSE(service->HasLocationRequests());
}

TEST_F(AppleLocationServiceTest, GeofenceWatchesACircleAroundEachAcceptedFix)
{
    Vantle::AppleLocationService* service = Service();
    ASSERT_NE(nullptr, service);
    std::vector<std::string> fixes;
    service->StartGeoFenceRequest("fence", Recorder(fixes), false, 500.0);
    Deliver(Fix(51.5, -0.12));
    EXPECT_EQ(1u, fixes.size());
    // An accepted fix swaps continuous updates for a watched region centred on it, which is why
    // the updating count falls to zero.
    EXPECT_EQ(0u, m_location.GetUpdatingCount());
    double latitude = 0;
    double longitude = 0;
    double radius = 0;
    ASSERT_TRUE(m_location.GetFirstRegion(latitude, longitude, radius));
    EXPECT_DOUBLE_EQ(51.5, latitude);
    EXPECT_DOUBLE_EQ(500.0, radius);
    // Inside the circle nothing changes; leaving it restarts updates, and the next fix moves it.
    Deliver(Fix(51.5001, -0.12));
    EXPECT_EQ(1u, fixes.size());
    EXPECT_EQ(1u, m_location.GetMonitoringCount());
    Deliver(Fix(52.0, -0.12));
    EXPECT_EQ(1u, m_location.GetUpdatingCount());
    // The same position is needed twice: the first fix crosses the edge and only restarts updates,
    // the second is reported and becomes the new centre. Together they add one report.
    Deliver(Fix(52.0, -0.12));
    EXPECT_EQ(2u, fixes.size());
    ASSERT_TRUE(m_location.GetFirstRegion(latitude, longitude, radius));
    EXPECT_DOUBLE_EQ(52.0, latitude);
}

} // namespace
