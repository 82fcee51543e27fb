#pragma once

#include "core/base/Types.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

class IWebViewSession;

/// "IWebViewService": no operation is fanned out.
class IWebViewServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IWebViewService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

class IWebViewService : public IWebViewServiceAggregate
{
public:
    virtual IWebViewSession* CreateSession(const char*, i32, i32) { return nullptr; }
    virtual void RemoveSession(IWebViewSession*) {}
    /// The root view's size into width and height; false when there is no root view.
    virtual bool GetRootViewSize(i32&, i32&) { return false; }
    virtual bool QueryFlag() { return false; }
    virtual i32 GetSessionCount() const { return 0; }
    virtual IWebViewSession* GetSessionAt(i32) const { return nullptr; }
    virtual IWebViewSession* FindSession(const char*) const { return nullptr; }
};

} // namespace Vantle
