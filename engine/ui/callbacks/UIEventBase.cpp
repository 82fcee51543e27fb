#include "ui/callbacks/UIEventBase.h"

namespace Vantle
{

/// What the statistics count for the event record itself, beside its allocations.
static const std::size_t kEventRecordSize = 40;

i32 UIEventBase::s_callingDepth = 0;

std::size_t UIEventBase::GetMemoryFootprint() const
{
    return GetMemoryAllocationsSize() + kEventRecordSize;
}

} // namespace Vantle
