#pragma once

#include "services/interfaces/IService.h"

namespace Vantle
{

class IUser;

/// "ILoginService": no operation is fanned out.
class ILoginServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("ILoginService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

/// Signing a user in with one provider.
class ILoginService : public ILoginServiceAggregate
{
public:
    virtual bool IsLoggedIn() const { return false; }
    virtual bool IsLoggingIn() const { return false; }
    virtual bool IsLoginCancelled() const { return false; }
    /// Starts signing the user (may be null) in.
    virtual void Login(IUser*, bool) {}
    virtual void RequestLogin(IUser*, bool) {}
};

} // namespace Vantle
