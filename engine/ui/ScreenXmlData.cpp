#include "ui/ScreenXmlData.h"

#include "ui/LoadScreenJob.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

namespace Vantle
{
namespace QuoinUI
{

ScreenXmlData::ScreenXmlData() : m_state(STATE_REQUESTED), m_screen(nullptr), m_enableOnLoad(0) {}

ScreenXmlData::~ScreenXmlData()
{
    // A job still queued must not run on a freed record; one that runs is waited for.
    if (m_job)
    {
        m_job->Cancel();
        m_job->WaitUntilDone();
    }
}

} // namespace QuoinUI
} // namespace Vantle
