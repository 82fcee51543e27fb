#pragma once

#include "core/base/Delegate.h"

#include <cstddef>
#include <list>

namespace Vantle
{

/// Tasks to run when the application resumes. Main thread only.
class ResumeRestoreManager
{
public:
    typedef Delegate<void()> Task;

    /// The one instance, made on first use and destroyed at exit.
    static ResumeRestoreManager* GetInstance();

    /// Appends a task.
    void AddPendingTask(const Task& task);
    /// Removes every pending task equal to the given one, keeping the order of the rest.
    void RemovePendingTask(const Task& task);
    std::size_t GetPendingTaskCount() const { return m_pendingTasks.size(); }
    const std::list<Task>& GetPendingTasks() const { return m_pendingTasks; }

private:
    std::list<Task> m_pendingTasks;
};

} // namespace Vantle
