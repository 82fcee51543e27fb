#pragma once

#include "services/interfaces/IWebViewService.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

class AppleWebViewSession;

/// The platform provider's web view service: named sessions stacked by layer and order.
class AppleWebViewService : public IWebViewService
{
public:
    AppleWebViewService();
    ~AppleWebViewService() override;

    AsciiString GetProviderName() const override;
    /// Delivers the platform's web view events.
    void Update() override;

    /// Null for a null name or one in use.
    IWebViewSession* CreateSession(const char* name, i32 layer, i32 order) override;
    /// Hides the session and hands it to the caller, who deletes it.
    void RemoveSession(IWebViewSession* session) override;
    bool GetRootViewSize(i32& width, i32& height) override;
    bool QueryFlag() override { return false; }
    i32 GetSessionCount() const override { return static_cast<i32>(m_sessions.size()); }
    IWebViewSession* GetSessionAt(i32 index) const override;
    IWebViewSession* FindSession(const char* name) const override;

    /// Whether session a goes below session b in the stacking order.
    static bool StacksBelow(const IWebViewSession& a, const IWebViewSession& b);

private:
    std::map<std::string, AppleWebViewSession*> m_sessionsByName;
    /// Owned, in creation order.
    std::vector<std::unique_ptr<AppleWebViewSession>> m_sessions;
};

} // namespace Vantle
