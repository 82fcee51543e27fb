#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/threads/Job.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Vantle
{

class WorkerThread;

/// A pool of worker threads sharing one lock-free first-in first-out queue of jobs. Every queued
/// job wakes every worker; a woken worker runs jobs until the queue is empty. The engine uses the
/// one process-wide group of GetInstance; further groups (tests) are built and destroyed directly.
class WorkGroup
{
public:
    /// An empty group without workers.
    WorkGroup();
    /// Marks the group closing, stops and joins every worker and cancels every job still queued.
    ~WorkGroup();

    WorkGroup(const WorkGroup&) = delete;
    WorkGroup& operator=(const WorkGroup&) = delete;

    /// The process-wide group, built on first call with no workers and destroyed at process exit.
    static WorkGroup* GetInstance();

    /// Adds one worker thread; the index only names it. Nothing while closing. Main thread, at
    /// start-up: workers are not added while other threads queue jobs.
    void AllocateThread(int index);
    /// Queues the job and wakes every worker. A null job is ignored; while closing the job is
    /// cancelled at once. The flag has no effect. Any thread.
    void QueueJob(SmartPtr<Job> const& job, bool flag);
    /// Takes every job out of the queue and cancels each.
    void CancelAllJobs();
    /// Stops, joins and deletes every worker.
    void CloseAllThreads();

    int GetNumberOfWorkerThreads() const { return static_cast<int>(m_workers.size()); }
    /// True once the group's destruction has begun.
    bool IsClosing() const { return m_closing.load() != 0; }

private:
    friend class WorkerThread;

    /// A queue node. The tail node is never filled; a node is filled only after its successor is
    /// linked, so a filled node always has one.
    struct Node
    {
        Node();

        std::atomic<u8> m_filled;
        std::atomic<Node*> m_next;
        SmartPtr<Job> m_job;
        /// Link in the list of removed nodes waiting to be freed.
        Node* m_retiredNext;
    };

    /// Marks a thread inside a queue operation, so nodes it may still read are not freed.
    class QueueAccess
    {
    public:
        explicit QueueAccess(WorkGroup& group);
        ~QueueAccess();

    private:
        WorkGroup& m_group;
    };

    /// Moves the oldest job into job; false (job untouched) when the queue is empty. Any thread.
    bool TakeJob(SmartPtr<Job>& job);
    /// Appends the job at the tail.
    void Append(SmartPtr<Job> const& job);
    /// Hands a removed node to the reclamation list.
    void Retire(Node* node);
    /// Leaves a queue operation, freeing removed nodes once no thread can still read them.
    void LeaveQueue();
    void PushRetired(Node* first, Node* last);
    static void FreeRetiredChain(Node* first);

    std::atomic<u8> m_closing;
    std::atomic<Node*> m_head;
    std::atomic<Node*> m_tail;
    /// Added on the main thread at start-up and removed only by CloseAllThreads.
    std::vector<std::unique_ptr<WorkerThread>> m_workers;
    /// Threads inside a queue operation.
    std::atomic<u32> m_queueUsers;
    /// Removed nodes not yet freed.
    std::atomic<Node*> m_retired;
};

} // namespace Vantle
