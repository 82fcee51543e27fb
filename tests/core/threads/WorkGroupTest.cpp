/*
 * Tests how jobs move from queued through running to done or cancelled while workers, waiting
 * callers and cancelling callers compete for them. RecordingJob notes how often, where and how far
 * its Begin ran, and Gate holds a Begin open so that a test can act while the job is running. A
 * waiter may run a queued job itself, so tests that need a worker to run it poll through WaitUntil
 * instead of calling WaitUntilDone. A new group has no workers, so jobs queued before
 * AllocateThread stay queued until someone waits for them or cancels them.
 */
#include "core/base/SmartPtr.h"
#include "core/threads/Job.h"
#include "core/threads/WorkGroup.h"
#include "core/threads/WorkerThread.h"

#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

namespace WorkGroupTestLocal
{

using VantleTestSupport::WaitUntil;

/// A one-shot barrier a job's Begin can hold on.
class Gate
{
public:
    // The flag is set under the mutex, so a waiter cannot read it as false and then miss the
    // notification. It is never reset, so a Wait that comes after Open returns at once.
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

    // Returns false if the gate is still shut after kMustHappen, so a gate that stays shut cannot
    // hold a worker for ever. The predicate makes spurious wake-ups harmless.
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, VantleTestSupport::kMustHappen, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// Records its own run. m_started and m_finished bracket the supplied work, so a test can tell a
// Begin that has been entered from one whose work is over.
class RecordingJob : public Vantle::Job
{
public:
    explicit RecordingJob(std::function<void()> work = std::function<void()>()) : m_work(std::move(work)) {}

    std::atomic<int> m_beginCalls{0};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_finished{false};
    // Not atomic: Begin writes it before its atomic stores, so a thread that has seen m_started as
    // true also sees this value.
    pthread_t m_beginThread{};

protected:
    void Begin() override
    {
        m_beginThread = pthread_self();
        ++m_beginCalls;
        m_started = true;
        // Calling an empty std::function throws, so a job made without work skips the call and
        // only records.
        if (m_work)
            m_work();
        m_finished = true;
    }

private:
    std::function<void()> m_work;
};

typedef Vantle::SmartPtr<RecordingJob> JobPtr;

JobPtr MakeJob(std::function<void()> work = std::function<void()>())
{
    return JobPtr(new RecordingJob(std::move(work)));
}

// Converts to the base pointer type that QueueJob takes. The caller keeps its own JobPtr, so the
// job can still be inspected after the group has let go of it.
void Queue(Vantle::WorkGroup& group, JobPtr const& job)
{
    group.QueueJob(Vantle::SmartPtr<Vantle::Job>(job), true);
}

// Meaningful only after Begin has run, since m_beginThread is zero-initialised until then.
// pthread_t is opaque, so the ids are compared with pthread_equal and not with ==.
bool OnThisThread(RecordingJob const& job)
{
    return pthread_equal(job.m_beginThread, pthread_self()) != 0;
}


TEST(WorkGroupTest, FreshGroupHasNoWorkersAndTheSharedGroupIsOne)
{
    Vantle::WorkGroup group;
    EXPECT_EQ(0, group.GetNumberOfWorkerThreads());
    EXPECT_EQ(Vantle::WorkGroup::GetInstance(), Vantle::WorkGroup::GetInstance());
}

TEST(WorkGroupTest, JobsStartInQueueOrderWithOneWorker)
{
    Vantle::WorkGroup group;
    // One worker is what makes the order checkable: with two, a later job could push its number
    // before an earlier one.
    group.AllocateThread(0);
    ASSERT_EQ(1, group.GetNumberOfWorkerThreads());

    std::mutex orderMutex;
    std::vector<int> order;
    std::vector<JobPtr> jobs;
    const int kJobs = 20;
    for (int i = 0; i < kJobs; ++i)
    {
        jobs.push_back(MakeJob([&orderMutex, &order, i] {
            std::lock_guard<std::mutex> lock(orderMutex);
            order.push_back(i);
        }));
        Queue(group, jobs.back());
    }
    // The single worker takes jobs in order, so the last one finishing means the others have too.
    // Polling keeps this thread from running a job itself, which OnThisThread checks below.
    ASSERT_TRUE(WaitUntil([&jobs] { return jobs.back()->IsFinished(); }));

    std::lock_guard<std::mutex> lock(orderMutex);
    ASSERT_EQ(static_cast<size_t>(kJobs), order.size());
    for (int i = 0; i < kJobs; ++i)
        EXPECT_EQ(i, order[i]);
    for (JobPtr const& job : jobs)
    {
        EXPECT_EQ(Vantle::Job::JOB_STATE_DONE, job->GetState());
        EXPECT_FALSE(OnThisThread(*job));
    }
}

TEST(WorkGroupTest, JobQueuedBeforeAnyWorkerIsServedOnceAWorkerIsAdded)
{
    Vantle::WorkGroup group;
    JobPtr job = MakeJob();
    Queue(group, job);
    // With no worker in the group nothing can start the job, so the state cannot change under this
    // check.
    EXPECT_EQ(Vantle::Job::JOB_STATE_QUEUED, job->GetState());

    group.AllocateThread(0);
    ASSERT_TRUE(WaitUntil([&job] { return job->IsFinished(); }));
    EXPECT_EQ(Vantle::Job::JOB_STATE_DONE, job->GetState());
    EXPECT_FALSE(OnThisThread(*job));
}

TEST(WorkGroupTest, WaitUntilDoneRunsAQueuedJobOnTheCallingThreadAndTheWorkerSkipsIt)
{
    Vantle::WorkGroup group;
    JobPtr job = MakeJob();
    Queue(group, job);

    // No worker exists, so this would block for ever if waiting did not also run a queued job on
    // the calling thread.
    job->WaitUntilDone();
    EXPECT_EQ(Vantle::Job::JOB_STATE_DONE, job->GetState());
    EXPECT_EQ(1, job->m_beginCalls.load());
    EXPECT_TRUE(OnThisThread(*job));

    // The worker takes the started job first (first in, first out), then the marker.
    group.AllocateThread(0);
    JobPtr marker = MakeJob();
    Queue(group, marker);
    // Once the marker is finished, the single worker has already dealt with the older entry, so a
    // second run would show in the count.
    ASSERT_TRUE(WaitUntil([&marker] { return marker->IsFinished(); }));
    EXPECT_EQ(1, job->m_beginCalls.load());
    EXPECT_TRUE(OnThisThread(*job));
}

TEST(WorkGroupTest, WaitUntilDoneRunsInlineWhileEveryWorkerIsBusy)
{
    Vantle::WorkGroup group;
    group.AllocateThread(0);
    Gate gate;
    JobPtr blocker = MakeJob([&gate] { gate.Wait(); });
    Queue(group, blocker);
    // Waits until the only worker is held in the blocker, so the next job cannot be taken by it
    // and has to run on the thread that waits.
    ASSERT_TRUE(WaitUntil([&blocker] { return blocker->m_started.load(); }));

    JobPtr job = MakeJob();
    Queue(group, job);
    job->WaitUntilDone();
    EXPECT_TRUE(OnThisThread(*job));
    EXPECT_EQ(Vantle::Job::JOB_STATE_DONE, job->GetState());

    gate.Open();
    // The blocker is already running on the worker, so this call really waits and does not run the
    // job here.
    blocker->WaitUntilDone();
    EXPECT_EQ(Vantle::Job::JOB_STATE_DONE, blocker->GetState());
}

TEST(WorkGroupTest, EveryWaiterOfARunningJobReturnsWhenItFinishes)
{
    Vantle::WorkGroup group;
    group.AllocateThread(0);
    Gate gate;
    JobPtr job = MakeJob([&gate] { gate.Wait(); });
    Queue(group, job);
    // The job must be running before the waiters start. Otherwise one of them could run it inline
    // and block at the gate itself.
    ASSERT_TRUE(WaitUntil([&job] { return job->m_started.load(); }));

    std::atomic<int> returned{0};
    std::atomic<bool> finishedWhenReturned{true};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
    {
        waiters.emplace_back([&job, &returned, &finishedWhenReturned] {
            job->WaitUntilDone();
            // The flag is only ever cleared, so a single waiter that returns before the work is
            // over fails the test.
            if (!job->m_finished.load())
                finishedWhenReturned = false;
            ++returned;
        });
    }
    // While the gate holds the job no waiter may have returned, whether or not its thread has
    // reached the wait yet.
    EXPECT_EQ(0, returned.load());
    gate.Open();
    for (std::thread& waiter : waiters)
        waiter.join();
    // A wait that begins after the job has finished must return too, without another Begin.
    job->WaitUntilDone();

    EXPECT_EQ(2, returned.load());
    EXPECT_TRUE(finishedWhenReturned.load());
    EXPECT_EQ(1, job->m_beginCalls.load());
    EXPECT_EQ(Vantle::Job::JOB_STATE_DONE, job->GetState());
}

TEST(WorkGroupTest, CancelOfAQueuedJobFinishesItWithoutRunning)
{
    Vantle::WorkGroup group;
    JobPtr job = MakeJob();
    Queue(group, job);
    // Without workers the job is still queued here, so Cancel makes it final at once instead of
    // only leaving a request.
    job->Cancel();
    EXPECT_EQ(Vantle::Job::JOB_STATE_CANCELLED, job->GetState());
    job->WaitUntilDone();

    // A worker taking it later finds it final and leaves it alone.
    group.AllocateThread(0);
    JobPtr marker = MakeJob();
    Queue(group, marker);
    ASSERT_TRUE(WaitUntil([&marker] { return marker->IsFinished(); }));
    EXPECT_EQ(0, job->m_beginCalls.load());
    EXPECT_EQ(Vantle::Job::JOB_STATE_CANCELLED, job->GetState());
}

TEST(WorkGroupTest, CancelWhileBeginRunsLetsItFinishAndEndsCancelled)
{
    Vantle::WorkGroup group;
    group.AllocateThread(0);
    Gate gate;
    JobPtr job = MakeJob([&gate] { gate.Wait(); });
    Queue(group, job);
    ASSERT_TRUE(WaitUntil([&job] { return job->m_started.load(); }));

    // Cancelling a running job only records the request: the state stays RUNNING until Begin
    // returns and then becomes CANCELLED instead of DONE. The gate keeps the job running while
    // this is checked.
    job->Cancel();
    EXPECT_EQ(Vantle::Job::JOB_STATE_RUNNING, job->GetState());
    EXPECT_TRUE(job->IsCancelRequested());
    gate.Open();
    job->WaitUntilDone();

    EXPECT_TRUE(job->m_finished.load());
    EXPECT_EQ(Vantle::Job::JOB_STATE_CANCELLED, job->GetState());
}

TEST(WorkGroupTest, FinishedJobsIgnoreFurtherCallsAndWaitersPassAtOnce)
{
    struct Case
    {
        const char* m_name;
        bool m_cancelFirst;
        Vantle::Job::State m_expected;
        bool m_cancelRequested;
    };
    const Case cases[] = {
        {"done", false, Vantle::Job::JOB_STATE_DONE, false},
        {"cancelled", true, Vantle::Job::JOB_STATE_CANCELLED, true},
    };
    for (Case const& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_name);
        // The job belongs to no group, so the first WaitUntilDone runs it here unless it was
        // cancelled first. The later Cancel, Run and waits must change nothing: the "done" row
        // keeps one Begin call and no cancel request, the "cancelled" row keeps zero calls and its
        // request.
        JobPtr job = MakeJob();
        if (testCase.m_cancelFirst)
            job->Cancel();
        job->WaitUntilDone();
        job->Cancel();
        job->Run();
        job->WaitUntilDone();
        job->WaitUntilDone();
        EXPECT_EQ(testCase.m_expected, job->GetState());
        EXPECT_EQ(testCase.m_cancelRequested, job->IsCancelRequested());
        EXPECT_EQ(testCase.m_cancelFirst ? 0 : 1, job->m_beginCalls.load());
    }
}

TEST(WorkGroupTest, CancelRacingTheStartNeverRunsTwiceNorLosesTheWakeUp)
{
    Vantle::WorkGroup group;
    for (int i = 0; i < 4; ++i)
        group.AllocateThread(0);
    const int kRounds = 1000;
    int ranThenCancelled = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        JobPtr job = MakeJob();
        Queue(group, job);
        // Another thread cancels while workers race to start it.
        std::thread canceller([&job] { job->Cancel(); });
        // A worker or this thread may start the job while the canceller tries to stop it. A lost
        // wake-up would show as this call never returning.
        job->WaitUntilDone();
        canceller.join();

        const unsigned int state = job->GetState();
        const int calls = job->m_beginCalls.load();
        ASSERT_TRUE(state == Vantle::Job::JOB_STATE_DONE || state == Vantle::Job::JOB_STATE_CANCELLED);
        ASSERT_LE(calls, 1);
        if (state == Vantle::Job::JOB_STATE_DONE)
        {
            ASSERT_EQ(1, calls) << "round " << round;
        }
        // Cancelled with one call means that the request arrived while Begin was running, which is
        // a valid outcome. How often it happens depends on timing, so the number is recorded and
        // not checked.
        if (state == Vantle::Job::JOB_STATE_CANCELLED && calls == 1)
            ++ranThenCancelled;
        // Begin, when it ran, has returned before the waiter was let go.
        ASSERT_EQ(calls, job->m_finished.load() ? 1 : 0);
    }
    RecordProperty("ranThenCancelled", ranThenCancelled);
}

TEST(WorkGroupTest, WaiterRacingTheWorkersRunsEachJobExactlyOnce)
{
    Vantle::WorkGroup group;
    for (int i = 0; i < 4; ++i)
        group.AllocateThread(0);
    const int kRounds = 1000;
    for (int round = 0; round < kRounds; ++round)
    {
        JobPtr job = MakeJob();
        Queue(group, job);
        // This thread and four workers compete to start the job, and the rounds repeat to vary the
        // timing. A double start would give 2 calls, and a waiter let go too early could read 0.
        job->WaitUntilDone();
        ASSERT_EQ(Vantle::Job::JOB_STATE_DONE, job->GetState());
        ASSERT_EQ(1, job->m_beginCalls.load());
    }
}

TEST(WorkGroupTest, JobsQueuedFromManyThreadsRunExactlyOnce)
{
    Vantle::WorkGroup group;
    for (int i = 0; i < 4; ++i)
        group.AllocateThread(0);
    const int kProducers = 4;
    const int kJobsPerProducer = 500;
    std::atomic<int> total{0};
    // Sized before the producers start, so each thread appends only to its own inner vector and
    // needs no lock.
    std::vector<std::vector<JobPtr>> jobs(kProducers);
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
    {
        producers.emplace_back([&group, &jobs, &total, p] {
            for (int i = 0; i < kJobsPerProducer; ++i)
            {
                jobs[p].push_back(MakeJob([&total] { ++total; }));
                Queue(group, jobs[p].back());
            }
        });
    }
    // After the joins nothing changes the lists, so they can be read without a lock.
    for (std::thread& producer : producers)
        producer.join();
    for (auto const& list : jobs)
    {
        for (JobPtr const& job : list)
        {
            // Waiting may run a job that is still queued on this thread; its work adds to total
            // just as a worker's run does.
            job->WaitUntilDone();
            ASSERT_EQ(1, job->m_beginCalls.load());
            ASSERT_EQ(Vantle::Job::JOB_STATE_DONE, job->GetState());
        }
    }
    EXPECT_EQ(kProducers * kJobsPerProducer, total.load());
}

TEST(WorkGroupTest, ResultsAreTakenUpOnTheOwnersThreadOnceTheJobIsFinished)
{
    // The owner polls once per frame, as the main loop does, and reads what the worker wrote.
    class SumJob : public Vantle::Job
    {
    public:
        // A plain vector without a lock: the worker fills it in Begin and the owner reads it only
        // after IsFinished returns true, so that call has to make the worker's writes visible.
        std::vector<long long> m_partialSums;

    protected:
        void Begin() override
        {
            long long sum = 0;
            for (int i = 1; i <= 10000; ++i)
            {
                sum += i;
                m_partialSums.push_back(sum);
            }
        }
    };

    Vantle::WorkGroup group;
    group.AllocateThread(0);
    Vantle::SmartPtr<SumJob> job(new SumJob);
    group.QueueJob(Vantle::SmartPtr<Vantle::Job>(job), true);
    ASSERT_TRUE(WaitUntil([&job] { return job->IsFinished(); }));
    ASSERT_EQ(10000u, job->m_partialSums.size());
    // The sum of 1 to 10000 is 10000 * 10001 / 2 = 50005000.
    EXPECT_EQ(50005000LL, job->m_partialSums.back());
}

TEST(WorkGroupTest, CancelAllJobsCancelsEveryQueuedJob)
{
    Vantle::WorkGroup group;
    std::vector<JobPtr> jobs;
    for (int i = 0; i < 3; ++i)
    {
        jobs.push_back(MakeJob());
        Queue(group, jobs.back());
    }
    // No worker has been added yet, so all three jobs are still queued when they are cancelled.
    group.CancelAllJobs();
    for (JobPtr const& job : jobs)
    {
        EXPECT_EQ(Vantle::Job::JOB_STATE_CANCELLED, job->GetState());
        EXPECT_EQ(0, job->m_beginCalls.load());
    }

    // The emptied queue still serves new jobs.
    group.AllocateThread(0);
    JobPtr next = MakeJob();
    Queue(group, next);
    ASSERT_TRUE(WaitUntil([&next] { return next->IsFinished(); }));
    EXPECT_EQ(Vantle::Job::JOB_STATE_DONE, next->GetState());
}

TEST(WorkGroupTest, DestructionCancelsQueuedJobs)
{
    // Declared outside the group's scope so that the jobs can be checked after its destructor has
    // run.
    std::vector<JobPtr> jobs;
    {
        Vantle::WorkGroup group;
        for (int i = 0; i < 3; ++i)
        {
            jobs.push_back(MakeJob());
            Queue(group, jobs.back());
        }
    }
    for (JobPtr const& job : jobs)
    {
        EXPECT_EQ(Vantle::Job::JOB_STATE_CANCELLED, job->GetState());
        EXPECT_EQ(0, job->m_beginCalls.load());
    }
}

TEST(WorkGroupTest, JobQueuedWhileTheGroupClosesIsCancelledAtOnceAndShutdownJoinsWorkers)
{
    // Created with new so that delete can start the destructor at a chosen moment, while the
    // closer is running.
    Vantle::WorkGroup* group = new Vantle::WorkGroup;
    for (int i = 0; i < 4; ++i)
        group->AllocateThread(0);
    JobPtr late = MakeJob();
    std::atomic<unsigned int> lateStateRightAfterQueue{Vantle::Job::JOB_STATE_QUEUED};
    std::atomic<bool> sawClosing{false};
    // Runs on a worker while the destructor waits to join it.
    JobPtr closer = MakeJob([group, &late, &lateStateRightAfterQueue, &sawClosing] {
        // Holds this worker until the delete on the main thread has marked the group as closing,
        // so the late job arrives in the middle of destruction.
        sawClosing = WaitUntil([group] { return group->IsClosing(); });
        Queue(*group, late);
        // Read straight after queueing, to show that the queueing call itself cancels the job and
        // not a later step of the destructor.
        lateStateRightAfterQueue = late->GetState();
    });
    Queue(*group, closer);
    // Without this wait the destructor could cancel the closer while it is still queued, and its
    // body would never run.
    ASSERT_TRUE(WaitUntil([&closer] { return closer->m_started.load(); }));

    delete group;

    // The workers have been joined by the time delete returns, so the results can be read without
    // polling.
    EXPECT_TRUE(sawClosing.load());
    EXPECT_TRUE(closer->m_finished.load());
    EXPECT_EQ(Vantle::Job::JOB_STATE_DONE, closer->GetState());
    EXPECT_EQ(Vantle::Job::JOB_STATE_CANCELLED, lateStateRightAfterQueue.load());
    EXPECT_EQ(0, late->m_beginCalls.load());
}

TEST(WorkGroupTest, DestructionWhileJobsKeepQueueingFollowUpsLeavesEveryJobFinished)
{
    Vantle::WorkGroup* group = new Vantle::WorkGroup;
    for (int i = 0; i < 4; ++i)
        group->AllocateThread(0);
    std::mutex jobsMutex;
    std::vector<JobPtr> jobs;
    std::atomic<int> started{0};
    // Each job queues the next until the group closes.
    std::function<void()> chain;
    // The lambda captures chain by reference because it refers to the variable it is assigned to.
    // That variable must outlive the running jobs, which holds because the group is deleted, and
    // its workers joined, before this scope ends.
    chain = [group, &jobsMutex, &jobs, &started, &chain] {
        ++started;
        JobPtr next = MakeJob(chain);
        {
            // The job is recorded before it is queued, so no queued job can be absent from the
            // final check.
            std::lock_guard<std::mutex> lock(jobsMutex);
            jobs.push_back(next);
        }
        Queue(*group, next);
    };
    for (int i = 0; i < 4; ++i)
    {
        JobPtr first = MakeJob(chain);
        {
            std::lock_guard<std::mutex> lock(jobsMutex);
            jobs.push_back(first);
        }
        Queue(*group, first);
    }
    // More than 100 starts shows that the chains are going well beyond the four first jobs before
    // the group is deleted.
    ASSERT_TRUE(WaitUntil([&started] { return started.load() > 100; }));

    delete group;

    std::lock_guard<std::mutex> lock(jobsMutex);
    // Done and cancelled both count as finished: a chain ends when its next job is cancelled
    // instead of run.
    for (JobPtr const& job : jobs)
        ASSERT_TRUE(job->IsFinished());
}

TEST(WorkGroupTest, NullJobIsIgnored)
{
    Vantle::WorkGroup group;
    group.QueueJob(Vantle::SmartPtr<Vantle::Job>(), true);
    // CancelAllJobs would meet the empty pointer here if QueueJob had kept it.
    group.CancelAllJobs();
    EXPECT_EQ(0, group.GetNumberOfWorkerThreads());
}

TEST(WorkerThreadTest, NameCarriesTheIndexAsEightHexDigits)
{
    struct Case
    {
        int m_index;
        const char* m_name;
    };
    // The digits are lower case and padded with zeros, so 0x1a becomes 0x0000001a. The last row is
    // the largest int, which still fits in eight digits.
    const Case cases[] = {
        {0, "WorkerThread - Core: 0x00000000"},
        {0x1a, "WorkerThread - Core: 0x0000001a"},
        {0x7fffffff, "WorkerThread - Core: 0x7fffffff"},
    };
    for (Case const& testCase : cases)
        EXPECT_STREQ(testCase.m_name, Vantle::WorkerThread::FormatName(testCase.m_index)._GetPtr());
}

TEST(WorkerThreadTest, WorkerKeepsItsFullNameAndTheSystemShowsItsStart)
{
    Vantle::WorkGroup group;
    Vantle::WorkerThread worker(group, 3);
    EXPECT_STREQ("WorkerThread - Core: 0x00000003", worker.GetName()._GetPtr());

    group.AllocateThread(0);
    // Linux keeps at most 15 characters of a thread name plus the terminator, and "WorkerThread -
    // " is exactly 15, so the index is cut off in the system's copy.
    char systemName[32] = {};
    JobPtr job = MakeJob([&systemName] { pthread_getname_np(pthread_self(), systemName, sizeof(systemName)); });
    Queue(group, job);
    // The name must be read on the worker, so this polls: WaitUntilDone could run the job here and
    // fetch the test thread's name.
    ASSERT_TRUE(WaitUntil([&job] { return job->IsFinished(); }));
    EXPECT_STREQ("WorkerThread - ", systemName);
}

} // namespace WorkGroupTestLocal
