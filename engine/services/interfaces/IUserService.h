#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

class IUser;
class ServiceError;

/// The operations of "IUserService" that the aggregate hands to every enabled user service:
/// registering and unregistering the user callbacks.
class IUserServiceAggregate : public IService
{
public:
    /// (previous user, new user).
    typedef Delegate2<void, IUser*, IUser*> UserChangeDelegate;
    /// (user, error or null).
    typedef Delegate2<void, IUser*, const ServiceError*> UserResultDelegate;
    /// (code, lifetime in seconds, error or null).
    typedef Delegate3<void, const char*, double, const ServiceError*> LinkCodeCreatedDelegate;
    /// (code, lifetime in seconds, text, error or null).
    typedef Delegate4<void, const char*, double, const char*, const ServiceError*> LinkCodeValidatedDelegate;
    /// (user, text, flag, error or null).
    typedef Delegate4<void, IUser*, const char*, bool, const ServiceError*> LinkCodeConfirmedDelegate;
    typedef Delegate0<void> UserListChangedDelegate;

    /// "IUserService".
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IUserService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }

    virtual void AddPreUserChangedCallback(const UserChangeDelegate&) {}
    virtual void RemovePreUserChangedCallback(const UserChangeDelegate&) {}
    virtual void AddUserChangedCallback(const UserChangeDelegate&) {}
    virtual void RemoveUserChangedCallback(const UserChangeDelegate&) {}
    virtual void AddUserAddedCallback(const UserResultDelegate&) {}
    virtual void RemoveUserAddedCallback(const UserResultDelegate&) {}
    virtual void AddUserActivatedCallback(const UserResultDelegate&) {}
    virtual void RemoveUserActivatedCallback(const UserResultDelegate&) {}
    virtual void AddRemoveUserCallback(const UserResultDelegate&) {}
    virtual void RemoveRemoveUserCallback(const UserResultDelegate&) {}
    virtual void AddLinkCodeCreatedCallback(const LinkCodeCreatedDelegate&) {}
    virtual void RemoveLinkCodeCreatedCallback(const LinkCodeCreatedDelegate&) {}
    virtual void AddLinkCodeValidatedCallback(const LinkCodeValidatedDelegate&) {}
    virtual void RemoveLinkCodeValidatedCallback(const LinkCodeValidatedDelegate&) {}
    virtual void AddLinkCodeConfirmedCallback(const LinkCodeConfirmedDelegate&) {}
    virtual void RemoveLinkCodeConfirmedCallback(const LinkCodeConfirmedDelegate&) {}
    virtual void AddUserListChangedCallback(const UserListChangedDelegate&) {}
    virtual void RemoveUserListChangedCallback(const UserListChangedDelegate&) {}
};

/// The users of one provider.
class IUserService : public IUserServiceAggregate
{
public:
    /// The provider's default (signed-in) user, or null.
    virtual IUser* GetDefaultUser() const { return nullptr; }
    virtual i32 GetUserCount() const { return 0; }
    /// The user at the index, or null.
    virtual IUser* GetUser(i32) const { return nullptr; }
};

} // namespace Vantle
