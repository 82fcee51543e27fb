/*
 * Follows records and commands between reporters and report targets through the reporting manager,
 * and pins down when each is delivered. Reporters and targets append what they hear to a shared
 * text log, so one comparison checks both content and order. Submissions from the main thread are
 * delivered at once after the first frame end, while those from other threads wait for the next
 * PerformEndFrameActions. Frame ends also deliver queued commands, refresh the viewed flag and
 * then notify the reporters. The manager is a process-wide instance, so the fixture destroys it
 * around every test.
 */
#include "core/base/Delegate.h"
#include "core/runtime/ReportTarget.h"
#include "core/runtime/Reporter.h"
#include "core/runtime/ReportingManager.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace ReportingManagerTestLocal
{

typedef Vantle::Profiling::Internal::ReportingManager Manager;

/// Everything reporters and targets hear, in the order they hear it.
typedef std::vector<std::string> Log;

// Turns each callback into a log line. Constructing one registers its name with the manager,
// creating the manager if needed, and destroying it ends delivery to it, so the scope of the
// object is part of what the tests check.
class LoggingReporter : public Vantle::Profiling::Reporter
{
public:
    // The log is held by reference and must outlive the reporter.
    LoggingReporter(const char* name, Log& log) : Reporter(name), m_log(log) {}

    void OnNewViewerConnected() override { m_log.push_back("newViewer"); }
    void CommandRecieved(Json::Value const& command) override { m_log.push_back("command:" + command.asString()); }
    void OnFrameEnd() override { m_log.push_back("frameEnd"); }

private:
    Log& m_log;
};

// Writes each record as "record:<frame>:<key>=<value>", and can unregister itself from inside the
// callback to test removal during delivery.
class LoggingTarget : public Vantle::Profiling::Internal::ReportTarget
{
public:
    explicit LoggingTarget(Log& log) : m_log(log) {}

    Vantle::Component* GetDisplayComponent() override { return nullptr; }
    void ReleaseDisplayComponent(Vantle::Component*) override {}
    void ReceiveRecord(unsigned int frame, Vantle::AsciiString const& key, Json::Value const& record) override
    {
        m_log.push_back("record:" + std::to_string(frame) + ":" + key._GetPtr() + "=" + record.asString());
        if (m_removeSelfOnRecord != nullptr)
            Manager::GetInstance()->RemoveReportTarget(m_removeSelfOnRecord, this);
    }

    // Name of the reporter to leave on the first record received; null means the target stays
    // registered.
    const char* m_removeSelfOnRecord = nullptr;

private:
    Log& m_log;
};

class ReportingManagerTest : public ::testing::Test
{
protected:
    // Starting without an instance gives each test a frame counter of zero and no reporters,
    // targets or listeners from an earlier one.
    void SetUp() override { Manager::Destroy(); }
    void TearDown() override { Manager::Destroy(); }

    Log m_log;
};

TEST_F(ReportingManagerTest, EndOfFrameBeforeAnyReporterLeavesTheManagerUnmade)
{
    // With no manager made yet, a frame end must do nothing, not create one; this update is also
    // not counted, as the counter reads 1 after the next.
    Manager::PerformEndFrameActions();
    EXPECT_FALSE(Manager::InstanceCreated());

    LoggingReporter reporter("stats", m_log);
    EXPECT_TRUE(Manager::InstanceCreated());
    Manager::PerformEndFrameActions();
    EXPECT_EQ(1u, Manager::GetInstance()->GetFrameCounter());
}

TEST_F(ReportingManagerTest, SubmissionBeforeTheFirstFrameEndWaitsForItAndPrecedesOnFrameEnd)
{
    LoggingReporter reporter("stats", m_log);
    LoggingTarget target(m_log);
    Manager::GetInstance()->AddReportTarget("stats", &target);

    reporter.SubmitData("fps", Json::Value("60"));
    // The target is already registered, yet nothing arrives before the first frame end, not even
    // for a main-thread submission.
    EXPECT_TRUE(m_log.empty());

    Manager::PerformEndFrameActions();
    // The new viewer is announced before its first record, and OnFrameEnd comes last, so a
    // reporter sees the frame closed only after the waiting data went out.
    const Log expected = {"newViewer", "record:0:fps=60", "frameEnd"};
    EXPECT_EQ(expected, m_log);
}

TEST_F(ReportingManagerTest, RecordsFromOtherThreadsArriveAtTheNextFrameEndAndMainThreadOnesAtOnce)
{
    LoggingReporter reporter("stats", m_log);
    LoggingTarget target(m_log);
    Manager::GetInstance()->AddReportTarget("stats", &target);
    Manager::PerformEndFrameActions();
    // Drops the lines of the first frame end, so that only later deliveries are compared.
    m_log.clear();

    std::thread worker([&reporter] { reporter.SubmitData("worker", Json::Value("w")); });
    // Joining first guarantees that the record is queued before the log is checked and before the
    // next frame end.
    worker.join();
    EXPECT_TRUE(m_log.empty());

    // Between the updates numbered 0 and 1 a main-thread record carries the next number.
    reporter.SubmitData("main", Json::Value("m"));
    ASSERT_EQ(1u, m_log.size());
    EXPECT_EQ("record:1:main=m", m_log[0]);

    Manager::PerformEndFrameActions();
    // The worker submitted first but appears second, because its record waited for the frame end.
    // Both carry number 1, the number of the update about to run.
    const Log expected = {"record:1:main=m", "record:1:worker=w", "frameEnd"};
    EXPECT_EQ(expected, m_log);
}

TEST_F(ReportingManagerTest, ConcurrentSubmittersLoseNothingAndKeepTheirOrder)
{
    LoggingReporter reporter("stats", m_log);
    LoggingTarget target(m_log);
    Manager::GetInstance()->AddReportTarget("stats", &target);
    Manager::PerformEndFrameActions();
    m_log.clear();

    // Records from the workers are delivered during frame ends on the main thread, so the workers
    // never write to the log themselves.
    const int kThreads = 4;
    const int kRecords = 200;
    std::vector<std::thread> submitters;
    for (int t = 0; t < kThreads; ++t)
    {
        submitters.emplace_back([&reporter, t] {
            for (int i = 0; i < kRecords; ++i)
                reporter.SubmitData(("t" + std::to_string(t)).c_str(), Json::Value(std::to_string(i)));
        });
    }
    // Frames go on while the other threads submit.
    for (int frame = 0; frame < 50; ++frame)
        Manager::PerformEndFrameActions();
    for (std::thread& submitter : submitters)
        submitter.join();
    // Collects what was submitted after the last frame in the loop; with all workers joined,
    // nothing can arrive later.
    Manager::PerformEndFrameActions();

    // Holds the next index expected from each thread. Records of different threads may interleave
    // freely, but within one thread the indices must rise without gaps.
    std::vector<int> next(kThreads, 0);
    for (std::string const& entry : m_log)
    {
        if (entry == "frameEnd")
            continue;
        // "record:<frame>:t<thread>=<index>"
        const size_t keyStart = entry.find(":t", 7) + 2;
        const size_t equals = entry.find('=');
        const int thread = std::stoi(entry.substr(keyStart, equals - keyStart));
        const int index = std::stoi(entry.substr(equals + 1));
        ASSERT_EQ(next[thread], index) << entry;
        ++next[thread];
    }
    // The order check alone would miss records lost from the end, so the totals are compared as
    // well.
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(kRecords, next[t]);
}

TEST_F(ReportingManagerTest, ViewedFlagFollowsTheRegisteredTargets)
{
    LoggingReporter reporter("stats", m_log);
    // A reporter counts as viewed until the first frame end has looked at the registered targets,
    // so early data is not skipped for lack of a viewer.
    EXPECT_TRUE(reporter.IsViewed());
    Manager::PerformEndFrameActions();
    EXPECT_FALSE(reporter.IsViewed());

    LoggingTarget target(m_log);
    Manager::GetInstance()->AddReportTarget("stats", &target);
    // The flag is checked after a frame end both when adding and when removing a target, since
    // that is where it is brought up to date.
    Manager::PerformEndFrameActions();
    EXPECT_TRUE(reporter.IsViewed());

    Manager::GetInstance()->RemoveReportTarget("stats", &target);
    Manager::PerformEndFrameActions();
    EXPECT_FALSE(reporter.IsViewed());
}

TEST_F(ReportingManagerTest, CommandsReachTheLiveReporterAndNothingAfterItIsGone)
{
    {
        LoggingReporter reporter("mixer", m_log);
        Manager::GetInstance()->SendCommandImmediate("mixer", Json::Value("now"));
        Manager::GetInstance()->SendCommand("mixer", Json::Value("queued"));
        // Only the immediate command has run; the queued one waits for the frame end and is
        // handled before OnFrameEnd.
        EXPECT_EQ(Log{"command:now"}, m_log);
        Manager::PerformEndFrameActions();
        const Log expected = {"command:now", "command:queued", "frameEnd"};
        EXPECT_EQ(expected, m_log);
    }
    m_log.clear();
    // The reporter has left its scope, so both ways of sending must find no receiver and drop the
    // command.
    Manager::GetInstance()->SendCommandImmediate("mixer", Json::Value("late"));
    Manager::GetInstance()->SendCommand("mixer", Json::Value("late"));
    Manager::PerformEndFrameActions();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ReportingManagerTest, ReporterChangesAreAnnouncedWithTheName)
{
    class NameLog
    {
    public:
        Log m_names;
        void OnChanged(Vantle::AsciiString const& name) { m_names.push_back(name._GetPtr()); }
    };
    NameLog names;
    // The listener has to be in place before the reporter is built, or the first of the two
    // announcements would be missed.
    Manager::GetInstance()->AddReporterChangedListener(Vantle::MakeDelegate(&names, &NameLog::OnChanged));
    {
        LoggingReporter reporter("render", m_log);
    }
    // One entry comes from the reporter's construction and one from its destruction; both pass
    // just the name, so a listener can't tell them apart by the argument.
    const Log expected = {"render", "render"};
    EXPECT_EQ(expected, names.m_names);
}

TEST_F(ReportingManagerTest, TargetRemovingItselfDuringDeliveryGetsNoMoreRecords)
{
    LoggingReporter reporter("stats", m_log);
    LoggingTarget leaving(m_log);
    leaving.m_removeSelfOnRecord = "stats";
    // A separate log keeps the reporter's own lines out, so the records of the remaining target
    // can be compared exactly.
    Log stayingLog;
    LoggingTarget staying(stayingLog);
    // The leaving target is registered first, so its removal happens while the other one is still
    // waiting for the same record.
    Manager::GetInstance()->AddReportTarget("stats", &leaving);
    Manager::GetInstance()->AddReportTarget("stats", &staying);
    // Gets the first frame end out of the way; afterwards each SubmitData on this thread delivers
    // before it returns.
    Manager::PerformEndFrameActions();

    reporter.SubmitData("a", Json::Value("1"));
    reporter.SubmitData("b", Json::Value("2"));

    // Counts single lines because this log also holds the reporter's "newViewer" and "frameEnd".
    EXPECT_EQ(1, std::count(m_log.begin(), m_log.end(), "record:1:a=1"));
    EXPECT_EQ(0, std::count(m_log.begin(), m_log.end(), "record:1:b=2"));
    const Log expected = {"record:1:a=1", "record:1:b=2"};
    EXPECT_EQ(expected, stayingLog);
}

TEST_F(ReportingManagerTest, FrameNumberCountsUpdates)
{
    LoggingReporter reporter("stats", m_log);
    LoggingTarget target(m_log);
    Manager::GetInstance()->AddReportTarget("stats", &target);
    for (int frame = 0; frame < 3; ++frame)
    {
        // Submitting from another thread makes each record wait for the update that follows, which
        // then stamps it with its own number, starting at 0.
        std::thread worker([&reporter, frame] { reporter.SubmitData("n", Json::Value(std::to_string(frame))); });
        worker.join();
        Manager::PerformEndFrameActions();
    }
    const Log expected = {"newViewer", "record:0:n=0", "frameEnd", "record:1:n=1",
                          "frameEnd",  "record:2:n=2", "frameEnd"};
    EXPECT_EQ(expected, m_log);
}

} // namespace ReportingManagerTestLocal
