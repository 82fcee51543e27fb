/*
 * Ties a reporter's lifetime to its entry in the manager: construction sets the entry, destruction
 * nulls it, and submitted records are forwarded under the stored name.
 */
#include "core/runtime/Reporter.h"

#include "core/runtime/ReportingManager.h"

namespace Vantle
{
namespace Profiling
{

Reporter::Reporter(AsciiString const& name) : m_name(), m_viewed(true)
{
    SetReporter(name, this);
    m_name = name;
}

Reporter::~Reporter()
{
    SetReporter(m_name, nullptr);
}

void Reporter::SetReporter(AsciiString const& name, Reporter* reporter)
{
    Internal::ReportingManager::GetInstance()->SetReporterEntry(name, reporter);
}

void Reporter::SubmitData(AsciiString const& key, Json::Value const& value)
{
    // The manager decides by calling thread whether to deliver or queue.
    Internal::ReportingManager::GetInstance()->SubmitData(m_name, key, value);
}

} // namespace Profiling
} // namespace Vantle
