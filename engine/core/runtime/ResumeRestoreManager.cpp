/*
 * Stores resume tasks in the order added; a task may be queued twice, and one removal then drops
 * both copies.
 */
#include "core/runtime/ResumeRestoreManager.h"

namespace Vantle
{

ResumeRestoreManager* ResumeRestoreManager::GetInstance()
{
    static ResumeRestoreManager s_instance;
    return &s_instance;
}

void ResumeRestoreManager::AddPendingTask(const Task& task)
{
    m_pendingTasks.push_back(task);
}

void ResumeRestoreManager::RemovePendingTask(const Task& task)
{
    m_pendingTasks.remove_if([&task](const Task& pending) { return pending == task; });
}

} // namespace Vantle
