/*
 * Registers and unregisters user callbacks with the enabled user services. Every method hands its
 * delegate on through ForEachEnabled and keeps no copy, so any registration lives in the services
 * and not here. A service that becomes enabled later has to be given the callbacks again, and with
 * no service enabled a call has no effect.
 */
#include "services/aggregates/UserServiceAggregate.h"

namespace Vantle
{

// With two services enabled, one call hands the same delegate to both, so the callback has to
// allow for being run by either of them.
void UserServiceAggregate::AddPreUserChangedCallback(const UserChangeDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.AddPreUserChangedCallback(callback); });
}

// Reaches the services enabled now, which may not be those enabled at the add. To undo an add
// completely, call this while the same services are enabled.
void UserServiceAggregate::RemovePreUserChangedCallback(const UserChangeDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.RemovePreUserChangedCallback(callback); });
}

// Takes the same delegate type as the pre-change pair, so registering with the wrong one of the
// two still compiles.
void UserServiceAggregate::AddUserChangedCallback(const UserChangeDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.AddUserChangedCallback(callback); });
}

void UserServiceAggregate::RemoveUserChangedCallback(const UserChangeDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.RemoveUserChangedCallback(callback); });
}

// UserResultDelegate also serves the activated and remove-user callbacks, so its type does not
// show which event a handler was registered for.
void UserServiceAggregate::AddUserAddedCallback(const UserResultDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.AddUserAddedCallback(callback); });
}

void UserServiceAggregate::RemoveUserAddedCallback(const UserResultDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.RemoveUserAddedCallback(callback); });
}

void UserServiceAggregate::AddUserActivatedCallback(const UserResultDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.AddUserActivatedCallback(callback); });
}

void UserServiceAggregate::RemoveUserActivatedCallback(const UserResultDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.RemoveUserActivatedCallback(callback); });
}

// RemoveUser is the event and Add the action: this registers a callback, and
// RemoveRemoveUserCallback takes it off.
void UserServiceAggregate::AddRemoveUserCallback(const UserResultDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.AddRemoveUserCallback(callback); });
}

void UserServiceAggregate::RemoveRemoveUserCallback(const UserResultDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.RemoveRemoveUserCallback(callback); });
}

// Each link-code event has its own add and remove pair, so a caller that follows a code from
// created to confirmed registers three callbacks and removes three.
void UserServiceAggregate::AddLinkCodeCreatedCallback(const LinkCodeCreatedDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.AddLinkCodeCreatedCallback(callback); });
}

void UserServiceAggregate::RemoveLinkCodeCreatedCallback(const LinkCodeCreatedDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.RemoveLinkCodeCreatedCallback(callback); });
}

void UserServiceAggregate::AddLinkCodeValidatedCallback(const LinkCodeValidatedDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.AddLinkCodeValidatedCallback(callback); });
}

void UserServiceAggregate::RemoveLinkCodeValidatedCallback(const LinkCodeValidatedDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.RemoveLinkCodeValidatedCallback(callback); });
}

void UserServiceAggregate::AddLinkCodeConfirmedCallback(const LinkCodeConfirmedDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.AddLinkCodeConfirmedCallback(callback); });
}

void UserServiceAggregate::RemoveLinkCodeConfirmedCallback(const LinkCodeConfirmedDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.RemoveLinkCodeConfirmedCallback(callback); });
}

// Separate from the user-added registration: a caller that wants both events has to add both
// callbacks.
void UserServiceAggregate::AddUserListChangedCallback(const UserListChangedDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.AddUserListChangedCallback(callback); });
}

void UserServiceAggregate::RemoveUserListChangedCallback(const UserListChangedDelegate& callback)
{
    ForEachEnabled([&callback](IUserServiceAggregate& service) { service.RemoveUserListChangedCallback(callback); });
}

} // namespace Vantle
