#pragma once

#include "core/base/Delegate.h"
#include "services/interfaces/IService.h"

#include <string>

namespace Vantle
{

class IDashboardLaunchContext;

/// "IDashboardService": no operation is fanned out.
class IDashboardServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IDashboardService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

/// A provider's own screens (leaderboards, achievements, the account dashboard).
class IDashboardService : public IDashboardServiceAggregate
{
public:
    virtual void SetLaunchDelegate(const Delegate0<void>&) {}
    virtual void SetDismissDelegate(const Delegate0<void>&) {}
    /// Whether the service can show the screen of that name.
    virtual bool HasDashboard(const AsciiString&) { return false; }
    /// Shows the screen with a parameter text.
    virtual void Launch(const AsciiString&, const AsciiString&) {}
    virtual void LaunchAtLastScreen() {}
    virtual void Dismiss() {}
    virtual bool IsShowing() const { return false; }
    /// Whether the screen showing now was launched forced (its launch context carried "IsForced").
    virtual bool IsLaunchForced() const { return false; }
    /// A launch context for the screen (the service keeps it), or null.
    virtual IDashboardLaunchContext* CreateLaunchContext(const char*) { return nullptr; }
    /// Shows the context's screen; false when it cannot.
    virtual bool Launch(IDashboardLaunchContext*) { return false; }
    virtual void SetSupportEmailCallback(const Delegate1<void, std::string&>&) {}
};

} // namespace Vantle
