/*
 * Declares the registration side of the user services: callbacks come in pairs of add and remove,
 * and each call is forwarded with the delegate unchanged. The class declares no fields of its own,
 * so it cannot replay a registration for a service that is enabled later.
 */
#pragma once

#include "services/interfaces/IUserService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The user services: every callback registration goes to every enabled user service.
class UserServiceAggregate : public ServiceAggregate<IUserServiceAggregate>
{
public:
    // The delegate is taken by const reference, and this class does not hold on to it after the
    // call.
    void AddPreUserChangedCallback(const UserChangeDelegate& callback) override;
    void RemovePreUserChangedCallback(const UserChangeDelegate& callback) override;
    void AddUserChangedCallback(const UserChangeDelegate& callback) override;
    void RemoveUserChangedCallback(const UserChangeDelegate& callback) override;
    void AddUserAddedCallback(const UserResultDelegate& callback) override;
    void RemoveUserAddedCallback(const UserResultDelegate& callback) override;
    void AddUserActivatedCallback(const UserResultDelegate& callback) override;
    void RemoveUserActivatedCallback(const UserResultDelegate& callback) override;
    // The add half of its pair, despite the second verb in the name; RemoveUser is the event being
    // listened for.
    void AddRemoveUserCallback(const UserResultDelegate& callback) override;
    void RemoveRemoveUserCallback(const UserResultDelegate& callback) override;
    void AddLinkCodeCreatedCallback(const LinkCodeCreatedDelegate& callback) override;
    void RemoveLinkCodeCreatedCallback(const LinkCodeCreatedDelegate& callback) override;
    void AddLinkCodeValidatedCallback(const LinkCodeValidatedDelegate& callback) override;
    void RemoveLinkCodeValidatedCallback(const LinkCodeValidatedDelegate& callback) override;
    void AddLinkCodeConfirmedCallback(const LinkCodeConfirmedDelegate& callback) override;
    void RemoveLinkCodeConfirmedCallback(const LinkCodeConfirmedDelegate& callback) override;
    void AddUserListChangedCallback(const UserListChangedDelegate& callback) override;
    void RemoveUserListChangedCallback(const UserListChangedDelegate& callback) override;
};

} // namespace Vantle
