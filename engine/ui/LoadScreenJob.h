#pragma once

#include "core/threads/Job.h"

namespace Vantle
{

class UserInterfaceManager;

namespace QuoinUI
{

struct ScreenXmlData;

namespace Async
{

/// Loads one screen on a worker of the work group; the loaded event reaches the main thread
/// through the manager's invoke-later queue.
class LoadScreenJob : public Job
{
public:
    /// Not owned: the manager outlives its jobs and waits for them before it frees a record.
    LoadScreenJob(UserInterfaceManager* manager, ScreenXmlData* record) : m_manager(manager), m_record(record) {}

protected:
    void Begin() override;

private:
    UserInterfaceManager* m_manager;
    ScreenXmlData* m_record;
};

} // namespace Async
} // namespace QuoinUI
} // namespace Vantle
