/*
 * Provides fake users, user services and analytics services for tests that need something
 * registered with the service manager. The names are copied, but the user and the log are kept as
 * plain pointers, so the test owns both and must keep them alive while the service is in use.
 */
#pragma once

#include "services/interfaces/IAnalyticsV2Service.h"
#include "services/interfaces/IUser.h"
#include "services/interfaces/IUserService.h"

#include <functional>
#include <string>
#include <vector>

// Services a test registers by hand: each answers with the names it was given and records the
// calls it receives.
namespace ServicesTestSupport
{

class FakeUser : public Vantle::IUser
{
public:
    explicit FakeUser(const char* name) : m_name(name) {}
    const char* GetDisplayName() const override { return m_name.c_str(); }
    bool GetStatusFlag() const override { return false; }
    // The index is ignored: any index gives the name.
    const char* GetIdentifier(int) const override { return m_name.c_str(); }

private:
    std::string m_name;
};

class FakeUserService : public Vantle::IUserService
{
public:
    // Without a user the default user is null, which lets a test stand for a provider where nobody
    // is signed in.
    FakeUserService(const char* provider, const char* custom = "", Vantle::IUser* user = nullptr)
        : m_provider(provider), m_custom(custom), m_user(user)
    {
    }
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString(m_provider.c_str()); }
    Vantle::AsciiString GetCustomName() const override { return Vantle::AsciiString(m_custom.c_str()); }
    Vantle::IUser* GetDefaultUser() const override { return m_user; }
    // The delegate is counted and not stored, so it is never called back.
    void AddUserListChangedCallback(const UserListChangedDelegate&) override { ++m_listCallbacks; }

    int m_listCallbacks = 0;

private:
    std::string m_provider;
    std::string m_custom;
    Vantle::IUser* m_user;
};

class FakeAnalyticsService : public Vantle::IAnalyticsV2Service
{
public:
    FakeAnalyticsService(const char* provider, std::vector<std::string>* log) : m_provider(provider), m_log(log) {}
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString(m_provider.c_str()); }
    void Update() override
    {
        if (m_log != nullptr)
            m_log->push_back(m_provider + " service update");
    }
    void Emit(const char* eventName, const Params& params) override
    {
        // With provider "P", event "login" and two parameters the entry reads "P login 2".
        if (m_log != nullptr)
            m_log->push_back(m_provider + " " + eventName + " " + std::to_string(params.GetCount()));
        // Runs after the entry is logged, so the hook already finds it there. Calling an empty
        // std::function would throw, hence the test.
        if (m_onEmit)
            m_onEmit();
    }

    std::function<void()> m_onEmit;

private:
    std::string m_provider;
    std::vector<std::string>* m_log;
};

} // namespace ServicesTestSupport
