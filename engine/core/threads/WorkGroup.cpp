#include "core/threads/WorkGroup.h"

#include "core/base/Interlocked.h"
#include "core/threads/WorkerThread.h"

namespace Vantle
{

WorkGroup::Node::Node() : m_filled(0), m_next(nullptr), m_job(), m_retiredNext(nullptr)
{
}

WorkGroup::QueueAccess::QueueAccess(WorkGroup& group) : m_group(group)
{
    Interlocked::Increment(&m_group.m_queueUsers);
}

WorkGroup::QueueAccess::~QueueAccess()
{
    m_group.LeaveQueue();
}

WorkGroup::WorkGroup() : m_closing(0), m_head(nullptr), m_tail(nullptr), m_workers(), m_queueUsers(0), m_retired(nullptr)
{
    // The queue always holds one unfilled node at its tail.
    Node* first = new Node;
    m_head.store(first);
    m_tail.store(first);
}

WorkGroup::~WorkGroup()
{
    m_closing.store(1);
    CloseAllThreads();
    CancelAllJobs();
    // Normally only the unfilled tail node is left; a job that slipped in past the closing check
    // is cancelled rather than lost.
    Node* node = m_head.load();
    while (node != nullptr)
    {
        Node* next = node->m_next.load();
        if (node->m_job)
            node->m_job->Cancel();
        delete node;
        node = next;
    }
    FreeRetiredChain(m_retired.load());
}

WorkGroup* WorkGroup::GetInstance()
{
    static WorkGroup s_instance;
    return &s_instance;
}

void WorkGroup::AllocateThread(int index)
{
    if (IsClosing())
        return;
    m_workers.push_back(std::make_unique<WorkerThread>(*this, index));
    // Jobs queued before this worker existed woke nobody; let it look at the queue once.
    m_workers.back()->Wake();
}

void WorkGroup::QueueJob(SmartPtr<Job> const& job, bool /*flag*/)
{
    if (!job)
        return;
    if (IsClosing())
    {
        job->Cancel();
        return;
    }
    {
        QueueAccess access(*this);
        Append(job);
    }
    for (std::unique_ptr<WorkerThread> const& worker : m_workers)
        worker->Wake();
}

void WorkGroup::CancelAllJobs()
{
    SmartPtr<Job> job;
    while (TakeJob(job))
    {
        job->Cancel();
        job.Reset();
    }
}

void WorkGroup::CloseAllThreads()
{
    // Ask every worker first, so they all wind down together before the joins.
    for (std::unique_ptr<WorkerThread> const& worker : m_workers)
    {
        worker->RequestExit();
        worker->Wake();
    }
    // Join them all before deleting any: a job finishing on one worker may still be waking the
    // others through QueueJob.
    for (std::unique_ptr<WorkerThread> const& worker : m_workers)
        worker->WaitForExit();
    m_workers.clear();
}

bool WorkGroup::TakeJob(SmartPtr<Job>& job)
{
    QueueAccess access(*this);
    for (;;)
    {
        Node* head = m_head.load();
        if (head->m_filled.load() == 0)
            return false;
        Node* next = head->m_next.load();
        if (Interlocked::CAS(&m_head, next, head) != head)
            continue;
        // Only the taker that moved the head past the node touches its job.
        job = head->m_job;
        head->m_job.Reset();
        Retire(head);
        return true;
    }
}

void WorkGroup::Append(SmartPtr<Job> const& job)
{
    Node* fresh = new Node;
    Node* target = nullptr;
    while (target == nullptr)
    {
        Node* tail = m_tail.load();
        const bool linked = Interlocked::CAS(&tail->m_next, fresh, nullptr) == nullptr;
        // Whoever linked the successor, move the tail on; a failure means another thread did.
        Node* next = tail->m_next.load();
        if (next != nullptr)
            Interlocked::CAS(&m_tail, next, tail);
        if (linked)
            target = tail;
    }
    target->m_job = job;
    // Publishes the job: takers read it only after seeing the flag.
    target->m_filled.store(1);
}

void WorkGroup::Retire(Node* node)
{
    PushRetired(node, node);
}

void WorkGroup::PushRetired(Node* first, Node* last)
{
    for (;;)
    {
        Node* top = m_retired.load();
        last->m_retiredNext = top;
        if (Interlocked::CAS(&m_retired, first, top) == top)
            return;
    }
}

void WorkGroup::LeaveQueue()
{
    // Every node in the batch was removed before this point. A thread that could still read one
    // entered the queue before its removal; when the user count falls to zero after the batch was
    // taken, all such threads have left, and later ones can no longer reach the nodes.
    Node* batch = Interlocked::Swap(&m_retired, nullptr);
    if (Interlocked::Decrement(&m_queueUsers) == 0)
    {
        FreeRetiredChain(batch);
        return;
    }
    if (batch == nullptr)
        return;
    Node* last = batch;
    while (last->m_retiredNext != nullptr)
        last = last->m_retiredNext;
    PushRetired(batch, last);
}

void WorkGroup::FreeRetiredChain(Node* first)
{
    while (first != nullptr)
    {
        Node* next = first->m_retiredNext;
        delete first;
        first = next;
    }
}

} // namespace Vantle
