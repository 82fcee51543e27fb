/*
 * These tests start real threads and check naming, priorities, the running state, shutdown and
 * sleeping. ProbeThread records what it sees from inside Run, raises a flag and then loops until
 * asked to exit. A test waits for that flag before it inspects the live thread, then calls
 * RequestExit and WaitForExit in that order. Reading the records is valid only after the flag has
 * been seen or the thread has been joined.
 */
#include "core/threads/PThreadGenericThread.h"

#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ostream>
#include <string>

namespace PThreadGenericThreadTestLocal
{

/// Records what a thread sees of itself, then loops until asked to exit.
class ProbeThread : public Vantle::PThreadGenericThread
{
public:
    std::atomic<int> m_runCount{0};
    std::atomic<bool> m_sawRunning{false};
    std::atomic<bool> m_finishedOnThread{false};
    // Raised last in Run. Seeing it set also makes the plain, non-atomic fields below readable
    // from the test's thread.
    std::atomic<bool> m_nameReady{false};
    // Larger than the 16 bytes Linux uses for a thread name with its terminator, so the read
    // cannot fail for lack of room.
    char m_systemName[32] = {};
    ThreadID m_runThreadId{};

protected:
    void Run() override
    {
        m_runThreadId = GetCurrentThreadID();
        pthread_getname_np(pthread_self(), m_systemName, sizeof(m_systemName));
        // Taken inside Run, to show that the flag is already set when the thread's own code
        // begins.
        m_sawRunning = IsRunning();
        // Counted before the ready flag is raised: a test that waits for the flag then reads
        // the count must see this run.
        ++m_runCount;
        m_nameReady = true;
        // Keeps the thread alive so that a test can look at it while it runs. Without RequestExit
        // this loop does not end.
        while (!IsExitRequested())
            Yield(0, 0);
    }

    void OnRunFinished() override
    {
        // True only if the hook runs on the thread that ran Run and the running flag has been
        // cleared by then.
        m_finishedOnThread = pthread_equal(GetCurrentThreadID(), m_runThreadId) != 0 && !IsRunning();
    }
};

struct NameCase
{
    /// The test's name.
    const char* name;
    const char* requested;
    // What the system reports, at most 15 characters.
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase.
void PrintTo(const NameCase& names, std::ostream* out)
{
    *out << '"' << names.requested << "\" shown as \"" << names.shown << '"';
}

// A name over 15 characters normally keeps its first 15. One with a dot and no '@' keeps its last
// 15: org.vantle.audio.mixer has 22 characters, so the first seven go and tle.audio.mixer is left.
const NameCase kNameCases[] = {
    {"LongNameKeepsItsStart", "WorkerThread - Core: 0x00000000", "WorkerThread - "},
    {"SpacedNameKeepsItsStart", "Vantle - OpenALMixerOut Thread", "Vantle - OpenAL"},
    {"DottedNameKeepsItsEnd", "org.vantle.audio.mixer", "tle.audio.mixer"}, // no '@': the end tells them apart
    {"AtSignKeepsTheStart", "me@org.vantle.audio", "me@org.vantle.a"},      // '@' as well: the start
    {"FifteenCharactersStayWhole", "abc.defghijklmn", "abc.defghijklmn"},
    {"ShortNameStaysWhole", "Short", "Short"},
};

} // namespace PThreadGenericThreadTestLocal

// Empty on purpose: it only ties the test to its parameter type.
class PThreadGenericThreadNames : public testing::TestWithParam<PThreadGenericThreadTestLocal::NameCase>
{
};

TEST_P(PThreadGenericThreadNames, SystemSeesAtMostFifteenCharacters)
{
    PThreadGenericThreadTestLocal::ProbeThread thread;
    thread.Start(GetParam().requested, Vantle::ThreadPriority::Normal);
    ASSERT_TRUE(VantleTestSupport::WaitUntil([&] { return thread.m_nameReady.load(); }));
    // The request has to come first, because Run would otherwise keep looping and the wait would
    // not end.
    thread.RequestExit();
    thread.WaitForExit();
    EXPECT_STREQ(GetParam().shown, thread.m_systemName);
}

INSTANTIATE_TEST_SUITE_P(Names, PThreadGenericThreadNames, testing::ValuesIn(PThreadGenericThreadTestLocal::kNameCases),
                         [](const testing::TestParamInfo<PThreadGenericThreadTestLocal::NameCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in this
                             // suffix, so the requested name itself could not serve.
                             return std::string(info.param.name);
                         });

TEST(PThreadGenericThread, EveryPriorityStartsTheThreadEvenWhenRealTimeIsRefused)
{
    const int kPriorities[] = {-2, -1, 0, 1, 2, 7};
    for (int priority : kPriorities)
    {
        PThreadGenericThreadTestLocal::ProbeThread thread;
        // The cast lets the loop try plain numbers; a priority the system refuses must still leave
        // a started thread.
        thread.Start("PriorityProbe", static_cast<Vantle::ThreadPriority::Enum>(priority));
        EXPECT_TRUE(thread.IsStarted()) << priority;
        thread.RequestExit();
        thread.WaitForExit();
        // Run counts itself before it looks at the exit flag, so the count is 1 even if the
        // request arrives first.
        EXPECT_EQ(1, thread.m_runCount.load()) << priority;
    }
}

TEST(PThreadGenericThread, RunsOnceWithRunningFlagAndFinishesOnItsThread)
{
    PThreadGenericThreadTestLocal::ProbeThread thread;
    EXPECT_FALSE(thread.IsRunning());
    thread.Start("Probe", Vantle::ThreadPriority::Normal);
    thread.Start("Probe again", Vantle::ThreadPriority::Normal); // ignored: already started
    ASSERT_TRUE(VantleTestSupport::WaitUntil([&] { return thread.m_nameReady.load(); }));
    EXPECT_TRUE(thread.IsRunning());
    // Shows that Run is on a thread of its own and not on the caller's.
    EXPECT_FALSE(pthread_equal(thread.m_runThreadId, Vantle::AbstractGenericThread::GetCurrentThreadID()));

    thread.RequestExit();
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.m_sawRunning.load());
    // The finish hook must be done by the time WaitForExit returns.
    EXPECT_TRUE(thread.m_finishedOnThread.load());
    EXPECT_EQ(1, thread.m_runCount.load());
    // The name from the first Start is still there, which confirms that the second one changed
    // nothing.
    EXPECT_STREQ("Probe", thread.m_systemName);
}

TEST(PThreadGenericThread, WaitForExitOnUnstartedThreadReturnsAtOnce)
{
    PThreadGenericThreadTestLocal::ProbeThread thread;
    // There is no thread to join, so this must return without blocking.
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_EQ(0, thread.m_runCount.load());
}

TEST(PThreadGenericThread, DestructorAsksRunToReturnAndJoins)
{
    std::atomic<int>* runCount = nullptr;
    {
        PThreadGenericThreadTestLocal::ProbeThread* thread = new PThreadGenericThreadTestLocal::ProbeThread;
        thread->Start("Destroyed", Vantle::ThreadPriority::Normal);
        ASSERT_TRUE(VantleTestSupport::WaitUntil([&] { return thread->m_nameReady.load(); }));
        // Points into the thread object, so it may be read only before the delete.
        runCount = &thread->m_runCount;
        EXPECT_EQ(1, runCount->load());
        // Would hang if the destructor did not set the exit flag before joining.
        delete thread;
    }
}

TEST(PThreadGenericThread, CurrentThreadIdIsStableOnOneThread)
{
    // Thread ids are opaque in POSIX, so they are compared with pthread_equal and not with ==.
    EXPECT_TRUE(pthread_equal(Vantle::AbstractGenericThread::GetCurrentThreadID(),
                              Vantle::AbstractGenericThread::GetCurrentThreadID()));
}

TEST(PThreadGenericThread, YieldCarriesNanosecondsIntoSeconds)
{
    const auto start = std::chrono::steady_clock::now();
    // A nanosecond field must stay below one billion, so this has to be split into 1 second and
    // 50,000,000 nanoseconds.
    Vantle::PThreadGenericThread::Yield(0, 1050000000u);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(1050));
    // The upper bound is loose, since a busy machine may wake the thread late.
    EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
}
