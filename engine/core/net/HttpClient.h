#pragma once

#include <string>
#include <vector>

namespace Vantle
{

class HttpRequest;

/// Sends HTTP requests without blocking and delivers their responses from
/// Update, on the thread that calls it. The owner calls Update once per frame.
class HttpClient
{
public:
    /// A new platform client; the caller owns it.
    static HttpClient* CreateInstance();

    HttpClient() = default;
    HttpClient(HttpClient const&) = delete;
    HttpClient& operator=(HttpClient const&) = delete;
    virtual ~HttpClient();

    virtual void Initialize();
    /// Drops every active request without calling its delegate.
    virtual void Destroy();
    /// Delivers finished requests to their delegates.
    virtual void Update();
    /// Starts a copy of the request; the caller's request may be destroyed at once.
    virtual void BeginRequest(HttpRequest const& request);
    /// True while a begun request has not yet been delivered or dropped.
    virtual bool HasPendingRequests() const = 0;

    /// Adds a cookie string ("name=value") sent with every request begun afterwards.
    void AddCookie(char const* cookie);

protected:
    std::vector<std::string> m_cookies;
};

} // namespace Vantle
