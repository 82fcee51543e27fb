#include "ui/LoadScreenJob.h"

#include "ui/UserInterfaceManager.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Async
{

void LoadScreenJob::Begin()
{
    m_manager->PerformLoadScreen(*m_record);
}

} // namespace Async
} // namespace QuoinUI
} // namespace Vantle
