#pragma once

#include "core/base/Delegate.h"

namespace Vantle
{

class ServiceError;

/// A user of a provider. The providers that sign users in give the full behaviour.
class IUser
{
public:
    virtual ~IUser() = default;

    /// The user's display name.
    virtual const char* GetDisplayName() const = 0;
    /// A yes/no status; the game publishes the display name only when it is false.
    virtual bool GetStatusFlag() const = 0;
    /// The user's identifier of the given kind (0: the main one), or null when it has none.
    virtual const char* GetIdentifier(int kind) const = 0;
    /// Whether the user carries a value under the key (such as "GCUserID"); false for null.
    virtual bool HasProperty(const char*) const { return false; }
    /// The user's value under the key, or null when it has none.
    virtual const char* GetProperty(const char*) const { return nullptr; }
    /// The key of the provider the user belongs to (such as "gameCenter"), or null.
    virtual const char* GetProviderKey() const { return nullptr; }

    /// Told with the user and the error (null on success).
    typedef Delegate2<void, IUser*, ServiceError*> UserEventDelegate;
    /// Called when a synchronisation of the user's data has finished.
    virtual void SetSyncFinishedCallback(const UserEventDelegate&) {}
    /// Called when data from elsewhere has replaced the user's data.
    virtual void SetDataImportedCallback(const UserEventDelegate&) {}
    /// Called when the user's data has been reset.
    virtual void SetDataResetCallback(const UserEventDelegate&) {}
};

} // namespace Vantle
