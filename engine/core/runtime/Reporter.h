#pragma once

#include "core/text/AsciiString.h"

#include <atomic>

namespace Json
{
class Value;
}

namespace Vantle
{
namespace Profiling
{

namespace Internal
{
class ReportingManager;
}

/// A named source of live measurements. Registered with the ReportingManager under its name for
/// its whole life; records it submits go to the viewers registered under that name. Subclasses
/// override the hooks, which the manager calls on the main thread.
class Reporter
{
public:
    /// Registers the reporter under the name (creating the reporting manager when needed).
    explicit Reporter(AsciiString const& name);
    /// Leaves a null entry under the name: later commands for it go nowhere.
    virtual ~Reporter();

    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    /// Sets the manager's entry for the name (null clears it) and tells the reporter-changed listeners.
    static void SetReporter(AsciiString const& name, Reporter* reporter);

    /// Hands a record to the manager under the reporter's name. Any thread.
    void SubmitData(AsciiString const& key, Json::Value const& value);

    AsciiString const& GetName() const { return m_name; }
    /// True at construction; from the first end of frame on, whether any viewer is registered
    /// under the name. Lets a subclass skip gathering data nobody views.
    bool IsViewed() const { return m_viewed.load(std::memory_order_relaxed); }

    /// A viewer of this reporter's name has arrived.
    virtual void OnNewViewerConnected() {}
    /// A viewer sent a command.
    virtual void CommandRecieved(Json::Value const& command) { (void)command; }
    /// Called once per frame at the end of the frame step.
    virtual void OnFrameEnd() {}

private:
    friend class Internal::ReportingManager;

    void SetViewed(bool viewed) { m_viewed.store(viewed, std::memory_order_relaxed); }

    AsciiString m_name;
    std::atomic<bool> m_viewed;
};

} // namespace Profiling
} // namespace Vantle
