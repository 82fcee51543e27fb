// Asynchronous invocation: work on a worker, the finished step on the main thread in order; and
// modify tickets.
#include "ui/UITestSupport.h"

#include "core/threads/WorkGroup.h"
#include "support/BoundedWait.h"
#include "ui/components/InvokeJob.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

using namespace Vantle;
using QuoinUI::Async::InvokeJob;
using QuoinUI::Async::InvokeJobEventParameters;
using UITestSupport::UIFixture;

namespace
{

// Work delegates run on worker threads and finished delegates inside Manager().Update on the
// test's thread. Flags shared with a worker are therefore atomic, while data touched by finished
// steps alone can be plain. The delegates capture locals by reference, so a test waits for its
// jobs before it returns.
class InvokeJobTest : public UIFixture
{
protected:
    static void SetUpTestSuite()
    {
        // The ordering test keeps one worker blocked while another job completes, so with a single
        // worker the second job could not start.
        if (WorkGroup::GetInstance()->GetNumberOfWorkerThreads() < 2)
        {
            WorkGroup::GetInstance()->AllocateThread(0);
            WorkGroup::GetInstance()->AllocateThread(1);
        }
    }

    /// Runs UI updates until the condition holds.
    template <typename Condition>
    bool UpdateUntil(Condition condition)
    {
        // The condition is checked after each update, so it sees the finished steps that update
        // has just run.
        return VantleTestSupport::WaitUntil([&]() {
            NextFrame();
            Manager().Update(0.0f);
            return condition();
        });
    }
};

TEST_F(InvokeJobTest, UnboundFinishedStepStillRunsTheWork)
{
    std::atomic<int> worked(0);
    SmartPtr<InvokeJob> job =
        Manager().InvokeAsync(InvokeJob::WorkDelegate([&worked]() { ++worked; }), InvokeJob::FinishedDelegate());
    // No UI update runs during this wait: the job must count as finished through the worker alone.
    // The update further down then meets the unbound finished delegate and has to get past it.
    ASSERT_TRUE(VantleTestSupport::WaitUntil([&]() { return job->IsFinished(); }));
    EXPECT_EQ(1, worked.load());
    NextFrame();
    Manager().Update(0.0f);
}

TEST_F(InvokeJobTest, FinishedStepsRunInTheOrderTheWorkFinished)
{
    std::atomic<bool> releaseFirst(false);
    std::atomic<bool> secondDone(false);
    std::vector<std::string> finished;
    // This job is started first but held on its worker until releaseFirst is set, which forces the
    // second job to finish before it.
    Manager().InvokeAsync(InvokeJob::WorkDelegate([&]() {
                              VantleTestSupport::WaitUntil([&]() { return releaseFirst.load(); });
                          }),
                          InvokeJob::FinishedDelegate([&](InvokeJobEventParameters&) { finished.push_back("first"); }));
    Manager().InvokeAsync(InvokeJob::WorkDelegate([&]() { secondDone = true; }),
                          InvokeJob::FinishedDelegate([&](InvokeJobEventParameters& parameters) {
                              EXPECT_NE(nullptr, parameters.m_job.Get());
                              finished.push_back("second");
                          }));
    ASSERT_TRUE(UpdateUntil([&]() { return !finished.empty(); }));
    EXPECT_TRUE(secondDone.load());
    releaseFirst = true;
    ASSERT_TRUE(UpdateUntil([&]() { return finished.size() == 2; }));
    // Start order was first, second; the result follows completion order instead.
    EXPECT_EQ((std::vector<std::string>{"second", "first"}), finished);
}

TEST_F(InvokeJobTest, FinishedStepRunsAfterTheCallerDroppedTheJob)
{
    bool ran = false;
    // The returned SmartPtr is dropped at the end of this statement, so the job has to be kept
    // alive elsewhere until its finished step has run.
    Manager().InvokeAsync(InvokeJob::WorkDelegate([]() {}),
                          InvokeJob::FinishedDelegate([&](InvokeJobEventParameters&) { ran = true; }));
    EXPECT_TRUE(UpdateUntil([&]() { return ran; }));
}

TEST_F(InvokeJobTest, SecondTicketWaitsForTheFirstToBeReleased)
{
    Component* component = Make("c");
    SmartPtr<QuoinUI::Internal::ComponentModifyTicket> first = component->RequestModifyDescendantTree();
    ASSERT_NE(nullptr, first.Get());
    EXPECT_EQ(component, first->GetComponent());
    // While the first ticket is held, a further request gives null instead of waiting.
    EXPECT_EQ(nullptr, component->RequestModifyDescendantTree().Get());
    // Dropping the last reference releases the ticket; there is no separate release call.
    first = nullptr;
    EXPECT_NE(nullptr, component->RequestModifyDescendantTree().Get());
}

} // namespace
