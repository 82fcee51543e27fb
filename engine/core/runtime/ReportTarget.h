#pragma once

#include "core/text/AsciiString.h"

namespace Json
{
class Value;
}

namespace Vantle
{

class Component;

namespace Profiling
{
namespace Internal
{

/// A viewer of the records of one reporter name, registered with the ReportingManager.
class ReportTarget
{
public:
    virtual ~ReportTarget() {}

    /// The component that shows this target's data, or null.
    virtual Component* GetDisplayComponent() = 0;
    /// Gives back a component obtained from GetDisplayComponent.
    virtual void ReleaseDisplayComponent(Component* component) = 0;
    /// One record, with the number of the end-of-frame update that delivers it. Main thread.
    virtual void ReceiveRecord(unsigned int frame, AsciiString const& key, Json::Value const& record) = 0;
};

} // namespace Internal
} // namespace Profiling
} // namespace Vantle
